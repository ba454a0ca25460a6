// The complete editor in a real window: its two sizes and where everything sits, the size
// toggle, controls that reach the host through real X input, and the display's curves through
// the eye buttons.

#include "EditorLayout.h"
#include "EditorTestKit.h"
#include "PluginEditor.h"
#include "ScrollKnobWithAutoComponent.h"
#include "SwapClickComponent.h"
#include "TarnikClickableLabelComponent.h"
#include "TarnikPresetDirectory.h"
#include "TarnikStandaloneScale.h"
#include "TarnikSwapButton.h"
#include "TarnikToggleButton.h"
#include "TestHelpers.h"

using namespace editorkit;
using namespace tarnikParameter;

namespace
{
// Holds a real editor for `p` and shows it on the desktop. The members are destroyed in reverse
// order, so the window takes the editor off the desktop before the editor itself is destroyed.
struct Editor
{
    // The window takes the editor's own size, which the editor has already chosen from the
    // processor's sizeState.
    explicit Editor (TarnikCompressorAudioProcessor& p)
        : editor (p)
        , window (editor, editor.getWidth(), editor.getHeight())
    {
    }

    // Dereferences mainComponent without a check; every test here reaches it only after the editor
    // is constructed.
    MainCompressorComponent& main() { return *editor.mainComponent; }
    HeaederComponent& header() { return *main().headerComponent; }

    TarnikCompressorAudioProcessorEditor editor;
    TestWindow window;
};

// Counts how the editor is moved and resized.
struct BoundsWatcher : private juce::ComponentListener
{
    // Registers at construction and unregisters in the destructor, so the watcher must not outlive
    // the component it watches.
    explicit BoundsWatcher (juce::Component& c)
        : component (c)
    {
        component.addComponentListener (this);
    }

    ~BoundsWatcher() override { component.removeComponentListener (this); }

    // One callback can report both a move and a resize, so each flag is counted on its own.
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override
    {
        moves += wasMoved ? 1 : 0;
        resizes += wasResized ? 1 : 0;
    }

    juce::Component& component;
    int moves = 0, resizes = 0;
};

} // namespace

TEST (EditorShell, OpensAtTheSizeTheStateSaysWithEveryPartInItsPlace)
{
    // The bounds the editor, its header, display, mixing strip and the two left-hand columns must
    // have for one stored size state.
    struct Case
    {
        int sizeState;
        int width, height;
        juce::Rectangle<int> header, display, mixing, inColumn, inCorner;
    };

    // Any state but 0 is the large size (a restored state may hold anything).
    const Case cases[] = {
        { 0, 960, 558, { 0, 0, 960, 90 }, { 152, 90, 655, 293 }, { 152, 398, 655, 143 }, { 26, 90, 99, 293 }, { 26, 398, 99, 143 } },
        { 1, 1248, 725, { 0, 0, 1248, 117 }, { 197, 117, 852, 381 }, { 197, 518, 852, 186 }, { 34, 117, 129, 381 }, { 34, 518, 129, 186 } },
        { -2, 1248, 725, { 0, 0, 1248, 117 }, { 197, 117, 852, 381 }, { 197, 518, 852, 186 }, { 34, 117, 129, 381 }, { 34, 518, 129, 186 } },
        { 7, 1248, 725, { 0, 0, 1248, 117 }, { 197, 117, 852, 381 }, { 197, 518, 852, 186 }, { 34, 117, 129, 381 }, { 34, 518, 129, 186 } },
    };

    // Each case uses a fresh processor, so no state is left over from the case before.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.sizeState);
        TarnikCompressorAudioProcessor p;
        // Set before the editor exists, because the editor reads the state only when it is built.
        p.sizeState = c.sizeState;
        Editor e (p);

        EXPECT_EQ (e.editor.getLocalBounds(), juce::Rectangle<int> (c.width, c.height));
        EXPECT_EQ (e.main().getBounds(), e.editor.getLocalBounds());
        EXPECT_EQ (e.header().getBounds(), c.header);
        // The display is reached through the processor, yet it must sit inside this editor's main
        // component.
        EXPECT_EQ (p.dbViewer->getBounds(), c.display);
        EXPECT_EQ (p.dbViewer->getParentComponent(), &e.main());
        EXPECT_EQ (e.main().mixingComponent->getBounds(), c.mixing);
        EXPECT_EQ (e.main().inSlider->getBounds(), c.inColumn);
        EXPECT_EQ (e.main().inGainComponent->getBounds(), c.inCorner);
        // Sizes change only through the toggle, never by dragging a window corner.
        EXPECT_FALSE (e.editor.isResizable());
    }
}

// Tests that can only click at positions (hosted editors, the Standalone) use these points.
TEST (EditorShell, ThePointsPositionOnlyTestsClickLieOnTheirControls)
{
    TarnikCompressorAudioProcessor p;
    TarnikCompressorAudioProcessorEditor editor (p);
    editor.setVisible (true);
    auto& main = *editor.mainComponent;
    auto& header = *main.headerComponent;
    auto& panel = *header.presetPanel;

    // True when hit-testing at `point` lands on `control` or on any component inside it, such as a
    // knob's inner child.
    const auto lies = [&] (juce::Point<int> point, juce::Component& control)
    {
        auto* hit = editor.getComponentAt (point);
        return hit == &control || control.isParentOf (hit);
    };

    EXPECT_TRUE (lies (editorlayout::base::thresholdDial, *main.mixingComponent->tresholdKnob->knob));
    EXPECT_TRUE (lies (editorlayout::base::inputGainValue, *main.inSlider->valueLabel));
    EXPECT_TRUE (lies (editorlayout::base::preampSwitch, *main.inGainComponent->preampButton->clickComponent));
    EXPECT_TRUE (lies (editorlayout::sizeToggle (960, 558).getCentre(), *header.sizeChanger));
    EXPECT_TRUE (lies (editorlayout::presetButton (960, 558, true).getCentre(), *panel.saveButton));
    EXPECT_TRUE (lies (editorlayout::presetButton (960, 558, false).getCentre(), *panel.openButton));
    EXPECT_TRUE (lies (editorlayout::nameField (960, 558).getCentre(), *panel.nameButton));

    // Opens the choosers so their list rows exist before their positions are hit-tested.
    panel.nameButton->onClick();
    EXPECT_TRUE (lies (editorlayout::listRow (960, 558, false, 2).getCentre(), *panel.directoryChooser->buttons[2]));
    EXPECT_TRUE (lies (editorlayout::listRow (960, 558, true, 0).getCentre(), *panel.fileChooser->buttons[0]));

    // A second editor built from state 1 checks the toggle's point at the large size.
    p.sizeState = 1;
    TarnikCompressorAudioProcessorEditor large (p);
    large.setVisible (true);
    EXPECT_TRUE (large.getComponentAt (editorlayout::sizeToggle (1248, 725).getCentre()) == large.mainComponent->headerComponent->sizeChanger.get());
}

TEST (EditorShell, TheSizeToggleSwitchesSizesByResizingOnly)
{
    // The clicks here are real X events, so the test needs a display and xdotool.
    if (! XInput::available())
        GTEST_SKIP() << "no X display or xdotool";

    struct Case
    {
        int startState;
        std::vector<std::pair<int, juce::Rectangle<int>>> clicks; // state and size after each click
    };

    const juce::Rectangle<int> base (960, 558), large (1248, 725);

    // A negative state (from a restored project) steps up by one per click.
    const Case cases[] = {
        { 0, { { 1, large }, { 0, base }, { 1, large } } },
        { -2, { { -1, large }, { 0, base }, { 1, large } } },
    };

    // Expected resizes are counted only for clicks that change the size. From -2 the editor starts
    // large, and the first click keeps it large, so it adds nothing. The second and third clicks
    // each add one, for 2 in all; from 0 all three clicks count, for 3.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.startState);
        TarnikCompressorAudioProcessor p;
        p.sizeState = c.startState;
        Editor e (p);
        XInput x (e.window);
        BoundsWatcher watcher (e.editor);
        auto resizes = 0;

        for (const auto& click : c.clicks)
        {
            const auto state = click.first;
            const auto size = click.second;

            resizes += e.editor.getLocalBounds() != size ? 1 : 0;
            x.click (x.centreOf (*e.header().sizeChanger));
            // The state is checked first and the bounds only afterwards, since the editor may not
            // have resized yet when the state has changed.
            ASSERT_TRUE (pumpUntil ([&]
                                    { return p.sizeState.load() == state; }));
            ASSERT_TRUE (pumpUntil ([&]
                                    { return e.editor.getLocalBounds() == size; }))
                << e.editor.getBounds().toString();
            // The main component must follow the editor on every size change.
            EXPECT_EQ (e.main().getBounds(), e.editor.getLocalBounds());
        }

        EXPECT_EQ (watcher.moves, 0) << "moves reach some hosts as extra resize requests";
        EXPECT_EQ (watcher.resizes, resizes);
    }

    // A reopened editor keeps the size it was left at.
    TarnikCompressorAudioProcessor p;
    {
        // This editor is destroyed at the end of the block, while `p` keeps the state it left
        // behind.
        Editor e (p);
        XInput x (e.window);
        x.click (x.centreOf (*e.header().sizeChanger));
        ASSERT_TRUE (pumpUntil ([&]
                                { return e.editor.getLocalBounds() == large; }));
    }

    Editor reopened (p);
    EXPECT_EQ (reopened.editor.getLocalBounds(), large);
}

TEST (EditorShell, AKnobDragATypedValueAndASwitchReachTheHost)
{
    if (! XInput::available())
        GTEST_SKIP() << "no X display or xdotool";

    TarnikCompressorAudioProcessor p;
    testhelpers::setNeutral (p);
    Editor e (p);
    XInput x (e.window);
    // Attached after the editor is built, so only what the input below causes is recorded.
    HostRecorder host (p);
    auto& threshold = parameter (p, Treshold);
    auto& inputGain = parameter (p, InputGain);
    auto& preamp = parameter (p, Preamp);

    // A drag up the threshold knob.
    const auto knob = x.centreOf (*e.main().mixingComponent->tresholdKnob->knob);
    const auto before = threshold.getValue();
    // A 40-pixel drag upward in one press. The host must see exactly one begin and end pair, with
    // no value change outside it.
    x.drag (knob, knob - juce::Point<int> (0, 40));
    ASSERT_TRUE (pumpUntil ([&]
                            { return host.get (threshold).gestureEnds == 1; }));
    EXPECT_GT (threshold.getValue(), before);
    EXPECT_EQ (host.get (threshold).gestureBegins, 1);
    EXPECT_FALSE (host.get (threshold).changedOutsideGesture);
    EXPECT_FLOAT_EQ (host.get (threshold).lastValue, threshold.getValue());

    // A value typed into the input column.
    auto& label = *e.main().inSlider->valueLabel;
    // xdotool types into the window that has X focus, so the window is focused before the label is
    // clicked.
    x.focus();
    x.click (x.centreOf (label));
    // Typing starts only once the label's text editor is open; keys sent earlier would be lost.
    ASSERT_TRUE (pumpUntil ([&]
                            { return label.label.isBeingEdited(); }));
    x.type ("-12");
    x.key ("Return");
    ASSERT_TRUE (pumpUntil ([&]
                            { return ! label.label.isBeingEdited(); }));
    // -12 is compared in the parameter's plain units, after conversion from the normalised value.
    EXPECT_FLOAT_EQ (plainValue (p, InputGain), -12.0f);
    EXPECT_GE (host.get (inputGain).changes, 1);
    EXPECT_FLOAT_EQ (host.get (inputGain).lastValue, inputGain.getValue());

    // The preamp switch.
    ASSERT_EQ (preamp.getValue(), 0.0f);
    // The click goes to the switch's inner click component rather than to the button.
    x.click (x.centreOf (*e.main().inGainComponent->preampButton->clickComponent));
    ASSERT_TRUE (pumpUntil ([&]
                            { return preamp.getValue() == 1.0f; }));
    EXPECT_GE (host.get (preamp).changes, 1);
    EXPECT_EQ (host.get (preamp).lastValue, 1.0f);
}

TEST (EditorShell, EyeButtonsShowAndHideTheirCurves)
{
    if (! XInput::available())
        GTEST_SKIP() << "no X display or xdotool";

    TarnikCompressorAudioProcessor p;
    testhelpers::setNeutral (p);
    // Set before prepareToPlay, so the display is prepared with this speed.
    automate (p, ScreenSpeed, 325.0f);
    p.prepareToPlay (48000.0, 512);
    Editor e (p);
    XInput x (e.window);

    // Silence, with the ratio at a height of its own.
    automate (p, Ratio, 8.0f);
    // 340 blocks of 2048 samples make 696,320 samples, about 14.5 seconds at 48 kHz.
    testhelpers::render (p, juce::AudioBuffer<float> (2, 340 * 2048), 512);
    pump (50);

    auto& display = *p.dbViewer;
    // A normalised value of 1 is the top row. For example, 0.6 on a 293-row display gives
    // round(0.4 × 293) = 117.
    const auto ratioRow = juce::roundToInt ((1.0f - parameter (p, Ratio).getValue()) * (float) display.getHeight());

    // Over the dark display the cyan curve is far greener and bluer than red; a line between two
    // rows shares itself between them.
    const auto curveShows = [&]
    {
        const auto picture = snapshot (display);

        // Five rows around the expected row are sampled in the middle column, because an
        // anti-aliased line can spread over neighbouring rows.
        for (int y = ratioRow - 2; y <= ratioRow + 2; ++y)
        {
            const auto c = picture.getPixelAt (display.getWidth() / 2, y);

            if (c.getGreen() - c.getRed() > 30 && c.getBlue() - c.getRed() > 30)
                return true;
        }

        return false;
    };

    // Relies on the ratio curve's visibility parameter starting at 0.
    ASSERT_FALSE (curveShows()) << "hidden by default";

    x.click (x.centreOf (*e.main().mixingComponent->ratioKnob->eyeButton));
    ASSERT_TRUE (pumpUntil ([&]
                            { return parameter (p, IsAutoRatioVisible).getValue() == 1.0f; }));
    // The picture changes only after a later repaint, so the check is pumped until it holds.
    EXPECT_TRUE (pumpUntil (curveShows));

    x.click (x.centreOf (*e.main().mixingComponent->ratioKnob->eyeButton));
    ASSERT_TRUE (pumpUntil ([&]
                            { return parameter (p, IsAutoRatioVisible).getValue() == 0.0f; }));
    EXPECT_TRUE (pumpUntil ([&]
                            { return ! curveShows(); }));
}

// The Standalone's scale comes from the X resources' Xft.dpi; anything else in them, or a broken
// value, leaves it at 1.
TEST (StandaloneScale, FollowsXftDpiAndIgnoresWhatItCannotUse)
{
    struct Case
    {
        const char* resources;
        float scale;
    };

    // The cases expect the dpi divided by 96, so 192 gives 2 and 144 gives 1.5. A last line with
    // no newline still parses. A non-numeric value, 0, a huge value or a key with a leading
    // pattern character all leave the scale at 1.
    const Case cases[] = {
        { "Xft.dpi:\t192\n", 2.0f },
        { "Xft.antialias:\t1\nXft.dpi:  144\nXft.hinting:\t1\n", 1.5f },
        { "Xft.dpi:\t96", 1.0f },
        { "", 1.0f },
        { "Xcursor.size:\t48\n", 1.0f },
        { "Xft.dpi:\tlarge\n", 1.0f },
        { "Xft.dpi:\t0\n", 1.0f },
        { "Xft.dpi:\t100000\n", 1.0f },
        { "*Xft.dpi:\t192\n", 1.0f },
    };

    // The resource text is printed with each failure, so a failing case can be told apart.
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (TarnikStandaloneScale::fromResources (c.resources), c.scale) << c.resources;
}
