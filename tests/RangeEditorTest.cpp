// The value arc, the auto-range editor with its handles, and the force control.

#include "EditorTestKit.h"

#include "RoundedPathPaint.h"
#include "RoundedValueChanger.h"

using namespace editorkit;
using namespace tarnikParameter;

namespace
{
// True when the arc covers the point at `degrees` (clockwise from 12 o'clock) on the middle of its band.
bool arcCovers (const juce::Image& image, const RoundedPathPaint& arc, float degrees)
{
    const auto h = (float) image.getHeight();
    const auto mid = std::round (arc.radiusFactor * h) - 0.5f * std::round (arc.widthFactor * h);
    const auto a = juce::degreesToRadians (degrees);
    return image.getPixelAt (juce::roundToInt (0.5f * (float) image.getWidth() + mid * std::sin (a)),
                             juce::roundToInt (0.5f * h - mid * std::cos (a)))
               .getAlpha()
           > 128;
}

int paintedPixels (const juce::Image& image)
{
    int count = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            count += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;

    return count;
}
} // namespace

TEST (RoundedPathPaint, BandFollowsTheValueInBothDirections)
{
    TarnikCompressorAudioProcessor processor;
    auto& value = parameter (processor, Ratio);

    struct Case
    {
        const char* what;
        bool reverse;
        float start, normalised;
        std::vector<float> covered, clear;
    };

    // Main knobs start at 218 degrees (the pointer's lowest position), the threshold at 145 (its highest).
    const Case cases[] = {
        { "forward, zero: nothing", false, 218.0f, 0.0f, {}, { 218.0f, 300.0f } },
        { "forward, half", false, 218.0f, 0.5f, { 220.0f, 300.0f, 345.0f }, { 30.0f, 90.0f, 180.0f } },
        { "forward, full", false, 218.0f, 1.0f, { 220.0f, 0.0f, 130.0f }, { 170.0f, 190.0f } },
        { "threshold at the top: empty", true, 145.0f, 1.0f, {}, { 145.0f, 100.0f, 300.0f } },
        { "threshold at the bottom: about 285 degrees back from 145", true, 145.0f, 0.0f, { 140.0f, 0.0f, 250.0f, 226.0f }, { 205.0f, 180.0f, 160.0f } },
        { "threshold halfway: back to the pointer", true, 145.0f, 0.5f, { 140.0f, 60.0f, 10.0f }, { 340.0f, 250.0f } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        RoundedPathPaint arc (&value);
        arc.setStartDegrees (c.start);
        arc.spanDegrees = c.reverse ? 285.5f : 294.0f;
        arc.widthFactor = 0.05f;
        arc.reverse = c.reverse;
        arc.setSize (200, 200);
        value.setValueNotifyingHost (c.normalised);

        const auto image = snapshot (arc);

        for (auto degrees : c.covered)
            EXPECT_TRUE (arcCovers (image, arc, degrees)) << degrees;

        for (auto degrees : c.clear)
            EXPECT_FALSE (arcCovers (image, arc, degrees)) << degrees;

        if (c.covered.empty())
        {
            EXPECT_EQ (paintedPixels (image), 0);
        }
    }
}

TEST (RoundedPathPaint, SmallValuesDrawADotThatGrowsToTheBandWidth)
{
    TarnikCompressorAudioProcessor processor;
    auto& value = parameter (processor, Mix);
    RoundedPathPaint arc (&value);
    arc.spanDegrees = 296.0f;
    arc.widthFactor = 0.05f;
    arc.setSize (200, 200);

    // Over 296 degrees a sweep of 0.2 rad is a value of about 0.0387.
    std::vector<int> sizes;

    for (auto v : { 0.01f, 0.02f, 0.038f, 0.045f })
    {
        value.setValueNotifyingHost (v);
        sizes.push_back (paintedPixels (snapshot (arc)));
    }

    EXPECT_GT (sizes[0], 0);
    EXPECT_LT (sizes[0], sizes[1]);
    EXPECT_LT (sizes[1], sizes[2]);
    // At the switch to a band the dot is a full-width circle (10 pixels across): about 80 pixels.
    EXPECT_NEAR (sizes[2], 78, 16);
    EXPECT_GE (sizes[3], sizes[2]);
}

//==============================================================================
namespace
{
struct HandleRig
{
    HandleRig()
    {
        handle.fillColour = handle.strokeColour = juce::Colours::green;
        handle.disabledColour = juce::Colours::grey;
        value.setValueNotifyingHost (0.5f);
        pump (5);
    }

    TarnikCompressorAudioProcessor processor;
    juce::RangedAudioParameter& value = parameter (processor, MinAutoRatio);
    const int index = (int) MinAutoRatio;
    std::vector<float> shown;
    int releases = 0;
    RoundedValueChanger handle { &value, [this] (float p)
                                 { shown.push_back (p); },
                                 [this] (float)
                                 { ++releases; } };
};
} // namespace

TEST (RoundedValueChanger, OnePixelIsOneHundredthAndEachDragIsOneGesture)
{
    HandleRig rig;
    HostRecorder host (rig.processor);
    TestWindow window (rig.handle, 30, 30, { 40, 400 });
    PeerInput input (window);
    const auto centre = input.centreOf (rig.handle);

    input.dragBy (centre, -30.0f);
    EXPECT_NEAR (rig.value.getValue(), 0.8f, 1.0e-5f);

    // Far past the end stops at 1; moving back changes the value at once.
    input.press (centre);
    input.drag (centre + juce::Point<float> (0.0f, -100.0f));
    EXPECT_EQ (rig.value.getValue(), 1.0f);
    input.drag (centre + juce::Point<float> (0.0f, -95.0f));
    EXPECT_NEAR (rig.value.getValue(), 0.95f, 1.0e-5f);
    input.release (centre + juce::Point<float> (0.0f, -95.0f));

    const auto r = host.get (rig.index);
    EXPECT_EQ (r.gestureBegins, 2);
    EXPECT_EQ (r.gestureEnds, 2);
    EXPECT_FALSE (r.changedOutsideGesture);
    EXPECT_EQ (rig.releases, 2);

    // The owner hears the percentage at the press and before every step.
    ASSERT_GE (rig.shown.size(), 3u);
    EXPECT_EQ (rig.shown.front(), 50.0f);
    EXPECT_EQ (rig.shown.back(), 100.0f);
}

TEST (RoundedValueChanger, DisabledIgnoresPressesButADragThatLosesItsEnableStillEnds)
{
    HandleRig rig;
    HostRecorder host (rig.processor);
    TestWindow window (rig.handle, 30, 30, { 40, 400 });
    PeerInput input (window);
    const auto centre = input.centreOf (rig.handle);

    rig.handle.setEnabled (false);
    input.dragBy (centre, -10.0f);
    input.wheel (centre, 50.0f / 256.0f);
    pump (WheelGesture::pauseMilliseconds + 100);
    EXPECT_EQ (rig.value.getValue(), 0.5f);
    EXPECT_EQ (host.get (rig.index).gestureBegins, 0);
    EXPECT_EQ (rig.releases, 0);

    rig.handle.setEnabled (true);
    input.press (centre);
    input.drag (centre + juce::Point<float> (0.0f, -10.0f));
    rig.handle.setEnabled (false);
    input.drag (centre + juce::Point<float> (0.0f, -20.0f));
    input.release (centre + juce::Point<float> (0.0f, -20.0f));

    EXPECT_NEAR (rig.value.getValue(), 0.6f, 1.0e-5f);
    EXPECT_EQ (host.openGestures (rig.index), 0);
    EXPECT_EQ (host.get (rig.index).gestureEnds, 1);
    EXPECT_EQ (rig.releases, 1);
}

TEST (RoundedValueChanger, WheelStepsAreOneGesturePerBurst)
{
    HandleRig rig;
    HostRecorder host (rig.processor);
    TestWindow window (rig.handle, 30, 30, { 40, 400 });
    PeerInput input (window);
    const auto centre = input.centreOf (rig.handle);
    constexpr auto notch = 50.0f / 256.0f;

    input.wheel (centre, notch);
    input.wheel (centre, notch);
    input.wheel (centre, notch, juce::ModifierKeys::shiftModifier);
    EXPECT_NEAR (rig.value.getValue(), 0.5f + 2 * WheelGesture::notchStep + WheelGesture::notchStep * WheelGesture::fineStepFactor, 1.0e-5f);
    EXPECT_EQ (host.openGestures (rig.index), 1);
    EXPECT_EQ (rig.shown.back(), 54.0f);
    EXPECT_EQ (rig.releases, 0);

    ASSERT_TRUE (pumpUntil ([&]
                            { return host.openGestures (rig.index) == 0; }));
    EXPECT_EQ (host.get (rig.index).gestureBegins, 1);
    EXPECT_FALSE (host.get (rig.index).changedOutsideGesture);
    EXPECT_EQ (rig.releases, 1);

    // A press ends a burst at once, before its own gesture begins.
    input.wheel (centre, -notch);
    input.press (centre);
    EXPECT_EQ (host.get (rig.index).gestureEnds, 2);
    EXPECT_EQ (host.openGestures (rig.index), 1);
    input.release (centre);
    EXPECT_EQ (host.openGestures (rig.index), 0);
}
