#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>

#include "LevelMeterNumperPaintComponent.h"
#include "MeterBand.h"

// A stereo level meter on the processor's feeds: two bands with tick marks on the left and
// decibel numbers on the right. It shows; it takes no input.
class LevelMeter : public juce::Component
{
public:
    LevelMeter (const std::array<std::atomic<float>, 2>& levels, const std::array<std::atomic<float>, 2>& peaks);

    void resized() override;

    float minDb = -42.0f;
    MeterBand leftBand, rightBand;
    LevelMeterNumperPaintComponent tickScale { false }, numberScale { true };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LevelMeter)
};
