#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <memory>

#include "LevelMeter.h"
#include "ResponsiveFontLabel.h"
#include "TarnikClickableLabelComponent.h"
#include "TarnikSlider.h"

// The input or output gain column: caption, stereo level meter and the gain's value label, in
// which the gain is typed. The column itself takes no input.
class MainTarnikSlider : public juce::Component
{
public:
    // The second string is not used.
    MainTarnikSlider (juce::String caption,
                      juce::String,
                      juce::RangedAudioParameter* gain,
                      const std::array<std::atomic<float>, 2>& levels,
                      const std::array<std::atomic<float>, 2>& peaks);

    void paint (juce::Graphics&) override;
    void resized() override;

    ResponsiveFontLabel titleLabel;
    std::unique_ptr<TarnikClickableLabelComponent> valueLabel;
    std::unique_ptr<LevelMeter> levelMeter;
    std::unique_ptr<TarnikSlider> slider;
    juce::RangedAudioParameter* parameter;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainTarnikSlider)
};
