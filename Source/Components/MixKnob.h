#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>

#include "CaptionedScrollCnob.h"

class TarnikToggleButton;

// The dry/wet knob in its frame, with the plug-in's "BYPASS" button above it.
class MixKnob : public CaptionedScrollCnob
{
public:
    MixKnob (std::string name, juce::Drawable* pointer, juce::RangedAudioParameter* mix, juce::RangedAudioParameter* bypass);
    ~MixKnob() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    juce::Colour frameColour;
    std::unique_ptr<TarnikToggleButton> bypassButton;
    juce::RangedAudioParameter* bypassParameter = nullptr;

private:
    void bypassButtonInit (juce::String text, juce::RangedAudioParameter* bypass);

    // Declared last, destroyed first: no callback reaches the button once it is gone.
    std::unique_ptr<juce::ParameterAttachment> bypassAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MixKnob)
};
