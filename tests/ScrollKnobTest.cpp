// Knob mouse handling with real X events: drags, fine mode, double-clicks, the wheel, and what
// auto mode takes away.

#include "EditorTestKit.h"

#include "BinaryData.h"
#include "ScrollKnobComponent.h"

using namespace editorkit;
using namespace tarnikParameter;

namespace
{
std::unique_ptr<juce::Drawable> pointerPicture()
{
    return juce::Drawable::createFromImageData (BinaryData::knob_pointer_png, (size_t) BinaryData::knob_pointer_pngSize);
}

constexpr float mainTravel = 280.5f;
const float mainMaxAngle = juce::degreesToRadians (mainTravel);

// The pointer alone in a window with room above and below for long drags.
struct PointerRig
{
    explicit PointerRig (float start)
    {
        value.setValueNotifyingHost (start);
        pump (5);
    }

    juce::Point<int> centre() const { return { 20, 20 }; }

    TarnikCompressorAudioProcessor processor;
    juce::RangedAudioParameter& value = parameter (processor, Treshold);
    const int index = (int) Treshold;
    std::unique_ptr<juce::Drawable> picture = pointerPicture();
    ScrollKnobComponent knob { picture.get(), &value, 0.0f, mainTravel };
};
} // namespace

TEST (ScrollKnobComponent, VerticalDragsTurnTheValueAndStopAtTheEnds)
{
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

    const auto left = [] (int pixels)
    { return pixels * ScrollKnobComponent::leftButtonSensitivity / mainMaxAngle; };
    const auto right = [] (int pixels)
    { return pixels * ScrollKnobComponent::rightButtonSensitivity / mainMaxAngle; };

    const Case cases[] = {
        { "150 pixels up from the bottom stop just short of the top", 0.0f, { -50, -100, -150 }, 1, left (150) },
        { "151 pixels reach the top", 0.0f, { -151 }, 1, 1.0f },
        { "past the top and back: moves back at once", 0.0f, { -151, -300, -290 }, 1, 1.0f - left (10) },
        { "past the bottom and back", 1.0f, { 151, 300, 280 }, 1, left (20) },
        { "the right button is 130 times finer", 0.5f, { -100, -200 }, 3, 0.5f + right (200) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        PointerRig rig (c.start);
        HostRecorder host (rig.processor);
        TestWindow window (rig.knob, 40, 40, { 300, 420 });
        XInput x (window);

        x.press (rig.centre(), c.button);

        for (auto dy : c.path)
            x.move (rig.centre() + juce::Point<int> (0, dy));

        x.release (rig.centre() + juce::Point<int> (0, c.path.back()), c.button);
        ASSERT_TRUE (pumpUntil ([&]
                                { return ! rig.knob.isDragging; }));

        EXPECT_NEAR (rig.value.getValue(), c.expected, 1.0e-4f);
        EXPECT_NEAR (rig.knob.angle, c.expected * mainMaxAngle, 1.0e-4f);
        EXPECT_EQ (host.get (rig.index).gestureBegins, 1);
        EXPECT_EQ (host.get (rig.index).gestureEnds, 1);
        EXPECT_FALSE (host.get (rig.index).changedOutsideGesture);
    }
}

TEST (ScrollKnobComponent, DoubleClickSetsItsValueInsideAShortGesture)
{
    if (! XInput::available())
        GTEST_SKIP() << "no X display or xdotool";

    PointerRig rig (0.7f);
    HostRecorder host (rig.processor);
    TestWindow window (rig.knob, 40, 40, { 300, 420 });
    XInput x (window);

    // A single click changes nothing.
    x.click (rig.centre());
    ASSERT_TRUE (pumpUntil ([&]
                            { return host.get (rig.index).gestureEnds == 1; }));
    EXPECT_EQ (rig.value.getValue(), 0.7f);

    // Within 800 ms of that click JUCE counts the double-click as a triple one; it still resets.
    juce::Thread::sleep (600);
    x.click (rig.centre(), 1, 2);
    ASSERT_TRUE (pumpUntil ([&]
                            { return host.get (rig.index).gestureEnds == 3; }));
    EXPECT_EQ (rig.value.getValue(), 0.0f);
    EXPECT_EQ (rig.knob.angle, 0.0f);
    EXPECT_EQ (host.openGestures (rig.index), 0);
    EXPECT_FALSE (host.get (rig.index).changedOutsideGesture);
}

TEST (ScrollKnobComponent, WheelTurnsInSmallStepsOneGesturePerBurst)
{
    if (! XInput::available())
        GTEST_SKIP() << "no X display or xdotool";

    PointerRig rig (0.5f);
    HostRecorder host (rig.processor);
    TestWindow window (rig.knob, 40, 40, { 300, 420 });
    XInput x (window);

    x.wheel (rig.centre(), 3);
    ASSERT_TRUE (pumpUntil ([&]
                            { return rig.value.getValue() > 0.5f + 2.5f * WheelGesture::notchStep; }));
    EXPECT_NEAR (rig.value.getValue(), 0.5f + 3.0f * WheelGesture::notchStep, 1.0e-5f);
    EXPECT_NEAR (rig.knob.angle, rig.value.getValue() * mainMaxAngle, 1.0e-5f);

    ASSERT_TRUE (pumpUntil ([&]
                            { return host.get (rig.index).gestureEnds == 1; }));
    EXPECT_EQ (host.get (rig.index).gestureBegins, 1);
    EXPECT_FALSE (host.get (rig.index).changedOutsideGesture);

    // Finer with a modifier held.
    const auto before = rig.value.getValue();
    x.keyDown ("shift");
    x.wheel (rig.centre(), -2);
    x.keyUp ("shift");
    ASSERT_TRUE (pumpUntil ([&]
                            { return rig.value.getValue() < before - WheelGesture::notchStep * WheelGesture::fineStepFactor * 1.5f; }));
    EXPECT_NEAR (rig.value.getValue(), before - 2.0f * WheelGesture::notchStep * WheelGesture::fineStepFactor, 1.0e-5f);
}

TEST (ScrollKnobComponent, NotAccessibleIgnoresTheMouseButADragInProgressStillEnds)
{
    if (! XInput::available())
        GTEST_SKIP() << "no X display or xdotool";

    PointerRig rig (0.5f);
    HostRecorder host (rig.processor);
    TestWindow window (rig.knob, 40, 40, { 300, 420 });
    XInput x (window);

    rig.knob.setAccessible (false);
    x.drag (rig.centre(), rig.centre() + juce::Point<int> (0, -20));
    x.click (rig.centre(), 1, 2);
    x.wheel (rig.centre(), 2);
    pump (WheelGesture::pauseMilliseconds + 100);
    EXPECT_EQ (rig.value.getValue(), 0.5f);
    EXPECT_EQ (host.get (rig.index).gestureBegins, 0);

    // Taken over in the middle of a drag (auto mode switched on by automation): the rest of the
    // drag does nothing, the release still ends the gesture, and the pointer catches up.
    rig.knob.setAccessible (true);
    x.press (rig.centre());
    x.move (rig.centre() + juce::Point<int> (0, -10));
    const auto dragged = 0.5f + 10.0f * ScrollKnobComponent::leftButtonSensitivity / mainMaxAngle;
    ASSERT_TRUE (pumpUntil ([&]
                            { return std::abs (rig.value.getValue() - dragged) < 1.0e-5f; }));

    rig.knob.setAccessible (false);
    rig.value.setValueNotifyingHost (0.25f);
    pump (5);
    EXPECT_NEAR (rig.knob.angle, dragged * mainMaxAngle, 1.0e-5f) << "a change from elsewhere waits for the next drag event";

    x.move (rig.centre() + juce::Point<int> (0, -40));
    x.release (rig.centre() + juce::Point<int> (0, -40));
    ASSERT_TRUE (pumpUntil ([&]
                            { return ! rig.knob.isDragging; }));
    EXPECT_EQ (rig.value.getValue(), 0.25f);
    EXPECT_NEAR (rig.knob.angle, 0.25f * mainMaxAngle, 1.0e-5f);
    EXPECT_EQ (host.openGestures (rig.index), 0);
}
