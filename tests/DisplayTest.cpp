// The scrolling display as it draws in a real window: the envelopes and curves on the decibel
// scale, and a frame timer that runs only while the display shows and repaints only when there
// is something new to draw.

#include "EditorTestKit.h"
#include "TestHelpers.h"

using namespace editorkit;
using namespace tarnikParameter;

namespace
{
constexpr int displayWidth = 655, displayHeight = 293;

// Counts the frames of the component it covers: a transparent child paints whenever its
// parent's area is repainted.
struct FrameCounter : public juce::Component
{
    FrameCounter() { setInterceptsMouseClicks (false, false); }
    void paint (juce::Graphics&) override { ++frames; }
    int frames = 0;
};

struct Display : public ::testing::Test
{
    void SetUp() override
    {
        testhelpers::setNeutral (p);
        setPlainValue (p, ScreenSpeed, 325.0f); // a short ring fills quickly
        p.prepareToPlay (48000.0, 512);
        pump (5);
    }

    TarnikDbViewerComponent& display() { return *p.dbViewer; }

    // Enough blocks of `peak`-high sine to fill the whole ring.
    void fillRing (float peak)
    {
        const auto samples = (display().historyLength.load() + 8) * TarnikDbViewerComponent::samplesPerPoint;
        testhelpers::render (p, testhelpers::makeSine (2, samples, 48000.0, 440.0, peak), 512);
    }

    // The topmost row of column x whose colour is close to `colour`; -1 when none is.
    static int topmostRowLike (const juce::Image& image, int x, juce::Colour colour, int tolerance)
    {
        for (int y = 0; y < image.getHeight(); ++y)
        {
            const auto c = image.getPixelAt (x, y);

            if (std::abs (c.getRed() - colour.getRed()) <= tolerance && std::abs (c.getGreen() - colour.getGreen()) <= tolerance
                && std::abs (c.getBlue() - colour.getBlue()) <= tolerance)
                return y;
        }

        return -1;
    }

    // The output envelope's outline: light grey, far brighter than anything else on the display.
    static int outlineTop (const juce::Image& image, int x)
    {
        for (int y = 0; y < image.getHeight(); ++y)
            if (image.getPixelAt (x, y).getBrightness() > 0.55f)
                return y;

        return -1;
    }

    TarnikCompressorAudioProcessor p;
};
} // namespace

TEST_F (Display, SilenceLiesOnTheBottomEdgeAndFullScaleNearTheTop)
{
    TestWindow window (display(), displayWidth, displayHeight);

    fillRing (0.0f);
    auto picture = snapshot (display());

    for (auto x : { 60, 327, 600 })
    {
        const auto top = outlineTop (picture, x);
        EXPECT_TRUE (top < 0 || top >= displayHeight - 2) << "x " << x << ": outline at " << top;
    }

    // Bypassed, the output envelope is the input's.
    automate (p, Bypass, 1.0f);
    fillRing (1.0f);
    picture = snapshot (display());
    savePng (picture, outputFolder().getChildFile ("display-full-scale.png"));

    // 0 dBFS is 3 dB below the top of the -39.8 ... 3 dB scale.
    const auto expected = 3.0f / 42.8f * (float) displayHeight;

    for (auto x : { 60, 327, 600 })
        EXPECT_NEAR ((float) outlineTop (picture, x), expected, 2.0f) << "x " << x;
}

TEST_F (Display, CurvesFollowTheirValuesAndVisibility)
{
    TestWindow window (display(), displayWidth, displayHeight);
    const auto thresholdColour = TarnikColours::TRESHOLD_MAIN_COLOUR.brighter (0.5f);
    const auto ratioColour = TarnikColours::RATIO_MAIN_COLOUR.brighter (0.5f);
    const auto dark = TarnikColours::AUDIO_VIEWER_GB_COLOUR;
    const auto blended = [dark] (juce::Colour c)
    { return dark.interpolatedWith (c.withAlpha (1.0f), c.getFloatAlpha()); };

    struct Case
    {
        float threshold;
        float expectedRow; // as a fraction of the height; below 1 means clipped off the bottom
    };

    for (const auto& c : { Case { 0.0f, 3.0f / 42.8f }, Case { -20.0f, 23.0f / 42.8f }, Case { -50.0f, 2.0f } })
    {
        automate (p, AutoMakeup, 0.0f);
        setPlainValue (p, Treshold, c.threshold);
        fillRing (0.0f);
        const auto picture = snapshot (display());
        const auto row = topmostRowLike (picture, 327, blended (thresholdColour), 40);

        if (c.expectedRow > 1.0f)
            EXPECT_EQ (row, -1) << c.threshold;
        else
            EXPECT_NEAR ((float) row, c.expectedRow * (float) displayHeight, 2.5f) << c.threshold;
    }

    // Only the threshold curve shows by default; the ratio's appears when its switch is on.
    setPlainValue (p, Ratio, 4.0f);
    fillRing (0.0f);
    EXPECT_EQ (topmostRowLike (snapshot (display()), 327, blended (ratioColour), 40), -1);

    automate (p, IsAutoRatioVisible, 1.0f);
    const auto ratioRow = topmostRowLike (snapshot (display()), 327, blended (ratioColour), 40);
    const auto ratioNormalised = parameter (p, Ratio).getValue();
    EXPECT_NEAR ((float) ratioRow, (1.0f - ratioNormalised) * (float) displayHeight, 2.5f);

    automate (p, IsAutoTresholdVisible, 0.0f);
    EXPECT_EQ (topmostRowLike (snapshot (display()), 327, blended (thresholdColour), 40), -1);
}

TEST_F (Display, OpaqueAndCoveredByItsBackground)
{
    TestWindow window (display(), displayWidth, displayHeight);
    EXPECT_TRUE (display().isOpaque());

    const auto picture = snapshot (display());
    const juce::Image::BitmapData data (picture, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < picture.getHeight(); y += 7)
        for (int x = 0; x < picture.getWidth(); x += 7)
            ASSERT_EQ (data.getPixelColour (x, y).getAlpha(), 255) << x << ", " << y;

    // The picture, not a flat fill, lies behind the envelopes.
    juce::Image flat (juce::Image::ARGB, displayWidth, displayHeight, true);
    juce::Graphics (flat).fillAll (TarnikColours::AUDIO_VIEWER_GB_COLOUR);
    EXPECT_GT (countDifferentPixels (picture.convertedToFormat (juce::Image::ARGB), flat, 3), displayWidth * displayHeight / 4);
}

TEST_F (Display, FrameTimerRunsOnlyWhileShowing)
{
    EXPECT_FALSE (display().isRefreshing());

    {
        juce::Component editorStandIn;
        editorStandIn.addAndMakeVisible (display());
        display().setBounds (0, 0, displayWidth, displayHeight);
        EXPECT_FALSE (display().isRefreshing()) << "in a parent that is not on screen";

        TestWindow window (editorStandIn, displayWidth, displayHeight);
        EXPECT_TRUE (display().isRefreshing());

        editorStandIn.setVisible (false);
        EXPECT_FALSE (display().isRefreshing()) << "parent hidden";

        editorStandIn.setVisible (true);
        EXPECT_TRUE (display().isRefreshing());

        editorStandIn.removeChildComponent (&display());
        EXPECT_FALSE (display().isRefreshing()) << "taken out of the editor";
    }

    EXPECT_FALSE (display().isRefreshing());
}

TEST_F (Display, RepaintsOnlyWhenSomethingChanged)
{
    TestWindow window (display(), displayWidth, displayHeight);
    FrameCounter counter;
    display().addAndMakeVisible (counter);
    counter.setBounds (display().getLocalBounds());
    pump (100);

    counter.frames = 0;
    pump (300);
    EXPECT_LE (counter.frames, 1) << "no audio, nothing new to draw";

    // One new point every 2048 samples.
    for (int i = 0; i < 20; ++i)
    {
        testhelpers::render (p, testhelpers::makeSine (2, 2048, 48000.0, 440.0, 0.5f), 512);
        pump (15);
    }

    EXPECT_GE (counter.frames, 10) << "new points arrived";

    for (const auto& change : { std::function<void()> ([this]
                                                       { automate (p, IsAutoRatioVisible, 1.0f); }),
                                std::function<void()> ([this]
                                                       { automate (p, ScreenSpeed, 500.0f); }),
                                std::function<void()> ([this]
                                                       { display().setSize (displayWidth - 20, displayHeight); }) })
    {
        pump (50);
        counter.frames = 0;
        change();
        pump (50);
        EXPECT_GE (counter.frames, 1);
    }

    display().removeChildComponent (&counter);
}

TEST_F (Display, AFlatHistoryScrollsWithoutRepainting)
{
    TestWindow window (display(), displayWidth, displayHeight);
    FrameCounter counter;
    display().addAndMakeVisible (counter);
    counter.setBounds (display().getLocalBounds());

    fillRing (0.0f);
    pump (50);
    counter.frames = 0;

    // Silence on silence: every new point moves a flat picture onto itself.
    juce::AudioBuffer<float> silence (2, 2048);
    silence.clear();

    for (int i = 0; i < 20; ++i)
    {
        testhelpers::render (p, silence, 512);
        pump (15);
    }

    EXPECT_EQ (counter.frames, 0);

    // A tone after the silence: each point changes the picture.
    for (int i = 0; i < 20; ++i)
    {
        testhelpers::render (p, testhelpers::makeSine (2, 2048, 48000.0, 440.0, 0.5f), 512);
        pump (15);
    }

    EXPECT_GE (counter.frames, 10);
    display().removeChildComponent (&counter);
}
