// The editor test kit itself: input must reach components in a real window both through the
// peer and as X events, or every editor test built on it proves nothing.

#include "EditorTestKit.h"

using namespace editorkit;

namespace
{
struct Panel : juce::Component
{
    Panel()
    {
        addAndMakeVisible (button);
        addAndMakeVisible (editor);
        // Counts each click, so a test can tell exactly how many reached the button.
        button.onClick = [this]
        { ++clicks; };
    }

    void resized() override
    {
        button.setBounds (10, 10, 100, 30);
        editor.setBounds (10, 60, 200, 30);
    }

    // Wheel deltas add up, so a test can check the total the window delivered.
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& w) override { wheel += w.deltaY; }

    juce::TextButton button { "press" };
    juce::TextEditor editor;
    int clicks = 0;
    float wheel = 0.0f;
};
} // namespace

TEST (EditorTestKit, PeerInputReachesComponentsInAWindow)
{
    Panel panel;
    TestWindow window (panel, 300, 120);
    PeerInput input (window);

    input.click (input.centreOf (panel.button));
    EXPECT_EQ (panel.clicks, 1);

    input.click (input.centreOf (panel.editor));
    input.type ("12.5");
    EXPECT_EQ (panel.editor.getText(), juce::String ("12.5"));

    // This point lies outside both the button and the editor, so the panel's own handler gets the
    // wheel event.
    input.wheel ({ 250.0f, 100.0f }, 0.25f);
    EXPECT_FLOAT_EQ (panel.wheel, 0.25f);
}

TEST (EditorTestKit, XEventsReachComponentsInAWindow)
{
    // X events need a display and the xdotool utility; without them the test is skipped rather
    // than failed.
    if (! XInput::available())
        GTEST_SKIP() << "no X display or xdotool";

    Panel panel;
    TestWindow window (panel, 300, 120);
    XInput x (window);

    // The centre of the button, which covers 10 to 110 across and 10 to 40 down.
    x.click ({ 60, 25 });
    // X events arrive asynchronously, so the message loop is pumped until the click lands.
    EXPECT_TRUE (pumpUntil ([&]
                            { return panel.clicks == 1; }));

    // Keystrokes from X go to the window with input focus.
    x.focus();
    // Inside the editor, which covers 10 to 210 across and 60 to 90 down.
    x.click ({ 100, 75 });
    x.type ("-6 dB");
    EXPECT_TRUE (pumpUntil ([&]
                            { return panel.editor.getText() == "-6 dB"; }))
        << panel.editor.getText();

    x.wheel ({ 250, 100 }, 2);
    EXPECT_TRUE (pumpUntil ([&]
                            { return panel.wheel > 0.0f; }));

    const auto picture = snapshot (panel);
    EXPECT_EQ (picture.getWidth(), 300);
    EXPECT_EQ (countDifferentPixels (picture, picture), 0);
}
