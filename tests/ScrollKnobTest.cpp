// Knob mouse handling with real X events: drags, fine mode, double-clicks, the wheel, and what
// auto mode takes away.

#include "EditorTestKit.h"

#include "BinaryData.h"
#include "KnobRig.h"

#include <thread>

using namespace knobrig;

namespace
{
// Full sweep of a main knob in degrees; mainMaxAngle is the same sweep in radians, the angle at
// normalised value 1.
constexpr float mainTravel = 280.5f;
const float mainMaxAngle = juce::degreesToRadians (mainTravel);

// Normalised change of a main knob for a vertical drag of `pixels` with the left or right button.
float leftDrag (int pixels) { return (float) pixels * ScrollKnobComponent::leftButtonSensitivity / mainMaxAngle; }
// Pixels times the per-pixel angle for that button, divided by the full sweep, gives the
// normalised step. The first drag cases expect leftDrag(150) to stay below 1 and 151 pixels to
// reach it.
float rightDrag (int pixels) { return (float) pixels * ScrollKnobComponent::rightButtonSensitivity / mainMaxAngle; }

// The colour of the pointer's tick (drawn at about 75 % opacity): the brightest pixel of its square.
juce::Colour pointerTick (ScrollKnobComponent& pointer)
{
    // Snapshots at scale 2, then keeps the brightest pixel with alpha above 100. Starting from
    // black means an image with no such pixel returns black.
    const auto image = snapshot (pointer, 2.0f);
    juce::Colour brightest = juce::Colours::black;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (const auto c = image.getPixelAt (x, y); c.getAlpha() > 100 && c.getBrightness() > brightest.getBrightness())
                brightest = c;

    return brightest;
}

juce::AudioBuffer<float> silence (int samples)
{
    // JUCE's AudioBuffer constructor leaves its samples uninitialised, hence the clear.
    juce::AudioBuffer<float> buffer (2, samples);
    buffer.clear();
    return buffer;
}

// Describes one main knob so tests can loop over all four. It holds a pointer-to-member that finds
// the knob's widget in any MixingComponent, its value, auto and side-chain parameter IDs, and a
// pointer-to-member to the processor's atomic that holds the stored manual value.
struct MainKnob
{
    const char* name;
    std::unique_ptr<ScrollKnobWithAutoComponent> MixingComponent::*knob;
    ParameterID value, isAuto, sideChain;
    std::atomic<float> TarnikCompressorAudioProcessor::*manual;
};

const MainKnob mainKnobs[] = {
    { "Treshold", &MixingComponent::tresholdKnob, Treshold, IsAutoTreshold, IsTresholdSideChainOn, &TarnikCompressorAudioProcessor::tresholdVal },
    { "Ratio", &MixingComponent::ratioKnob, Ratio, IsAutoRatio, IsRatioSideChainOn, &TarnikCompressorAudioProcessor::ratioVal },
    { "Attack", &MixingComponent::attackKnob, Attack, IsAutonAttack, IsAttackSideChainOn, &TarnikCompressorAudioProcessor::attackVal },
    { "Release", &MixingComponent::releaseKnob, Release, IsAutoRelease, IsReleaseSideChainOn, &TarnikCompressorAudioProcessor::releaseVal },
};
} // namespace

// Each case sets a start value, presses at the dial's centre, moves through the listed offsets and
// releases. Value and angle must match the expectation, and the host must see exactly one gesture
// begin and one end, with no change outside it.
TEST (ScrollKnobComponent, VerticalDragsTurnTheValueAndStopAtTheEnds)
{
    // Real X input needs a display and the xdotool program; without them the case is skipped
    // rather than failed.
    if (! XInput::available())
        GTEST_SKIP() << "no X display or xdotool";

    struct Case
    {
        const char* what;
        float start;
        std::vector<int> path; // pointer y offsets from the press, in order
        int button;
        float expected;
    };

    // Moving back after overshooting counts from the furthest point reached, not from the press.
    // Starting at 1.0, going down 300 pixels and back up to 280 gives leftDrag(20): the 20 pixels
    // travelled back up.
    const Case cases[] = {
        { "150 pixels up from the bottom stop just short of the top", 0.0f, { -50, -100, -150 }, 1, leftDrag (150) },
        { "151 pixels reach the top", 0.0f, { -151 }, 1, 1.0f },
        { "past the top and back: moves back at once", 0.0f, { -151, -300, -290 }, 1, 1.0f - leftDrag (10) },
        { "past the bottom and back", 1.0f, { 151, 300, 280 }, 1, leftDrag (20) },
        { "the right button is 130 times finer", 0.5f, { -100, -200 }, 3, 0.5f + rightDrag (200) },
    };

    StripRig rig;
    XInput x (rig.window);
    HostRecorder host (rig.processor);
    // ratioKnob is the captioned wrapper; its knob member is the dial whose angle and isDragging
    // are checked.
    auto& knob = *rig.strip.ratioKnob->knob;
    auto& value = parameter (rig.processor, Ratio);
    const auto centre = x.centreOf (knob);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Reset per case, so each case starts from its own value and an empty gesture record.
        value.setValueNotifyingHost (c.start);
        host.clear();

        x.press (centre, c.button);

        for (auto dy : c.path)
            x.move (centre + juce::Point<int> (0, dy));

        x.release (centre + juce::Point<int> (0, c.path.back()), c.button);
        // X events arrive asynchronously, so the loop pumps messages until the dial leaves its
        // dragging state before reading results.
        ASSERT_TRUE (pumpUntil ([&]
                                { return ! knob.isDragging; }));

        EXPECT_NEAR (value.getValue(), c.expected, 1.0e-4f);
        EXPECT_NEAR (knob.angle, c.expected * mainMaxAngle, 1.0e-4f);
        EXPECT_EQ (host.get (value).gestureBegins, 1);
        EXPECT_EQ (host.get (value).gestureEnds, 1);
        EXPECT_FALSE (host.get (value).changedOutsideGesture);
    }
}

// After a 10-pixel move, an outside write sets Attack to 150, and the dial must not jump to it.
// The next move to -14 must give 0.5 + leftDrag(14), measured from the press and not from the
// written value.
TEST (ScrollKnobComponent, AChangeFromElsewhereDuringADragWaitsForTheNextDragEvent)
{
    if (! XInput::available())
        GTEST_SKIP() << "no X display or xdotool";

    StripRig rig;
    XInput x (rig.window);
    auto& knob = *rig.strip.attackKnob->knob;
    auto& value = parameter (rig.processor, Attack);
    value.setValueNotifyingHost (0.5f);
    const auto centre = x.centreOf (knob);

    x.press (centre);
    x.move (centre + juce::Point<int> (0, -10));
    ASSERT_TRUE (pumpUntil ([&]
                            { return std::abs (value.getValue() - (0.5f + leftDrag (10))) < 1.0e-5f; }));

    automate (rig.processor, Attack, 150.0f);
    EXPECT_NEAR (knob.angle, (0.5f + leftDrag (10)) * mainMaxAngle, 1.0e-5f);

    // The next step goes on from where the pointer was.
    x.move (centre + juce::Point<int> (0, -14));
    ASSERT_TRUE (pumpUntil ([&]
                            { return std::abs (value.getValue() - (0.5f + leftDrag (14))) < 1.0e-5f; }))
        << value.getValue();
    x.release (centre + juce::Point<int> (0, -14));
}

// For each main knob, a manual drag moves the value with the bright tick and pathPaint showing.
// Switching auto on stores the dragged value as the manual one, swaps in the auto pointer with a
// dim tick and hides pathPaint. A drag, double-click and wheel then leave the value alone, and
// switching auto off brings back the manual pointer.
TEST (ScrollKnobWithAutoComponent, AutoModeTakesThePointerAwayAndShowsTheAutoPicture)
{
    if (! XInput::available())
        GTEST_SKIP() << "no X display or xdotool";

    StripRig rig;
    XInput x (rig.window);

    for (const auto& k : mainKnobs)
    {
        SCOPED_TRACE (k.name);
        auto& knob = *(rig.strip.*k.knob);
        auto& value = parameter (rig.processor, k.value);
        value.setValueNotifyingHost (0.3f);
        const auto pointer = x.centreOf (*knob.knob);

        // The range editor lies over the pointer; presses between its handles reach the pointer.
        dragThrough (x, pointer, { { 0, -20 } });
        // Expected normalised value after a 20-pixel upward left-button drag from 0.3.
        const auto dragged = 0.3f + leftDrag (20);
        ASSERT_TRUE (pumpUntil ([&]
                                { return std::abs (value.getValue() - dragged) < 1.0e-4f; }))
            << value.getValue();
        // The manual tick must be brighter than 0.85; once the auto pointer shows, it must be
        // dimmer than 0.5.
        EXPECT_GT (pointerTick (*knob.knob).getBrightness(), 0.85f);
        EXPECT_TRUE (knob.pathPaint->isVisible());

        x.click (x.centreOf (*knob.autoButton));
        ASSERT_TRUE (pumpUntil ([&]
                                { return parameter (rig.processor, k.isAuto).getValue() == 1.0f; }));
        EXPECT_NEAR ((rig.processor.*k.manual).load(), dragged, 1.0e-6f) << "switching auto on stores the manual value";
        EXPECT_EQ (knob.knob->pointer, knob.autoPointer);
        EXPECT_LT (pointerTick (*knob.knob).getBrightness(), 0.5f);
        EXPECT_FALSE (knob.pathPaint->isVisible());

        dragThrough (x, pointer, { { 0, -30 } });
        x.click (pointer, 1, 2);
        x.wheel (pointer, 2);
        // Waits past the wheel gesture's pause plus 50 ms, so any late wheel change would already
        // have landed.
        pump (WheelGesture::pauseMilliseconds + 50);
        EXPECT_NEAR (value.getValue(), dragged, 1.0e-6f);

        x.click (x.centreOf (*knob.autoButton));
        ASSERT_TRUE (pumpUntil ([&]
                                { return parameter (rig.processor, k.isAuto).getValue() == 0.0f; }));
        EXPECT_EQ (knob.knob->pointer, knob.manualPointer);
        EXPECT_TRUE (knob.pathPaint->isVisible());
    }
}

// Two notches down give 0.5 − 2·notchStep, and a notch up just below the dial's centre part undoes
// one. A notch at x = 2 of the captioned component, beside the dial, does nothing. The whole burst
// must be one host gesture. Holding shift scales three notches by fineStepFactor.
TEST (ScrollKnobWithAutoComponent, WheelTurnsTheDialInStepsOneGesturePerBurst)
{
    if (! XInput::available())
        GTEST_SKIP() << "no X display or xdotool";

    StripRig rig;
    XInput x (rig.window);
    HostRecorder host (rig.processor);
    constexpr auto notch = WheelGesture::notchStep;

    struct Case
    {
        const char* name;
        CaptionedScrollCnob* knob;
        ParameterID value;
    };

    for (const auto& c : { Case { "Treshold", rig.strip.tresholdKnob.get(), Treshold }, Case { "Mix", rig.strip.mixKnob.get(), Mix } })
    {
        SCOPED_TRACE (c.name);
        auto& value = parameter (rig.processor, c.value);
        value.setValueNotifyingHost (0.5f);
        host.clear();
        const auto pointer = x.centreOf (*c.knob->knob);
        const auto near = [&] (float expected)
        { return pumpUntil ([&]
                            { return std::abs (value.getValue() - expected) < 1.0e-5f; }); };

        x.wheel (pointer, -2);
        ASSERT_TRUE (near (0.5f - 2.0f * notch)) << value.getValue();
        EXPECT_NEAR (c.knob->knob->angle, value.getValue() * c.knob->knob->maxAngle, 1.0e-5f);

        // Anywhere on the dial, not only on the pointer in its middle; beside it, nothing.
        x.wheel (pointer + juce::Point<int> (0, c.knob->knob->getHeight() / 2 + 5), 1);
        ASSERT_TRUE (near (0.5f - notch)) << value.getValue();
        x.wheel (x.at (*c.knob, { 2.0f, (float) c.knob->getHeight() * 0.5f }), 1);
        // Gives the ignored wheel event time to be handled before checking that nothing changed.
        pump (30);
        EXPECT_NEAR (value.getValue(), 0.5f - notch, 1.0e-5f);

        // The burst's gesture stays open until the wheel pause ends, so wait for it to close
        // before counting begins.
        ASSERT_TRUE (pumpUntil ([&]
                                { return host.openGestures (value) == 0; }));
        EXPECT_EQ (host.get (value).gestureBegins, 1);
        EXPECT_FALSE (host.get (value).changedOutsideGesture);

        // A tenth of a step with a modifier held.
        x.keyDown ("shift");
        x.wheel (pointer, 3);
        x.keyUp ("shift");
        // Three notches times fineStepFactor, added to the 0.5 − notch left by the earlier burst.
        EXPECT_TRUE (near (0.5f - notch + 3.0f * notch * WheelGesture::fineStepFactor)) << value.getValue();
    }
}

// A single click must open and close a gesture without changing the value. A double-click then
// sets the value and the angle to 0, inside a gesture that closes, with no change outside it.
TEST (ScrollKnobWithAutoComponent, DoubleClickSetsTheMinimumInsideAShortGesture)
{
    if (! XInput::available())
        GTEST_SKIP() << "no X display or xdotool";

    StripRig rig;
    XInput x (rig.window);
    HostRecorder host (rig.processor);

    using Case = std::pair<CaptionedScrollCnob*, ParameterID>;

    for (const auto& c : { Case { rig.strip.releaseKnob.get(), Release }, Case { rig.strip.mixKnob.get(), Mix } })
    {
        auto& value = parameter (rig.processor, c.second);
        SCOPED_TRACE (value.getName (20).toStdString());
        value.setValueNotifyingHost (0.7f);
        host.clear();
        const auto pointer = x.centreOf (*c.first->knob);

        // A single click changes nothing.
        x.click (pointer);
        ASSERT_TRUE (pumpUntil ([&]
                                { return host.get (value).gestureEnds == 1; }));
        EXPECT_EQ (value.getValue(), 0.7f);

        // Within 800 ms of that click JUCE counts the double-click as a triple one; it still resets.
        juce::Thread::sleep (500);
        // Button 1, two clicks.
        x.click (pointer, 1, 2);
        ASSERT_TRUE (pumpUntil ([&]
                                { return value.getValue() == 0.0f; }))
            << value.getValue();
        ASSERT_TRUE (pumpUntil ([&]
                                { return host.openGestures (value) == 0; }));
        EXPECT_EQ (c.first->knob->angle, 0.0f);
        EXPECT_FALSE (host.get (value).changedOutsideGesture);
        // Sleeps past the 800 ms multi-click window, so the next case's first click is not counted
        // as part of this one.
        juce::Thread::sleep (900);
    }
}

// In manual mode only the threshold's side-chain switch reacts to a click, and only then does its
// picture change; the others need auto mode. Once auto goes off again, only the threshold switch
// stays enabled.
TEST (ScrollKnobWithAutoComponent, SideChainSwitchesWorkOnlyInAutoModeExceptTheThresholds)
{
    if (! XInput::available())
        GTEST_SKIP() << "no X display or xdotool";

    StripRig rig;
    XInput x (rig.window);

    for (const auto& k : mainKnobs)
    {
        SCOPED_TRACE (k.name);
        auto& knob = *(rig.strip.*k.knob);
        auto& sideChain = parameter (rig.processor, k.sideChain);
        const auto alwaysUsable = k.value == Treshold;
        // Picture before the click, compared afterwards to tell whether the switch acted.
        const auto before = snapshot (*knob.sideChainButton);

        x.click (x.centreOf (*knob.sideChainButton));
        pump (30);
        EXPECT_EQ (sideChain.getValue(), alwaysUsable ? 1.0f : 0.0f);
        EXPECT_EQ (countDifferentPixels (before, snapshot (*knob.sideChainButton)) == 0, ! alwaysUsable) << "the look changes only when the switch acts";

        automate (rig.processor, k.isAuto, 1.0f);
        x.click (x.centreOf (*knob.sideChainButton));
        // In auto mode the click toggles each switch: the threshold's from 1 back to 0, the others
        // from 0 to 1.
        ASSERT_TRUE (pumpUntil ([&]
                                { return sideChain.getValue() == (alwaysUsable ? 0.0f : 1.0f); }));
        EXPECT_EQ (knob.sideChainButton->isOn, sideChain.getValue() != 0.0f);

        automate (rig.processor, k.isAuto, 0.0f);
        EXPECT_EQ (knob.sideChainButton->isEnabled(), alwaysUsable);
    }
}

TEST (ScrollKnobWithAutoComponent, SwitchingAutoOffStoresTheManualValueUnlessMoveIsClicked)
{
    struct Case
    {
        const char* what;
        bool byClick;
        float expectedManual;
    };

    // Auto on at 0.3; the engine then moves the ratio to 0.8.
    const Case cases[] = { { "MOVE clicked off: the value from before auto mode", true, 0.3f },
                           { "switched off by automation, a preset or a restore: the value auto mode left", false, 0.8f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        StripRig rig;
        // Uses PeerInput rather than XInput, so this case has no display check.
        PeerInput input (rig.window);
        auto& ratio = parameter (rig.processor, Ratio);
        ratio.setValueNotifyingHost (0.3f);

        input.click (input.centreOf (*rig.strip.ratioKnob->autoButton));
        ASSERT_EQ (parameter (rig.processor, IsAutoRatio).getValue(), 1.0f);
        // Switching auto on stores the current ratio, 0.3, in ratioVal.
        EXPECT_NEAR (rig.processor.ratioVal.load(), 0.3f, 1.0e-6f);

        ratio.setValueNotifyingHost (0.8f);
        pump (5);

        if (c.byClick)
            input.click (input.centreOf (*rig.strip.ratioKnob->autoButton));
        else
            automate (rig.processor, IsAutoRatio, 0.0f);

        ASSERT_EQ (parameter (rig.processor, IsAutoRatio).getValue(), 0.0f);
        EXPECT_NEAR (rig.processor.ratioVal.load(), c.expectedManual, 1.0e-6f);
    }
}

// The engine puts the stored manual value back when auto mode ends. With a knob on screen,
// auto mode switched off from outside leaves the control where auto mode took it; with no
// editor open it returns to the value stored before.
TEST (ScrollKnobWithAutoComponent, WhatTheEngineRestoresDependsOnAnOpenEditor)
{
    // Runs once with no editor and once with a MixingComponent built on the processor. Auto ratio
    // rises to the top of its range on silence; then auto goes off and one silent block lets the
    // engine restore a value.
    for (const auto withEditor : { false, true })
    {
        SCOPED_TRACE (withEditor ? "with an editor" : "without an editor");
        PlainProcessor processor;
        processor.ratioVal = 0.2f;
        std::unique_ptr<MixingComponent> strip;

        if (withEditor)
            strip = std::make_unique<MixingComponent> (processor);

        automate (processor, IsAutoRatio, 1.0f);
        // prepareToPlay comes after auto is on; each render then runs the auto ratio block by
        // block.
        processor.prepareToPlay (48000.0, 512);
        // Silence takes an auto ratio to the top of its range.
        testhelpers::render (processor, silence (1024), 512);
        pump (5);
        const auto automatic = parameter (processor, Ratio).getValue();
        // Asserted, because the restore check is meaningless unless auto mode really moved the
        // ratio away from 0.2.
        ASSERT_EQ (automatic, 1.0f);

        automate (processor, IsAutoRatio, 0.0f);
        testhelpers::render (processor, silence (512), 512);
        pump (5);

        EXPECT_NEAR (parameter (processor, Ratio).getValue(), withEditor ? automatic : 0.2f, 1.0e-6f);
    }
}

//==============================================================================
// Picture buttons mirror their switches whoever changes them.

TEST (PictureButtons, FollowTheirParametersAndAPressInProgress)
{
    StripRig rig;
    PeerInput input (rig.window);

    struct Case
    {
        const char* what;
        TarnikToggleButton* button;
        ParameterID switchParameter;
    };

    const Case cases[] = {
        { "eye", rig.strip.attackKnob->eyeButton.get(), IsAutonAttackVisible },
        { "side-chain", rig.strip.tresholdKnob->sideChainButton.get(), IsTresholdSideChainOn },
        { "bypass", rig.strip.mixKnob->bypassButton.get(), Bypass },
        { "MOVE", rig.strip.releaseKnob->autoButton.get(), IsAutoRelease },
    };

    // Automation turning the switch on must light the button and change its pixels, and turning it
    // off must restore the exact off picture. A press then shows on, an outside write of 1 during
    // the press keeps it on, and the release toggles 1 to 0.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto& value = parameter (rig.processor, c.switchParameter);
        // Picture in the off state, the reference for both pixel comparisons.
        const auto off = snapshot (*c.button);

        // Host automation, a preset or a restored state.
        automate (rig.processor, c.switchParameter, 1.0f);
        EXPECT_TRUE (c.button->isOn);
        EXPECT_GT (countDifferentPixels (off, snapshot (*c.button)), 0);
        automate (rig.processor, c.switchParameter, 0.0f);
        EXPECT_FALSE (c.button->isOn);
        EXPECT_EQ (countDifferentPixels (off, snapshot (*c.button)), 0);

        // A change arriving while the button is held: the press keeps its picture, the click
        // toggles what the switch is now, and the picture shows the result.
        const auto centre = input.centreOf (*c.button);
        input.press (centre);
        // Pressing alone shows the on picture before the switch itself changes.
        EXPECT_TRUE (c.button->isOn);
        automate (rig.processor, c.switchParameter, 1.0f);
        EXPECT_TRUE (c.button->isOn);
        input.release (centre);
        EXPECT_EQ (value.getValue(), 0.0f);
        EXPECT_FALSE (c.button->isOn);
    }
}

TEST (PictureButtons, APresetOrARestoredStateTurnsEveryPicture)
{
    // Every switch with a picture button, on in the incoming settings.
    const ParameterID switches[] = { IsAutoTresholdVisible, IsAutoRatioVisible, IsAutonAttackVisible, IsAutoReleaseVisible, IsTresholdSideChainOn,
                                     IsRatioSideChainOn, IsAttackSideChainOn, IsReleaseSideChainOn, IsAutoRatio, Bypass, AutoMakeup };

    PlainProcessor source;
    // The threshold eye is set off while every other listed switch is set on, so the set also
    // checks that an off switch stays off.
    setPlainValue (source, IsAutoTresholdVisible, 0.0f);
    for (auto id : switches)
        if (id != IsAutoTresholdVisible)
            setPlainValue (source, id, 1.0f);

    juce::MemoryBlock state;
    // The same settings are carried two ways: as the plugin state blob, and as an array of every
    // parameter's normalised value in parameter order, given to loadPreset.
    source.getStateInformation (state);
    juce::Array<juce::var> preset;
    for (auto* p : source.parameters)
        preset.add (p->getValue());

    for (const auto viaPreset : { true, false })
    {
        SCOPED_TRACE (viaPreset ? "preset" : "restored state");
        StripRig rig;
        // Built here to host the auto make-up button, which the strip does not contain.
        OutGainComponent out (rig.processor);
        auto& m = rig.strip;
        const std::pair<ParameterID, TarnikToggleButton*> buttons[] = {
            { IsAutoTresholdVisible, m.tresholdKnob->eyeButton.get() },
            { IsAutoRatioVisible, m.ratioKnob->eyeButton.get() },
            { IsAutonAttackVisible, m.attackKnob->eyeButton.get() },
            { IsAutoReleaseVisible, m.releaseKnob->eyeButton.get() },
            { IsTresholdSideChainOn, m.tresholdKnob->sideChainButton.get() },
            { IsRatioSideChainOn, m.ratioKnob->sideChainButton.get() },
            { IsAttackSideChainOn, m.attackKnob->sideChainButton.get() },
            { IsReleaseSideChainOn, m.releaseKnob->sideChainButton.get() },
            { IsAutoRatio, m.ratioKnob->autoButton.get() },
            { Bypass, m.mixKnob->bypassButton.get() },
            { AutoMakeup, out.autoMakeupButton.get() },
        };

        if (viaPreset)
            rig.processor.presetDirectory->loadPreset (&preset);
        else
            rig.processor.setStateInformation (state.getData(), (int) state.getSize());

        // Lets the buttons follow the parameters changed by the load.
        pump (20);

        for (const auto& [id, button] : buttons)
        {
            EXPECT_EQ (parameter (rig.processor, id).getValue(), parameter (source, id).getValue()) << getName (id);
            // Each button must mirror its parameter, which must in turn equal the source's value,
            // off threshold eye included.
            EXPECT_EQ (button->isOn, parameter (rig.processor, id).getValue() != 0.0f) << getName (id);
        }
    }
}

//==============================================================================
// Every drag is one change gesture, even when auto mode changes under it.

TEST (Gestures, DragsThatLoseTheirEnableStillEndAndGiveTheLabelBack)
{
    StripRig rig;
    PeerInput input (rig.window);
    HostRecorder host (rig.processor);
    auto& knob = *rig.strip.ratioKnob;

    struct Case
    {
        const char* what;
        juce::Component* dragged;
        ParameterID changed;
        float autoBefore, autoDuring;
    };

    // Each case drags a different control and flips auto mode under it so that the control loses
    // its enable: the knob when auto comes on, the range handle and force bar when it goes off.
    const Case cases[] = {
        { "knob, auto switched on mid-drag", knob.knob.get(), Ratio, 0.0f, 1.0f },
        { "range handle, auto switched off mid-drag", knob.rangeEditor->minChanger.get(), MinAutoRatio, 1.0f, 0.0f },
        { "force bar, auto switched off mid-drag", knob.forceComponent->slider.get(), RatioForce, 1.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        automate (rig.processor, IsAutoRatio, c.autoBefore);
        host.clear();
        const auto centre = input.centreOf (*c.dragged);

        input.press (centre);
        input.drag (centre + juce::Point<float> (0.0f, -4.0f));
        // After 4 pixels the drag has opened exactly one gesture on its parameter.
        EXPECT_EQ (host.openGestures (parameter (rig.processor, c.changed)), 1);

        automate (rig.processor, IsAutoRatio, c.autoDuring);
        const auto value = parameter (rig.processor, c.changed).getValue();
        input.drag (centre + juce::Point<float> (0.0f, -8.0f));
        EXPECT_EQ (parameter (rig.processor, c.changed).getValue(), value) << "the rest of the drag does nothing";
        input.release (centre + juce::Point<float> (0.0f, -8.0f));

        // The release must still close that gesture even though the control was disabled mid-drag.
        EXPECT_EQ (host.openGestures (parameter (rig.processor, c.changed)), 0);
        EXPECT_EQ (host.get (parameter (rig.processor, c.changed)).gestureEnds, 1);
        // The label must be released and show "1:" with the rounded ratio, for example 1:4 for a
        // ratio of 4.3.
        EXPECT_FALSE (knob.valueLabel->textHeld);
        EXPECT_EQ (rig.labelText (knob), "1:" + juce::String (juce::roundToInt (plainValue (rig.processor, Ratio))));
    }
}

//==============================================================================
// What the audio thread writes (the auto modes, every block) reaches the knobs by the window's
// frames, not by messages; what the message thread writes arrives at once.

TEST (ParameterFollower, KnobsTakeOtherThreadsWritesAtTheNextFrameAndTheirOwnAtOnce)
{
    StripRig rig;
    auto& knob = *rig.strip.tresholdKnob;
    auto& treshold = parameter (rig.processor, Treshold);

    // True only when the dial angle equals exactly normalised × maxAngle and the label reads the
    // plain value rounded to a whole number plus " dB". For example, -12.4 shows "-12 dB".
    const auto shows = [&] (float normalised)
    {
        return knob.knob->angle == normalised * knob.knob->maxAngle
               && rig.labelText (knob) == juce::String (juce::roundToInt (treshold.convertFrom0to1 (normalised))) + " dB";
    };

    setPlainValue (rig.processor, Treshold, -12.0f);
    EXPECT_TRUE (shows (treshold.getValue())) << "a message-thread write shows without waiting";

    // Writes on a separate thread and joins it, so the write is finished, off the message thread,
    // before pumping starts.
    const auto writeFromAnotherThread = [&] (float plain)
    {
        std::thread ([&]
                     { treshold.setValueNotifyingHost (treshold.convertTo0to1 (plain)); })
            .join();
    };

    writeFromAnotherThread (-30.0f);
    EXPECT_TRUE (pumpUntil ([&]
                            { return shows (treshold.getValue()); }))
        << "an audio-thread write shows within a few frames";

    // Off the screen nothing follows; back on it, the latest value shows.
    rig.strip.removeFromDesktop();
    pump (20);
    writeFromAnotherThread (-6.0f);
    // 100 ms of pumping, during which a knob that still followed would have caught up.
    pump (100);
    EXPECT_FALSE (shows (treshold.getValue()));

    // Back on the desktop, the next frames must bring the knob up to the value written while it
    // was off screen.
    rig.strip.addToDesktop (0);
    EXPECT_TRUE (pumpUntil ([&]
                            { return shows (treshold.getValue()); }));
}
