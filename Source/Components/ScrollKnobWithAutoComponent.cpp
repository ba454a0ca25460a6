/*
 * Builds and lays out a captioned knob that can hand its value over to an automatic mode. The
 * constructor adds a range editor (only when a minimum parameter is given), a force control, a
 * side-chain switch and two picture buttons, and each button follows its on/off parameter through
 * a ParameterAttachment. A click on the auto button stores the current value as the manual value
 * before flipping the parameter, and a switch-off from elsewhere stores the value the engine left.
 * applyAutoState then shows the new state on the knob, its pointer picture, the value arc and the
 * side-chain switch. resized and paint work out every position from the component's width and
 * height, and the height picks one of two columns of the layout tables.
 */
#include "ScrollKnobWithAutoComponent.h"

#include "ForceComponent.h"
#include "RoundedPathValueSetter.h"
#include "SideChainComponent.h"
#include "SwitchParameter.h"
#include "TarnikClickableLabelComponent.h"
#include "TarnikResources.h"
#include "TarnikToggleButton.h"

namespace
{
// Layout constants for the two editor sizes: index 1 for knobs 95 to 150 pixels high, else 0.
constexpr float arcX[] = { -0.001f, -0.00085f };
constexpr float arcY[] = { -0.008f, 0.004f };
constexpr float arcSide[] = { 0.407f, 0.412f };
constexpr float rangeY[] = { -0.008f, 0.01f };
constexpr float knobY[] = { -0.002f, 0.01f };
} // namespace

// Hands the manual pointer and fixed range and travel numbers to CaptionedScrollCnob. The auto
// pointer is only kept here; applyAutoState swaps it in.
ScrollKnobWithAutoComponent::ScrollKnobWithAutoComponent (std::string name,
                                                          juce::Drawable* manual,
                                                          juce::Drawable* automatic,
                                                          juce::RangedAudioParameter* main,
                                                          const juce::Colour& colour,
                                                          juce::RangedAudioParameter* force,
                                                          juce::RangedAudioParameter* isAutoVisible,
                                                          juce::RangedAudioParameter* isAuto,
                                                          juce::RangedAudioParameter* minAuto,
                                                          juce::RangedAudioParameter* maxAuto,
                                                          juce::RangedAudioParameter* sideChainOn,
                                                          std::atomic<float>& storedManualValue)
    : CaptionedScrollCnob (name, manual, main, 0.0f, 100.0f, 0.0f, 240.5f, 280.5f)
    , manualValue (storedManualValue)
    , mainParameter (main)
    , visibleParameter (isAutoVisible)
    , autoParameter (isAuto)
    , mainColour (colour)
    , labelColour (TarnikColours::LABEL_COLOUR)
    , activeColour (TarnikColours::ACTIVE_COLOUR)
    , inactiveColour (TarnikColours::IN_ACTIVE_COLOUR.withAlpha ((juce::uint8) 0x80))
    , manualPointer (manual)
    , autoPointer (automatic)
{
    setName (name);

    // A null minAuto means the control has no auto range. rangeEditor then stays empty and
    // hasAutoRange stays false, and getDialBounds and resized check that flag before they touch
    // the editor.
    if (minAuto != nullptr)
    {
        hasAutoRange = true;
        rangeEditor = std::make_unique<RoundedPathValueSetter> (mainColour, minAuto, maxAuto, isAuto, valueLabel.get());
        addAndMakeVisible (*rangeEditor);

        // Both handles get the same shift of pi/6 (30 degrees) subtracted from their angleOffset.
        for (auto* handle : { rangeEditor->minChanger.get(), rangeEditor->maxChanger.get() })
            handle->angleOffset -= juce::MathConstants<float>::pi / 6.0f;

        // Moves the value arc behind every sibling, including the range editor just added, so the
        // editor draws over it.
        pathPaint->toBack();
    }

    forceComponent = std::make_unique<ForceComponent> (mainColour, force, isAuto, valueLabel.get());
    addAndMakeVisible (*forceComponent);

    sideChainButton = std::make_unique<SideChainComponent> (sideChainOn);
    addAndMakeVisible (*sideChainButton);

    // The knob takes the mouse only in manual mode. applyAutoState, called from autoButtonInit,
    // sets this again.
    knob->setAccessible (! switchParameter::isOn (*isAuto));

    // This must come after forceComponent and sideChainButton exist, because its applyAutoState
    // call uses pathPaint, the knob and the side-chain switch.
    autoButtonInit ("MOVE", isAuto);
    eyeButtonInit ("", isAutoVisible);

    pathPaint->widthFactor = 0.05f;
}

ScrollKnobWithAutoComponent::~ScrollKnobWithAutoComponent() = default;

// Creates the button before the attachment, so the attachment's callback, which reads
// autoButton->isPressed, never finds it null. It then shows the parameter's current state at once.
void ScrollKnobWithAutoComponent::autoButtonInit (juce::String text, juce::RangedAudioParameter* isAuto)
{
    autoButton = std::make_unique<TarnikToggleButton> (text, [this]
                                                       { onAutoClick(); });
    autoButton->offImage = TarnikPics::AUTO_MIX_ON_PIC.get();
    autoButton->onImage = TarnikPics::AUTO_MIX_OFF_PIC.get();
    // Every later change of the auto parameter reaches onAutoChanged, including the toggle made by
    // onAutoClick.
    autoAttachment = std::make_unique<juce::ParameterAttachment> (*isAuto, [this] (float value)
                                                                  { onAutoChanged (value); });
    applyAutoState (switchParameter::isOn (*isAuto));
    addAndMakeVisible (*autoButton);
}

void ScrollKnobWithAutoComponent::eyeButtonInit (juce::String text, juce::RangedAudioParameter* isAutoVisible)
{
    eyeButton = std::make_unique<TarnikToggleButton> (text, [this]
                                                      { onEyeClick(); });
    eyeButton->onImage = TarnikPics::EYE_ON_PIC.get();
    eyeButton->offImage = TarnikPics::EYE_OFF_PIC.get();
    // The eye button mirrors later changes of the visibility parameter, and any non-zero value
    // counts as on.
    visibleAttachment = std::make_unique<juce::ParameterAttachment> (*isAutoVisible, [this] (float value)
                                                                     {
                                                                         eyeButton->mirror (value != 0.0f);
                                                                         repaint(); });
    // The initial state is read directly, because the callback above only runs on later changes.
    eyeButton->isOn = switchParameter::isOn (*isAutoVisible);
    addAndMakeVisible (*eyeButton);
}

bool ScrollKnobWithAutoComponent::isAutoOn() const
{
    return switchParameter::isOn (*autoParameter);
}

// Only the control whose name was set to "Treshold" in the constructor keeps its side-chain switch
// out of applyAutoState's control.
bool ScrollKnobWithAutoComponent::hasAlwaysUsableSideChain() const
{
    // The threshold's side-chain also feeds the detector, so it stays usable in manual mode.
    return getName() == "Treshold";
}

// While auto is still off, stores the knob's current normalised value as the manual value before
// switching auto on. A click that switches auto off stores nothing here, and onAutoChanged skips
// the store too while the button is pressed.
void ScrollKnobWithAutoComponent::onAutoClick()
{
    if (! isAutoOn())
        manualValue.store (mainParameter->getValue(), std::memory_order_relaxed);

    switchParameter::toggle (*autoParameter);
    knob->setAccessible (! isAutoOn());
}

void ScrollKnobWithAutoComponent::onEyeClick()
{
    switchParameter::toggleFromButton (*visibleParameter, *eyeButton);
}

void ScrollKnobWithAutoComponent::onAutoChanged (float value)
{
    // Any non-zero value counts as on, as in switchParameter::isOn.
    const auto on = value != 0.0f;

    // Switched off from outside (automation, a preset, a restore): the value the engine left
    // becomes the manual value it restores. A click on "MOVE" keeps the value stored when auto
    // was switched on.
    if (! on && ! autoButton->isPressed)
        manualValue.store (mainParameter->getValue(), std::memory_order_relaxed);

    applyAutoState (on);
}

// In auto mode the knob refuses the mouse, shows the auto pointer and hides the value arc, and the
// side-chain switch is enabled. Manual mode does the reverse. The arc colours are set either way,
// so they are already right when the arc shows again.
void ScrollKnobWithAutoComponent::applyAutoState (bool on)
{
    knob->setAccessible (! on);
    knob->swapPicture (on ? autoPointer : manualPointer);
    pathPaint->setVisible (! on);

    // For every other control the side-chain switch is usable only in auto mode. The "Treshold"
    // control's switch keeps whatever enablement it had.
    if (! hasAlwaysUsableSideChain())
        sideChainButton->setEnabled (on);

    const auto colour = on ? labelColour : mainColour;
    pathPaint->fillColour = colour.brighter (0.5f);
    pathPaint->endColour = colour;

    autoButton->isOn = on;
    autoButton->repaint();
    repaint();
}

// With no range editor, falls back to the base class's dial bounds.
juce::Rectangle<int> ScrollKnobWithAutoComponent::getDialBounds() const
{
    // The range arc runs around the knob base, outside the value arc.
    return hasAutoRange ? rangeEditor->getBounds() : CaptionedScrollCnob::getDialBounds();
}

// The force control takes a strip of width f = 0.2w on the left, 90% of the height tall, at the
// bottom. The other parts centre horizontally on (w + f) / 2, the middle of the space to its
// right. Example: w = 200 and h = 120 give i = 1, f = 40 and c = 108, so the force control gets
// the bounds (0, 12, 40, 108).
void ScrollKnobWithAutoComponent::resized()
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    // Heights 95 to 150 inclusive use the second column of the layout tables, so heights of 94 or
    // 151 fall back to the first.
    const auto i = (getHeight() >= 95 && getHeight() <= 150) ? 1 : 0;

    const auto f = 0.2f * w;
    const auto c = (int) (0.9f * h);
    forceComponent->setBounds (0, (int) (h - (float) c), (int) f, c);

    // In the example, m = 120 - 0.95 * 108 = 17.4 and o = 0.4 * 160 + 17.4 = 81.4. The arc and the
    // knob are both placed around the vertical centre o.
    const auto m = h - 0.95f * (float) c;
    const auto o = 0.4f * (w - f) + m;

    // The arc is a square with side p = arcSide[i] * w, which is 82.4 in the example and cast to
    // 82. pathScaleX and pathScaleY scale only its position, not its size.
    const auto p = arcSide[i] * w;
    pathPaint->setBounds ((int) std::round ((w + f - p) * 0.5f * pathScaleX + arcX[i] * w),
                          (int) ((o - 0.5f * p) * pathScaleY + arcY[i] * h),
                          (int) p,
                          (int) p);

    if (hasAutoRange)
    {
        // The range editor is a square of 0.8 of the width right of the force control (128 in the
        // example), larger than the arc and the knob.
        const auto r = 0.8f * (w - f);
        rangeEditor->setBounds ((int) std::round ((w + f - r) * 0.5f + 0.011f * w),
                                (int) std::round (rangeY[i] * h + m),
                                (int) r,
                                (int) r);
    }

    // The knob is a square of 0.35 of that width (56 in the example), centred like the others and
    // shifted right by 1.1% of the width.
    const auto u = 0.35f * (w - f);
    knob->setBounds ((int) (std::round ((w + f - u) * 0.5f) + 0.011f * w),
                     (int) (o - 0.5f * u + knobY[i] * h),
                     (int) u,
                     (int) u);

    valueLabel->setBounds ((int) ((w + f - 0.34f * w) * 0.5f), (int) (h - 0.12f * h + knobY[i] * h), (int) (0.34f * w), (int) (0.12f * h));
    // The auto button is centred on (w + f) / 2 and vertically in the top strip of height h - c
    // above the force control.
    autoButton->setBounds ((int) ((w - 0.31f * w + f) * 0.5f), (int) ((h - (float) c - 0.13f * h) * 0.5f), (int) (0.31f * w), (int) (0.13f * h));

    const auto e = (float) (h * 0.073);
    // The eye button's right edge is at x = f. Its height is 7.3% of h, and it is centred in the
    // same top strip.
    eyeButton->setBounds ((int) (f - 0.13f * w), (int) ((h - (float) c - e) * 0.5f), (int) (0.13f * w), (int) e);

    const auto q = 0.13f * h;
    // The side-chain switch is a q by q square against the right edge, with q = 0.13h, centred in
    // the top strip.
    sideChainButton->setBounds ((int) (w - q), (int) ((h - (float) c - q) * 0.5f), (int) q, (int) q);
}

// Draws the knob base, the connector line and the control's name. The child components are drawn
// over all of this.
void ScrollKnobWithAutoComponent::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto height = getHeight();

    if (knobBase != nullptr)
    {
        auto s = baseSize * w;
        const auto top = baseY * h;
        auto dx = 0.0f, dy = 0.0f;

        // From a height of 94 up, the base grows by 2% of the width and rises by 1.6% of the
        // height. Heights from 95 to 150, the same band as resized's second table column, shift it
        // left; 94 and heights above 150 shift it right.
        if (height >= 94)
        {
            s += 0.02f * w;
            dx = (height == 94 || height > 150) ? 0.002f * w : -0.003f * w;
            dy = -0.016f * h;
        }

        knobBase->drawWithin (g,
                              { std::round ((w - s) * 0.5f) + baseOffsetX * w + dx, std::round (top) + dy, std::round (s), std::round (s) },
                              juce::RectanglePlacement::fillDestination,
                              1.0f);
    }

    if (! hasAlwaysUsableSideChain())
    {
        // Connector from the "MOVE" button to the side-chain switch it governs.
        const auto c = (float) (int) (0.9f * h);
        // Works out the force height c and the auto button's top y0 as resized does. The line then
        // runs at the button's vertical middle, from about its right edge to the side-chain
        // switch's left edge at w - 0.13h.
        const auto y0 = (h - c - 0.13f * h) * 0.5f;
        const auto x0 = (w - 0.31f * w + 0.2f * w) * 0.5f * 0.98f;
        const auto lineY = y0 + 0.5f * 0.13f * h;
        const auto thickness = 0.01f * h;

        g.setColour (isAutoOn() ? activeColour : inactiveColour);
        g.drawLine (x0 + 0.31f * w, lineY, w - 0.13f * h, lineY, thickness);
        g.drawRoundedRectangle (x0 + 0.31f * w + y0 + 0.13f * h, 0.0f, 0.9f * 0.13f * h, 0.9f * 0.13f * h, 3.0f, thickness);
    }

    g.setColour (TarnikColours::LABEL_COLOUR);
    g.setFont (TarnikFonts::MONTSERRAT.withHeight (0.1f * h));
    // Draws the name set in the constructor, centred under the knob.
    g.drawText (getName(), juce::Rectangle<float> (0.35f * w, 0.74f * h, 0.5f * w, 0.1f * h), juce::Justification::centred, false);
}
