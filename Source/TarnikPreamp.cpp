#include "TarnikPreamp.h"
#include "TarnikDsp.h"

#include <juce_core/juce_core.h>
#include <cmath>

namespace
{
// Adding this rounds a float in (-2^22, 2^22) to an integer held in the low mantissa bits.
constexpr float roundingBias = 12582912.0f; // 1.5 x 2^23
} // namespace

TarnikPreamp::TarnikPreamp()
{
    prepare (44100.0);
}

// Every coefficient starts from the float values LadderFilter computes; what is combined from
// them is combined in double and rounded once.
void TarnikPreamp::prepare (double sampleRate)
{
    const auto cutoffScaler = (float) (-2.0 * juce::MathConstants<double>::pi) / (float) sampleRate;
    const double a1 = std::exp (cutoffHz * cutoffScaler);
    const auto g = (float) a1 * -1.0f + 1.0f;
    const double b0 = g * 0.76923076923f;
    const double b1 = g * 0.23076923076f;

    const double gain = std::pow (drive, -2.642f) * 0.6103f + 0.3903f;
    const auto drive2 = drive * 0.04f + 0.96f;
    const double gain2 = std::pow (drive2, -2.642f) * 0.6103f + 0.3903f;
    const double feedback = juce::jmap (resonance, 0.1f, 1.0f) * -4.0f;
    const double comp = 0.5;
    outputGain = 1.0f * 1.2f;

    tableScaler = float (tablePoints - 1) / (tableMax - tableMin);
    tableOffset = -tableMin * tableScaler;
    inputScale = (float) ((double) drive * tableScaler);

    // The saturation table, point for point as LookupTableTransform fills it.
    std::array<float, tablePoints + 1> points {};

    for (int i = 0; i < tablePoints; ++i)
        points[(size_t) i] = std::tanh (juce::jlimit (tableMin, tableMax, juce::jmap ((float) i, 0.0f, float (tablePoints - 1), tableMin, tableMax)));

    points[tablePoints] = points[tablePoints - 1];

    // u is the last pole scaled to table units, so the table index of the feedback is u + offset.
    const auto scale = (double) tableScaler * drive2;
    const auto b02 = b0 * b0, b03 = b02 * b0, b04 = b03 * b0;
    const auto firstScale = gain * (1.0 - feedback * comp);
    const auto feedbackScale = feedback * gain2;

    for (int j = 0; j < tablePoints; ++j)
    {
        const double start = points[(size_t) j];
        const double slope = points[(size_t) j + 1] - points[(size_t) j];

        inputTable[(size_t) j] = { (float) (start * firstScale), (float) (slope * firstScale) };

        const auto firstBase = feedbackScale * (start + (tableOffset - j) * slope);
        const auto firstSlope = feedbackScale * slope;
        feedbackTable[(size_t) j] = { (float) (scale * b04 * firstBase), (float) firstBase,
                                      (float) (a1 + scale * b04 * firstSlope), (float) firstSlope };
    }

    // Poles 2-4 from the previous poles and the new first pole.
    const std::array<std::array<double, 4>, 3> rows { { { b1, a1, 0.0, 0.0 },
                                                        { b0 * b1, b1 + b0 * a1, a1, 0.0 },
                                                        { b02 * b1, b0 * b1 + b02 * a1, b1 + b0 * a1, a1 } } };
    const std::array<double, 3> gains { b0, b02, b03 };

    // The scaled last pole's part that comes from the previous poles.
    const std::array<double, 4> lastRow { scale * b03 * b1, scale * (b02 * b1 + b03 * a1), scale * (b0 * b1 + b02 * a1),
                                          scale * (b1 + b0 * a1) };

    for (size_t r = 0; r < 3; ++r)
    {
        firstPoleGains[r] = (float) gains[r];

        for (size_t k = 0; k < 4; ++k)
            ladderRows[r][k] = (float) rows[r][k];
    }

    // lastRow applied to the poles one sample later, written in terms of the poles now and the
    // first pole then.
    auto first = lastRow[0];

    for (size_t r = 0; r < 3; ++r)
        first += lastRow[r + 1] * gains[r];

    previousFirstGain = (float) first;

    for (size_t k = 0; k < 4; ++k)
    {
        auto sum = 0.0;

        for (size_t r = 0; r < 3; ++r)
            sum += lastRow[r + 1] * rows[r][k];

        carriedRow[k] = (float) sum;
    }

    inputGain = (float) (scale * b04);

    reset();
}

void TarnikPreamp::reset() noexcept
{
    state.fill ({});
}

void TarnikPreamp::process (float* const* channels, int numChannels, int numSamples) noexcept
{
    if (numSamples <= 0 || numChannels <= 0)
        return;

    if (numChannels >= 2)
        run<true> (channels, numSamples);
    else
        run<false> (channels, numSamples);
}

#if TARNIK_SSE2
template <bool stereo>
void TarnikPreamp::run (float* const* channels, int numSamples) noexcept
{
    float* const out0 = channels[0];
    float* const out1 = stereo ? channels[1] : channels[0];

    const auto pair = [this] (auto member)
    { return _mm_setr_ps (member (state[0]), member (state[1]), 0.0f, 0.0f); };
    auto last = pair ([] (const ChannelState& s)
                      { return s.last; });
    auto carried = pair ([] (const ChannelState& s)
                         { return s.carried; });
    __m128 poles[4];

    for (size_t k = 0; k < 4; ++k)
        poles[k] = pair ([k] (const ChannelState& s)
                         { return s.poles[k]; });

    const auto all = [] (float v)
    { return _mm_set1_ps (v); };
    const auto scaleIn = all (inputScale), offset = all (tableOffset), top = all (float (tablePoints - 1));
    const auto bias = all ((float) ((double) roundingBias + tableOffset - 0.5));
    const auto gainIn = all (inputGain), gainFirst = all (previousFirstGain), gainOut = all (outputGain);
    __m128 rows[3][4], firstGains[3], carry[4];

    for (size_t r = 0; r < 3; ++r)
    {
        firstGains[r] = all (firstPoleGains[r]);

        for (size_t k = 0; k < 4; ++k)
            rows[r][k] = all (ladderRows[r][k]);
    }

    for (size_t k = 0; k < 4; ++k)
        carry[k] = all (carriedRow[k]);

    const auto* inputs = inputTable.data();
    const auto* feedbacks = feedbackTable.data();

    for (int i = 0; i < numSamples; ++i)
    {
        // Input saturation (range-checked: the input can be anything).
        const auto x = _mm_unpacklo_ps (_mm_load_ss (out0 + i), _mm_load_ss (out1 + i));
        const auto position = _mm_min_ps (_mm_max_ps (_mm_add_ps (_mm_mul_ps (x, scaleIn), offset), _mm_setzero_ps()), top);
        const auto index = _mm_cvttps_epi32 (position);
        const auto fraction = _mm_sub_ps (position, _mm_cvtepi32_ps (index));
        const auto in0 = _mm_castpd_ps (_mm_load_sd (reinterpret_cast<const double*> (inputs + _mm_cvtsi128_si32 (index))));
        const auto in1 = _mm_castpd_ps (_mm_load_sd (reinterpret_cast<const double*> (inputs + _mm_extract_epi16 (index, 2))));
        const auto segment = _mm_unpacklo_ps (in0, in1);
        const auto input = _mm_add_ps (segment, _mm_mul_ps (fraction, _mm_movehl_ps (segment, segment)));

        // Feedback: the last pole stays within the table, so its segment is read unchecked.
        const auto rounded = _mm_castps_si128 (_mm_add_ps (last, bias));
        const auto f0 = _mm_load_ps (&feedbacks[_mm_extract_epi16 (rounded, 0)].lastBase);
        const auto f1 = _mm_load_ps (&feedbacks[_mm_extract_epi16 (rounded, 2)].lastBase);
        const auto bases = _mm_unpacklo_ps (f0, f1);
        const auto slopes = _mm_unpackhi_ps (f0, f1);
        const auto fixed = _mm_movelh_ps (_mm_add_ps (carried, _mm_mul_ps (gainIn, input)), input);
        const auto next = _mm_add_ps (_mm_add_ps (bases, fixed), _mm_mul_ps (_mm_movelh_ps (last, last), slopes));

        // next holds the new scaled last pole (lanes 0, 1) and the new first pole (lanes 2, 3).
        const auto a = _mm_movehl_ps (next, next);
        const auto dot = [&poles] (const __m128* row, size_t terms)
        {
            auto sum = _mm_mul_ps (row[0], poles[0]);

            for (size_t k = 1; k < terms; ++k)
                sum = _mm_add_ps (sum, _mm_mul_ps (row[k], poles[k]));

            return sum;
        };

        const auto b = _mm_add_ps (dot (rows[0], 2), _mm_mul_ps (firstGains[0], a));
        const auto c = _mm_add_ps (dot (rows[1], 3), _mm_mul_ps (firstGains[1], a));
        const auto d = _mm_add_ps (dot (rows[2], 4), _mm_mul_ps (firstGains[2], a));
        carried = _mm_add_ps (dot (carry, 4), _mm_mul_ps (gainFirst, a));

        const auto y = _mm_mul_ps (gainOut, c);
        _mm_store_ss (out0 + i, y);

        if constexpr (stereo)
            _mm_store_ss (out1 + i, _mm_shuffle_ps (y, y, _MM_SHUFFLE (1, 1, 1, 1)));

        poles[0] = a;
        poles[1] = b;
        poles[2] = c;
        poles[3] = d;
        last = next;
    }

    const auto storeLanes = [this] (__m128 v, auto member)
    {
        float lanes[4];
        _mm_storeu_ps (lanes, v);
        member (state[0]) = lanes[0];

        if constexpr (stereo)
            member (state[1]) = lanes[1];
    };

    storeLanes (last, [] (ChannelState& s) -> float&
                { return s.last; });
    storeLanes (carried, [] (ChannelState& s) -> float&
                { return s.carried; });

    for (size_t k = 0; k < 4; ++k)
        storeLanes (poles[k], [k] (ChannelState& s) -> float&
                    { return s.poles[k]; });
}
#else
template <bool stereo>
void TarnikPreamp::run (float* const* channels, int numSamples) noexcept
{
    for (int ch = 0; ch < (stereo ? 2 : 1); ++ch)
    {
        auto& s = state[(size_t) ch];
        auto* data = channels[ch];

        for (int i = 0; i < numSamples; ++i)
        {
            const auto position = juce::jlimit (0.0f, float (tablePoints - 1), data[i] * inputScale + tableOffset);
            const auto index = (int) position;
            const auto& in = inputTable[(size_t) index];
            const auto input = in.start + (position - (float) index) * in.slope;

            const auto& f = feedbackTable[(size_t) (int) (s.last + tableOffset)];
            const auto a = input + f.firstBase + s.last * f.firstSlope;
            const auto next = s.carried + inputGain * input + f.lastBase + s.last * f.lastSlope;

            const auto dot = [&s] (const std::array<float, 4>& row)
            { return row[0] * s.poles[0] + row[1] * s.poles[1] + row[2] * s.poles[2] + row[3] * s.poles[3]; };

            const auto b = dot (ladderRows[0]) + firstPoleGains[0] * a;
            const auto c = dot (ladderRows[1]) + firstPoleGains[1] * a;
            const auto d = dot (ladderRows[2]) + firstPoleGains[2] * a;
            s.carried = dot (carriedRow) + previousFirstGain * a;
            s.poles = { a, b, c, d };
            s.last = next;
            data[i] = outputGain * c;
        }
    }
}
#endif
