#include "TarnikToggleButton.h"

TarnikToggleButton::TarnikToggleButton (juce::String text, std::function<void()> callback)
    : onClick (std::move (callback))
{
    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centred);
    label.setBorderSize (juce::BorderSize<int> (1)); // the caption fills the button's face
    label.setFont (TarnikFonts::TEXT_SOMETYPE);
    // Presses anywhere on the caption belong to the button.
    label.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (label);
}

void TarnikToggleButton::mirror (bool parameterIsOn)
{
    if (isPressed || isOn == parameterIsOn)
        return;

    isOn = parameterIsOn;
    repaint();
}

void TarnikToggleButton::paint (juce::Graphics& g)
{
    auto* image = isOn ? onImage : offImage;

    if (image == nullptr)
        return;

    label.setColour (juce::Label::textColourId, isOn ? onTextColour : offTextColour);
    image->drawWithin (g, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit, 1.0f);
}

void TarnikToggleButton::resized()
{
    label.setFont (TarnikFonts::MONTSERRAT.withHeight ((float) getHeight() * fontScale));
    label.setBounds (getLocalBounds());
}

void TarnikToggleButton::mouseDown (const juce::MouseEvent&)
{
    if (! isEnabled())
        return;

    isPressed = true;
    isOn = ! isOn;
    repaint();
}

void TarnikToggleButton::mouseUp (const juce::MouseEvent&)
{
    // Only presses that began while enabled, and were not cancelled since, click.
    if (! isPressed)
        return;

    juce::Component::SafePointer<TarnikToggleButton> self (this);

    if (onClick != nullptr)
        onClick();

    if (self == nullptr)
        return;

    isPressed = false;
    repaint();
}

void TarnikToggleButton::enablementChanged()
{
    // Disabled while held: the press is cancelled and the picture flips back.
    if (! isEnabled() && isPressed)
    {
        isPressed = false;
        isOn = ! isOn;
        repaint();
    }
}
