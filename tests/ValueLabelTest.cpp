// Value labels, the gain column and the message pop-up: what typed text does to a parameter,
// what the label shows afterwards, which presses open the editor, and the pop-up's lifetime.

#include "EditorTestKit.h"
#include "MainTarnikSlider.h"
#include "TarnikClickableLabelComponent.h"
#include "TarnikPopupWindow.h"

#include <cmath>

using namespace editorkit;
using tarnikParameter::ParameterID;

namespace
{
// Marks a case where the parameter must keep its value; being NaN it never compares equal, so it
// is detected with std::isnan.
constexpr float unchanged = std::numeric_limits<float>::quiet_NaN();

struct TypedCase
{
    const char* typed;
    float expected; // plain value afterwards; unchanged: the parameter keeps its value
    const char* shown;
};

// Clicks the label open, replaces its text (the editor opens with everything selected) and
// commits with return, all through the window's peer.
void typeInto (PeerInput& input, TarnikClickableLabelComponent& label, const juce::String& text)
{
    // The click must open the editor; an ASSERT failing here ends only this helper, and the
    // caller's later checks then report the wrong value.
    input.click (input.centreOf (label));
    ASSERT_TRUE (label.label.isBeingEdited());

    // Typing nothing would leave the selected old text in place, so an empty case presses delete
    // to clear it.
    if (text.isEmpty())
        input.key (juce::KeyPress (juce::KeyPress::deleteKey));
    else
        input.type (text);

    input.returnKey();
    ASSERT_FALSE (label.label.isBeingEdited());
}

void checkTypedValues (TarnikCompressorAudioProcessor& processor, ParameterID id, TarnikClickableLabelComponent& label, float start, std::initializer_list<TypedCase> cases)
{
    // One window and host recorder serve all cases; each case automates the parameter back to
    // start and clears the record first, so the cases do not affect one another.
    TestWindow window (label, 120, 24);
    PeerInput input (window);
    HostRecorder host (processor);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string ("typed \"") + c.typed + "\"");
        automate (processor, id, start);
        host.clear();

        typeInto (input, label, c.typed);

        const auto record = host.get (hostIndex (processor, id));

        // Rejected text must leave the value and produce no host change and no gesture; accepted
        // text must arrive inside exactly one begin and end gesture pair with no change outside
        // it.
        if (std::isnan (c.expected))
        {
            EXPECT_FLOAT_EQ (plainValue (processor, id), start);
            EXPECT_EQ (record.changes, 0);
            EXPECT_EQ (record.gestureBegins, 0);
        }
        else
        {
            EXPECT_NEAR (plainValue (processor, id), c.expected, 1.0e-4f);
            EXPECT_EQ (record.gestureBegins, 1);
            EXPECT_EQ (record.gestureEnds, 1);
            EXPECT_FALSE (record.changedOutsideGesture);
        }

        // In both branches the label must afterwards show the current value in its own format, not
        // the typed text.
        EXPECT_EQ (label.label.getText(), juce::String (c.shown));
    }
}
} // namespace

TEST (ValueLabel, TypedValuesOnAGain)
{
    TarnikCompressorAudioProcessor processor;
    TarnikClickableLabelComponent label (&parameter (processor, tarnikParameter::InputGain));
    label.suffix = " dB";
    label.refreshText();

    // Shown values round half away from zero: 2.5 shows as 3, -2.5 as -3 and -0.4 as 0 with no
    // sign. 3e38 still fits in a float and clamps to 24, while 1e39 is beyond the largest float
    // (about 3.4e38) and counts as not a number; a unit glued to the number, as in 6dB, is
    // refused.
    checkTypedValues (processor, tarnikParameter::InputGain, label, -3.0f,
                      {
                          { "-12", -12.0f, "-12 dB" },
                          { "  6  ", 6.0f, "6 dB" },
                          { "+2.5", 2.5f, "3 dB" },
                          { "-2.5", -2.5f, "-3 dB" },
                          { "-0.4", -0.4f, "0 dB" },
                          { ".5", 0.5f, "1 dB" },
                          { "5.", 5.0f, "5 dB" },
                          { "1e1", 10.0f, "10 dB" },
                          // the label's own unit after a blank, in any case
                          { "6 dB", 6.0f, "6 dB" },
                          { "-6.5 db", -6.5f, "-7 dB" },
                          { "7  DB ", 7.0f, "7 dB" },
                          // beyond the range: clamped to its ends
                          { "100", 24.0f, "24 dB" },
                          { "-1e3", -24.0f, "-24 dB" },
                          { "3e38", 24.0f, "24 dB" },
                          // not a number this parameter can take: nothing changes, the value shows again
                          { "1e39", unchanged, "-3 dB" },
                          { "-1e39", unchanged, "-3 dB" },
                          { "1e400", unchanged, "-3 dB" },
                          { "nan", unchanged, "-3 dB" },
                          { "inf", unchanged, "-3 dB" },
                          { "-inf", unchanged, "-3 dB" },
                          { "0x10", unchanged, "-3 dB" },
                          { "", unchanged, "-3 dB" },
                          { "abc", unchanged, "-3 dB" },
                          { "1,5", unchanged, "-3 dB" },
                          { "- 6", unchanged, "-3 dB" },
                          { "1e", unchanged, "-3 dB" },
                          { ".", unchanged, "-3 dB" },
                          { "6dB", unchanged, "-3 dB" },
                          { "6 ms", unchanged, "-3 dB" },
                          { "6 dB 7", unchanged, "-3 dB" },
                          { "dB", unchanged, "-3 dB" },
                          { "1:6", unchanged, "-3 dB" },
                      });
}

TEST (ValueLabel, TypedValuesOnTheRatio)
{
    TarnikCompressorAudioProcessor processor;
    TarnikClickableLabelComponent label (&parameter (processor, tarnikParameter::Ratio));
    label.prefix = "1:";
    label.refreshText();

    // The ratio takes plain numbers or the label's own 1: form with blanks around its parts; its
    // range is 1 to 16, so 0 becomes 1, 20 becomes 16, and 2.5 shows as 1:3.
    checkTypedValues (processor, tarnikParameter::Ratio, label, 4.0f,
                      {
                          { "6", 6.0f, "1:6" },
                          { "2.5", 2.5f, "1:3" },
                          { "1:8", 8.0f, "1:8" }, // the form the label shows
                          { " 1: 9 ", 9.0f, "1:9" },
                          { "0", 1.0f, "1:1" },
                          { "20", 16.0f, "1:16" },
                          { "1:", unchanged, "1:4" },
                          { "6 dB", unchanged, "1:4" }, // the ratio has no unit
                          { "1:1e39", unchanged, "1:4" },
                          { "1/8", unchanged, "1:4" },
                      });
}

// Real X input: the editor opens where the pointer presses, takes typed keys, escape cancels and
// a click elsewhere in the window commits.
TEST (ValueLabel, EscapeCancelsAndAClickElsewhereCommits)
{
    // The presses and keys are real X input, so without a display or xdotool the test is skipped.
    if (! XInput::available())
        GTEST_SKIP() << "no X display or xdotool";

    TarnikCompressorAudioProcessor processor;
    // OutputGain starts at -3 dB so that each round's outcome can be told apart.
    automate (processor, tarnikParameter::OutputGain, -3.0f);

    juce::Component panel;
    TarnikClickableLabelComponent label (&parameter (processor, tarnikParameter::OutputGain));
    label.suffix = " dB";
    label.refreshText();
    panel.addAndMakeVisible (label);
    label.setBounds (10, 10, 99, 19);

    TestWindow window (panel, 200, 80);
    XInput x (window);
    // onLabel is the label's centre, 10 + 99 / 2 and 10 + 19 / 2 rounded down to 59, 19; elsewhere
    // is a point of the panel outside the label.
    const juce::Point<int> onLabel { 59, 19 }, elsewhere { 150, 60 };
    const auto editing = [&]
    { return label.label.isBeingEdited(); };

    // The window takes keyboard focus first so that the typed keys reach the editor.
    x.focus();
    x.click (onLabel);
    ASSERT_TRUE (pumpUntil (editing));
    x.type ("-6");
    // Escape discards the typed -6: the value stays -3 and the label shows it again.
    x.key ("Escape");
    EXPECT_TRUE (pumpUntil ([&]
                            { return ! editing(); }));
    EXPECT_FLOAT_EQ (plainValue (processor, tarnikParameter::OutputGain), -3.0f);
    EXPECT_EQ (label.label.getText(), juce::String ("-3 dB"));

    x.click (onLabel);
    ASSERT_TRUE (pumpUntil (editing));
    x.type ("-7");
    // Clicking elsewhere in the window ends the edit and commits the typed -7.
    x.click (elsewhere);
    EXPECT_TRUE (pumpUntil ([&]
                            { return ! editing(); }));
    EXPECT_FLOAT_EQ (plainValue (processor, tarnikParameter::OutputGain), -7.0f);
    EXPECT_EQ (label.label.getText(), juce::String ("-7 dB"));

    x.click (onLabel);
    ASSERT_TRUE (pumpUntil (editing));
    // Leading blanks and the unit after a blank are accepted through real key events too.
    x.type ("  -9 dB");
    x.key ("Return");
    EXPECT_TRUE (pumpUntil ([&]
                            { return ! editing(); }));
    EXPECT_FLOAT_EQ (plainValue (processor, tarnikParameter::OutputGain), -9.0f);
    EXPECT_EQ (label.label.getText(), juce::String ("-9 dB"));
}

TEST (ValueLabel, HeldTextStaysThroughAutomationUntilReleased)
{
    TarnikCompressorAudioProcessor processor;
    TarnikClickableLabelComponent label (&parameter (processor, tarnikParameter::Treshold));
    label.suffix = " dB";

    automate (processor, tarnikParameter::Treshold, -20.0f);
    // The held text stays while automation moves the value to -30; releasing it shows the current
    // value, not the one from before the text was held.
    label.parameterClickOnSet ("MIN: 40%");
    automate (processor, tarnikParameter::Treshold, -30.0f);
    EXPECT_EQ (label.label.getText(), juce::String ("MIN: 40%"));

    label.releaseHeldText();
    EXPECT_EQ (label.label.getText(), juce::String ("-30 dB"));

    // Host values show rounded half away from zero.
    for (const auto& [value, shown] : { std::pair<float, const char*> { -2.5f, "-3 dB" }, { -0.4f, "0 dB" }, { -12.5f, "-13 dB" } })
    {
        // The same rounding as for typed values: -12.5 shows as -13.
        automate (processor, tarnikParameter::Treshold, value);
        EXPECT_EQ (label.label.getText(), juce::String (shown));
    }
}

TEST (ValueLabel, GoingAwayWhileEditingChangesNothing)
{
    TarnikCompressorAudioProcessor processor;
    automate (processor, tarnikParameter::InputGain, -3.0f);
    HostRecorder host (processor);

    juce::Component panel;
    // Owned through unique_ptr so that it can be destroyed in the middle of an edit.
    auto label = std::make_unique<TarnikClickableLabelComponent> (&parameter (processor, tarnikParameter::InputGain));
    panel.addAndMakeVisible (*label);
    label->setBounds (0, 0, 99, 19);
    TestWindow window (panel, 120, 30);
    PeerInput input (window);

    input.click (input.centreOf (*label));
    ASSERT_TRUE (label->label.isBeingEdited());
    input.type ("12");
    // Destroys the label with 12 typed but not committed; the pump lets queued messages run, and
    // the later click in the panel would commit an edit if one were still open.
    label.reset();
    pump (20);
    input.click ({ 60.0f, 10.0f });

    // Neither the value nor the host record changes: the uncommitted text is dropped.
    EXPECT_FLOAT_EQ (plainValue (processor, tarnikParameter::InputGain), -3.0f);
    EXPECT_EQ (host.get (hostIndex (processor, tarnikParameter::InputGain)).changes, 0);
}

// The meter and the rail lie over the top of the column's value label: neither may take the
// presses that open the label's editor.
TEST (GainColumn, EveryPointOfTheValueLabelOpensItsEditor)
{
    TarnikCompressorAudioProcessor processor;

    for (const auto& size : { juce::Point<int> { 99, 293 }, juce::Point<int> { 129, 381 } })
    {
        SCOPED_TRACE ("column " + juce::String (size.x) + " x " + juce::String (size.y));
        // The column is rebuilt for each size, 99 x 293 and 129 x 381, and the window shows it at
        // that size.
        MainTarnikSlider column ("IN", "-60", &parameter (processor, tarnikParameter::InputGain), processor.inputLevels, processor.inputPeaks);
        TestWindow window (column, size.x, size.y);
        const auto area = column.valueLabel->getBounds();

        // Every pixel of the value label's bounds must resolve to the inner label, not to the
        // meter or rail that overlap it; ASSERT stops at the first wrong pixel instead of
        // reporting thousands.
        for (auto y = area.getY(); y < area.getBottom(); ++y)
            for (auto x = area.getX(); x < area.getRight(); ++x)
                ASSERT_EQ (column.getComponentAt (x, y), &column.valueLabel->label) << x << ", " << y;

        if (XInput::available())
        {
            // The strip where the rail used to take the press, with a real pointer.
            XInput xinput (window);
            // Clicks at the column's horizontal centre one pixel below the label's top, inside the
            // strip the overlapping parts cover.
            xinput.click ({ size.x / 2, area.getY() + 1 });
            EXPECT_TRUE (pumpUntil ([&]
                                    { return column.valueLabel->label.isBeingEdited(); }));
            // Escape closes the editor without changing the gain.
            xinput.key ("Escape");
            EXPECT_TRUE (pumpUntil ([&]
                                    { return ! column.valueLabel->label.isBeingEdited(); }));
        }
    }
}

TEST (GainColumn, ShowsTheGainInDecibels)
{
    TarnikCompressorAudioProcessor processor;
    // 4.6 dB shows rounded to 5 dB; the column's label has no background image, and the title
    // shows the first text given to the constructor.
    automate (processor, tarnikParameter::OutputGain, 4.6f);
    MainTarnikSlider column ("OUT", "-60", &parameter (processor, tarnikParameter::OutputGain), processor.outputLevels, processor.outputPeaks);

    EXPECT_EQ (column.valueLabel->label.getText(), juce::String ("5 dB"));
    EXPECT_EQ (column.valueLabel->background, nullptr);
    EXPECT_EQ (column.titleLabel.getText(), juce::String ("OUT"));
}

//==============================================================================
TEST (Popup, ItsButtonRunsTheCallbackOnceAndThePopupGoes)
{
    // The pop-up is created with new and handed to the panel as a plain child; it deletes itself
    // after its button is pressed, so the test keeps only a raw pointer and a SafePointer, which
    // becomes null once the component is deleted.
    juce::Component panel;
    TestWindow window (panel, 960, 558);
    PeerInput input (window);

    int calls = 0;
    TarnikPopupWindow* popup = nullptr;
    bool aliveDuringCallback = false;
    popup = new TarnikPopupWindow ("OK", "Cannot Save File", [&]
                                   {
                                       ++calls;
                                       // Records whether the pop-up still exists and is showing
                                       // while its callback runs.
                                       aliveDuringCallback = popup != nullptr && popup->isShowing();
                                       // The owner forgets it; the pop-up deletes itself.
                                       popup = nullptr; });
    panel.addAndMakeVisible (popup);
    popup->setBounds (312, 181, 336, 195);
    juce::Component::SafePointer<TarnikPopupWindow> watch (popup);

    const auto button = input.centreOf (popup->okButton);
    input.click (button);
    // After one click the callback has run once and the pop-up has already left the panel, while
    // its deletion comes later through the message loop.
    EXPECT_EQ (calls, 1);
    EXPECT_TRUE (aliveDuringCallback);
    EXPECT_EQ (panel.getNumChildComponents(), 0);
    EXPECT_TRUE (pumpUntil ([&]
                            { return watch == nullptr; }));

    // A second click at the same point finds no button, so the count stays at 1.
    input.click (button);
    EXPECT_EQ (calls, 1);
}

// The pop-up outlives its own button's callback: it is deleted from the message queue, not from
// inside the handler that is still running.
TEST (Popup, IsDeletedOnlyAfterTheClickHasReturned)
{
    juce::Component panel;
    panel.setSize (960, 558);
    auto* popup = new TarnikPopupWindow ("OK", "message", [] {});
    panel.addAndMakeVisible (popup);
    popup->setBounds (312, 181, 336, 195);
    juce::Component::SafePointer<TarnikPopupWindow> watch (popup);

    auto& button = popup->okButton;
    const auto source = juce::Desktop::getInstance().getMainMouseSource();
    // Builds a press at the button's centre and calls mouseDown and mouseUp directly, with no
    // window, so the checks run right after the handler returns with no message loop in between.
    const juce::MouseEvent press (source, button.getLocalBounds().getCentre().toFloat(), juce::ModifierKeys::leftButtonModifier, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                  &button, &button, juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(), 1, false);
    button.mouseDown (press);
    button.mouseUp (press.withNewPosition (press.position));

    // Straight after the click the pop-up still exists but has no parent; only pumping messages
    // deletes it.
    ASSERT_NE (watch, nullptr);
    EXPECT_EQ (watch->getParentComponent(), nullptr);
    EXPECT_TRUE (pumpUntil ([&]
                            { return watch == nullptr; }));
}

TEST (Popup, AnOwnerMayDeleteItBeforeItIsDismissed)
{
    juce::Component panel;
    int calls = 0;
    auto popup = std::make_unique<TarnikPopupWindow> ("OK", "message", [&]
                                                      { ++calls; });
    panel.addAndMakeVisible (*popup);
    // The owner deletes the pop-up before its button is pressed: the callback never runs, the
    // panel loses the child, and pumping afterwards shows that nothing queued runs the callback
    // later.
    popup.reset();
    pump (10);
    EXPECT_EQ (calls, 0);
    EXPECT_EQ (panel.getNumChildComponents(), 0);
}
