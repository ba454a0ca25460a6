#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

#include "TarnikNameButon.h"

// A message panel with a warning sign, a text and one button. It is created with new and added
// to a parent; until its button is clicked the creator may delete it. The click runs `callback`
// (which must not delete the pop-up: it only forgets it), takes the pop-up off its parent and
// hands it to the message queue, which deletes it once the click has returned.
class TarnikPopupWindow : public juce::Component
{
public:
    TarnikPopupWindow (juce::String buttonText, juce::String message, std::function<void()> callback);

    void setFont (juce::Font);

    void paint (juce::Graphics&) override;
    void resized() override;

    float widthRatio = 0.35f, heightRatio = 0.35f;
    float buttonWidthRatio = 0.25f, buttonHeightRatio = 0.13f, buttonYRatio = 0.73f;
    float textHeightRatio = 0.07f, textYRatio = 0.22f;
    float iconYRatio = 0.21f, iconSizeRatio = 0.17f;
    juce::Drawable* background = nullptr;
    juce::Font font;
    juce::String message;
    juce::Colour textColour = juce::Colours::white;
    TarnikNameButon okButton;

private:
    void dismiss();
    int buttonX() const;
    juce::Path warningSign() const;

    std::function<void()> callback;
    bool dismissed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarnikPopupWindow)
};
