/*
 * Two RoundedValueChanger handles write the min and max parameters, and three ParameterAttachments
 * feed changes back. A min or max update moves its handle and recomputes the arc from the lower to
 * the higher value. An auto update recolours the arc and enables or disables both handles. The
 * handles' drag callbacks put held text on the value label and their release restores it. paint
 * draws through RoundedPathPaint's shared band and gradient helpers.
 */
#include "RoundedPathValueSetter.h"

#include "RoundedPathPaint.h"
#include "TarnikClickableLabelComponent.h"
#include "TarnikResources.h"

RoundedPathValueSetter::RoundedPathValueSetter (const juce::Colour& colour,
                                                juce::RangedAudioParameter* minimum,
                                                juce::RangedAudioParameter* maximum,
                                                juce::RangedAudioParameter* isAuto,
                                                TarnikClickableLabelComponent* label)
    : maxParameter (maximum)
    , minParameter (minimum)
    , mainColour (colour)
    , dimColour (TarnikColours::FORCE_LABEL_COLOUR.withAlpha ((juce::uint8) 0x99))
    , valueLabel (label)
{
    // Only the handles take the mouse: presses between them belong to the knob underneath.
    setInterceptsMouseClicks (false, true);

    // Both handles exist before any attachment runs: the first update of either touches both.
    minRaoundedValueChangerInit (minimum);
    maxRaoundedValueChangerInit (maximum);
    autoParameterAttachmentInit (isAuto);

    // The updates run min, max, then auto. Until the auto update has run, fillColour and endColour
    // keep their default values.
    minAttachment->sendInitialUpdate();
    maxAttachment->sendInitialUpdate();
    autoAttachment->sendInitialUpdate();
}

RoundedPathValueSetter::~RoundedPathValueSetter() = default;

void RoundedPathValueSetter::minRaoundedValueChangerInit (juce::RangedAudioParameter* parameter)
{
    minChanger = std::make_unique<RoundedValueChanger> (
        parameter,
        [this] (float percent)
        { showHeldText ("MIN: ", percent); },
        [this] (float)
        { restoreValueLabel(); });
    minChanger->strokeColour = mainColour;
    minChanger->disabledColour = dimColour;
    addAndMakeVisible (*minChanger);
    minAttachment = std::make_unique<juce::ParameterAttachment> (*parameter, [this] (float v)
                                                                 { onMinChanged (v); });
}

void RoundedPathValueSetter::maxRaoundedValueChangerInit (juce::RangedAudioParameter* parameter)
{
    maxChanger = std::make_unique<RoundedValueChanger> (
        parameter,
        [this] (float percent)
        { showHeldText ("MAX: ", percent); },
        [this] (float)
        { restoreValueLabel(); });
    maxChanger->strokeColour = mainColour;
    maxChanger->disabledColour = dimColour;
    addAndMakeVisible (*maxChanger);
    maxAttachment = std::make_unique<juce::ParameterAttachment> (*parameter, [this] (float v)
                                                                 { onMaxChanged (v); });
}

void RoundedPathValueSetter::autoParameterAttachmentInit (juce::RangedAudioParameter* parameter)
{
    autoAttachment = std::make_unique<juce::ParameterAttachment> (*parameter, [this] (float v)
                                                                  { onAutoChanged (v); });
}

void RoundedPathValueSetter::showHeldText (const juce::String& prefix, float percent)
{
    if (valueLabel == nullptr)
        return;

    valueLabel->parameterClickOnSet (prefix + juce::String ((double) percent) + "%");
}

void RoundedPathValueSetter::restoreValueLabel()
{
    if (valueLabel == nullptr)
        return;

    valueLabel->releaseHeldText();
}

void RoundedPathValueSetter::placeHandle (RoundedValueChanger& handle, float value, float spanDegrees)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    // Example: value 0 puts the handle at 212 degrees; for the min handle, value 1 adds 291.5
    // degrees.
    const auto theta = value * spanDegrees / 180.0f * juce::MathConstants<float>::pi + handleStartRadians;
    // u is negative while 0.5h exceeds 0.04h + 0.02w, which places the handle centre |u| from the
    // middle at angle theta, clockwise from 12 o'clock. Example: with w = h = 200 and value 0, u
    // is -88 and the side is 40. The centre is about (53, 175), giving bounds 33,154 at 40x40.
    const auto u = 0.04f * h + 0.02f * w - 0.5f * h;
    const auto side = (int) (0.2f * w);
    const auto cx = w * 0.5f - u * std::sin (theta);
    const auto cy = h * 0.5f + u * std::cos (theta);

    handle.setBounds ((int) (cx - (float) side * 0.5f), (int) (cy - (float) side * 0.5f), side, side);
    // The rotation runs linearly from -0.349 at value 0 to 4.983 at value 1; value 0.5 gives
    // 2.317.
    handle.rotation = value * 4.9829149f - (1.0f - value) * 0.34906587f;
    handle.repaint();
}

void RoundedPathValueSetter::updateRange()
{
    // When min lies above max, both handles fill with crossedColour until the order returns.
    const auto crossed = minValue > maxValue;
    minChanger->fillColour = maxChanger->fillColour = crossed ? crossedColour : mainColour;
    minChanger->repaint();
    maxChanger->repaint();

    // The arc starts at the lower value's share of arcSpanDegrees, and paint ends it at the higher
    // value. Example: min 0.2 and max 0.6 give loRadians 0.993 and a sweep of 1.986.
    loRadians = juce::jmin (minValue, maxValue) * juce::degreesToRadians (arcSpanDegrees);
    startRadians = juce::degreesToRadians (startDegrees) + loRadians;
    hiValue = juce::jmax (minValue, maxValue);
    repaint();
}

void RoundedPathValueSetter::onMinChanged (float value)
{
    minValue = value;
    placeHandle (*minChanger, value, minHandleSpanDegrees);
    updateRange();
}

void RoundedPathValueSetter::onMaxChanged (float value)
{
    maxValue = value;
    placeHandle (*maxChanger, value, maxHandleSpanDegrees);
    updateRange();
}

void RoundedPathValueSetter::onAutoChanged (float value)
{
    // Any non-zero auto value counts as on: the arc uses mainColour, and when off it uses
    // dimColour, with the fill a brightened copy either way.
    const auto on = value != 0.0f;
    const auto colour = on ? mainColour : dimColour;
    fillColour = colour.brighter (0.5f);
    endColour = colour;

    for (auto* handle : { minChanger.get(), maxChanger.get() })
    {
        // Disabled handles ignore presses and wheel moves and paint in disabledColour.
        handle->setEnabled (on);
        handle->repaint();
    }

    repaint();
}

void RoundedPathValueSetter::resized()
{
    // Handle positions depend on the component's size, so both updates are re-run from the current
    // parameter values, converted to the denormalised form the attachments pass.
    onMinChanged (minParameter->convertFrom0to1 (minParameter->getValue()));
    onMaxChanged (maxParameter->convertFrom0to1 (maxParameter->getValue()));
}

void RoundedPathValueSetter::paint (juce::Graphics& g)
{
    const auto w = (double) getWidth();
    const auto h = (double) getHeight();
    // q is the height less the handle side (0.2 of the width). Example: w = h = 200 gives q 160,
    // radius 77.12 and width 8. Below q 60 the radius factor changes to 0.488, so q 50 gives
    // radius 24.4 and width 2.5.
    const auto q = h - 0.2 * w;
    const auto outerRadius = (float) (q < 60.0 ? q * 0.488 : q * 0.482);
    const auto width = (float) (q * 0.05);
    const auto sweep = hiValue * juce::degreesToRadians (arcSpanDegrees) - loRadians;
    const juce::Point<float> centre ((float) w * 0.5f, (float) h * 0.5f);

    band.clear();
    RoundedPathPaint::addRoundedBand (band, centre, outerRadius, width, startRadians, sweep);

    if (! band.isEmpty())
        RoundedPathPaint::fillWithArcGradient (g, band, centre, fillColour, endColour);
}
