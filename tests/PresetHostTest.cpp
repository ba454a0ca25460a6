/*
 * Loads the built plug-in in both formats from an isolated home folder and checks two things: a
 * new instance starts on the factory preset 'Bass Boss', and it has written every factory preset
 * file. The expected normalised values are listed in the order of the numbers inside a preset
 * file, which is not the host order. Each format starts from an empty preset folder, so the files
 * it checks were written by that instance.
 */
#include "HostedPlugin.h"

namespace
{
// Normalised values of the factory preset "Bass Boss", by parameter name.
const std::pair<const char*, double> bassBoss[] = {
    { "Treshold", 0.4900000691413879 },
    { "Ratio", 0.5840004086494446 },
    { "Attack", 0.3489152789115906 },
    { "Release", 0.2997671067714691 },
    { "Output Gain", 0.5 },
    { "InputGain", 0.5 },
    { "Bypass", 0 },
    { "Mix", 1 },
    { "ScreenSpeed", 0 },
    { "TresoldForce", 0.7641509771347046 },
    { "MinAutoTreshold", 0.4900000691413879 },
    { "MaxAutoTreshold", 1 },
    { "IsAutoTreshold", 1 },
    { "IsAutoTresholdVisible", 1 },
    { "IsTresholdSideChainOn", 0 },
    { "RatioForce", 0.7735850214958191 },
    { "MinAutoRatio", 0 },
    { "MaxAutoRatio", 0.6100003719329834 },
    { "IsAutoRatio", 1 },
    { "IsAutoRatioVisible", 0 },
    { "IsRatioSideChainOn", 0 },
    { "AttackForce", 0.943396270275116 },
    { "MinAutonAttack", 0 },
    { "MaxAutonAttack", 0.3500004410743713 },
    { "IsAutonAttack", 1 },
    { "IsAutonAttackVisible", 0 },
    { "IsAttackSideChainOn", 0 },
    { "ReleaseForce", 0.2924528121948242 },
    { "MinAutoRelease", 0.05999999493360519 },
    { "MaxAutoRelease", 0.3000005185604095 },
    { "IsAutoRelease", 1 },
    { "IsAutoReleaseVisible", 0 },
    { "IsReleaseSideChainOn", 0 },
    { "Preamp", 1 },
    { "Limiter", 0 },
    { "Auto Makeup", 1 },
};

// Expected file names per factory folder, already in case-sensitive sorted order to match the
// sorted listing below.
const std::pair<const char*, juce::StringArray> factoryFolders[] = {
    { "Bass", { "AC Guitar Maker.trkco", "Analog Level.trkco", "Guitar Helper.trkco" } },
    { "Drum", { "Bass Boss.trkco", "Cymbal Tamer.trkco", "Kick Knocker.trkco", "Paralell Drummer.trkco", "Snare Snorer.trkco" } },
    { "Other", { "Vocal Pressure.trkco", "Yes Master.trkco" } },
};
} // namespace

// A host loading the built plug-in gets an instance already set to "Bass Boss", and the
// instance has written the factory presets into the (temporary) documents folder.
TEST (PresetHost, FreshInstanceStartsWithBassBossAndWritesTheFactoryFiles)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    // The test deletes the preset folder under the home directory, so it refuses to run unless
    // home is the throwaway folder that the script sets up.
    ASSERT_TRUE (home.getFileName().startsWith ("veldrin-test-home.")) << "run through tests/run_isolated.sh";

    const auto root = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile ("TarnikStudio_VeldrinCompressor");
    // The documents folder must be the one inside that isolated home, so the deletion below stays
    // inside it.
    ASSERT_EQ (root, home.getChildFile ("Documents").getChildFile ("TarnikStudio_VeldrinCompressor"));

    for (auto format : { hosted::Format::vst3, hosted::Format::lv2 })
    {
        SCOPED_TRACE (hosted::toString (format));
        // Deleting first means every file found below was written by this format's instance.
        root.deleteRecursively();

        auto instance = hosted::load (format);
        ASSERT_NE (instance, nullptr);

        // JUCE's LV2 host shows the declared defaults until the plug-in reports its own values,
        // which it does from its first run.
        if (format == hosted::Format::lv2)
        {
            instance->prepareToPlay (48000.0, 512);
            juce::AudioBuffer<float> silence (juce::jmax (instance->getTotalNumInputChannels(), instance->getTotalNumOutputChannels()), 512);
            silence.clear();
            // One silent block makes the LV2 instance report its real values. The buffer is sized
            // to the larger of the input and output channel counts.
            hosted::process (*instance, silence, 512);
        }

        for (const auto& [name, value] : bassBoss)
        {
            auto* parameter = hosted::findParameter (*instance, name);
            ASSERT_NE (parameter, nullptr) << name;
            // Values are compared normalised; the tolerance of 1e-5 absorbs float rounding in the
            // host's view.
            EXPECT_NEAR (parameter->getValue(), value, 1.0e-5) << name;
        }

        for (const auto& [folder, expectedNames] : factoryFolders)
        {
            juce::StringArray names;

            for (const auto& file : root.getChildFile (folder).findChildFiles (juce::File::findFiles, false))
            {
                names.add (file.getFileName());
                const auto parsed = juce::JSON::parse (file);
                // Each file must be a JSON array of exactly 36 numbers, one per parameter.
                EXPECT_TRUE (parsed.isArray() && parsed.size() == 36) << file.getFullPathName();
            }

            names.sort (false);
            EXPECT_EQ (names, expectedNames) << folder;
        }

        const auto written = juce::JSON::parse (root.getChildFile ("Drum").getChildFile ("Bass Boss.trkco"));
        ASSERT_EQ (written.size(), 36);

        for (int n = 0; n < 36; ++n)
            EXPECT_EQ (static_cast<double> (written[n]), bassBoss[n].second) << bassBoss[n].first;
    }
}
