/*
 * Helpers shared by the processor tests, working on plain values in each parameter's own units.
 * setPlain and getPlain convert through the parameter's range, so a test can write -10 dB or a
 * ratio of 4 and the host is notified as for any automated change. setNeutral uses them to put the
 * processor into a fixed baseline, makeSine builds a test signal, render feeds it through
 * processBlock block by block as a host would, and toDb measures the result.
 */
#pragma once

#include <gtest/gtest.h>
#include "MessageLoop.h"
#include "PluginProcessor.h"

namespace testhelpers
{
    using namespace tarnikParameter;

    // Delivers every pending message and timer for `milliseconds`.
    inline void runMessages (int milliseconds) { messageloop::run (milliseconds); }

    inline void setPlain (TarnikCompressorAudioProcessor& p, ParameterID id, float plain)
    {
        // The plain value is mapped to 0..1 by the parameter's own range before
        // setValueNotifyingHost, which also informs listeners.
        auto* parameter = p.parameters[(size_t) id];
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
    }

    inline float getPlain (TarnikCompressorAudioProcessor& p, ParameterID id)
    {
        auto* parameter = p.parameters[(size_t) id];
        return parameter->convertFrom0to1 (parameter->getValue());
    }

    // Neutral settings: every auto mode, preamp, limiter and make-up off, plain compressor.
    inline void setNeutral (TarnikCompressorAudioProcessor& p)
    {
        for (auto id : { IsAutoTreshold, IsAutoRatio, IsAutonAttack, IsAutoRelease, Preamp, Limiter, AutoMakeup, Bypass,
                         IsTresholdSideChainOn, IsRatioSideChainOn, IsAttackSideChainOn, IsReleaseSideChainOn })
            setPlain (p, id, 0.0f);

        setPlain (p, InputGain, 0.0f);
        setPlain (p, OutputGain, 0.0f);
        setPlain (p, Mix, 100.0f);
        setPlain (p, Treshold, -10.0f);
        setPlain (p, Ratio, 4.0f);
        setPlain (p, Attack, 10.0f);
        setPlain (p, Release, 50.0f);

        for (auto id : { TresoldForce, RatioForce, AttackForce, ReleaseForce })
        {
            setPlain (p, id, 0.0f);
            // Relies on each force parameter being followed in the enum by its auto range minimum
            // and then its maximum.
            setPlain (p, (ParameterID) (id + 1), 0.0f); // auto range minimum
            setPlain (p, (ParameterID) (id + 2), 1.0f); // auto range maximum
        }
    }

    inline juce::AudioBuffer<float> makeSine (int channels, int samples, double sampleRate, double freq, float peak)
    {
        juce::AudioBuffer<float> b (channels, samples);

        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < samples; ++i)
                b.setSample (c, i, peak * (float) std::sin (juce::MathConstants<double>::twoPi * freq * i / sampleRate));

        return b;
    }

    // Runs `source` through the processor in blocks, returning the output.
    inline juce::AudioBuffer<float> render (TarnikCompressorAudioProcessor& p, const juce::AudioBuffer<float>& source, int blockSize)
    {
        juce::AudioBuffer<float> out (source);
        juce::MidiBuffer midi;
        const auto channels = p.getTotalNumInputChannels();

        // Blocks are blockSize long except the last: 1000 samples at 256 give 256, 256, 256 and
        // 232.
        for (int start = 0; start < source.getNumSamples(); start += blockSize)
        {
            const auto n = juce::jmin (blockSize, source.getNumSamples() - start);
            // The block has at least as many channels as the processor takes in, so a mono source
            // still feeds a stereo processor; the extra channels start cleared and only the
            // source's channels are copied back.
            juce::AudioBuffer<float> block (juce::jmax (channels, source.getNumChannels()), n);
            block.clear();

            for (int c = 0; c < source.getNumChannels(); ++c)
                block.copyFrom (c, 0, source, c, start, n);

            p.processBlock (block, midi);

            for (int c = 0; c < source.getNumChannels(); ++c)
                out.copyFrom (c, start, block, c, 0, n);
        }

        return out;
    }

    // Silence gives -200 dB rather than minus infinity.
    inline float toDb (float gain) { return juce::Decibels::gainToDecibels (gain, -200.0f); }
} // namespace testhelpers
