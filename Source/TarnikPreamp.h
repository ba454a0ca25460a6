#pragma once

#include <juce_dsp/juce_dsp.h>

// The preamp's ladder low-pass. Its cutoff, resonance and drive are set once at construction,
// so after prepare() its parameter smoothers never ramp; processing can then read them once per
// block instead of once per sample, with the same output as LadderFilter::process.
class TarnikPreamp : public juce::dsp::LadderFilter<float>
{
public:
    void processInPlace (float* const* channels, int numChannels, int numSamples) noexcept
    {
        updateSmoothers();

        for (int i = 0; i < numSamples; ++i)
            for (int c = 0; c < numChannels; ++c)
                channels[c][i] = processSample (channels[c][i], (size_t) c);
    }
};
