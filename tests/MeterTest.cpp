// Level meters: what a band draws for its feeds, how fast it falls (by elapsed time, whatever the
// repaint rate), that it paints only when something visible moves, and the decibel scale.

#include "EditorTestKit.h"
#include "LevelMeter.h"
#include "TarnikResources.h"

#include <cmath>

using namespace editorkit;

namespace
{
struct Feeds
{
    void set (float level, float peak)
    {
        for (size_t c = 0; c < 2; ++c)
        {
            levels[c] = level;
            peaks[c] = peak;
        }
    }

    std::array<std::atomic<float>, 2> levels {}, peaks {};
};

// A band on its own clock, at the size it has in the base editor's gain column.
struct Band
{
    Band()
        : band (feeds.levels, feeds.peaks, 0)
    {
        band.clock = [this]
        { return now; };
        band.setSize (20, 247);
    }

    void tickAfter (double milliseconds)
    {
        now += milliseconds;
        band.tick();
    }

    Feeds feeds;
    double now = 1000.0;
    MeterBand band;
};

juce::Image railOnly (int w, int h)
{
    juce::Image image (juce::Image::ARGB, w, h, true);
    juce::Graphics g (image);
    TarnikPics::SLIDER_RAIL_PIC->drawWithin (g, image.getBounds().toFloat(), juce::RectanglePlacement::stretchToFit, 1.0f);
    return image;
}

int differingRows (const juce::Image& a, const juce::Image& b)
{
    int rows = 0;

    for (int y = 0; y < a.getHeight(); ++y)
        if (countDifferentPixels (a.getClippedImage ({ 0, y, a.getWidth(), 1 }), b.getClippedImage ({ 0, y, b.getWidth(), 1 })) > 0)
            ++rows;

    return rows;
}
} // namespace

TEST (LevelMeter, SilenceDrawsNoBarAndFullScaleFillsTheBand)
{
    Band b;
    const auto rail = railOnly (20, 247);

    b.feeds.set (0.0f, 0.0f);
    b.tickAfter (8.0);
    EXPECT_EQ (countDifferentPixels (snapshot (b.band), rail), 0);

    b.feeds.set (1.0f, 1.0f);
    b.tickAfter (8.0);
    const auto full = snapshot (b.band);
    EXPECT_EQ (differingRows (full, rail), 247);

    // A peak over 0 dB lies above the band and is clipped there, however far over it is.
    b.feeds.set (1.0f, 1.5f);
    b.tickAfter (8.0);
    const auto over = snapshot (b.band);
    b.feeds.set (1.0f, 8.0f);
    b.tickAfter (8.0);
    EXPECT_EQ (countDifferentPixels (snapshot (b.band), over), 0);

    // Half way down the scale (-21 dB) the bar covers the lower half.
    Band half;
    half.feeds.set (std::pow (10.0f, -21.0f / 20.0f), 0.0f);
    half.tickAfter (8.0);
    const auto rows = differingRows (snapshot (half.band), rail);
    EXPECT_NEAR (rows, 247 / 2, 2);
}

TEST (LevelMeter, AfterAStepDownLevelAndPeakFallByTheirFactorPer8Milliseconds)
{
    Band b;
    b.feeds.set (1.0f, 1.0f);
    b.tickAfter (8.0);
    b.feeds.set (0.0f, 0.0f);

    for (int n = 1; n <= 20; ++n)
    {
        b.tickAfter (8.0);
        ASSERT_NEAR (b.band.shownLevel, std::pow (0.975, n), 1.0e-5) << n;
        ASSERT_NEAR (b.band.shownPeak, std::pow (0.95, n), 1.0e-5) << n;
    }

    // A new level above the fallen one shows at once.
    b.feeds.set (0.7f, 0.9f);
    b.tickAfter (8.0);
    EXPECT_EQ (b.band.shownLevel, 0.7f);
    EXPECT_EQ (b.band.shownPeak, 0.9f);
}

// Hosts and X servers coalesce repaints: the meter must fall as fast at 30 frames a second as
// at 125.
TEST (LevelMeter, FallsTheSameOver400MillisecondsAt8And33MillisecondFrames)
{
    Band fast, slow;

    for (auto* b : { &fast, &slow })
    {
        b->feeds.set (1.0f, 1.0f);
        b->tickAfter (8.0);
        b->feeds.set (0.0f, 0.0f);
    }

    for (int t = 0; t < 400; t += 8)
        fast.tickAfter (8.0);

    for (int t = 0; t < 396; t += 33)
        slow.tickAfter (33.0);

    slow.tickAfter (4.0);

    EXPECT_NEAR (fast.band.shownLevel, std::pow (0.975, 50), 1.0e-5);
    EXPECT_NEAR (slow.band.shownLevel, fast.band.shownLevel, 1.0e-5);
    EXPECT_NEAR (slow.band.shownPeak, fast.band.shownPeak, 1.0e-5);
    EXPECT_EQ (countDifferentPixels (snapshot (slow.band), snapshot (fast.band)), 0);
}

namespace
{
struct CountingBand : MeterBand
{
    using MeterBand::MeterBand;

    void paint (juce::Graphics& g) override
    {
        ++paints;
        MeterBand::paint (g);
    }

    int paints = 0;
};

int paintsOver (CountingBand& band, int milliseconds)
{
    band.paints = 0;
    pump (milliseconds);
    return band.paints;
}
} // namespace

TEST (LevelMeter, PaintsOnlyWhileWhatItShowsMoves)
{
    Feeds feeds;
    CountingBand band (feeds.levels, feeds.peaks, 1);
    TestWindow window (band, 20, 247);

    EXPECT_EQ (paintsOver (band, 200), 0) << "silence";

    feeds.set (0.5f, 0.7f);
    EXPECT_GT (paintsOver (band, 50), 0) << "a rise";
    pump (20);
    EXPECT_EQ (paintsOver (band, 200), 0) << "a steady level";

    feeds.set (0.0f, 0.0f);
    EXPECT_GT (paintsOver (band, 200), 0) << "the fall";
    ASSERT_TRUE (pumpUntil ([&]
                            { return band.shownLevel < 0.001f && band.shownPeak < 0.001f; }));
    pump (20);
    EXPECT_EQ (paintsOver (band, 200), 0) << "silence again";
}

TEST (LevelMeter, TheScaleReadsZeroToMinus36FromTopToBottom)
{
    Feeds feeds;
    LevelMeter meter (feeds.levels, feeds.peaks);

    for (const auto& size : { juce::Point<int> { 99, 253 }, juce::Point<int> { 129, 330 } })
    {
        SCOPED_TRACE (juce::String (size.x) + " x " + juce::String (size.y));
        meter.setSize (size.x, size.y);
        const auto numbers = snapshot (meter.numberScale);

        // Runs of rows with ink: one per number, evenly spread, "0" narrowest and "-36" widest.
        struct Run
        {
            int top, bottom, left, right;
        };
        juce::Array<Run> runs;

        for (int y = 0; y < numbers.getHeight(); ++y)
        {
            int left = numbers.getWidth(), right = -1;

            for (int x = 0; x < numbers.getWidth(); ++x)
                if (numbers.getPixelAt (x, y).getAlpha() > 60)
                    left = juce::jmin (left, x), right = juce::jmax (right, x);

            if (right < 0)
                continue;

            if (! runs.isEmpty() && runs.getReference (runs.size() - 1).bottom == y - 1)
            {
                auto& run = runs.getReference (runs.size() - 1);
                run = { run.top, y, juce::jmin (run.left, left), juce::jmax (run.right, right) };
            }
            else
            {
                runs.add ({ y, y, left, right });
            }
        }

        ASSERT_EQ (runs.size(), 7);
        EXPECT_LT (runs[0].top, size.y / 20);
        EXPECT_GT (runs[6].bottom, size.y - size.y / 20);
        EXPECT_LT (runs[0].right - runs[0].left, (runs[6].right - runs[6].left) / 2);

        for (const auto& run : runs)
            EXPECT_LT (run.right, numbers.getWidth() - 1) << "clipped at the right";

        const auto ticks = snapshot (meter.tickScale);
        int tickRows = 0;

        for (int y = 0; y < ticks.getHeight(); ++y)
            if (ticks.getPixelAt (0, y).getAlpha() > 0 && (y == 0 || ticks.getPixelAt (0, y - 1).getAlpha() == 0))
                ++tickRows;

        EXPECT_EQ (tickRows, 7);
    }
}
