#pragma once

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

// Loads our built VST3 or LV2 through JUCE's hosting, the way a DAW does.
namespace hosted
{
    enum class Format
    {
        vst3,
        lv2
    };

    inline const char* toString (Format f) { return f == Format::vst3 ? "VST3" : "LV2"; }

    // Our plug-in as `manager`'s format of that kind finds it; empty when it is not found.
    inline juce::PluginDescription findDescription (juce::AudioPluginFormatManager& manager, Format format)
    {
        const juce::String formatName = format == Format::vst3 ? "VST3" : "LV2";
        juce::OwnedArray<juce::PluginDescription> found;

        for (auto* pluginFormat : manager.getFormats())
        {
            if (pluginFormat->getName() != formatName)
                continue;

            if (format == Format::lv2)
            {
                // LV2 plug-ins are found by URI once their bundle's folder has been scanned.
                pluginFormat->searchPathsForPlugins (juce::FileSearchPath (juce::File (VELDRIN_LV2_PATH).getParentDirectory().getFullPathName()), false, false);
                pluginFormat->findAllTypesForFile (found, VELDRIN_LV2_URI);
            }
            else
            {
                pluginFormat->findAllTypesForFile (found, VELDRIN_VST3_PATH);
            }
        }

        return found.isEmpty() ? juce::PluginDescription() : *found[0];
    }

    inline std::unique_ptr<juce::AudioPluginInstance> load (Format format, double sampleRate = 48000.0, int blockSize = 512)
    {
        juce::AudioPluginFormatManager manager;
        manager.addDefaultFormats();
        const auto description = findDescription (manager, format);

        if (description.fileOrIdentifier.isEmpty())
            return nullptr;

        // The layout the host proposes by default, as a DAW would load it.
        juce::String error;
        auto instance = manager.createPluginInstance (description, sampleRate, blockSize, error);
        EXPECT_TRUE (error.isEmpty()) << error;
        return instance;
    }

    inline juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& instance, const juce::String& name)
    {
        for (auto* p : instance.getParameters())
            if (p->getName (100) == name)
                return p;

        return nullptr;
    }

    // Sets a parameter by name from a plain value of a linear range.
    inline void setPlain (juce::AudioPluginInstance& instance, const juce::String& name, float plain, float min, float max)
    {
        auto* p = findParameter (instance, name);
        ASSERT_NE (p, nullptr) << name;
        p->setValue ((plain - min) / (max - min));
    }

    // Every auto mode, preamp, limiter and make-up off; threshold -20 dB, 4:1; unity gains.
    inline void setNeutral (juce::AudioPluginInstance& instance)
    {
        for (auto* name : { "IsAutoTreshold", "IsAutoRatio", "IsAutonAttack", "IsAutoRelease", "Preamp", "Limiter",
                            "Auto Makeup", "Bypass", "IsTresholdSideChainOn", "IsRatioSideChainOn",
                            "IsAttackSideChainOn", "IsReleaseSideChainOn" })
            setPlain (instance, name, 0.0f, 0.0f, 1.0f);

        setPlain (instance, "Treshold", -20.0f, -50.0f, 0.0f);
        setPlain (instance, "Ratio", 4.0f, 1.0f, 16.0f);
        setPlain (instance, "Attack", 10.0f, 0.5f, 300.0f);
        setPlain (instance, "Release", 80.0f, 1.0f, 3000.0f);
        setPlain (instance, "Mix", 100.0f, 0.0f, 100.0f);
        setPlain (instance, "InputGain", 0.0f, -24.0f, 24.0f);
        setPlain (instance, "Output Gain", 0.0f, -24.0f, 24.0f);
    }

    // Processes `input` in place through the instance, in blocks.
    inline void process (juce::AudioPluginInstance& instance, juce::AudioBuffer<float>& audio, int blockSize)
    {
        juce::MidiBuffer midi;
        const auto channels = juce::jmax (instance.getTotalNumInputChannels(), instance.getTotalNumOutputChannels());

        for (int start = 0; start < audio.getNumSamples(); start += blockSize)
        {
            const auto n = juce::jmin (blockSize, audio.getNumSamples() - start);
            juce::AudioBuffer<float> block (channels, n);
            block.clear();

            for (int c = 0; c < juce::jmin (channels, audio.getNumChannels()); ++c)
                block.copyFrom (c, 0, audio, c, start, n);

            instance.processBlock (block, midi);

            for (int c = 0; c < juce::jmin (channels, audio.getNumChannels()); ++c)
                audio.copyFrom (c, start, block, c, 0, n);
        }
    }
} // namespace hosted
