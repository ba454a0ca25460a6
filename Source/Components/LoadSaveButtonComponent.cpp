/*
 * A clickable box with a centred text label. It draws a normal or pressed picture, or without
 * pictures a flat selected or unselected fill with a border. It tracks press and hover itself and
 * calls onClick on release.
 */
#include "LoadSaveButtonComponent.h"

LoadSaveButtonComponent::LoadSaveButtonComponent (juce::String text, std::function<void()> onClickToUse)
    : onClick (std::move (onClickToUse))
{
    jassert (onClick != nullptr);

    textLabel.setText (text, juce::dontSendNotification);
    textLabel.setJustificationType (juce::Justification::centred);
    textLabel.setFont (TarnikFonts::TEXT_SOMETYPE);
    textLabel.setColour (juce::Label::textColourId, textColour);
    // A scale of 1 keeps the text from being squeezed horizontally to fit.
    textLabel.setMinimumHorizontalScale (1.0f);
    addAndMakeVisible (textLabel);

    // Presses on the text belong to the button.
    textLabel.addMouseListener (this, true);
    setInterceptsMouseClicks (true, true);
}

LoadSaveButtonComponent::~LoadSaveButtonComponent()
{
    textLabel.removeMouseListener (this);
}

void LoadSaveButtonComponent::setNameLabel (juce::String text)
{
    textLabel.setText (text, juce::dontSendNotification);
    textLabel.repaint();
}

void LoadSaveButtonComponent::resized()
{
    // The font follows the button's height through fontRatio.
    textLabel.setFont (TarnikFonts::TEXT_SOMETYPE.withHeight ((float) getHeight() * fontRatio));
    textLabel.setBounds (getLocalBounds());
}

void LoadSaveButtonComponent::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();

    if (auto* image = isDown ? pressedImage : normalImage)
    {
        image->drawWithin (g, bounds, juce::RectanglePlacement::stretchToFit, 1.0f);
    }
    else
    {
        g.fillAll (isSelected ? selectedColour : unselectedColour);
        g.setColour (TarnikColours::IN_ACTIVE_COLOUR.brighter (0.3f));
        g.drawRect (getLocalBounds(), 1);
    }

    // The hover shade is translucent black laid over whatever was drawn, and appears only when
    // showHoverShade is set.
    if (isHovered)
        g.fillAll (juce::Colours::black.withAlpha ((juce::uint8) 0x33));
}

void LoadSaveButtonComponent::mouseEnter (const juce::MouseEvent&)
{
    if (showHoverShade)
    {
        isHovered = true;
        repaint();
    }
}

void LoadSaveButtonComponent::mouseExit (const juce::MouseEvent&)
{
    if (showHoverShade)
    {
        isHovered = false;
        repaint();
    }
}

void LoadSaveButtonComponent::mouseDown (const juce::MouseEvent&)
{
    isDown = true;
    repaint();

    // The text colour changes only when imagesDiffer() is true, and mouseUp sets it back the same
    // way.
    if (imagesDiffer())
        textLabel.setColour (juce::Label::textColourId, pressedTextColour);
}

// The click may replace the whole list this row belongs to (a folder row rebuilds the file
// rows), so nothing of this button is touched once it has run.
void LoadSaveButtonComponent::mouseUp (const juce::MouseEvent&)
{
    isDown = false;
    repaint();

    if (imagesDiffer())
        textLabel.setColour (juce::Label::textColourId, textColour);

    // The click fires on every release wherever the pointer is, since no position is checked.
    if (onClick != nullptr)
        onClick();
}
