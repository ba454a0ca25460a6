/*
 * Checks the compressor's 36 parameters against a reference table of names, identifiers, host
 * positions, ranges, defaults, units and switch flags, by building a processor and comparing both
 * its ID-indexed array and its host-facing list. A second test pushes typed text through each
 * parameter's parser and formatter to show clamping, two-decimal printing and switch snapping. A
 * last test checks the linear range helper's mapping and clamping on its own.
 */
#include "TestHelpers.h"

using namespace tarnikParameter;

namespace
{
    // One expected parameter. isSwitch marks the two-step parameters, whose range must have an
    // interval of 1, while all others must be continuous with an interval of 0. hostIndex is the
    // position in getParameters(), which differs from the table order.
    struct ParameterRow
    {
        ParameterID id;
        const char* name;
        const char* identifier;
        int hostIndex;
        float min, max, def;
        bool isSwitch;
        const char* label;
    };

    // Rows follow ParameterID, not host order: Attack is third here but at host index 1, and Ratio
    // is second here but at host index 3.
    const ParameterRow table[] = {
        { Treshold, "Treshold", "treshold", 0, -50, 0, -10, false, "dB" },
        { Ratio, "Ratio", "ratio", 3, 1, 16, 4, false, "" },
        { Attack, "Attack", "attack", 1, 0.5f, 300, 10, false, "ms" },
        { Release, "Release", "release", 2, 1, 3000, 50, false, "ms" },
        { OutputGain, "Output Gain", "outputgain", 4, -24, 24, 0, false, "dB" },
        { InputGain, "InputGain", "inputgain", 5, -24, 24, 0, false, "dB" },
        { Bypass, "Bypass", "bypass", 8, 0, 1, 0, true, "" },
        { Mix, "Mix", "mix", 6, 0, 100, 100, false, "" },
        { ScreenSpeed, "ScreenSpeed", "screenspeed", 7, 325, 1024, 325, false, "" },
        { TresoldForce, "TresoldForce", "tresoldforce", 9, -12, 12, 0, false, "" },
        { MinAutoTreshold, "MinAutoTreshold", "minautotreshold", 10, 0, 1, 0, false, "" },
        { MaxAutoTreshold, "MaxAutoTreshold", "maxautotreshold", 11, 0, 1, 1, false, "" },
        { IsAutoTreshold, "IsAutoTreshold", "isautotreshold", 12, 0, 1, 0, true, "" },
        { IsAutoTresholdVisible, "IsAutoTresholdVisible", "isautotresholdvisible", 13, 0, 1, 1, true, "" },
        { IsTresholdSideChainOn, "IsTresholdSideChainOn", "istresholdsidechainon", 14, 0, 1, 0, true, "" },
        { RatioForce, "RatioForce", "ratioforce", 15, -12, 12, 0, false, "" },
        { MinAutoRatio, "MinAutoRatio", "minautoratio", 16, 0, 1, 0, false, "" },
        { MaxAutoRatio, "MaxAutoRatio", "maxautoratio", 17, 0, 1, 1, false, "" },
        { IsAutoRatio, "IsAutoRatio", "isautoratio", 18, 0, 1, 0, true, "" },
        { IsAutoRatioVisible, "IsAutoRatioVisible", "isautoratiovisible", 19, 0, 1, 0, true, "" },
        { IsRatioSideChainOn, "IsRatioSideChainOn", "isratiosidechainon", 20, 0, 1, 0, true, "" },
        { AttackForce, "AttackForce", "attackforce", 21, -12, 12, 0, false, "" },
        { MinAutonAttack, "MinAutonAttack", "minautonattack", 22, 0, 1, 0, false, "" },
        { MaxAutonAttack, "MaxAutonAttack", "maxautonattack", 23, 0, 1, 1, false, "" },
        { IsAutonAttack, "IsAutonAttack", "isautonattack", 24, 0, 1, 0, true, "" },
        { IsAutonAttackVisible, "IsAutonAttackVisible", "isautonattackvisible", 25, 0, 1, 0, true, "" },
        { IsAttackSideChainOn, "IsAttackSideChainOn", "isattacksidechainon", 26, 0, 1, 0, true, "" },
        { ReleaseForce, "ReleaseForce", "releaseforce", 27, -12, 12, 0, false, "" },
        { MinAutoRelease, "MinAutoRelease", "minautorelease", 28, 0, 1, 0, false, "" },
        { MaxAutoRelease, "MaxAutoRelease", "maxautorelease", 29, 0, 1, 1, false, "" },
        { IsAutoRelease, "IsAutoRelease", "isautorelease", 30, 0, 1, 0, true, "" },
        { IsAutoReleaseVisible, "IsAutoReleaseVisible", "isautoreleasevisible", 31, 0, 1, 0, true, "" },
        { IsReleaseSideChainOn, "IsReleaseSideChainOn", "isreleasesidechainon", 32, 0, 1, 0, true, "" },
        { Preamp, "Preamp", "preamp", 33, 0, 1, 0, true, "" },
        { Limiter, "Limiter", "limiter", 34, 0, 1, 0, true, "" },
        { AutoMakeup, "Auto Makeup", "automakeup", 35, 0, 1, 0, true, "" },
    };
} // namespace

TEST (Parameters, TableMatchesNamesIdentifiersHostOrderRangesDefaultsAndLabels)
{
    TarnikCompressorAudioProcessor processor;
    const auto& hostOrder = processor.getParameters();
    // Both lists must hold exactly one entry per row, so an added or dropped parameter fails here
    // before the loop indexes past either list.
    ASSERT_EQ (hostOrder.size(), (int) std::size (table));
    ASSERT_EQ (processor.parameters.size(), std::size (table));

    for (const auto& row : table)
    {
        SCOPED_TRACE (row.name);
        // The processor's own array is indexed by ParameterID, so each row.id must be a valid
        // position in it.
        auto* p = processor.parameters[(size_t) row.id];
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->getName (100), juce::String (row.name));
        EXPECT_EQ (p->getParameterID(), juce::String (row.identifier));
        EXPECT_EQ (getIdentifier (row.id), juce::String (row.identifier));
        // This compares pointers: the host list and the ID-indexed array must hold the same
        // parameter objects.
        EXPECT_EQ (hostOrder[row.hostIndex], p);
        EXPECT_EQ (p->getLabel(), juce::String (row.label));
        EXPECT_TRUE (p->isAutomatable());
        EXPECT_FALSE (p->isMetaParameter());
        EXPECT_EQ (p->getCategory(), juce::AudioProcessorParameter::genericParameter);

        const auto& range = p->getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, row.min);
        EXPECT_FLOAT_EQ (range.end, row.max);
        EXPECT_FLOAT_EQ (range.interval, row.isSwitch ? 1.0f : 0.0f);
        // The default is held normalised, so it is converted back to plain units before it is
        // compared with the table.
        EXPECT_FLOAT_EQ (p->convertFrom0to1 (p->getDefaultValue()), row.def);

        // Every parameter, switches included, must be a float parameter; any other parameter type
        // would fail this cast.
        auto* asFloat = dynamic_cast<juce::AudioParameterFloat*> (p);
        ASSERT_NE (asFloat, nullptr);
        EXPECT_EQ (asFloat->getVersionHint(), 5);
    }

    // 36 is one past the last ID the table uses, so the name lookup falls back to its out-of-range
    // text.
    EXPECT_EQ (getName ((ParameterID) 36), juce::String ("Unknown"));
    // Defaults normalise linearly. Attack's 10 ms in 0.5..300 gives (10 - 0.5) / (300 - 0.5) = 9.5
    // / 299.5, about 0.0317, and Release's 50 ms in 1..3000 gives 49 / 2999.
    EXPECT_NEAR (processor.parameters[Attack]->getDefaultValue(), 9.5 / 299.5, 1e-6);
    EXPECT_NEAR (processor.parameters[Release]->getDefaultValue(), 49.0 / 2999.0, 1e-6);
}

TEST (Parameters, TextFormsAndParsing)
{
    TarnikCompressorAudioProcessor processor;
    auto& p = processor.parameters;

    struct Case
    {
        ParameterID id;
        const char* text;
        float expectedPlain;
        const char* expectedText;
    };

    // Each case is parsed, applied and read back. 'loud' parses as 0, '12 dB' keeps its number,
    // '0.2' and '-5' clamp up to the minimum, '5000' clamps down to Release's 3000, and '3.333'
    // keeps its value but prints as '3.33'.
    const Case cases[] = {
        { Treshold, "-10", -10.0f, "-10.00" },
        { InputGain, "12 dB", 12.0f, "12.00" },
        { InputGain, "loud", 0.0f, "0.00" },
        { Attack, "0.2", 0.5f, "0.50" },
        { Release, "5000", 3000.0f, "3000.00" },
        { Ratio, "3.333", 3.333f, "3.33" },
        { Bypass, "1", 1.0f, "1.00" },
        { Mix, "-5", 0.0f, "0.00" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.text).toStdString());
        auto* parameter = p[(size_t) c.id];
        const auto normalised = parameter->getValueForText (c.text);
        // Setting the value through the host path means getValue returns the snapped and clamped
        // value a host would store.
        parameter->setValueNotifyingHost (normalised);
        EXPECT_NEAR (parameter->convertFrom0to1 (parameter->getValue()), c.expectedPlain, 1e-3);
        EXPECT_EQ (parameter->getCurrentValueAsText(), juce::String (c.expectedText));
        EXPECT_EQ (parameter->getText (parameter->getValue(), 3), juce::String (c.expectedText)); // length limit ignored
    }

    // Two-step switches snap.
    p[Bypass]->setValueNotifyingHost (0.4f);
    // With an interval of 1 the switch rounds to the nearer end, so 0.4 becomes 0 and 0.6 becomes
    // 1.
    EXPECT_EQ (p[Bypass]->getValue(), 0.0f);
    p[Bypass]->setValueNotifyingHost (0.6f);
    EXPECT_EQ (p[Bypass]->getValue(), 1.0f);
}

TEST (Parameters, LinearRangeIsExactlyLinearAndClamps)
{
    // The range has no skew, so a plain value is -50 + x × 50 for a normalised x, and -25 maps to
    // (-25 + 50) / 50 = 0.5.
    auto range = range::lin (-50.0f, 0.0f);
    EXPECT_FLOAT_EQ (range.convertFrom0to1 (0.6473132371902466f), -50.0f + 0.6473132371902466f * 50.0f);
    EXPECT_FLOAT_EQ (range.convertTo0to1 (-25.0f), 0.5f);
    // Out-of-range plain values snap to the nearer end. A normalised 1.7 gives the top end, 0,
    // rather than extrapolating to -50 + 1.7 × 50 = 35.
    EXPECT_FLOAT_EQ (range.snapToLegalValue (-60.0f), -50.0f);
    EXPECT_FLOAT_EQ (range.snapToLegalValue (3.0f), 0.0f);
    EXPECT_FLOAT_EQ (range.convertFrom0to1 (1.7f), 0.0f);
}
