// The controls sheet: value labels, gain columns with their meters, toggle buttons, slide
// switches, the force bar slider and the pop-up, in their states, at both editor sizes.

#include "Screens.h"

#include "MainTarnikSlider.h"
#include "TarnikPopupWindow.h"
#include "TarnikResources.h"
#include "TarnikSimpleHorizontalSlider.h"
#include "TarnikSwapButton.h"
#include "TarnikToggleButton.h"
#include "UserPresetPanelComponent.h"

#include <cmath>

using namespace screens;
using tarnikParameter::ParameterID;

namespace
{
// Looks up the processor's parameter, using the ParameterID as its index.
juce::RangedAudioParameter& parameter (Session& s, ParameterID id) { return *s.processor.parameters[(size_t) id]; }

// Converts a plain value through the parameter's own range and sets it with notification, so
// controls bound to it see the change.
void setPlain (Session& s, ParameterID id, float plain)
{
    auto& p = parameter (s, id);
    p.setValueNotifyingHost (p.convertTo0to1 (plain));
}

// Converts decibels to linear gain: 0 dB gives 1 and -20 dB gives 0.1.
float gainOf (float decibels) { return std::pow (10.0f, decibels / 20.0f); }

//==============================================================================
// Where a main knob (the threshold knob, the first of the strip) puts its small controls.
struct KnobLayout
{
    // Works in the mixing strip's own coordinates. The knob is placed 0.037 W plus the gap from
    // the strip's left edge and centred vertically for a knob 0.8193 of the strip's height. The
    // small controls are then placed relative to the knob's side k.
    KnobLayout (const EditorGeometry& editor)
    {
        const auto W = (float) editor.mixing.getWidth(), H = (float) editor.mixing.getHeight();
        const auto gap = (W - 5.0f * H) / 6.0f;
        stripSize = { editor.mixing.getWidth(), editor.mixing.getHeight() };
        knobOrigin = { (int) (0.037f * W + gap), (int) ((H - 0.8193f * H) * 0.5f) };

        const auto k = (float) editor.mainKnob;
        const auto f = 0.2f * k;
        const auto c = (int) (0.9f * k);
        const auto e = k * 0.073f;
        // The value label's vertical nudge depends on the knob's size. At base, k is (int) (0.8193
        // x 143) = 117, which falls in 95 to 150 and uses 0.01. At large, k is 152 and uses
        // -0.002.
        const auto E = (k >= 95.0f && k <= 150.0f) ? 0.01f : -0.002f;

        moveButton = { (int) ((k - 0.31f * k + f) * 0.5f), (int) ((k - (float) c - 0.13f * k) * 0.5f), (int) (0.31f * k), (int) (0.13f * k) };
        eyeButton = { (int) (f - 0.13f * k), (int) ((k - (float) c - e) * 0.5f), (int) (0.13f * k), (int) e };
        // At k = 117 the label's top is 117 - 14.04 + 1.17 = 104.13, which truncates to 104.
        valueLabel = { (int) ((k + f - 0.34f * k) * 0.5f), (int) (k - 0.12f * k + E * k), (int) (0.34f * k), (int) (0.12f * k) };
        bypassButton = { (int) ((k - 0.31f * k) * 0.5f), 0, (int) (0.31f * k), (int) (k * 0.13f) };

        // The force area is f wide and c high at the knob's bottom left. The slider takes a
        // quarter of that width, starting at 5/8 of it, and its lower half in height.
        const auto fw = (float) (int) f, fh = (float) c;
        const auto force = juce::Rectangle<int> (0, (int) (k - (float) c), (int) f, c);
        forceSlider = juce::Rectangle<int> ((int) (0.625f * fw), (int) (0.5f * fw), (int) (0.25f * fw), (int) (fh - 0.5f * fh)).translated (force.getX(), force.getY());
    }

    // In the strip's coordinates, for rendering over the strip's background.
    juce::Rectangle<int> inStrip (juce::Rectangle<int> r) const { return r + knobOrigin; }

    juce::Point<int> stripSize, knobOrigin;
    juce::Rectangle<int> moveButton, eyeButton, valueLabel, bypassButton, forceSlider;
};

juce::Rectangle<int> inCornerSwap (juce::Rectangle<int> corner)
{
    const auto W = (float) corner.getWidth(), H = (float) corner.getHeight();
    // The slide switch runs the full width of the corner, from 58.5% down to 88.5% of its height.
    return { 0, (int) (0.585f * H), (int) W, (int) (0.3f * H) };
}

juce::Rectangle<int> inCornerAutoMakeup (juce::Rectangle<int> corner)
{
    const auto W = (float) corner.getWidth(), H = (float) corner.getHeight();
    // The auto makeup button takes the middle half of the corner's width, from 55% to 67% of its
    // height.
    return { (int) (0.25f * W), (int) (0.55f * H), (int) (0.5f * W), (int) (0.12f * H) };
}

//==============================================================================
// Puts feeds on a column's meter as a block of audio would, and lets the bands show them.
void showLevels (MainTarnikSlider& column, std::array<std::atomic<float>, 2>& levels, std::array<std::atomic<float>, 2>& peaks,
                 float levelDb, float peakDb, float rightOffsetDb = -2.0f)
{
    // The right channel is shifted by rightOffsetDb so the two bands differ. A value of -100 dB or
    // less is stored as exactly 0.
    for (size_t c = 0; c < 2; ++c)
    {
        const auto offset = c == 1 ? rightOffsetDb : 0.0f;
        levels[c] = levelDb <= -100.0f ? 0.0f : gainOf (levelDb + offset);
        peaks[c] = peakDb <= -100.0f ? 0.0f : gainOf (peakDb + offset);
    }

    // Ticking the bands straight away makes them read the values just stored instead of waiting
    // for their own timer.
    column.levelMeter->leftBand.tick();
    column.levelMeter->rightBand.tick();
}

// Full scale, then silence for `milliseconds`: the bands half way down their fall.
void showFall (MainTarnikSlider& column, std::array<std::atomic<float>, 2>& levels, std::array<std::atomic<float>, 2>& peaks, double milliseconds)
{
    double now = 0.0;

    // Each band's clock reads the local `now`, so the fall runs on made-up time rather than real
    // time.
    for (auto* band : { &column.levelMeter->leftBand, &column.levelMeter->rightBand })
        band->clock = [&now]
        { return now; };

    // Full scale first, then silence at time 0, then silence again once `milliseconds` have
    // passed, so the bands show that much of their fall.
    showLevels (column, levels, peaks, -1.0f, 0.0f, -1.0f);
    showLevels (column, levels, peaks, -100.0f, -100.0f);
    now = milliseconds;
    showLevels (column, levels, peaks, -100.0f, -100.0f);

    // The clocks are put back before returning, because the lambdas above hold a reference to the
    // local `now`.
    for (auto* band : { &column.levelMeter->leftBand, &column.levelMeter->rightBand })
        band->clock = []
        { return juce::Time::getMillisecondCounterHiRes(); };
}

Group gainColumns (Session& s, const EditorSize& size)
{
    const EditorGeometry editor (size);
    const auto area = editor.inColumn;
    auto& p = s.processor;
    Group group { "Gain columns (MainTarnikSlider, LevelMeter) - " + size.describe(), 1, {} };

    const auto add = [&] (const juce::String& caption, MainTarnikSlider& column)
    {
        // The column is rendered at its own size with no backdrop.
        group.cells.push_back ({ caption, renderInPlace (column, area.withZeroOrigin(), { area.getWidth(), area.getHeight() }, nullptr) });
    };

    {
        // The gain is set before each state is rendered. One column object is reused, so the
        // states that follow pick up each new value.
        setPlain (s, tarnikParameter::InputGain, 0.0f);
        MainTarnikSlider column ("IN", "-60", &parameter (s, tarnikParameter::InputGain), p.inputLevels, p.inputPeaks);
        column.setSize (area.getWidth(), area.getHeight());
        showLevels (column, p.inputLevels, p.inputPeaks, -100.0f, -100.0f);
        add ("IN, silence", column);

        setPlain (s, tarnikParameter::InputGain, -6.0f);
        showLevels (column, p.inputLevels, p.inputPeaks, -18.0f, -9.0f);
        add ("IN -6 dB, -18 / -9 dB", column);

        showLevels (column, p.inputLevels, p.inputPeaks, -6.0f, -1.0f);
        add ("IN, -6 / -1 dB", column);

        // The editor is opened only for the snapshot. hideEditor (true) then throws away what was
        // typed, so the gain does not change.
        column.valueLabel->label.showEditor();
        add ("IN, editing the gain", column);
        column.valueLabel->label.hideEditor (true);
    }

    {
        setPlain (s, tarnikParameter::OutputGain, 24.0f);
        MainTarnikSlider column ("OUT", "-60", &parameter (s, tarnikParameter::OutputGain), p.outputLevels, p.outputPeaks);
        column.setSize (area.getWidth(), area.getHeight());
        // Both channels use the same offset here, so each one peaks at +4 dB.
        showLevels (column, p.outputLevels, p.outputPeaks, -0.5f, 4.0f, 0.0f);
        add ("OUT +24 dB, peak over 0 dB", column);

        setPlain (s, tarnikParameter::OutputGain, -24.0f);
        showFall (column, p.outputLevels, p.outputPeaks, 160.0);
        add ("OUT -24 dB, 160 ms after a stop", column);
    }

    return group;
}

//==============================================================================
Group valueLabels (Session& s, const EditorSize& size)
{
    const EditorGeometry editor (size);
    const KnobLayout knob (editor);
    // Zoom 3 enlarges the small labels three times, pixel for pixel.
    Group group { "Value labels (TarnikClickableLabelComponent) - " + size.describe(), 3, {} };

    struct Case
    {
        const char* caption;
        ParameterID id;
        float value;
        const char* prefix;
        const char* suffix;
    };

    for (const auto& c : { Case { "threshold", tarnikParameter::Treshold, -20.0f, "", " dB" },
                           Case { "ratio", tarnikParameter::Ratio, 4.0f, "1:", "" },
                           Case { "attack", tarnikParameter::Attack, 10.0f, "", " ms" },
                           Case { "release", tarnikParameter::Release, 3000.0f, "", " ms" } })
    {
        setPlain (s, c.id, c.value);
        TarnikClickableLabelComponent label (&parameter (s, c.id));
        label.prefix = c.prefix;
        label.suffix = c.suffix;
        label.refreshText();
        // The label is placed at its position in the strip over the strip's background, as the
        // editor draws it.
        group.cells.push_back ({ c.caption, renderInPlace (label, knob.inStrip (knob.valueLabel), knob.stripSize, TarnikPics::MIX_BACKGROUND.get()) });

        // Only the threshold label is also shown with held text and while it is being edited.
        if (c.id == tarnikParameter::Treshold)
        {
            label.parameterClickOnSet ("MIN: 40%");
            group.cells.push_back ({ "held text", renderInPlace (label, knob.inStrip (knob.valueLabel), knob.stripSize, TarnikPics::MIX_BACKGROUND.get()) });
            // Releasing the held text lets later renders of this label show its value again.
            label.releaseHeldText();

            label.label.showEditor();
            group.cells.push_back ({ "editing", renderInPlace (label, knob.inStrip (knob.valueLabel), knob.stripSize, TarnikPics::MIX_BACKGROUND.get()) });
            label.label.hideEditor (true);
        }
    }

    return group;
}

//==============================================================================
Group toggleButtons (const EditorSize& size)
{
    const EditorGeometry editor (size);
    const KnobLayout knob (editor);
    const auto corner = editor.outCorner;
    Group group { "Toggle buttons (TarnikToggleButton) - " + size.describe(), 3, {} };

    struct Case
    {
        const char* text;
        juce::Drawable* off;
        juce::Drawable* on;
        juce::Rectangle<int> bounds;
        juce::Point<int> parentSize;
        juce::Drawable* backdrop;
    };

    const auto strip = TarnikPics::MIX_BACKGROUND.get();
    const auto cornerBackground = TarnikPics::CORNER_COMPONENT_BG.get();
    const juce::Point<int> cornerSize { corner.getWidth(), corner.getHeight() };

    for (const auto& c : { Case { "MOVE", TarnikPics::AUTO_MIX_ON_PIC.get(), TarnikPics::AUTO_MIX_OFF_PIC.get(), knob.inStrip (knob.moveButton), knob.stripSize, strip },
                           Case { "BYPASS", TarnikPics::AUTO_MIX_ON_PIC.get(), TarnikPics::AUTO_MIX_OFF_PIC.get(), knob.inStrip (knob.bypassButton), knob.stripSize, strip },
                           Case { "", TarnikPics::EYE_OFF_PIC.get(), TarnikPics::EYE_ON_PIC.get(), knob.inStrip (knob.eyeButton), knob.stripSize, strip },
                           Case { "Auto Makeup", TarnikPics::AUTOMAKEUP_ON.get(), TarnikPics::AUTOMAKEUP_OFF.get(), inCornerAutoMakeup (corner), cornerSize, cornerBackground } })
    {
        TarnikToggleButton button (c.text, [] {});
        button.offImage = c.off;
        button.onImage = c.on;
        // The eye button has no text, so it is captioned "eye".
        const juce::String name = juce::String (c.text).isEmpty() ? juce::String ("eye") : juce::String (c.text);

        for (const auto on : { false, true })
        {
            // Each button is drawn in both states by setting isOn directly, without a click.
            button.isOn = on;
            group.cells.push_back ({ name + (on ? " on" : " off"), renderInPlace (button, c.bounds, c.parentSize, c.backdrop) });
        }
    }

    return group;
}

//==============================================================================
Group slideSwitches (Session& s, const EditorSize& size)
{
    const EditorGeometry editor (size);
    const auto corner = editor.inCorner;
    Group group { "Slide switches (TarnikSwapButton, SwapClickComponent) - " + size.describe(), 3, {} };

    for (const auto& [caption, id] : { std::pair<const char*, ParameterID> { "Preamp", tarnikParameter::Preamp }, { "Limiter", tarnikParameter::Limiter } })
    {
        for (const auto on : { false, true })
        {
            // A new switch is built after each value is set, so it is rendered in that position.
            setPlain (s, id, on ? 1.0f : 0.0f);
            TarnikSwapButton swap (caption, &parameter (s, id));
            swap.clickComponent->background = TarnikPics::SWAP_BUTTON_BG.get();
            swap.clickComponent->knob = TarnikPics::SWAP_BUTTON.get();
            group.cells.push_back ({ juce::String (caption) + (on ? " on" : " off"),
                                     renderInPlace (swap, inCornerSwap (corner), { corner.getWidth(), corner.getHeight() }, TarnikPics::CORNER_COMPONENT_BG.get()) });
        }
    }

    return group;
}

//==============================================================================
Group forceSliders (Session& s, const EditorSize& size)
{
    const EditorGeometry editor (size);
    const KnobLayout knob (editor);
    Group group { "Force bar slider (TarnikSimpleHorizontalSlider) - " + size.describe(), 4, {} };
    const auto id = tarnikParameter::TresoldForce;

    // Five force settings from -12 to 12 in steps of 6. Each is captioned with no decimals, such
    // as "-12".
    for (const auto value : { -12.0f, -6.0f, 0.0f, 6.0f, 12.0f })
    {
        setPlain (s, id, value);
        TarnikSimpleHorizontalSlider slider (&parameter (s, id), TarnikColours::TRESHOLD_MAIN_COLOUR, TarnikPics::FORCE_SLIDER_BG.get(), nullptr, nullptr);
        group.cells.push_back ({ juce::String (value, 0), renderInPlace (slider, knob.inStrip (knob.forceSlider), knob.stripSize, TarnikPics::MIX_BACKGROUND.get()) });
    }

    setPlain (s, id, 6.0f);
    // A second slider at 6 uses FORCE_LABEL_COLOUR instead of TRESHOLD_MAIN_COLOUR, and its
    // caption marks it as the auto-off look.
    TarnikSimpleHorizontalSlider dim (&parameter (s, id), TarnikColours::FORCE_LABEL_COLOUR, TarnikPics::FORCE_SLIDER_BG.get(), nullptr, nullptr);
    group.cells.push_back ({ "6, auto off", renderInPlace (dim, knob.inStrip (knob.forceSlider), knob.stripSize, TarnikPics::MIX_BACKGROUND.get()) });
    return group;
}

//==============================================================================
// The pop-up as the preset panel shows it when a save is refused.
Group popups (const EditorSize& size)
{
    Group group { "Pop-up (TarnikPopupWindow, TarnikNameButon) - " + size.describe(), 1, {} };
    // Bounds and styling come from the preset panel's own helpers, so the pop-up matches the one
    // the panel shows.
    const auto bounds = UserPresetPanelComponent::errorPopupBounds (size.width, size.height);

    const auto popup = std::make_unique<TarnikPopupWindow> ("OK", UserPresetPanelComponent::factoryNameMessage, [] {});
    UserPresetPanelComponent::styleErrorPopup (*popup);

    // Rendered inside a parent the size of the whole editor, over the main background.
    group.cells.push_back ({ "refused save", renderInPlace (*popup, bounds, { size.width, size.height }, TarnikPics::MAIN_BACKGROUND.get()) });

    popup->okButton.isDown = true;
    popup->setBounds (bounds);
    // The OK button is rendered on its own, without the pop-up's backdrop, once pressed and once
    // at rest.
    group.cells.push_back ({ "OK pressed", render (popup->okButton) });
    popup->okButton.isDown = false;
    group.cells.push_back ({ "OK at rest", render (popup->okButton) });
    return group;
}

// Builds six groups for each editor size, in the same order. All of them share one session, so a
// parameter set in an earlier group keeps its value until a later group sets it again.
std::vector<Group> controlsSheet (Session& s)
{
    std::vector<Group> groups;

    for (const auto& size : editorSizes())
    {
        groups.push_back (gainColumns (s, size));
        groups.push_back (valueLabels (s, size));
        groups.push_back (toggleButtons (size));
        groups.push_back (slideSwitches (s, size));
        groups.push_back (forceSliders (s, size));
        groups.push_back (popups (size));
    }

    return groups;
}

// Registers the sheet under the name "controls" while static objects are initialised, so the tool
// can list and render it.
const SheetRegistration sheet { "controls", "editor controls", controlsSheet };
} // namespace
