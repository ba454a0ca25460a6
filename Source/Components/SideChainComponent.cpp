/*
 * A toggle button on an on/off parameter. A click flips the parameter as one gesture, and a
 * ParameterAttachment mirrors changes made elsewhere. paint draws the on or off picture in the
 * matching colour with the text "SC" over it.
 */
#include "SideChainComponent.h"

#include "SwitchParameter.h"
#include "TarnikResources.h"

// The click lambda reads the member parameter. It is built before that member is set, but it only
// runs on a click.
SideChainComponent::SideChainComponent (juce::RangedAudioParameter* p)
    : TarnikToggleButton ("", [this]
                          { switchParameter::toggleFromButton (*parameter, *this); })
    , parameter (p)
{
    offImage = TarnikPics::SIDECHAIN_CLOCK_OFF.get();
    onImage = TarnikPics::SIDECHAIN_CLOCK_ON.get();
    isOn = switchParameter::isOn (*parameter);
    fontScale = 0.3f;
    sideChainComopnentInit (p);
}

SideChainComponent::~SideChainComponent() = default;

void SideChainComponent::sideChainComopnentInit (juce::RangedAudioParameter* p)
{
    // Created after the initial picture state is set, so the callback only has to mirror each new
    // value, with any non-zero value counting as on.
    attachment = std::make_unique<juce::ParameterAttachment> (*p, [this] (float value)
                                                              { onParameterChanged (value); });
}

void SideChainComponent::onParameterChanged (float value)
{
    mirror (value != 0.0f);
}

void SideChainComponent::paint (juce::Graphics& g)
{
    auto* image = isOn ? onImage : offImage;
    const auto colour = isOn ? onTextColour : offTextColour;

    if (image != nullptr)
    {
        label.setColour (juce::Label::textColourId, colour);
        g.setColour (colour);
        image->drawWithin (g, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit, 1.0f);
    }

    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    g.setFont (TarnikFonts::TEXT_SOMETYPE.withHeight (0.6f * h));
    // The text box is shifted left by 5% of the width. Text that does not fit is shortened with an
    // ellipsis.
    g.drawText ("SC", juce::Rectangle<float> (-0.05f * w, 0.0f, w, h), juce::Justification::centred, true);
}

void SideChainComponent::resized()
{
    label.setFont (TarnikFonts::MONTSERRAT.withHeight ((float) getHeight() * fontScale));
    label.setBounds (getLocalBounds());
}
