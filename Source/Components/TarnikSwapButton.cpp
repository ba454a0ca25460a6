/*
 * Lays out a caption across the top half, with "Off" and "On" in the bottom quarter at a fifth of
 * the width each. The SwapClickComponent sits between them and holds the parameter; the labels
 * only show text.
 */
#include "TarnikSwapButton.h"

#include "TarnikResources.h"

TarnikSwapButton::TarnikSwapButton (juce::String caption, juce::RangedAudioParameter* parameter)
    : clickComponent (std::make_unique<SwapClickComponent> (parameter))
{
    nameLabel.setText (caption, juce::dontSendNotification);
    offLabel.setText ("Off", juce::dontSendNotification);
    onLabel.setText ("On", juce::dontSendNotification);

    for (auto* label : { &nameLabel, &offLabel, &onLabel })
    {
        label->setJustificationType (juce::Justification::centred);
        label->setBorderSize (juce::BorderSize<int> (1)); // "Off" and "On" have a fifth of the width each
        label->setColour (juce::Label::textColourId, TarnikColours::LABEL_COLOUR);
        label->setFont (TarnikFonts::MONTSERRAT);
        addAndMakeVisible (label);
    }

    addAndMakeVisible (*clickComponent);
}

void TarnikSwapButton::resized()
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    // The state labels' font is 70 % of their quarter-height row.
    const auto stateFont = TarnikFonts::MONTSERRAT.withHeight (h * 0.25f * 0.7f);

    // The caption's font is half of its half-height row.
    nameLabel.setFont (TarnikFonts::MONTSERRAT.withHeight (h * 0.5f * 0.5f));
    nameLabel.setBounds (0, 0, (int) w, (int) (h * 0.5f));
    offLabel.setFont (stateFont);
    offLabel.setBounds ((int) (0.2f * w), (int) (0.75f * h), (int) (0.2f * w), (int) (0.25f * h));
    onLabel.setFont (stateFont);
    onLabel.setBounds ((int) (0.6f * w), (int) (0.75f * h), (int) (0.2f * w), (int) (0.25f * h));
    // The switch spans 0.2w to 0.8w, from Off's left edge to On's right edge. It covers 0.4h to
    // 0.7h, just above the labels at 0.75h.
    clickComponent->setBounds ((int) (0.2f * w), (int) (0.4f * h), (int) (0.6f * w), (int) (0.3f * h));
}
