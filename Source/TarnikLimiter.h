#pragma once

#include <array>

// The limiter: juce::dsp::Compressor<float> in the one configuration we use (threshold 0 dB,
// ratio 1000, attack and release 0.005 ms), with the same output to within float rounding.
//
// With equal attack and release times the peak detector is a plain one-pole smoother of |x|,
// which is computed four samples at a time; the gain is exactly 1 while the envelope stays below
// full scale, so only groups that reach it pay for the power function.
class TarnikLimiter
{
public:
    static constexpr float thresholdDb = 0.0f;
    static constexpr float ratio = 1000.0f;
    static constexpr float attackMs = 0.005f;
    static constexpr float releaseMs = 0.005f;
    static constexpr int maxChannels = 2;

    TarnikLimiter();

    // Coefficients for the rate; the envelopes are cleared.
    void prepare (double sampleRate);
    void reset() noexcept;

    // Limits the first one or two channels in place.
    void process (float* const* channels, int numChannels, int numSamples) noexcept;

private:
    void processChannel (float* data, int numSamples, float& envelope) const noexcept;

    float smoothing = 0.0f; // weight of the previous envelope
    float threshold = 1.0f, thresholdInverse = 1.0f, exponent = 0.0f;
    std::array<float, maxChannels> envelopes {};
};
