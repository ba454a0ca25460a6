#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <cmath>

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
        // The mapping of every continuous parameter: linear, NaN and values outside snapped to the
        // ends. The audio thread maps with it directly, without the range's std::function calls.
        struct Linear
        {
            Linear (float min, float max) noexcept
                : start (min)
                , end (max)
                , span (max - min)
                , inverseSpan (1.0f / span)
            {
            }
            explicit Linear (const juce::NormalisableRange<float>& range) noexcept
                : Linear (range.start, range.end)
            {
            }

            float fromNormalised (float v) const noexcept { return start + v * span; }
            float toNormalised (float v) const noexcept { return (v - start) * inverseSpan; }
            float snap (float v) const noexcept { return std::isnan (v) || v < start ? start : (v > end ? end : v); }

            // What the parameter's convertTo0to1 returns.
            float toClampedNormalised (float v) const noexcept { return juce::jlimit (0.0f, 1.0f, toNormalised (v)); }

            float start, end, span, inverseSpan;
        };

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
