#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

// The gain column's rail, kept for its geometry: it draws nothing and lets every press through to
// what lies beneath (the column's value label).
class TarnikSlider : public juce::Component
{
public:
    TarnikSlider (juce::Label* titleLabel, juce::RangedAudioParameter* parameter);

    void resized() override;

    juce::Label* titleLabel;
    juce::RangedAudioParameter* parameter;
    juce::Colour activeColour, inactiveColour, middleColour, borderColour;
    juce::Drawable* rail;
    juce::Rectangle<float> railArea;
    juce::ColourGradient railGradient;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarnikSlider)
};
