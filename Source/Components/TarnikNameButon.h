#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A push button drawn as a picture with its text fitted on top; `onClick` runs on the release.
class TarnikNameButon : public juce::Component
{
public:
    TarnikNameButon (juce::String text, std::function<void()> onClick);

    void paint (juce::Graphics&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    juce::String text;
    std::function<void()> onClick;
    bool isDown = false;
    juce::Drawable* downImage = nullptr;
    juce::Drawable* upImage = nullptr;
    juce::Font font;
    juce::Colour textColour = juce::Colours::white;
    // Transparent black: pressed text keeps textColour.
    juce::Colour downTextColour = juce::Colours::transparentBlack;
    float charWidthRatio = 0.55f;
    float widthFill = 0.9f;
    float heightFill = 0.9f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarnikNameButon)
};
