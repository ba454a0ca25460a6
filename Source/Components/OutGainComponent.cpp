/*
 * Builds the output corner panel. The gain knob and limiter switch come from the shared
 * gain-section helpers, while the auto make-up button is wired to its parameter here. A click on
 * the button goes through switchParameter to the parameter, and a ParameterAttachment mirrors
 * parameter changes back onto the button. resized places every part as a fraction of the panel's
 * size.
 */
#include "OutGainComponent.h"

#include "CaptionedScrollCnob.h"
#include "GainSectionParts.h"
#include "PluginProcessor.h"
#include "SwitchParameter.h"
#include "TarnikResources.h"
#include "TarnikSwapButton.h"
#include "TarnikToggleButton.h"

OutGainComponent::OutGainComponent (TarnikCompressorAudioProcessor& processor)
    : pointer (gainSectionParts::makePointer())
    , background (TarnikPics::CORNER_COMPONENT_BG.get())
{
    auto& p = processor.parameters;

    knob = gainSectionParts::makeGainKnob (pointer.get(), p[tarnikParameter::OutputGain], 280.5f);
    addAndMakeVisible (*knob);

    limiterButton = gainSectionParts::makeSwitch ("Limiter", p[tarnikParameter::Limiter]);
    addAndMakeVisible (*limiterButton);

    autoMakeupInit (p[tarnikParameter::AutoMakeup]);
}

OutGainComponent::~OutGainComponent() = default;

void OutGainComponent::autoMakeupInit (juce::RangedAudioParameter* autoMakeup)
{
    // The button's click callback reads autoMakeupParameter, so it is stored before the button is
    // made.
    autoMakeupParameter = autoMakeup;
    autoMakeupButton = std::make_unique<TarnikToggleButton> ("Auto Makeup", [this]
                                                             { switchParameter::toggleFromButton (*autoMakeupParameter, *autoMakeupButton); });
    // The picture named ON shows while auto make-up is off.
    autoMakeupButton->offImage = TarnikPics::AUTOMAKEUP_ON.get();
    autoMakeupButton->onImage = TarnikPics::AUTOMAKEUP_OFF.get();
    // The button starts from the current parameter state, because the attachment is never asked
    // for an initial update and only reports later changes.
    autoMakeupButton->isOn = switchParameter::isOn (*autoMakeup);
    addAndMakeVisible (*autoMakeupButton);

    autoMakeupAttachment = std::make_unique<juce::ParameterAttachment> (*autoMakeup, [this] (float value)
                                                                        {
                                                                            // Any non-zero value counts as on; the repaint
                                                                            // follows so the panel redraws with the new button
                                                                            // state.
                                                                            autoMakeupButton->mirror (value != 0.0f);
                                                                            repaint(); });
}

void OutGainComponent::paint (juce::Graphics& g)
{
    background->drawWithin (g, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit, 1.0f);
}

void OutGainComponent::resized()
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    // Example: a 200x300 panel gives a 200x200 knob at y -30 (above the top edge), the button at
    // 50,165 sized 100x36, and the limiter at 0,204 sized 200x90.
    knob->setBounds (0, (int) (-0.1f * h), getWidth(), getWidth());
    autoMakeupButton->setBounds ((int) (0.25f * w), (int) (0.55f * h), (int) (0.5f * w), (int) (0.12f * h));
    limiterButton->setBounds (0, (int) (0.68f * h), getWidth(), (int) (0.3f * h));
}
