#pragma once

#include <array>

// The preamp: juce::dsp::LadderFilter<float> in the one configuration we use (12 dB/octave
// low-pass, cutoff 13 kHz, resonance 0, drive 2.2), with the same output to within float rounding.
//
// The ladder is a four-pole recursion whose first pole is fed back through a saturation table; done
// stage by stage that is a long chain of dependent operations per sample. Here the new states are
// written directly in terms of the previous ones and the first pole, and the table lookup of the
// feedback is folded into the recursion of the (scaled) last pole, so one sample waits for only an
// index, a table read, a multiply and an add. Both channels run side by side.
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

    // The saturation table's resolution and input range, as LadderFilter builds it.
    static constexpr int tablePoints = 128;
    static constexpr float tableMin = -5.0f, tableMax = 5.0f;

private:
    template <bool stereo>
    void run (float* const* channels, int numSamples) noexcept;

    // Input side: the drive's saturation in one row per table segment.
    struct alignas (8) InputSegment
    {
        float start, slope;
    };

    // Feedback side, per table segment j of the last pole's scaled value u:
    // the first pole gets firstBase + u firstSlope, the next scaled last pole lastBase + u lastSlope.
    struct alignas (16) FeedbackSegment
    {
        float lastBase, firstBase, lastSlope, firstSlope;
    };

    std::array<InputSegment, tablePoints> inputTable {};
    std::array<FeedbackSegment, tablePoints> feedbackTable {};

    float inputScale = 0.0f; // drive x table scaler
    float tableScaler = 0.0f, tableOffset = 0.0f;

    // New poles 2-4 from the previous poles 1-4 (rows) plus powers of b0 times the new first pole.
    std::array<std::array<float, 4>, 3> ladderRows {};
    std::array<float, 3> firstPoleGains {};

    // Scaled last pole: carried part from the previous poles (two samples back), from the previous
    // first pole, and from this sample's input.
    std::array<float, 4> carriedRow {};
    float previousFirstGain = 0.0f, inputGain = 0.0f;

    float outputGain = 0.0f;

    // Per channel: scaled last pole, poles 1-4 of the previous sample, carried part of the next
    // scaled last pole.
    struct ChannelState
    {
        float last = 0.0f;
        std::array<float, 4> poles {};
        float carried = 0.0f;
    };

    std::array<ChannelState, maxChannels> state {};
};
