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
// Counts the band's own repaint requests (JUCE hands each one to a component's cached image),
// apart from the repaints a window system adds on its own.
struct RepaintCounter : juce::CachedComponentImage
{
    explicit RepaintCounter (juce::Component& c)
        : component (c)
    {
    }

    void paint (juce::Graphics& g) override { component.paintEntireComponent (g, false); }
    bool invalidateAll() override { return invalidated(); }
    bool invalidate (const juce::Rectangle<int>&) override { return invalidated(); }
    void releaseResources() override {}

    bool invalidated()
    {
        ++requests;
        return false;
    }

    juce::Component& component;
    int requests = 0;
};

int repaintsOver (Band& b, RepaintCounter& counter, int ticks, double millisecondsEach = 8.0)
{
    counter.requests = 0;

    for (int i = 0; i < ticks; ++i)
        b.tickAfter (millisecondsEach);

    return counter.requests;
}
} // namespace

TEST (LevelMeter, RepaintsOnlyWhenTheBarOrThePeakMovesAWholePixel)
{
    Band b;
    auto* counter = new RepaintCounter (b.band);
    b.band.setCachedComponentImage (counter); // the band owns it from here
    b.band.setVisible (true);                 // hidden components ask for nothing

    EXPECT_EQ (repaintsOver (b, *counter, 50), 0) << "silence";

    b.feeds.set (0.5f, 0.7f);
    EXPECT_EQ (repaintsOver (b, *counter, 50), 1) << "a rise, then a steady level";

    b.feeds.set (0.0f, 0.0f);
    EXPECT_GT (repaintsOver (b, *counter, 10), 5) << "the fall";
    // 100 ticks of 0.1 ms, 10 ms in all: the level falls about 1.6 pixels, the peak about 3.3.
    EXPECT_LE (repaintsOver (b, *counter, 100, 0.1), 7) << "ticks faster than the pixels move";

    repaintsOver (b, *counter, 400); // two seconds and more: below the band's bottom
    EXPECT_EQ (repaintsOver (b, *counter, 50), 0) << "silence again";
}

TEST (LevelMeter, ItsTimerFollowsTheFeedsOnScreen)
{
    Feeds feeds;
    MeterBand band (feeds.levels, feeds.peaks, 1);
    TestWindow window (band, 20, 247);

    feeds.set (0.5f, 0.7f);
    EXPECT_TRUE (pumpUntil ([&]
                            { return band.shownLevel == 0.5f && band.shownPeak == 0.7f; }));
    feeds.set (0.0f, 0.0f);
    EXPECT_TRUE (pumpUntil ([&]
                            { return band.shownPeak < 0.35f; }));
}

TEST (LevelMeter, FollowsTheFeedsOnlyWhileItShows)
{
    Feeds feeds;
    juce::Component panel;
    MeterBand band (feeds.levels, feeds.peaks, 0);
    panel.addAndMakeVisible (band);
    band.setBounds (0, 0, 20, 247);
    EXPECT_FALSE (band.isTicking()) << "in a panel that is not on screen";

    {
        TestWindow window (panel, 20, 247);
        EXPECT_TRUE (band.isTicking());

        panel.setVisible (false);
        EXPECT_FALSE (band.isTicking()) << "panel hidden";

        feeds.set (0.5f, 0.7f);
        pump (50);
        EXPECT_EQ (band.shownLevel, 0.0f) << "a hidden band reads nothing";

        panel.setVisible (true);
        EXPECT_TRUE (band.isTicking());
        EXPECT_TRUE (pumpUntil ([&]
                                { return band.shownLevel == 0.5f; }));
    }

    // Off the screen, the band reads nothing more.
    feeds.set (0.9f, 0.9f);
    pump (50);
    EXPECT_EQ (band.shownLevel, 0.5f) << "window closed";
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

        // Each run is its number, set as the scale sets it (same face, height and box height).
        const auto w = (float) size.x * 0.1796f, h = (float) size.y;
        const auto fontHeight = juce::jmin (0.04f * h, 0.87f * (float) (int) w / (3.0f * 0.55f));

        for (int i = 0; i < 7; ++i)
        {
            const auto text = i == 0 ? juce::String ("0") : "-" + juce::String (6 * i);
            juce::Image alone (juce::Image::ARGB, numbers.getWidth(), (int) fontHeight + 2, true);
            {
                juce::Graphics g (alone);
                g.setColour (TarnikColours::LABEL_COLOUR);
                g.setFont (TarnikFonts::MONTSERRAT.withHeight (fontHeight));
                g.drawText (text, 0, 0, numbers.getWidth(), (int) fontHeight, juce::Justification::centredLeft, false);
            }

            const auto inkOf = [] (const juce::Image& image)
            {
                juce::Rectangle<int> ink;

                for (int y = 0; y < image.getHeight(); ++y)
                    for (int x = 0; x < image.getWidth(); ++x)
                        if (image.getPixelAt (x, y).getAlpha() > 60)
                            ink = ink.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : ink.getUnion ({ x, y, 1, 1 });

                return image.getClippedImage (ink);
            };

            const auto run = runs[i];
            const auto shown = inkOf (numbers.getClippedImage ({ 0, run.top - 2, numbers.getWidth(), run.bottom - run.top + 5 }));
            EXPECT_EQ (countDifferentPixels (shown, inkOf (alone), 8), 0) << text;
        }

        const auto ticks = snapshot (meter.tickScale);
        int tickRows = 0;

        for (int y = 0; y < ticks.getHeight(); ++y)
            if (ticks.getPixelAt (0, y).getAlpha() > 0 && (y == 0 || ticks.getPixelAt (0, y - 1).getAlpha() == 0))
                ++tickRows;

        EXPECT_EQ (tickRows, 7);
    }
}
