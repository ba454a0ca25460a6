/*
 * Defines the plugin's parameters: their display names, the identifiers derived from those names,
 * the text conversion and the value ranges. createParameterLayout adds every parameter through
 * createParameter. createParameter builds a SwitchParameter when isSwitchRange recognises a range
 * made by switchRange, and a plain float parameter otherwise. The order of the add calls is the
 * order hosts see.
 */
#include "TarnikParameters.h"

#include <cmath>

namespace tarnikParameter
{
    namespace
    {
        // Indexed by ParameterID, so the order must match the enum. These names, spellings
        // included, are what getName returns and, lower-cased with spaces removed, the parameter
        // identifiers.
        const char* const names[numParameters] = {
            "Treshold",
            "Ratio",
            "Attack",
            "Release",
            "Output Gain",
            "InputGain",
            "Bypass",
            "Mix",
            "ScreenSpeed",
            "TresoldForce",
            "MinAutoTreshold",
            "MaxAutoTreshold",
            "IsAutoTreshold",
            "IsAutoTresholdVisible",
            "IsTresholdSideChainOn",
            "RatioForce",
            "MinAutoRatio",
            "MaxAutoRatio",
            "IsAutoRatio",
            "IsAutoRatioVisible",
            "IsRatioSideChainOn",
            "AttackForce",
            "MinAutonAttack",
            "MaxAutonAttack",
            "IsAutonAttack",
            "IsAutonAttackVisible",
            "IsAttackSideChainOn",
            "ReleaseForce",
            "MinAutoRelease",
            "MaxAutoRelease",
            "IsAutoRelease",
            "IsAutoReleaseVisible",
            "IsReleaseSideChainOn",
            "Preamp",
            "Limiter",
            "Auto Makeup",
        };

        // Every value is shown with two decimals, e.g. -10 as "-10.00"; the length limit is
        // ignored.
        juce::String valueToText (float value, int /*maximumStringLength*/)
        {
            return juce::String (value, 2);
        }

        // Reads the leading number, so "4 dB" gives 4; text with no number gives 0.
        float textToValue (const juce::String& text)
        {
            return text.getFloatValue();
        }

        // An on/off switch: a two-step float to the processor, the saved state and preset files,
        // a two-state switch to hosts (a toggle rather than a slider, stepped automation).
        class SwitchParameter : public juce::AudioParameterFloat
        {
        public:
            using juce::AudioParameterFloat::AudioParameterFloat;

            bool isDiscrete() const override { return true; }
            bool isBoolean() const override { return true; }

        private:
            // Two steps, off and on, matching the 0-to-1 range with interval 1 that switchRange
            // builds.
            int getNumSteps() const override { return 2; }
        };

        // Only a range whose interval was set to exactly 1, as switchRange does, counts as a
        // switch, so createParameter makes a SwitchParameter for it.
        bool isSwitchRange (const juce::NormalisableRange<float>& range)
        {
            return range.start == 0.0f && range.end == 1.0f && range.interval == 1.0f;
        }
    } // namespace

    juce::String getName (ParameterID id)
    {
        // Ids outside the table give "Unknown" instead of reading past names.
        if (id < 0 || id >= numParameters)
            return "Unknown";

        return names[id];
    }

    juce::String getIdentifier (ParameterID id)
    {
        // E.g. "Output Gain" becomes "outputgain", so two names differing only in case or spaces
        // would collide.
        return getName (id).toLowerCase().removeCharacters (" ");
    }

    juce::ParameterID getParameterID (ParameterID id)
    {
        return { getIdentifier (id), parameterVersionHint };
    }

    namespace range
    {
        juce::NormalisableRange<float> lin (float min, float max)
        {
            // The lambdas ignore the start and end passed in and use their own copy of mapping for
            // conversion and snapping.
            const Linear mapping (min, max);

            // NaN is no legal value: a host that sends one gets the start of the range, so it can
            // never reach the audio path.
            return { min,
                     max,
                     [mapping] (float, float, float v)
                     { return mapping.fromNormalised (v); },
                     [mapping] (float, float, float v)
                     { return mapping.toNormalised (v); },
                     [mapping] (float, float, float v)
                     { return mapping.snap (v); } };
        }

        juce::NormalisableRange<float> switchRange()
        {
            // JUCE's own snapping to steps of 1, except that NaN snaps to off.
            juce::NormalisableRange<float> range { 0.0f,
                                                   1.0f,
                                                   [] (float, float, float v)
                                                   { return v; },
                                                   [] (float, float, float v)
                                                   { return v; },
                                                   [] (float start, float end, float v)
                                                   {
                                                       if (std::isnan (v))
                                                           return start;

                                                       // Rounds half up to a whole step, then clamps: 0.4
                                                       // gives floor (0.9) = 0, off; 0.6 gives floor (1.1)
                                                       // = 1, on; 0.5 gives on.
                                                       v = start + std::floor (v - start + 0.5f);
                                                       return v <= start ? start : (v >= end ? end : v);
                                                   } };
            // Set after construction so isSwitchRange recognises the range; the snapping lambda
            // does the rounding itself.
            range.interval = 1.0f;
            return range;
        }
    } // namespace range

    void createParameter (juce::AudioProcessorValueTreeState::ParameterLayout& layout,
                          ParameterID id,
                          juce::NormalisableRange<float> range,
                          float defaultValue,
                          const juce::String& label)
    {
        // Every parameter shares the same text conversion and category, so only the range decides
        // which class is created.
        auto attributes = juce::AudioParameterFloatAttributes()
                              .withLabel (label)
                              .withCategory (juce::AudioProcessorParameter::genericParameter)
                              .withStringFromValueFunction (valueToText)
                              .withValueFromStringFunction (textToValue);

        if (isSwitchRange (range))
            layout.add (std::make_unique<SwitchParameter> (getParameterID (id), getName (id), std::move (range), defaultValue, std::move (attributes)));
        else
            layout.add (std::make_unique<juce::AudioParameterFloat> (getParameterID (id), getName (id), std::move (range), defaultValue, std::move (attributes)));
    }

    juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;

        const auto addLinear = [&layout] (ParameterID id, float min, float max, float def, const char* label = "")
        { createParameter (layout, id, range::lin (min, max), def, label); };
        const auto addSwitch = [&layout] (ParameterID id, float def)
        { createParameter (layout, id, range::switchRange(), def, {}); };

        // Host order: Treshold, Attack, Release, Ratio, the gains, Mix, ScreenSpeed, Bypass, then the rest.
        addLinear (Treshold, -50.0f, 0.0f, -10.0f, "dB");
        addLinear (Attack, 0.5f, 300.0f, 10.0f, "ms");
        addLinear (Release, 1.0f, 3000.0f, 50.0f, "ms");
        addLinear (Ratio, 1.0f, 16.0f, 4.0f);
        addLinear (OutputGain, -24.0f, 24.0f, 0.0f, "dB");
        addLinear (InputGain, -24.0f, 24.0f, 0.0f, "dB");
        addLinear (Mix, 0.0f, 100.0f, 100.0f);
        addLinear (ScreenSpeed, 325.0f, 1024.0f, 325.0f);
        addSwitch (Bypass, 0.0f);

        // The loop relies on the five ids after each force following it in the order of names:
        // Min, Max, IsAuto, visible, then side-chain.
        const ParameterID forces[] = { TresoldForce, RatioForce, AttackForce, ReleaseForce };

        for (int i = 0; i < 4; ++i)
        {
            const auto force = forces[i];
            addLinear (force, -12.0f, 12.0f, 0.0f);
            addLinear ((ParameterID) (force + 1), 0.0f, 1.0f, 0.0f); // Min
            addLinear ((ParameterID) (force + 2), 0.0f, 1.0f, 1.0f); // Max
            addSwitch ((ParameterID) (force + 3), 0.0f); // IsAuto
            // Only the threshold group's visible switch starts on.
            addSwitch ((ParameterID) (force + 4), force == TresoldForce ? 1.0f : 0.0f); // visible
            addSwitch ((ParameterID) (force + 5), 0.0f); // side-chain
        }

        // Added after the four force groups, so these three come last in host order.
        addSwitch (Preamp, 0.0f);
        addSwitch (Limiter, 0.0f);
        addSwitch (AutoMakeup, 0.0f);

        return layout;
    }
} // namespace tarnikParameter
