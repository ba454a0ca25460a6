#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "RoundedValueChanger.h"

class TarnikClickableLabelComponent;

// The auto-range editor laid over a main knob: an arc from the lower to the higher of the
// minimum-auto and maximum-auto values, and a draggable handle for each of the two. Handles cross
// freely (both turn white); everything is dimmed and ignores the mouse while auto mode is off.
// While a handle is changed the knob's value label shows "MIN: n%" or "MAX: n%".
class RoundedPathValueSetter : public juce::Component
{
public:
    RoundedPathValueSetter (const juce::Colour& mainColour,
                            juce::RangedAudioParameter* minParameter,
                            juce::RangedAudioParameter* maxParameter,
                            juce::RangedAudioParameter* autoParameter,
                            TarnikClickableLabelComponent* valueLabel);
    ~RoundedPathValueSetter() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    float loRadians = 0.0f;
    juce::RangedAudioParameter* maxParameter = nullptr;
    juce::RangedAudioParameter* minParameter = nullptr;
    float startDegrees = 216.0f;
    float startRadians = juce::degreesToRadians (startDegrees);
    juce::Colour fillColour, endColour;
    juce::Colour mainColour;
    juce::Colour dimColour;
    juce::Colour crossedColour = juce::Colours::white;
    float minValue = 0.0f, maxValue = 0.0f, hiValue = 0.0f;

    std::unique_ptr<RoundedValueChanger> minChanger, maxChanger;
    TarnikClickableLabelComponent* valueLabel = nullptr;

    // Handle angles: value 0 sits at 212 degrees, each handle sweeps a slightly different span.
    static constexpr float handleStartRadians = 3.700098f;
    static constexpr float minHandleSpanDegrees = 291.5f;
    static constexpr float maxHandleSpanDegrees = 292.5f;
    // The range arc sweeps this much at value 1.
    static constexpr float arcSpanDegrees = 284.5f;

private:
    void minRaoundedValueChangerInit (juce::RangedAudioParameter* parameter);
    void maxRaoundedValueChangerInit (juce::RangedAudioParameter* parameter);
    void autoParameterAttachmentInit (juce::RangedAudioParameter* parameter);

    void onMinChanged (float value);
    void onMaxChanged (float value);
    void onAutoChanged (float value);

    void placeHandle (RoundedValueChanger& handle, float value, float spanDegrees);
    void updateRange();
    void showHeldText (const juce::String& prefix, float percent);
    void restoreValueLabel();

    juce::Path band;
    std::unique_ptr<juce::ParameterAttachment> minAttachment, maxAttachment, autoAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RoundedPathValueSetter)
};
