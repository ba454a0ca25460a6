#pragma once

#include <array>

#include "TarnikDsp.h"

// The preamp: juce::dsp::LadderFilter<float> in the one configuration we use (12 dB/octave
// low-pass, cutoff 13 kHz, resonance 0, drive 2.2), with the same output to within float rounding.
//
// The ladder is a four-pole recursion whose first pole is fed back through a saturation table; done
// stage by stage that is a long chain of dependent operations per sample. Here the table lookup of
// the feedback is folded into the recursion of the (scaled) last pole, which is written directly in
// terms of the earlier poles, so one sample waits for only an index, a table read, a multiply and
// an add. Both channels run side by side; the input's saturation is done four samples at a time
// before the recursion.
class TarnikPreamp
{
public:
    static constexpr float cutoffHz = 13000.0f;
    static constexpr float resonance = 0.0f;
    static constexpr float drive = 2.2f;
    static constexpr int maxChannels = 2;

    TarnikPreamp();

    // Coefficients for the rate; the filter state is cleared.
    void prepare (double sampleRate);
    void reset() noexcept;

    // Filters the first one or two channels in place.
    void process (float* const* channels, int numChannels, int numSamples) noexcept;

    // The same, also running a peak follower over the output as it is produced, from and back into
    // `followerState` (one value per channel), writing the envelopes to `envelopeOutputs`. The follower's
    // recursion then overlaps the filter's.
    void process (float* const* channels, int numChannels, int numSamples,
                  const tarnikDsp::FollowerStep& follower, float* followerState, float* const* envelopeOutputs) noexcept;

    // The saturation table's resolution and input range, as LadderFilter builds it.
    static constexpr int tablePoints = 128;
    static constexpr float tableMin = -5.0f, tableMax = 5.0f;

private:
    static constexpr int chunkLength = 64;

    void run (float* const* channels, int numChannels, int numSamples,
              const tarnikDsp::FollowerStep* follower, float* followerState, float* const* envelopeOutputs) noexcept;
    void saturateInputs (const float* in0, const float* in1, int numSamples) noexcept;
    template <bool follow>
    void runLadder (int numSamples, const tarnikDsp::FollowerStep* follower, float* followerState) noexcept;
    static void writePairs (const float (*pairs)[2], float* out0, float* out1, int numSamples) noexcept;

    // Input side: the drive's saturation, one row per table segment.
    struct alignas (8) InputSegment
    {
        float start, slope;
    };

    // Feedback side, per table segment of the last pole's scaled value u: the new scaled last pole
    // gets lastBase + u lastSlope and the new first pole firstBase + u firstSlope.
    struct alignas (16) FeedbackSegment
    {
        float lastBase, firstBase, lastSlope, firstSlope;
    };

    std::array<InputSegment, tablePoints> inputTable {};
    std::array<FeedbackSegment, tablePoints> feedbackTable {};

    float inputScale = 0.0f, tableOffset = 0.0f;
    float b0 = 0.0f, b1 = 0.0f, a1 = 0.0f;

    // The part of the next scaled last pole known before the feedback: from this sample's input
    // (inputGain) and, one sample ahead, from poles 1-3 then and now and the part carried now.
    float inputGain = 0.0f;
    std::array<float, 5> carriedRow {}; // poles 1-3 before, carried, pole 1 now
    float outputGain = 0.0f;

    // Per channel: scaled last pole, poles 1-3, carried part.
    struct ChannelState
    {
        float last = 0.0f, first = 0.0f, second = 0.0f, third = 0.0f, carried = 0.0f;
    };

    std::array<ChannelState, maxChannels> state {};

    // One chunk of frames: the input's contribution (carried, first pole for both channels), then
    // the outputs of both channels side by side.
    alignas (16) float frames[chunkLength][4] {};
    alignas (16) float outputs[chunkLength][2] {};
    alignas (16) float envelopes[chunkLength][2] {};
};
