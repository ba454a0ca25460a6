/*
 * Loads the built plug-in through a host wrapper in two formats, VST3 and LV2, and checks what a
 * host sees: the plug-in name, the parameter set and its order, text forms, audible gain and
 * bypass, and saved state restoring into a second instance. Each parameterised test gets a fresh
 * instance from the fixture's SetUp. Values are set through hosted::setPlain in plain units, with
 * the range passed alongside. A separate test runs lv2info on the built bundle and requires a
 * clean report.
 */
#include "HostedPlugin.h"

#include <cstdio>

using hosted::Format;

namespace
{
    // Expected names in the order a VST3 host lists them, matching the hostIndex column of the
    // parameter table.
    const char* const hostOrder[] = { "Treshold", "Attack", "Release", "Ratio", "Output Gain", "InputGain", "Mix",
                                      "ScreenSpeed", "Bypass", "TresoldForce", "MinAutoTreshold", "MaxAutoTreshold",
                                      "IsAutoTreshold", "IsAutoTresholdVisible", "IsTresholdSideChainOn", "RatioForce",
                                      "MinAutoRatio", "MaxAutoRatio", "IsAutoRatio", "IsAutoRatioVisible",
                                      "IsRatioSideChainOn", "AttackForce", "MinAutonAttack", "MaxAutonAttack",
                                      "IsAutonAttack", "IsAutonAttackVisible", "IsAttackSideChainOn", "ReleaseForce",
                                      "MinAutoRelease", "MaxAutoRelease", "IsAutoRelease", "IsAutoReleaseVisible",
                                      "IsReleaseSideChainOn", "Preamp", "Limiter", "Auto Makeup" };

    // A stereo test tone: a 441 Hz sine at 48 kHz with the given peak on both channels, so one
    // cycle spans 48000 / 441, about 108.8 samples.
    juce::AudioBuffer<float> sine (int samples, float peak)
    {
        juce::AudioBuffer<float> b (2, samples);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < samples; ++i)
                b.setSample (c, i, peak * (float) std::sin (juce::MathConstants<double>::twoPi * 441.0 * i / 48000.0));
        return b;
    }

    class HostedPluginTest : public ::testing::TestWithParam<Format>
    {
    protected:
        void SetUp() override
        {
            // Each test loads its own instance, and a failed load stops the test before the null
            // pointer is used.
            instance = hosted::load (GetParam());
            ASSERT_NE (instance, nullptr) << "could not load the " << hosted::toString (GetParam());
        }

        std::unique_ptr<juce::AudioPluginInstance> instance;
    };
} // namespace

TEST_P (HostedPluginTest, NameAndParametersInHostOrderWithTextForms)
{
    EXPECT_EQ (instance->getName(), juce::String ("Tarnik Studio Veldrin Compressor"));

    // The plug-in wrappers add a host bypass of their own after our 36 parameters.
    const auto& parameters = instance->getParameters();
    ASSERT_EQ (parameters.size(), 37);

    // VST3 keeps our host order; LV2 parameters carry no index, so there only the set is fixed.
    if (GetParam() == Format::vst3)
    {
        for (int i = 0; i < 36; ++i)
            EXPECT_EQ (parameters[i]->getName (100), juce::String (hostOrder[i])) << i;
    }
    else
    {
        for (auto* name : hostOrder)
            EXPECT_NE (hosted::findParameter (*instance, name), nullptr) << name;
    }

    auto* threshold = hosted::findParameter (*instance, "Treshold");
    ASSERT_NE (threshold, nullptr);
    // -17.5 is set on the -50..0 range. Because the range is linear, VST3's text parser must map
    // '-25 dB' to a normalised 0.5, and 0 prints as the bottom end, '-50.00'.
    hosted::setPlain (*instance, "Treshold", -17.5f, -50.0f, 0.0f);

    // LV2 carries no text functions, so its hosts print plain numbers of their own.
    if (GetParam() == Format::vst3)
    {
        EXPECT_EQ (threshold->getCurrentValueAsText(), juce::String ("-17.50"));
        EXPECT_EQ (threshold->getText (0.0f, 100), juce::String ("-50.00"));
        EXPECT_EQ (hosted::findParameter (*instance, "Bypass")->getText (1.0f, 100), juce::String ("1.00"));
        EXPECT_NEAR (threshold->getValueForText ("-25 dB"), 0.5f, 1e-6);
    }
    else
    {
        EXPECT_NEAR (threshold->getCurrentValueAsText().getFloatValue(), -17.5f, 1e-3);
    }
}

TEST_P (HostedPluginTest, GainAndBypassAreAudible)
{
    instance->prepareToPlay (48000.0, 512);
    hosted::setNeutral (*instance);
    // With Mix at 0 and Output Gain at -6 dB, the test expects the whole output scaled by about
    // 0.501, so a peak of 0.5 becomes about 0.251.
    hosted::setPlain (*instance, "Mix", 0.0f, 0.0f, 100.0f);
    hosted::setPlain (*instance, "Output Gain", -6.0f, -24.0f, 24.0f);

    auto audio = sine (48000, 0.5f);
    hosted::process (*instance, audio, 512);
    // Only the second half of the one-second tone is measured, so any settling during the first
    // 24000 samples does not count.
    EXPECT_NEAR (audio.getMagnitude (0, 24000, 24000), 0.5f * juce::Decibels::decibelsToGain (-6.0f), 1e-3);

    hosted::setPlain (*instance, "Bypass", 1.0f, 0.0f, 1.0f);
    // A +24 dB input gain under bypass would be plainly audible if bypass let any processing
    // through.
    hosted::setPlain (*instance, "InputGain", 24.0f, -24.0f, 24.0f);
    auto warmUp = sine (1024, 0.5f);
    // A warm-up block runs first, so any transition into bypass has finished before the exact
    // comparison.
    hosted::process (*instance, warmUp, 512);

    const auto input = sine (4800, 0.5f);
    auto bypassed = input;
    hosted::process (*instance, bypassed, 512);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < input.getNumSamples(); ++i)
            ASSERT_EQ (bypassed.getSample (c, i), input.getSample (c, i)) << c << ":" << i;

    instance->releaseResources();
}

TEST_P (HostedPluginTest, StateRoundTripsThroughTheWrapper)
{
    // LV2 parameter changes travel with the next run, in both directions: process a block after
    // every change so the plug-in and the host's view agree.
    juce::AudioBuffer<float> silence (2, 256);
    // Processes one silent block at the prepared block size, which is what carries each LV2 change
    // across.
    const auto settle = [&silence] (juce::AudioPluginInstance& i)
    {
        silence.clear();
        hosted::process (i, silence, 256);
    };

    instance->prepareToPlay (48000.0, 256);
    hosted::setNeutral (*instance);
    hosted::setPlain (*instance, "Treshold", -31.0f, -50.0f, 0.0f);
    hosted::setPlain (*instance, "Mix", 42.0f, 0.0f, 100.0f);
    hosted::setPlain (*instance, "Limiter", 1.0f, 0.0f, 1.0f);
    settle (*instance);

    juce::MemoryBlock state;
    // The saved blob is passed unchanged to a second, separately loaded instance.
    instance->getStateInformation (state);

    auto other = hosted::load (GetParam());
    ASSERT_NE (other, nullptr);
    other->prepareToPlay (48000.0, 256);
    other->setStateInformation (state.getData(), (int) state.getSize());
    settle (*other);

    // Ratio and Attack are never set in this test, so they check that values left at setNeutral's
    // settings also survive the round trip.
    for (auto* name : { "Treshold", "Mix", "Limiter", "Ratio", "Attack" })
        EXPECT_NEAR (hosted::findParameter (*other, name)->getValue(), hosted::findParameter (*instance, name)->getValue(), 1e-6) << name;
}

// Runs every TEST_P once per format, with the format's name as the suffix of the test name.
INSTANTIATE_TEST_SUITE_P (Formats, HostedPluginTest, ::testing::Values (Format::vst3, Format::lv2),
                          [] (const auto& testInfo) { return std::string (hosted::toString (testInfo.param)); });

TEST (Lv2Bundle, Lv2infoReportsNoErrors)
{
    const auto bundle = juce::File (VELDRIN_LV2_PATH);
    ASSERT_TRUE (bundle.isDirectory());

    // LV2_PATH points lv2info at the bundle's parent folder, and 2>&1 merges its error stream into
    // the captured text so the checks below also see warnings.
    const auto command = "LV2_PATH='" + bundle.getParentDirectory().getFullPathName() + "' lv2info " + VELDRIN_LV2_URI + " 2>&1";
    juce::String output;

    // If the command cannot be started, output stays empty and the name check below fails.
    if (auto* pipe = popen (command.toRawUTF8(), "r"))
    {
        char line[4096];
        while (fgets (line, sizeof (line), pipe) != nullptr)
            output << line;
        // A non-zero status from pclose means lv2info itself reported failure.
        EXPECT_EQ (pclose (pipe), 0) << output;
    }

    EXPECT_TRUE (output.contains ("Tarnik Studio Veldrin Compressor")) << output;
    // The checks ignore case, so 'Error' or 'WARNING' anywhere in the report fails the test.
    EXPECT_FALSE (output.containsIgnoreCase ("error")) << output;
    EXPECT_FALSE (output.containsIgnoreCase ("warning")) << output;
}
