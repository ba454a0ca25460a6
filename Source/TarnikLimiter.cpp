/*
 * Limits the first one or two channels in place, keeping a per-channel envelope that carries over
 * between blocks. prepare turns the rate and the header's constants into the smoothing weight, the
 * linear threshold and the gain exponent. prepare then clears the envelopes, so it must run before
 * audio at a new rate.
 */
#include "TarnikLimiter.h"
#include "TarnikDsp.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <cmath>

TarnikLimiter::TarnikLimiter()
{
    prepare (44100.0);
}

// The coefficients as BallisticsFilter and Compressor compute them.
void TarnikLimiter::prepare (double sampleRate)
{
    static_assert (attackMs == releaseMs, "the envelope is a plain smoother only with equal times");

    const auto timeConstantFactor = -2.0 * juce::MathConstants<double>::pi * 1000.0 / sampleRate;
    // At 44100 Hz with 0.005 ms the exponent is about -28.5, so the weight is about 4e-13 and the
    // envelope follows |x| almost at once. Times under 1e-3 ms give exactly 0.
    smoothing = attackMs < 1.0e-3f ? 0.0f : (float) std::exp (timeConstantFactor / attackMs);
    threshold = juce::Decibels::decibelsToGain (thresholdDb, -200.0f);
    thresholdInverse = 1.0f / threshold;
    // With ratio 1000 the exponent is -0.999, so an envelope of 2 scales its sample by 2^-0.999,
    // about 0.5.
    exponent = 1.0f / ratio - 1.0f;
    reset();
}

void TarnikLimiter::reset() noexcept
{
    envelopes.fill (0.0f);
}

void TarnikLimiter::process (float* const* channels, int numChannels, int numSamples) noexcept
{
    // Channels past maxChannels are left untouched, and each channel keeps its own envelope.
    for (int c = 0; c < numChannels && c < maxChannels; ++c)
        processChannel (channels[c], numSamples, envelopes[(size_t) c]);
}

void TarnikLimiter::processChannel (float* data, int numSamples, float& envelope) const noexcept
{
    const auto c = smoothing;
    auto y = envelope;
    int i = 0;

    const auto limit = [this] (float env, float x)
    { return env < threshold ? x : std::pow (env * thresholdInverse, exponent) * x; };

#if TARNIK_SSE2
    // y[n] = (1 - c) |x[n]| + c y[n-1], four samples at once: the weighted inputs are summed along
    // the group with weights c, c^2, c^3, and the envelope before the group enters with c .. c^4.
    const auto c1 = (double) c;
    const auto weight1 = _mm_set1_ps (c), weight2 = _mm_set1_ps ((float) (c1 * c1));
    const auto carried = _mm_setr_ps (c, (float) (c1 * c1), (float) (c1 * c1 * c1), (float) (c1 * c1 * c1 * c1));
    const auto inputWeight = _mm_set1_ps (1.0f - c);
    const auto absMask = _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff));
    const auto full = _mm_set1_ps (threshold);
    auto previous = _mm_set1_ps (y);

    for (; i + 4 <= numSamples; i += 4)
    {
        auto v = _mm_mul_ps (inputWeight, _mm_and_ps (_mm_loadu_ps (data + i), absMask));
        // The one-lane shift adds c times the lane before, and the two-lane shift adds c^2 times
        // the lane two back. Lane k then holds the sum over j <= k of c^(k-j)(1 - c)|x[j]|.
        v = _mm_add_ps (v, _mm_mul_ps (weight1, _mm_castsi128_ps (_mm_slli_si128 (_mm_castps_si128 (v), 4))));
        v = _mm_add_ps (v, _mm_mul_ps (weight2, _mm_castsi128_ps (_mm_slli_si128 (_mm_castps_si128 (v), 8))));
        v = _mm_add_ps (v, _mm_mul_ps (carried, previous));
        previous = _mm_shuffle_ps (v, v, _MM_SHUFFLE (3, 3, 3, 3));

        // Below full scale the gain is exactly 1 (NaN counts as reaching it, as in Compressor).
        if (const auto reached = _mm_movemask_ps (_mm_cmpnlt_ps (v, full)); reached != 0)
        {
            float env[4];
            _mm_storeu_ps (env, v);

            for (int k = 0; k < 4; ++k)
                if ((reached >> k) & 1)
                    data[i + k] = limit (env[k], data[i + k]);
        }
    }

    // Lane 3 holds the envelope after the last group, so the scalar tail and the stored envelope
    // continue from it.
    y = _mm_cvtss_f32 (previous);
#endif

    for (; i < numSamples; ++i)
    {
        const auto a = std::abs (data[i]);
        y = a + c * (y - a);
        data[i] = limit (y, data[i]);
    }

    envelope = y;
}
