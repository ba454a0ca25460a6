#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "ParameterFollower.h"
#include "TarnikResources.h"

// A parameter's value as text ("-12 dB", "1:4"). A press opens an editor in which a new value
// can be typed; return or a click elsewhere commits it, escape cancels.
class TarnikClickableLabelComponent : public juce::Component, public juce::Label::Listener
{
public:
    explicit TarnikClickableLabelComponent (juce::RangedAudioParameter* parameter);
    ~TarnikClickableLabelComponent() override;

    // prefix + the value rounded half away from zero + suffix.
    void setLabelValueText (float plainValue);

    // Shows `text` instead of the value until releaseHeldText(); parameter changes meanwhile
    // leave it alone (a range handle shows what it edits this way).
    void parameterClickOnSet (const juce::String& text);
    void releaseHeldText();

    // Rebuilds the text from the parameter, e.g. after changing prefix or suffix.
    void refreshText();

    void labelTextChanged (juce::Label*) override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;

    juce::RangedAudioParameter* const parameter;
    juce::Label label;
    juce::String prefix, suffix;
    juce::Colour textColour = TarnikColours::LABEL_COLOUR;
    juce::Colour activeColour = TarnikColours::ACTIVE_COLOUR;
    juce::Drawable* background = TarnikPics::BYPASS_BUTTON_CLICK_ON.get();
    bool textHeld = false;

private:
    float currentPlainValue() const;
    void styleEditor();
    void applyTypedText (const juce::String& text);
    void showCurrentText();

    juce::String heldText;
    ParameterFollower attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarnikClickableLabelComponent)
};
