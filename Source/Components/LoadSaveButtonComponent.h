#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

#include "TarnikResources.h"

// The push button of the preset panel and the rows of its two lists: a text over a picture (or
// over a plain fill when it has none). The click fires on release, wherever the pointer is.
class LoadSaveButtonComponent : public juce::Component
{
public:
    LoadSaveButtonComponent (juce::String text, std::function<void()> onClick);
    ~LoadSaveButtonComponent() override;

    // Replaces the text without telling anyone.
    void setNameLabel (juce::String text);
    juce::String getText() const { return textLabel.getText(); }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    juce::Label textLabel;
    juce::Colour textColour = TarnikColours::LABEL_COLOUR;
    juce::Colour pressedTextColour { 0xFF162638 };
    float fontRatio = 0.5f;
    juce::Drawable* normalImage = nullptr;
    juce::Drawable* pressedImage = nullptr;
    bool showHoverShade = false;
    bool isHovered = false;
    bool isSelected = false;
    juce::Colour selectedColour = TarnikColours::ACTIVE_COLOUR;
    juce::Colour unselectedColour = TarnikColours::IN_ACTIVE_COLOUR;
    bool isDown = false;
    std::function<void()> onClick;

private:
    bool imagesDiffer() const { return normalImage != pressedImage; }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LoadSaveButtonComponent)
};
