#pragma once

#include "ParameterTable.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

namespace veldrin
{
enum class PluginFormat
{
    vst3,
    lv2
};

juce::String getFormatName (PluginFormat format);

// The installed copy if there is one, else the one this tool was built beside; an
// empty File when neither exists.
juce::File findDefaultPlugin (PluginFormat format);

// One instance of the built compressor, loaded from its binary through JUCE's plug-in
// hosting exactly as a DAW would load it, and run offline on a stereo main bus.
class HostedCompressor
{
public:
    ~HostedCompressor();

    // Returns nullptr and fills `error` when the binary cannot be loaded or is not ours.
    static std::unique_ptr<HostedCompressor> load (PluginFormat format,
                                                   const juce::File& location,
                                                   double sampleRate,
                                                   int blockSize,
                                                   juce::String& error);

    // Stereo in and out, plus the stereo side-chain bus when asked for. Call before prepare().
    bool configureBuses (bool withSidechain, juce::String& error);
    void prepare (double sampleRate, int blockSize);
    void release();

    // Settings made through a host reach the plug-in with its next block. This hands them
    // over with one silent sample and prepares again, so the render starts from them
    // rather than gliding towards them.
    void applySettings();

    // Processes main.getNumSamples() samples of the two channels of `main` in place.
    // `sidechain`, when given, must have two channels of the same length.
    void process (juce::AudioBuffer<float>& main, const juce::AudioBuffer<float>* sidechain);

    void setNormalised (int parameterNumber, float value);
    float getNormalised (int parameterNumber) const;
    float getPlain (int parameterNumber) const;
    juce::AudioProcessorParameter& getParameter (int parameterNumber) const { return *parameters[(size_t) parameterNumber]; }

    juce::MemoryBlock getState();
    void setState (const juce::MemoryBlock& state);

    const juce::File& getLocation() const noexcept { return location; }
    PluginFormat getFormat() const noexcept { return format; }

private:
    HostedCompressor (PluginFormat, const juce::File&);
    bool mapParameters (juce::String& error);

    PluginFormat format;
    juce::File location;
    juce::AudioPluginFormatManager formatManager;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    std::array<juce::AudioProcessorParameter*, numParameters> parameters {};
    bool sidechainEnabled = false;
    double preparedSampleRate = 0.0;
    int preparedBlockSize = 0;
    juce::AudioBuffer<float> processBuffer;
    juce::MidiBuffer midi;

    JUCE_DECLARE_NON_COPYABLE (HostedCompressor)
};
} // namespace veldrin
