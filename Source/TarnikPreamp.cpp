/*
 * Runs the fixed ladder-filter preamp over one or two channels, 64 samples at a time. prepare
 * folds the saturation table and the four-pole recursion into inputTable, feedbackTable and
 * carriedRow. run then cuts each block into chunks, and for each chunk saturateInputs fills frames
 * with the saturated input, runLadder steps both channels' recursions from frames into outputs
 * (and envelopes), and writePairs copies those rows back into the channel buffers. Filter state
 * persists in state between calls, so prepare must follow a rate change. A TARNIK_SSE2 build runs
 * both channels in SIMD lanes; the other build loops per channel over the same tables.
 */
#include "TarnikPreamp.h"
#include "TarnikDsp.h"

#include <juce_core/juce_core.h>
#include <algorithm>
#include <cmath>

namespace
{
// Adding this rounds a float in (-2^22, 2^22) to an integer held in the low mantissa bits.
constexpr double roundingBias = 12582912.0; // 1.5 x 2^23
} // namespace

TarnikPreamp::TarnikPreamp()
{
    // Coefficients and tables exist before the host's rate is known, so process is usable from
    // construction; a later prepare replaces them.
    prepare (44100.0);
}

// Every coefficient starts from the float values LadderFilter computes; what is combined from
// them is combined in double and rounded once.
void TarnikPreamp::prepare (double sampleRate)
{
    // Each pole computes new = b0·(new pole before it) + b1·(old pole before it) + a1·(its own old
    // value), as runLadder does for b and c; at 44.1 kHz a1 = exp(−2π·13000/44100) ≈ 0.157.
    const auto cutoffScaler = (float) (-2.0 * juce::MathConstants<double>::pi) / (float) sampleRate;
    a1 = std::exp (cutoffHz * cutoffScaler);
    const auto g = a1 * -1.0f + 1.0f;
    b0 = g * 0.76923076923f;
    b1 = g * 0.23076923076f;

    // gain scales the saturated input and gain2 the saturated feedback: with drive 2.2, drive2 =
    // 2.2·0.04 + 0.96 = 1.048, and with resonance 0, feedback = 0.1·−4 = −0.4.
    const double gain = std::pow (drive, -2.642f) * 0.6103f + 0.3903f;
    const auto drive2 = drive * 0.04f + 0.96f;
    const double gain2 = std::pow (drive2, -2.642f) * 0.6103f + 0.3903f;
    const double feedback = juce::jmap (resonance, 0.1f, 1.0f) * -4.0f;
    const double comp = 0.5;
    outputGain = 1.0f * 1.2f;

    // Worked: tableScaler = 127/10 = 12.7, tableOffset = 5·12.7 = 63.5 and inputScale = 2.2·12.7 =
    // 27.94, so input 0 lands at position 63.5 (segment 63) and input 1.0 at 91.44 (segment 91).
    const auto tableScaler = float (tablePoints - 1) / (tableMax - tableMin);
    tableOffset = -tableMin * tableScaler;
    inputScale = (float) ((double) drive * tableScaler);

    // The saturation table, point for point as LookupTableTransform fills it.
    std::array<float, tablePoints + 1> points {};

    for (int i = 0; i < tablePoints; ++i)
        points[(size_t) i] = std::tanh (juce::jlimit (tableMin, tableMax, juce::jmap ((float) i, 0.0f, float (tablePoints - 1), tableMin, tableMax)));

    // The duplicated end point gives the top segment slope 0 and lets the segment loop read
    // points[j + 1] for j = 127.
    points[tablePoints] = points[tablePoints - 1];

    // u is the last pole scaled to table units, so the table index of the feedback is u + offset.
    const double A1 = a1, B0 = b0, B1 = b1;
    // scale makes u = drive2·tableScaler·(last pole), the position the feedback's saturation would
    // compute, so the feedback's table index is u + tableOffset.
    const auto scale = (double) tableScaler * drive2;
    const auto b02 = B0 * B0, b03 = b02 * B0, b04 = b03 * B0;
    const auto firstScale = gain * (1.0 - feedback * comp);
    const auto feedbackScale = feedback * gain2;

    for (int j = 0; j < tablePoints; ++j)
    {
        const double start = points[(size_t) j];
        const double slope = points[(size_t) j + 1] - points[(size_t) j];

        // firstScale = gain·(1 − feedback·comp) = gain·1.2 here; slope is per whole index, so the
        // saturators interpolate with the fractional part of the position.
        inputTable[(size_t) j] = { (float) (start * firstScale), (float) (slope * firstScale) };

        // Rewriting the interpolation start + (u + offset − j)·slope as a value linear in u gives
        // firstBase + u·firstSlope; that new first pole reaches the last pole through four b0
        // stages, hence scale·b0^4, while A1 in lastSlope is the last pole's own a1 term, already
        // in u units.
        const auto firstBase = feedbackScale * (start + (tableOffset - (float) j) * slope);
        const auto firstSlope = feedbackScale * slope;
        feedbackTable[(size_t) j] = { (float) (scale * b04 * firstBase), (float) firstBase,
                                      (float) (A1 + scale * b04 * firstSlope), (float) firstSlope };
    }

    // The scaled last pole gets, besides the feedback, this row applied to poles 1-4 of the
    // previous sample ("carried"), and inputGain times this sample's input.
    const std::array<double, 4> lastRow { scale * b03 * B1, scale * (b02 * B1 + b03 * A1), scale * (B0 * B1 + b02 * A1),
                                          scale * (B1 + B0 * A1) };
    // The saturated input takes the same path: scale·b0^4 of the new first pole reaches the new
    // scaled last pole.
    inputGain = (float) (scale * b04);

    // The carried part one sample later, in terms of poles 1-3 and the carried part now (which
    // stands in for pole 4) and the next first pole. Each quantity is a row over those five.
    using Row = std::array<double, 5>;
    // Rows are coefficient vectors over first, second, third, carried and nextFirst; combine
    // returns their weighted sum.
    const auto combine = [] (std::initializer_list<std::pair<double, Row>> terms)
    {
        Row r {};
        for (const auto& [weight, row] : terms)
            for (size_t k = 0; k < r.size(); ++k)
                r[k] += weight * row[k];
        return r;
    };

    const Row first { 1, 0, 0, 0, 0 }, second { 0, 1, 0, 0, 0 }, third { 0, 0, 1, 0, 0 }, carried { 0, 0, 0, 1, 0 }, nextFirst { 0, 0, 0, 0, 1 };
    // Pole 4 is not kept in state, so it is recovered by solving carried = lastRow·(poles 1-4) for
    // it; this divides by lastRow[3], which must be nonzero.
    const auto fourth = combine ({ { 1.0 / lastRow[3], carried }, { -lastRow[0] / lastRow[3], first }, { -lastRow[1] / lastRow[3], second }, { -lastRow[2] / lastRow[3], third } });
    const auto nextSecond = combine ({ { B1, first }, { A1, second }, { B0, nextFirst } });
    const auto nextThird = combine ({ { B1, second }, { A1, third }, { B0, nextSecond } });
    const auto nextFourth = combine ({ { B1, third }, { A1, fourth }, { B0, nextThird } });
    // lastRow applied to the next poles 1-4, each already expanded over the basis, gives
    // carriedRow as runLadder uses it: r0 to r3 on the old first, second, third and carried, r4 on
    // the new first pole.
    const auto nextCarried = combine ({ { lastRow[0], nextFirst }, { lastRow[1], nextSecond }, { lastRow[2], nextThird }, { lastRow[3], nextFourth } });

    for (size_t k = 0; k < carriedRow.size(); ++k)
        carriedRow[k] = (float) nextCarried[k];

    // The old state does not match new coefficients, so it is cleared.
    reset();
}

void TarnikPreamp::reset() noexcept
{
    state.fill ({});
}

void TarnikPreamp::process (float* const* channels, int numChannels, int numSamples) noexcept
{
    // Null envelope outputs are never read, since run touches them only when a follower is given.
    float* none[2] {};
    run (channels, numChannels, numSamples, nullptr, nullptr, none);
}

void TarnikPreamp::process (float* const* channels, int numChannels, int numSamples,
                            const tarnikDsp::FollowerStep& follower, float* followerState, float* const* envelopeOutputs) noexcept
{
    run (channels, numChannels, numSamples, &follower, followerState, envelopeOutputs);
}

void TarnikPreamp::run (float* const* channels, int numChannels, int numSamples,
                        const tarnikDsp::FollowerStep* follower, float* followerState, float* const* envelopeOutputs) noexcept
{
    // A non-positive numSamples skips the chunk loop, but mono still restores the second lane
    // below.
    if (numChannels <= 0)
        return;

    const auto stereo = numChannels > 1;
    float* const out0 = channels[0];
    float* const out1 = stereo ? channels[1] : nullptr;
    // Mono still steps lane 1 (fed the same channel), so its state and follower value are saved
    // here and put back after the loop.
    const auto keep = state[1];
    const auto keepFollower = follower != nullptr ? followerState[1] : 0.0f;

    for (int start = 0; start < numSamples; start += chunkLength)
    {
        // Chunks keep each pass within the 64-row frames, outputs and envelopes buffers; 150
        // samples run as 64, 64 and 22.
        const auto n = std::min (chunkLength, numSamples - start);
        saturateInputs (out0 + start, stereo ? out1 + start : out0 + start, n);

        if (follower != nullptr)
            runLadder<true> (n, follower, followerState);
        else
            runLadder<false> (n, nullptr, nullptr);

        writePairs (outputs, out0 + start, stereo ? out1 + start : nullptr, n);

        if (follower != nullptr)
            writePairs (envelopes, envelopeOutputs[0] + start, stereo ? envelopeOutputs[1] + start : nullptr, n);
    }

    // Mono runs the first channel through both lanes; the second channel's state stays as it was.
    if (! stereo)
    {
        state[1] = keep;

        if (follower != nullptr)
            followerState[1] = keepFollower;
    }
}

#if TARNIK_SSE2
// frames[i] := { inputGain x, inputGain y, x, y } with x and y the saturated inputs of both channels.
void TarnikPreamp::saturateInputs (const float* in0, const float* in1, int numSamples) noexcept
{
    const auto scale = _mm_set1_ps (inputScale), offset = _mm_set1_ps (tableOffset), top = _mm_set1_ps (float (tablePoints - 1));
    const auto gain = _mm_set1_ps (inputGain);
    const auto* table = inputTable.data();

    // The input can be anything (NaN included): clamped into the table, NaN to its start.
    const auto saturate = [&] (__m128 x)
    {
        // _mm_max_ps returns its second operand when the first is NaN, so with zero second a NaN
        // input becomes position 0.
        const auto position = _mm_min_ps (_mm_max_ps (_mm_add_ps (_mm_mul_ps (x, scale), offset), _mm_setzero_ps()), top);
        // Truncation after the clamp gives segment 0 to 127; _mm_extract_epi16 on even words reads
        // each lane's low 16 bits, enough for these indices.
        const auto index = _mm_cvttps_epi32 (position);
        const auto fraction = _mm_sub_ps (position, _mm_cvtepi32_ps (index));
        const auto load = [table] (int i)
        { return _mm_castpd_ps (_mm_load_sd (reinterpret_cast<const double*> (table + i))); };
        const auto s01 = _mm_unpacklo_ps (load (_mm_cvtsi128_si32 (index)), load (_mm_extract_epi16 (index, 2)));
        const auto s23 = _mm_unpacklo_ps (load (_mm_extract_epi16 (index, 4)), load (_mm_extract_epi16 (index, 6)));
        return _mm_add_ps (_mm_movelh_ps (s01, s23), _mm_mul_ps (fraction, _mm_movehl_ps (s23, s01)));
    };

    int i = 0;

    for (; i + 4 <= numSamples; i += 4)
    {
        const auto x = saturate (_mm_loadu_ps (in0 + i));
        const auto y = saturate (_mm_loadu_ps (in1 + i));
        const auto gx = _mm_mul_ps (gain, x), gy = _mm_mul_ps (gain, y);
        const auto g01 = _mm_unpacklo_ps (gx, gy), g23 = _mm_unpackhi_ps (gx, gy);
        const auto v01 = _mm_unpacklo_ps (x, y), v23 = _mm_unpackhi_ps (x, y);
        _mm_store_ps (frames[i], _mm_movelh_ps (g01, v01));
        _mm_store_ps (frames[i + 1], _mm_movehl_ps (v01, g01));
        _mm_store_ps (frames[i + 2], _mm_movelh_ps (g23, v23));
        _mm_store_ps (frames[i + 3], _mm_movehl_ps (v23, g23));
    }

    for (; i < numSamples; ++i)
    {
        // Lanes 2 and 3 saturate a zero and are dropped by movelh.
        const auto x = saturate (_mm_setr_ps (in0[i], in1[i], 0.0f, 0.0f));
        _mm_store_ps (frames[i], _mm_movelh_ps (_mm_mul_ps (gain, x), x));
    }
}

template <bool follow>
void TarnikPreamp::runLadder (int numSamples, const tarnikDsp::FollowerStep* follower, float* followerState) noexcept
{
    const auto pair = [this] (float ChannelState::*member)
    { return _mm_setr_ps (state[0].*member, state[1].*member, 0.0f, 0.0f); };
    auto last = pair (&ChannelState::last), first = pair (&ChannelState::first), second = pair (&ChannelState::second);
    auto third = pair (&ChannelState::third), carried = pair (&ChannelState::carried);

    const auto all = [] (float v)
    { return _mm_set1_ps (v); };
    // Adding bias to u leaves round(u + tableOffset − 0.5) in the low bits, the segment under u +
    // tableOffset; u = 0 gives 63, u = 1.2 gives 64 (position 64.7).
    const auto bias = all ((float) (roundingBias + tableOffset - 0.5));
    const auto kB0 = all (b0), kB1 = all (b1), kA1 = all (a1), gain = all (outputGain);
    const auto r0 = all (carriedRow[0]), r1 = all (carriedRow[1]), r2 = all (carriedRow[2]), r3 = all (carriedRow[3]), r4 = all (carriedRow[4]);
    const auto zero = _mm_setzero_ps();
    const auto* feedbacks = feedbackTable.data();
    auto envelope = follow ? _mm_setr_ps (followerState[0], followerState[1], 0.0f, 0.0f) : zero;

    for (int i = 0; i < numSamples; ++i)
    {
        // The last pole stays within the table (its first pole is a mix of two saturated values),
        // so its segment is read unchecked.
        const auto rounded = _mm_castps_si128 (_mm_add_ps (last, bias));
        const auto f0 = _mm_load_ps (&feedbacks[_mm_extract_epi16 (rounded, 0)].lastBase);
        const auto f1 = _mm_load_ps (&feedbacks[_mm_extract_epi16 (rounded, 2)].lastBase);
        // known = {inputGain·x + carried, inputGain·y + carried, x, y}: everything in the next
        // values that does not depend on the table lookup.
        const auto known = _mm_add_ps (_mm_load_ps (frames[i]), _mm_movelh_ps (carried, zero));

        // { new scaled last pole, new first pole } for both channels.
        const auto next = _mm_add_ps (_mm_add_ps (_mm_unpacklo_ps (f0, f1), known), _mm_mul_ps (_mm_movelh_ps (last, last), _mm_unpackhi_ps (f0, f1)));
        const auto a = _mm_movehl_ps (next, next);

        const auto b = _mm_add_ps (_mm_add_ps (_mm_mul_ps (kB1, first), _mm_mul_ps (kA1, second)), _mm_mul_ps (kB0, a));
        const auto c = _mm_add_ps (_mm_add_ps (_mm_mul_ps (kB1, second), _mm_mul_ps (kA1, third)), _mm_mul_ps (kB0, b));
        // The carried part needs the old poles, so it is computed before they are overwritten
        // below.
        carried = _mm_add_ps (_mm_add_ps (_mm_add_ps (_mm_mul_ps (r0, first), _mm_mul_ps (r1, second)), _mm_add_ps (_mm_mul_ps (r2, third), _mm_mul_ps (r3, carried))),
                              _mm_mul_ps (r4, a));

        // The output is the new third pole times outputGain (1.2); only lanes 0 and 1 are stored.
        const auto y = _mm_mul_ps (gain, c);
        _mm_storel_pi (reinterpret_cast<__m64*> (outputs[i]), y);

        if constexpr (follow)
        {
            // The follower takes the output as soon as it exists, so its recursion overlaps the
            // filter's next step.
            envelope = (*follower) (y, envelope);
            _mm_storel_pi (reinterpret_cast<__m64*> (envelopes[i]), envelope);
        }

        last = next;
        first = a;
        second = b;
        third = c;
    }

    const auto store = [this] (__m128 v, float ChannelState::*member)
    {
        float lanes[4];
        _mm_storeu_ps (lanes, v);
        state[0].*member = lanes[0];
        state[1].*member = lanes[1];
    };

    store (last, &ChannelState::last);
    store (first, &ChannelState::first);
    store (second, &ChannelState::second);
    store (third, &ChannelState::third);
    store (carried, &ChannelState::carried);

    if constexpr (follow)
    {
        followerState[0] = _mm_cvtss_f32 (envelope);
        followerState[1] = _mm_cvtss_f32 (_mm_shuffle_ps (envelope, envelope, _MM_SHUFFLE (1, 1, 1, 1)));
    }
}

// Splits pairs of samples into the two channels.
void TarnikPreamp::writePairs (const float (*pairs)[2], float* out0, float* out1, int numSamples) noexcept
{
    int i = 0;

    for (; i + 4 <= numSamples; i += 4)
    {
        // Rows are 8 bytes in 16-byte-aligned arrays, so rows i and i + 2 with i a multiple of 4
        // are aligned loads; shuffles 2,0,2,0 and 3,1,3,1 pick the first and second channel.
        const auto v01 = _mm_load_ps (pairs[i]), v23 = _mm_load_ps (pairs[i + 2]);
        _mm_storeu_ps (out0 + i, _mm_shuffle_ps (v01, v23, _MM_SHUFFLE (2, 0, 2, 0)));

        if (out1 != nullptr)
            _mm_storeu_ps (out1 + i, _mm_shuffle_ps (v01, v23, _MM_SHUFFLE (3, 1, 3, 1)));
    }

    for (; i < numSamples; ++i)
    {
        out0[i] = pairs[i][0];

        if (out1 != nullptr)
            out1[i] = pairs[i][1];
    }
}
#else
void TarnikPreamp::saturateInputs (const float* in0, const float* in1, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        for (int c = 0; c < 2; ++c)
        {
            // Same mapping as the SSE path: position clamped to 0 to 127, truncated to the
            // segment, interpolated within it.
            const auto position = juce::jlimit (0.0f, float (tablePoints - 1), (c == 0 ? in0 : in1)[i] * inputScale + tableOffset);
            const auto index = (int) position;
            const auto& in = inputTable[(size_t) index];
            const auto x = in.start + (position - (float) index) * in.slope;
            frames[i][c] = inputGain * x;
            frames[i][2 + c] = x;
        }
    }
}

template <bool follow>
void TarnikPreamp::runLadder (int numSamples, const tarnikDsp::FollowerStep* follower, float* followerState) noexcept
{
    // Each channel runs its whole chunk in turn; mono still runs lane 1, which run then restores.
    for (int c = 0; c < 2; ++c)
    {
        auto& s = state[(size_t) c];

        for (int i = 0; i < numSamples; ++i)
        {
            const auto& f = feedbackTable[(size_t) (int) (s.last + tableOffset)];
            const auto next = (f.lastBase + (frames[i][c] + s.carried)) + s.last * f.lastSlope;
            const auto a = (f.firstBase + frames[i][2 + c]) + s.last * f.firstSlope;
            const auto b = b1 * s.first + a1 * s.second + b0 * a;
            const auto d = b1 * s.second + a1 * s.third + b0 * b;
            // Uses the old first, second, third and carried, so it comes before they are replaced.
            s.carried = (carriedRow[0] * s.first + carriedRow[1] * s.second) + (carriedRow[2] * s.third + carriedRow[3] * s.carried) + carriedRow[4] * a;
            outputs[i][c] = outputGain * d;

            if constexpr (follow)
                envelopes[i][c] = followerState[c] = (*follower) (outputs[i][c], followerState[c]);

            s.last = next;
            s.first = a;
            s.second = b;
            s.third = d;
        }
    }
}

void TarnikPreamp::writePairs (const float (*pairs)[2], float* out0, float* out1, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        out0[i] = pairs[i][0];

        if (out1 != nullptr)
            out1[i] = pairs[i][1];
    }
}
#endif
