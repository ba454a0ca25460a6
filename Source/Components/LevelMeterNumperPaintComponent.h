#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "TarnikResources.h"

// The scale beside a level meter: seven tick marks, or the numbers "0" to "-36" in 6 dB steps,
// spread evenly over the full height.
class LevelMeterNumperPaintComponent : public juce::Component
{
public:
    explicit LevelMeterNumperPaintComponent (bool drawNumbers);

    void paint (juce::Graphics&) override;

    bool ticksAtLeft = true;
    bool drawNumbers;
    int steps = 6;
    int stepDivisor = 0; // 0 counts as 1
    float charWidthRatio = 0.55f;
    juce::NormalisableRange<float> range { -36.0f, 0.0f, 1.0f, 1.0f };
    juce::Colour scaleColour = TarnikColours::LABEL_COLOUR;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LevelMeterNumperPaintComponent)
};
