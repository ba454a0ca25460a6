#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "TarnikToggleButton.h"

// The small "SC" switch of a main knob: measures that control's auto level on the side-chain input.
// Its picture follows the parameter.
class SideChainComponent : public TarnikToggleButton
{
public:
    explicit SideChainComponent (juce::RangedAudioParameter* parameter);
    ~SideChainComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    juce::RangedAudioParameter* parameter = nullptr;

private:
    void sideChainComopnentInit (juce::RangedAudioParameter* parameter);
    void onParameterChanged (float value);

    std::unique_ptr<juce::ParameterAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SideChainComponent)
};
