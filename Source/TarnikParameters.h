#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace tarnikParameter
{
    // Index of every parameter. Preset files and the saved state list values in this order;
    // only the host sees the layout order of createParameterLayout.
    enum ParameterID
    {
        Treshold = 0,
        Ratio,
        Attack,
        Release,
        OutputGain,
        InputGain,
        Bypass,
        Mix,
        ScreenSpeed,
        TresoldForce,
        MinAutoTreshold,
        MaxAutoTreshold,
        IsAutoTreshold,
        IsAutoTresholdVisible,
        IsTresholdSideChainOn,
        RatioForce,
        MinAutoRatio,
        MaxAutoRatio,
        IsAutoRatio,
        IsAutoRatioVisible,
        IsRatioSideChainOn,
        AttackForce,
        MinAutonAttack,
        MaxAutonAttack,
        IsAutonAttack,
        IsAutonAttackVisible,
        IsAttackSideChainOn,
        ReleaseForce,
        MinAutoRelease,
        MaxAutoRelease,
        IsAutoRelease,
        IsAutoReleaseVisible,
        IsReleaseSideChainOn,
        Preamp,
        Limiter,
        AutoMakeup,
        numParameters
    };

    constexpr int parameterVersionHint = 5;

    // The name shown to the host; "Unknown" past the last parameter.
    juce::String getName (ParameterID id);

    // Lower-case name without spaces: what the tree, the saved state and automation use.
    juce::String getIdentifier (ParameterID id);

    juce::ParameterID getParameterID (ParameterID id);

    namespace range
    {
        juce::NormalisableRange<float> lin (float min, float max);
        juce::NormalisableRange<float> switchRange();
    } // namespace range

    void createParameter (juce::AudioProcessorValueTreeState::ParameterLayout& layout,
                          ParameterID id,
                          juce::NormalisableRange<float> range,
                          float defaultValue,
                          const juce::String& label);

    juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
} // namespace tarnikParameter
