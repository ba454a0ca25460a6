#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "ParameterFollower.h"

// The coloured value arc behind a knob: a thick band with round ends whose length follows the
// parameter. Angles are clockwise from 12 o'clock, as in juce::Path::addCentredArc.
class RoundedPathPaint : public juce::Component
{
public:
    explicit RoundedPathPaint (juce::RangedAudioParameter* parameter);

    void paint (juce::Graphics& g) override;

    // Sets startDegrees and startRadians together.
    void setStartDegrees (float degrees);

    // Adds a band between the circles of radius `outerRadius` and `outerRadius - width` from
    // `startAngle` over the signed `sweep`, both ends rounded with half circles of diameter `width`.
    static void addRoundedBand (juce::Path& path, juce::Point<float> centre, float outerRadius, float width, float startAngle, float sweep);

    // The vertical gradient both arc painters fill with.
    static void fillWithArcGradient (juce::Graphics& g, const juce::Path& path, juce::Point<float> centre, juce::Colour fillColour, juce::Colour endColour);

    juce::RangedAudioParameter* parameter = nullptr;

    float startDegrees = 224.5f;
    float startRadians = juce::degreesToRadians (startDegrees);
    float radiusFactor = 0.465f;
    float widthFactor = 0.03f;
    float spanDegrees = 285.5f;
    juce::Colour fillColour;
    juce::Colour endColour;
    // Threshold mode: the band runs from the start counter-clockwise and shrinks as the value rises.
    bool reverse = false;

    // Below this sweep the arc is only a dot growing with the value; above it the band stops this far
    // short of the value angle and the round end covers the rest.
    static constexpr float valueEndRadians = 0.2f;
    // Sweep at normalised value 0 in threshold mode, measured back from the start (273.6 degrees).
    static constexpr float reverseOffsetRadians = 4.775220966339111f;

private:
    void valueChanged();

    juce::Path band;
    float shownValue = -1.0f;
    std::unique_ptr<ParameterFollower> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RoundedPathPaint)
};
