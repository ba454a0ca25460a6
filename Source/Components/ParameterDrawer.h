#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <atomic>

// Per-curve settings of the scrolling display (range, colour, visibility). Never shown itself.
class ParameterDrawer : public juce::Component
{
public:
    ParameterDrawer();

    using juce::Component::setSize;
    void setSize (int size);

    float lowValue = 0.0f;
    float highValue = 1.0f;
    juce::Colour curveColour;
    juce::Array<juce::Range<float>> ranges;
    std::atomic<int> writeIndex { 0 };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterDrawer)
};
