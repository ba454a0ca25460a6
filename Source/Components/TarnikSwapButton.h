#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "SwapClickComponent.h"

// A captioned "Off"/"On" slide switch bound to an on/off parameter ("Preamp", "Limiter").
class TarnikSwapButton : public juce::Component
{
public:
    TarnikSwapButton (juce::String caption, juce::RangedAudioParameter* parameter);

    void resized() override;

    juce::Label nameLabel, offLabel, onLabel;
    std::unique_ptr<SwapClickComponent> clickComponent;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarnikSwapButton)
};
