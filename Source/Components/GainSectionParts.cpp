/*
 * Gives the input and output corners the same gain knob and switch look. makeGainKnob builds a
 * captioned knob and then overrides its arc geometry, base picture and visible labels through the
 * knob's public fields. makeSwitch sets a swap button's two pictures, and makePointer decodes the
 * embedded pointer picture.
 */
#include "GainSectionParts.h"

#include "BinaryData.h"
#include "CaptionedScrollCnob.h"
#include "TarnikClickableLabelComponent.h"
#include "TarnikResources.h"
#include "TarnikSwapButton.h"

namespace gainSectionParts
{
std::unique_ptr<CaptionedScrollCnob> makeGainKnob (juce::Drawable* pointer, juce::RangedAudioParameter* gain, float travelDegrees)
{
    // Of these numbers only 0.5, the double-click value, and travelDegrees take effect. The others
    // are ignored by the constructor.
    auto knob = std::make_unique<CaptionedScrollCnob> ("", pointer, gain, 0.0f, 100.0f, 0.5f, 240.5f, travelDegrees);
    knob->pathPaint->setStartDegrees (217.0f);
    knob->pathPaint->radiusFactor = 0.498f;
    knob->pathPaint->widthFactor = 0.05f;
    knob->pathPaint->spanDegrees = 296.0f;
    knob->pathScaleY = 1.1f;
    knob->baseSize = 0.62f;
    knob->baseY = 0.215f;
    knob->alternateBase = TarnikPics::DB_KNOB_BASE.get();
    knob->showCaption = false;
    knob->valueLabel->setVisible (false);
    knob->minLabel.setVisible (true);
    knob->maxLabel.setVisible (true);
    return knob;
}

std::unique_ptr<TarnikSwapButton> makeSwitch (const juce::String& caption, juce::RangedAudioParameter* parameter)
{
    auto button = std::make_unique<TarnikSwapButton> (caption, parameter);
    button->clickComponent->background = TarnikPics::SWAP_BUTTON_BG.get();
    button->clickComponent->knob = TarnikPics::SWAP_BUTTON.get();
    return button;
}

std::unique_ptr<juce::Drawable> makePointer()
{
    // Each call decodes the embedded picture into a new Drawable that the caller owns.
    return juce::Drawable::createFromImageData (BinaryData::knob_pointer_png, (size_t) BinaryData::knob_pointer_pngSize);
}
} // namespace gainSectionParts
