// Toggle buttons, the slide switch and the bar slider: what a press, a drag, a release and a
// double-click write, the change gestures a host sees around them, and presses that a disable or
// a deletion cuts short.

#include "EditorTestKit.h"
#include "TarnikResources.h"
#include "TarnikSimpleHorizontalSlider.h"
#include "TarnikSwapButton.h"
#include "TarnikToggleButton.h"

using namespace editorkit;
using tarnikParameter::ParameterID;

namespace
{
// A toggle that mirrors a parameter as its owners do: the click writes, the attachment shows.
struct MirroringToggle : juce::Component
{
    // The button's click callback flips the parameter between 0 and 1 and counts the click. The
    // attachment sends every parameter change back through button.mirror, so the displayed state
    // follows the parameter, including automation.
    explicit MirroringToggle (juce::RangedAudioParameter& p)
        : parameter (p)
        , button ("BYPASS", [this]
                  {
                      ++clicks;
                      // Any non-zero normalised value counts as on and is written back as 0.
                      parameter.setValueNotifyingHost (parameter.getValue() != 0.0f ? 0.0f : 1.0f); })
        , attachment (p, [this] (float v)
                      { button.mirror (v != 0.0f); })
    {
        // Any two different pictures will do: the test only needs off and on to look different,
        // which it checks first.
        button.offImage = TarnikPics::AUTO_MIX_ON_PIC.get();
        button.onImage = TarnikPics::AUTO_MIX_OFF_PIC.get();
        addAndMakeVisible (button);
        // Brings the button into line with the parameter before any input.
        attachment.sendInitialUpdate();
    }

    void resized() override { button.setBounds (10, 10, 36, 15); }

    juce::RangedAudioParameter& parameter;
    TarnikToggleButton button;
    juce::ParameterAttachment attachment;
    int clicks = 0;
};

// Sets isOn only for the snapshot and then restores it, giving reference pictures of both states
// without a click.
juce::Image pictureOf (TarnikToggleButton& button, bool on)
{
    const auto saved = button.isOn;
    button.isOn = on;
    auto image = snapshot (button);
    button.isOn = saved;
    return image;
}
} // namespace

TEST (ToggleButton, FlipsOnPressClicksOnReleaseAnywhereAndFollowsItsParameter)
{
    TarnikCompressorAudioProcessor processor;
    MirroringToggle owner (parameter (processor, tarnikParameter::Bypass));
    TestWindow window (owner, 120, 60);
    PeerInput input (window);
    auto& button = owner.button;
    const auto off = pictureOf (button, false), on = pictureOf (button, true);
    // Every later pixel comparison means something only if the two states differ.
    ASSERT_GT (countDifferentPixels (off, on), 0);

    // The press alone shows on, but the click callback has not run yet.
    input.press (input.centreOf (button));
    EXPECT_TRUE (button.isOn);
    EXPECT_EQ (countDifferentPixels (snapshot (button), on), 0);
    EXPECT_EQ (owner.clicks, 0);

    // Automation during the press does not overturn what the press shows.
    automate (processor, tarnikParameter::Bypass, 0.0f);
    EXPECT_TRUE (button.isOn);

    // The release lands outside the 36 × 15 button and still counts as one click.
    input.drag ({ 110.0f, 50.0f });
    input.release ({ 110.0f, 50.0f });
    EXPECT_EQ (owner.clicks, 1);
    EXPECT_FALSE (button.isPressed);
    // The click flipped Bypass from 0 to 1.
    EXPECT_EQ (plainValue (processor, tarnikParameter::Bypass), 1.0f);
    EXPECT_TRUE (button.isOn);

    // Once the press is over, automation reaches the button again.
    automate (processor, tarnikParameter::Bypass, 0.0f);
    EXPECT_FALSE (button.isOn);
    EXPECT_EQ (countDifferentPixels (snapshot (button), off), 0);
}

TEST (ToggleButton, DisabledItIgnoresPressesAndADisableCancelsAPressInProgress)
{
    TarnikCompressorAudioProcessor processor;
    MirroringToggle owner (parameter (processor, tarnikParameter::Bypass));
    TestWindow window (owner, 120, 60);
    PeerInput input (window);
    auto& button = owner.button;

    // A disabled button ignores a click and a double-click alike.
    button.setEnabled (false);
    input.click (input.centreOf (button));
    input.doubleClick (input.centreOf (button));
    EXPECT_FALSE (button.isOn);
    EXPECT_EQ (owner.clicks, 0);

    button.setEnabled (true);
    input.press (input.centreOf (button));
    EXPECT_TRUE (button.isOn);
    owner.setEnabled (false); // a parent's disable reaches the button too
    input.release (input.centreOf (button));
    // The disable undoes the press's shown state, no click runs, and Bypass stays 0.
    EXPECT_FALSE (button.isOn);
    EXPECT_FALSE (button.isPressed);
    EXPECT_EQ (owner.clicks, 0);
    EXPECT_EQ (plainValue (processor, tarnikParameter::Bypass), 0.0f);
}

//==============================================================================
namespace
{
// The processor is declared before the switch, so it is built first and processorWithPreampOff can
// write to it inside swap's initialiser. The HostRecorder comes last and records only from then
// on.
struct SwapFixture
{
    SwapFixture()
        : swap ("Preamp", &parameter (processorWithPreampOff(), tarnikParameter::Preamp))
        , window (swap, 99, 42)
        , input (window)
        , host (processor)
    {
        swap.clickComponent->background = TarnikPics::SWAP_BUTTON_BG.get();
        swap.clickComponent->knob = TarnikPics::SWAP_BUTTON.get();
        swap.clickComponent->repaint();
        pump (10);
    }

    // A new processor starts with a preset that may switch the preamp on.
    TarnikCompressorAudioProcessor& processorWithPreampOff()
    {
        setPlainValue (processor, tarnikParameter::Preamp, 0.0f);
        return processor;
    }

    juce::Point<float> centre() { return input.centreOf (*swap.clickComponent); }
    bool on() { return plainValue (processor, tarnikParameter::Preamp) != 0.0f; }
    // The host's record for the Preamp parameter's host index.
    HostRecorder::Record record() { return host.get (hostIndex (processor, tarnikParameter::Preamp)); }

    TarnikCompressorAudioProcessor processor;
    TarnikSwapButton swap;
    TestWindow window;
    PeerInput input;
    HostRecorder host;
};
} // namespace

TEST (SwapSwitch, ClicksToggleAndEveryFivePixelsOfDragSetTheWay)
{
    SwapFixture f;
    const auto c = f.centre();
    const juce::Point<float> right { 1.0f, 0.0f };

    struct Step
    {
        const char* what;
        float dx;
        bool expectedOn;
        int expectedChanges;
    };

    // The switch starts off. Each step gives its displacement, the resulting state and the number
    // of writes. A move under 5 px is a click. Every 5 px of drag writes the direction: left is
    // off, right is on, and a write happens even when the value is unchanged. A 12 px drag crosses
    // the 5 and 10 px marks, so it writes twice.
    for (const auto& step : { Step { "click", 0.0f, true, 1 },
                              Step { "click", 0.0f, false, 1 },
                              Step { "4 px left is still a click", -4.0f, true, 1 },
                              Step { "5 px left", -5.0f, false, 1 },
                              Step { "5 px left again", -5.0f, false, 1 },
                              Step { "5 px right", 5.0f, true, 1 },
                              Step { "12 px left writes twice", -12.0f, false, 2 } })
    {
        SCOPED_TRACE (step.what);
        f.host.clear();

        if (step.dx == 0.0f)
            f.input.click (c);
        else
            f.input.dragLine (c, c + right * step.dx);

        EXPECT_EQ (f.on(), step.expectedOn);
        EXPECT_EQ (f.swap.clickComponent->isOn.load(), step.expectedOn);

        const auto r = f.record();
        EXPECT_EQ (r.changes, step.expectedChanges);
        // Every interaction, click or drag, is exactly one closed gesture.
        EXPECT_EQ (r.gestureBegins, 1);
        EXPECT_EQ (r.gestureEnds, 1);
        EXPECT_FALSE (r.changedOutsideGesture);
    }
}

TEST (SwapSwitch, TheThumbFollowsAutomation)
{
    SwapFixture f;
    const auto offPicture = snapshot (*f.swap.clickComponent);

    automate (f.processor, tarnikParameter::Preamp, 1.0f);
    EXPECT_TRUE (f.swap.clickComponent->isOn.load());
    const auto onPicture = snapshot (*f.swap.clickComponent);
    EXPECT_GT (countDifferentPixels (offPicture, onPicture), 0);

    // The thumb sits in the right 40 % when on, the left 40 % when off.
    const auto w = onPicture.getWidth(), h = onPicture.getHeight();
    // Compares the same vertical strip of columns in the two pictures.
    const auto differsIn = [&] (int x0, int x1)
    {
        return countDifferentPixels (offPicture.getClippedImage ({ x0, 0, x1 - x0, h }), onPicture.getClippedImage ({ x0, 0, x1 - x0, h })) > 0;
    };
    // The thumb has left the left 40 % and appears in the right 40 %.
    EXPECT_TRUE (differsIn (0, w * 4 / 10));
    EXPECT_TRUE (differsIn (w * 6 / 10, w));

    automate (f.processor, tarnikParameter::Preamp, 0.0f);
    // Automation back to 0 restores the off picture pixel for pixel.
    EXPECT_EQ (countDifferentPixels (snapshot (*f.swap.clickComponent), offPicture), 0);
}

TEST (SwapSwitch, ADisableOrADeletionMidDragStillEndsTheGesture)
{
    SwapFixture f;
    const auto c = f.centre();
    const auto index = hostIndex (f.processor, tarnikParameter::Preamp);

    // 2 px is short of the 5 px that would write, and the disable comes before the 9 px move.
    f.input.press (c);
    f.input.drag (c + juce::Point<float> (2.0f, 0.0f));
    f.swap.setEnabled (false);
    f.input.drag (c + juce::Point<float> (9.0f, 0.0f));
    f.input.release (c + juce::Point<float> (9.0f, 0.0f));
    EXPECT_FALSE (f.on());
    EXPECT_EQ (f.record().changes, 0);
    // The release after the disable still closes the gesture, with no write.
    EXPECT_EQ (f.host.openGestures (index), 0);

    f.swap.setEnabled (true);
    f.input.press (c);
    EXPECT_EQ (f.host.openGestures (index), 1);
    // Deleting the click component during a press closes its open gesture.
    f.swap.clickComponent.reset();
    EXPECT_EQ (f.host.openGestures (index), 0);
    f.input.release (c);
}

//==============================================================================
namespace
{
struct BarFixture
{
    // The value callback records every reported plain value, and the release callback counts
    // releases.
    BarFixture()
        : bar (
            &parameter (processor, tarnikParameter::TresoldForce), TarnikColours::TRESHOLD_MAIN_COLOUR, TarnikPics::FORCE_SLIDER_BG.get(),
            [this] (float v)
            { valueChanges.add (v); },
            [this] (float)
            { ++releases; })
        , window (bar, 10, 100)
        , input (window)
        , host (processor)
    {
    }

    float value() { return parameter (processor, tarnikParameter::TresoldForce).getValue(); }
    HostRecorder::Record record() { return host.get (hostIndex (processor, tarnikParameter::TresoldForce)); }
    // x = 5 is mid-width in the 10-pixel-wide bar. The value depends only on y.
    juce::Point<float> at (float y) { return { 5.0f, y }; }

    TarnikCompressorAudioProcessor processor;
    juce::Array<float> valueChanges;
    int releases = 0;
    TarnikSimpleHorizontalSlider bar;
    TestWindow window;
    PeerInput input;
    HostRecorder host;
};
} // namespace

TEST (BarSlider, DragsReachExactEndsAndEachDragIsOneGesture)
{
    BarFixture f;

    struct Drag
    {
        float from, to, expected;
    };

    // The value is 1 − y / 100 of the pointer's position, clamped to 0 … 1: y = −30 gives 1, y =
    // 140 gives 0, y = 50 gives 0.5, and y = 25 gives 0.75.
    for (const auto& d : { Drag { 50.0f, -30.0f, 1.0f }, Drag { 50.0f, 140.0f, 0.0f }, Drag { 20.0f, 50.0f, 0.5f }, Drag { 30.0f, 25.0f, 0.75f } })
    {
        SCOPED_TRACE ("drag from " + juce::String (d.from) + " to " + juce::String (d.to));
        f.host.clear();
        f.valueChanges.clear();
        const auto releasesBefore = f.releases;

        f.input.dragLine (f.at (d.from), f.at (d.to));

        EXPECT_EQ (f.value(), d.expected);
        EXPECT_EQ (f.bar.normalisedValue, d.expected);
        // Reported values are plain decibels from −12 to +12: 0.75 gives +6.
        EXPECT_FLOAT_EQ (f.valueChanges.getLast(), -12.0f + 24.0f * d.expected);
        EXPECT_EQ (f.releases, releasesBefore + 1);

        const auto r = f.record();
        EXPECT_EQ (r.gestureBegins, 1);
        EXPECT_EQ (r.gestureEnds, 1);
        EXPECT_FALSE (r.changedOutsideGesture);
    }
}

TEST (BarSlider, APressAtTheCentreDrawsOnlyTheCentralSquare)
{
    // A press at the middle sets 0.5.
    BarFixture f;
    f.input.click (f.at (50.0f));
    EXPECT_EQ (f.value(), 0.5f);

    const auto picture = snapshot (f.bar);
    const auto savedColour = f.bar.fillColour;
    // A transparent fill gives a picture without the bar, so differences show exactly where the
    // fill is drawn.
    f.bar.fillColour = juce::Colours::transparentBlack;
    const auto bare = snapshot (f.bar);
    f.bar.fillColour = savedColour;

    // Bar width 8 of 10: the square spans rows 46 to 54.
    const auto rows = [&] (int y0, int y1)
    { return countDifferentPixels (picture.getClippedImage ({ 0, y0, 10, y1 - y0 }), bare.getClippedImage ({ 0, y0, 10, y1 - y0 })); };
    EXPECT_EQ (rows (0, 46), 0);
    EXPECT_GT (rows (46, 54), 0);
    EXPECT_EQ (rows (54, 100), 0);
}

TEST (BarSlider, ADoubleClickResetsToTheMiddleWithoutReportingIt)
{
    BarFixture f;
    // Each press of the double-click sets 0.8 from y = 20, and the double-click then resets to
    // 0.5.
    f.input.doubleClick (f.at (20.0f));

    EXPECT_EQ (f.value(), 0.5f);
    EXPECT_EQ (f.bar.normalisedValue, 0.5f);
    ASSERT_EQ (f.valueChanges.size(), 2); // the two presses
    // The last reported value is 0.8, which is +7.2 dB; the reset is not passed to the callback.
    EXPECT_FLOAT_EQ (f.valueChanges.getLast(), -12.0f + 24.0f * 0.8f);

    // Two press gestures and one for the reset.
    const auto r = f.record();
    // Each press opens and closes its own gesture, and the reset adds a third.
    EXPECT_EQ (r.gestureBegins, 3);
    EXPECT_EQ (r.gestureEnds, 3);
    EXPECT_FALSE (r.changedOutsideGesture);
}

TEST (BarSlider, DisabledItIgnoresPressesDragsReleasesAndDoubleClicks)
{
    BarFixture f;
    // +6 dB is normalised 0.75, the value the disabled bar must keep.
    automate (f.processor, tarnikParameter::TresoldForce, 6.0f);
    f.host.clear();
    f.bar.setEnabled (false);

    f.input.dragLine (f.at (50.0f), f.at (10.0f));
    f.input.doubleClick (f.at (80.0f));

    // Neither the drag nor the double-click moved it from +6 dB.
    EXPECT_FLOAT_EQ (plainValue (f.processor, tarnikParameter::TresoldForce), 6.0f);
    EXPECT_EQ (f.record().changes, 0);
    EXPECT_EQ (f.record().gestureBegins, 0);
    EXPECT_TRUE (f.valueChanges.isEmpty());
    EXPECT_EQ (f.releases, 0);
}

// A drag cut short by a disable writes nothing more, and its release still ends the gesture and
// tells the owner (who gives the value label back).
TEST (BarSlider, ADisableOrADeletionMidDragStillEndsTheGesture)
{
    BarFixture f;
    const auto index = hostIndex (f.processor, tarnikParameter::TresoldForce);

    // The press at y = 20 gives 0.8 and the drag to y = 30 gives 0.7. The drag to y = 90 after the
    // disable writes nothing.
    f.input.press (f.at (20.0f));
    f.input.drag (f.at (30.0f));
    f.bar.setEnabled (false);
    f.input.drag (f.at (90.0f));
    EXPECT_FLOAT_EQ (f.value(), 0.7f);
    // The disable leaves the gesture open and the owner unaware until the release.
    EXPECT_EQ (f.host.openGestures (index), 1);
    EXPECT_EQ (f.releases, 0);

    f.input.release (f.at (90.0f));
    EXPECT_FLOAT_EQ (f.value(), 0.7f);
    EXPECT_EQ (f.host.openGestures (index), 0);
    EXPECT_EQ (f.releases, 1);

    f.bar.setEnabled (true);
    // A second slider on the same parameter, with no background picture and no callbacks.
    auto doomed = std::make_unique<TarnikSimpleHorizontalSlider> (&parameter (f.processor, tarnikParameter::TresoldForce), TarnikColours::TRESHOLD_MAIN_COLOUR, nullptr, nullptr, nullptr);
    // Added later than the first slider, it lies on top and receives the press.
    f.window.content.addAndMakeVisible (*doomed); // over the first one
    doomed->setBounds (0, 0, 10, 100);
    f.input.press (f.at (40.0f));
    EXPECT_EQ (f.host.openGestures (index), 1);
    // Deleting the slider that holds the press closes the gesture at once.
    doomed.reset();
    EXPECT_EQ (f.host.openGestures (index), 0);
    f.input.release (f.at (40.0f));
}
