/*
 * Lays a gain knob over the upper part of the corner and the Preamp switch below it, on a
 * stretched background picture. The pointer picture is made here and kept as a member.
 */
#include "InGainComponent.h"

#include "CaptionedScrollCnob.h"
#include "GainSectionParts.h"
#include "PluginProcessor.h"
#include "TarnikResources.h"
#include "TarnikSwapButton.h"

InGainComponent::InGainComponent (TarnikCompressorAudioProcessor& processor)
    : pointer (gainSectionParts::makePointer())
    , background (TarnikPics::CORNER_COMPONENT_BG.get())
{
    auto& p = processor.parameters;

    knob = gainSectionParts::makeGainKnob (pointer.get(), p[tarnikParameter::InputGain], 297.0f);
    addAndMakeVisible (*knob);

    preampButton = gainSectionParts::makeSwitch ("Preamp", p[tarnikParameter::Preamp]);
    addAndMakeVisible (*preampButton);
}

InGainComponent::~InGainComponent() = default;

void InGainComponent::paint (juce::Graphics& g)
{
    background->drawWithin (g, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit, 1.0f);
}

void InGainComponent::resized()
{
    const auto w = getWidth();
    const auto h = (float) getHeight();

    // The knob is a square as wide as the corner, raised by a tenth of the height: w = 150 and h =
    // 200 give (0, -20, 150, 150), with the switch at y 117.
    knob->setBounds (0, (int) (-0.1f * h), w, w);
    preampButton->setBounds (0, (int) (0.585f * h), w, (int) (0.3f * h));
}
