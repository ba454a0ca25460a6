#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

#include "TarnikResources.h"

// A picture button with a caption that flips its picture on every press and calls `onClick` on
// the release, wherever the pointer is released. It writes no parameter itself: the owner's
// callback does, and an owner whose button mirrors a parameter calls mirror() from its attachment.
class TarnikToggleButton : public juce::Component
{
public:
    TarnikToggleButton (juce::String text, std::function<void()> onClick);

    // Shows the parameter's state, unless a press is in progress (it shows its own outcome).
    void mirror (bool parameterIsOn);

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void enablementChanged() override;

    std::function<void()> onClick;
    bool isOn = false;
    bool isPressed = false;
    juce::Drawable* offImage = nullptr;
    juce::Drawable* onImage = nullptr;
    juce::Colour onTextColour = TarnikColours::LABEL_COLOUR;
    juce::Colour offTextColour = TarnikColours::LABEL_COLOUR.brighter (0.8f).withAlpha ((juce::uint8) 0x4C);
    juce::Label label;
    float fontScale = 0.5f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarnikToggleButton)
};
