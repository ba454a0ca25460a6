#include "HostedPlugin.h"

#include <cstdio>

using hosted::Format;

namespace
{
    const char* const hostOrder[] = { "Treshold", "Attack", "Release", "Ratio", "Output Gain", "InputGain", "Mix",
                                      "ScreenSpeed", "Bypass", "TresoldForce", "MinAutoTreshold", "MaxAutoTreshold",
                                      "IsAutoTreshold", "IsAutoTresholdVisible", "IsTresholdSideChainOn", "RatioForce",
                                      "MinAutoRatio", "MaxAutoRatio", "IsAutoRatio", "IsAutoRatioVisible",
                                      "IsRatioSideChainOn", "AttackForce", "MinAutonAttack", "MaxAutonAttack",
                                      "IsAutonAttack", "IsAutonAttackVisible", "IsAttackSideChainOn", "ReleaseForce",
                                      "MinAutoRelease", "MaxAutoRelease", "IsAutoRelease", "IsAutoReleaseVisible",
                                      "IsReleaseSideChainOn", "Preamp", "Limiter", "Auto Makeup" };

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

// Hosts draw the on/off parameters as switches and step their automation: two steps, and for
// LV2 (whose host parameters can say so) a toggle.
TEST_P (HostedPluginTest, SwitchesReachTheHostAsTwoStateParameters)
{
    int switches = 0;

    for (auto* name : hostOrder)
    {
        auto* parameter = hosted::findParameter (*instance, name);
        ASSERT_NE (parameter, nullptr) << name;
        const auto isSwitch = juce::String (name).startsWith ("Is") || juce::StringArray { "Bypass", "Preamp", "Limiter", "Auto Makeup" }.contains (name);
        switches += isSwitch ? 1 : 0;

        EXPECT_EQ (parameter->isDiscrete(), isSwitch) << name;

        if (isSwitch)
        {
            EXPECT_EQ (parameter->getNumSteps(), 2) << name;

            if (GetParam() == Format::lv2)
            {
                EXPECT_TRUE (parameter->isBoolean()) << name;
            }
        }
    }

    EXPECT_EQ (switches, 16);
}

TEST_P (HostedPluginTest, GainAndBypassAreAudible)
{
    instance->prepareToPlay (48000.0, 512);
    hosted::setNeutral (*instance);
    hosted::setPlain (*instance, "Mix", 0.0f, 0.0f, 100.0f);
    hosted::setPlain (*instance, "Output Gain", -6.0f, -24.0f, 24.0f);

    auto audio = sine (48000, 0.5f);
    hosted::process (*instance, audio, 512);
    EXPECT_NEAR (audio.getMagnitude (0, 24000, 24000), 0.5f * juce::Decibels::decibelsToGain (-6.0f), 1e-3);

    hosted::setPlain (*instance, "Bypass", 1.0f, 0.0f, 1.0f);
    hosted::setPlain (*instance, "InputGain", 24.0f, -24.0f, 24.0f);
    auto warmUp = sine (1024, 0.5f);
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
    instance->getStateInformation (state);

    auto other = hosted::load (GetParam());
    ASSERT_NE (other, nullptr);
    other->prepareToPlay (48000.0, 256);
    other->setStateInformation (state.getData(), (int) state.getSize());
    settle (*other);

    for (auto* name : { "Treshold", "Mix", "Limiter", "Ratio", "Attack" })
        EXPECT_NEAR (hosted::findParameter (*other, name)->getValue(), hosted::findParameter (*instance, name)->getValue(), 1e-6) << name;
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedPluginTest, ::testing::Values (Format::vst3, Format::lv2),
                          [] (const auto& testInfo) { return std::string (hosted::toString (testInfo.param)); });

TEST (Lv2Bundle, Lv2infoReportsNoErrors)
{
    const auto bundle = juce::File (VELDRIN_LV2_PATH);
    ASSERT_TRUE (bundle.isDirectory());

    const auto command = "LV2_PATH='" + bundle.getParentDirectory().getFullPathName() + "' lv2info " + VELDRIN_LV2_URI + " 2>&1";
    juce::String output;

    if (auto* pipe = popen (command.toRawUTF8(), "r"))
    {
        char line[4096];
        while (fgets (line, sizeof (line), pipe) != nullptr)
            output << line;
        EXPECT_EQ (pclose (pipe), 0) << output;
    }

    EXPECT_TRUE (output.contains ("Tarnik Studio Veldrin Compressor")) << output;
    EXPECT_FALSE (output.containsIgnoreCase ("error")) << output;
    EXPECT_FALSE (output.containsIgnoreCase ("warning")) << output;
}

// pluginval's first processing pass crashed the LV2: JUCE's LV2 client reads every audio port it
// declares, and JUCE's LV2 host (like other hosts) leaves optional ports unconnected. With the
// host's default layout, nothing may be left unconnected.
TEST (Lv2Bundle, ProcessesWithTheHostsDefaultLayout)
{
    auto instance = hosted::load (Format::lv2, 44100.0, 64);
    ASSERT_NE (instance, nullptr);

    const auto channels = juce::jmax (instance->getTotalNumInputChannels(), instance->getTotalNumOutputChannels());
    EXPECT_EQ (instance->getTotalNumInputChannels(), 4);
    instance->prepareToPlay (44100.0, 64);

    juce::MidiBuffer midi;
    float peak = 0.0f;

    for (int block = 0; block < 200; ++block)
    {
        juce::AudioBuffer<float> audio (channels, 64);
        audio.clear();

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 64; ++i)
                audio.setSample (c, i, 0.5f * (float) std::sin (0.05 * (block * 64 + i)));

        instance->processBlock (audio, midi);

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 64; ++i)
                ASSERT_TRUE (std::isfinite (audio.getSample (c, i)));

        peak = juce::jmax (peak, audio.getMagnitude (0, 0, 64));
    }

    EXPECT_GT (peak, 0.01f);
    instance->releaseResources();
}

namespace
{
juce::String bundleFile (const char* name)
{
    return juce::File (VELDRIN_LV2_PATH).getChildFile (name).loadFileAsString();
}
} // namespace

TEST (Lv2Bundle, DescriptionRequiresEveryAudioPortAndDeclaresNoEmptyPreset)
{
    const auto dsp = bundleFile ("dsp.ttl");
    ASSERT_TRUE (dsp.contains ("lv2:AudioPort"));

    juce::StringArray ports;
    ports.addTokens (dsp, "[]", {});
    int audioInputs = 0;

    for (const auto& port : ports)
    {
        if (! port.contains ("lv2:AudioPort"))
            continue;

        audioInputs += port.contains ("lv2:InputPort") ? 1 : 0;
        EXPECT_FALSE (port.contains ("connectionOptional")) << port;
    }

    EXPECT_EQ (audioInputs, 4);

    // The single program has no name: no preset is declared for it.
    const auto manifest = bundleFile ("manifest.ttl");
    EXPECT_FALSE (manifest.contains ("pset:Preset ;")) << manifest;
    EXPECT_FALSE (manifest.contains ("rdfs:label \"\"")) << manifest;
}

TEST (Vst3Bundle, CategoryIsADynamicsEffect)
{
    juce::AudioPluginFormatManager manager;
    manager.addDefaultFormats();
    EXPECT_EQ (hosted::findDescription (manager, Format::vst3).category, juce::String ("Fx|Dynamics"));
}
