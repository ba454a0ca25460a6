#pragma once

#include "PluginProcessor.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size);

// Shared by the fuzz targets: one processor for the whole run (JUCE's message manager, which its
// attachments and display need, lives as long), reset before every input, and the checks that
// every input must pass.
namespace fuzzsupport
{
inline void check (bool condition, const char* what)
{
    if (! condition)
    {
        std::fprintf (stderr, "check failed: %s\n", what);
        std::abort();
    }
}

class Session
{
public:
    Session()
    {
        processor.getStateInformation (initialState);
    }

    // Back to a fresh instance's settings, default layout, prepared at 48 kHz, 512 samples.
    TarnikCompressorAudioProcessor& reset()
    {
        processor.setStateInformation (initialState.getData(), (int) initialState.getSize());
        processor.releaseResources();
        processor.setBusesLayout (stereoLayout());
        processor.setRateAndBufferSizeDetails (48000.0, 512);
        processor.prepareToPlay (48000.0, 512);
        return processor;
    }

    static juce::AudioProcessor::BusesLayout stereoLayout()
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (juce::AudioChannelSet::stereo());
        layout.inputBuses.add (juce::AudioChannelSet::disabled());
        layout.outputBuses.add (juce::AudioChannelSet::stereo());
        return layout;
    }

private:
    juce::ScopedJuceInitialiser_GUI juce;
    TarnikCompressorAudioProcessor processor;
    juce::MemoryBlock initialState;
};

inline Session& session()
{
    static Session instance;
    return instance;
}

// Every parameter normalised within 0 … 1, with a finite plain value within its range.
inline void checkParameters (TarnikCompressorAudioProcessor& p)
{
    for (auto* parameter : p.parameters)
    {
        const auto normalised = parameter->getValue();
        const auto plain = static_cast<juce::AudioParameterFloat*> (parameter)->get();
        const auto& range = parameter->getNormalisableRange();

        check (normalised >= 0.0f && normalised <= 1.0f, "normalised parameter value within 0 ... 1");
        check (std::isfinite (plain) && plain >= range.start && plain <= range.end, "plain parameter value within its range");
    }

    for (auto* stored : { &p.tresholdVal, &p.ratioVal, &p.attackVal, &p.releaseVal })
        check (stored->load() >= 0.0f && stored->load() <= 1.0f, "stored manual value within 0 ... 1");
}

inline void checkFinite (const juce::AudioBuffer<float>& buffer, int numChannels)
{
    for (int c = 0; c < numChannels; ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            check (std::isfinite (buffer.getSample (c, i)), "output samples are finite");
}

// One block of a steady tone through the processor's current layout.
inline void processTone (TarnikCompressorAudioProcessor& p, int numSamples)
{
    juce::AudioBuffer<float> buffer (juce::jmax (1, p.getTotalNumInputChannels(), p.getTotalNumOutputChannels()), numSamples);

    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (c, i, 0.8f * (float) std::sin (0.07 * i));

    juce::MidiBuffer midi;
    p.processBlock (buffer, midi);
    checkFinite (buffer, p.getTotalNumOutputChannels());
}
} // namespace fuzzsupport
