#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
 #include <emmintrin.h>
 #define TARNIK_SSE2 1
#else
 #define TARNIK_SSE2 0
#endif

// Small block kernels of the audio path, written so the compiler can vectorise them.
namespace tarnikDsp
{
    constexpr float decibelsPerLog2 = 6.020599913279624f; // 20 log10 (2)

    inline std::uint32_t toBits (float x) noexcept
    {
        std::uint32_t b;
        std::memcpy (&b, &x, sizeof (b));
        return b;
    }

    inline float fromBits (std::uint32_t b) noexcept
    {
        float x;
        std::memcpy (&x, &b, sizeof (x));
        return x;
    }

    // log2 of a positive normal float; error below 1e-5 (about 6e-5 dB).
    inline float fastLog2 (float x) noexcept
    {
        const auto bits = toBits (x);
        const auto exponent = (float) ((int) ((bits >> 23) & 0xffu) - 127);
        const auto t = fromBits ((bits & 0x007fffffu) | 0x3f800000u) - 1.0f;
        const auto r = 1.442683251946831f
                       + t * (-0.7204423702758349f + t * (0.4693016858609627f + t * (-0.3033896636364535f + t * (0.14643361026864585f + t * -0.03459520942328912f))));
        return exponent + t * r;
    }

    // 2^x for x <= 0, relative error below 3e-7; exactly 1 at x = 0.
    inline float fastExp2 (float x) noexcept
    {
        x = x < -126.0f ? -126.0f : x;
        auto whole = (int) x;            // truncates towards zero
        whole -= (x < (float) whole) ? 1 : 0; // floor
        const auto f = x - (float) whole;
        const auto p = 1.0f + f * (0.6931475774688145f + f * (0.24020687405768382f + f * (0.05565866417205082f + f * (0.009196802124163912f + f * 0.0017896650050336202f))));
        return fromBits ((std::uint32_t) (whole + 127) << 23) * p;
    }

    // Gain of the hard-knee computer for one envelope value, with t = threshold / (20 log10 2)
    // (the threshold as a log2 level) and k = 1 - 1/ratio: 10^(min (0, (T - e) k) / 20) where e is
    // the envelope in dB.
    inline float kneeGain (float envelope, float thresholdLog2, float k) noexcept
    {
        const auto level = fastLog2 (envelope > 1.0e-30f ? envelope : 1.0e-30f);
        const auto exponent = k * (thresholdLog2 - level);
        return fastExp2 (exponent < 0.0f ? exponent : 0.0f);
    }

    // A hundredth of a decibel under the knee the polynomial log cannot reach the threshold, so
    // envelopes below this linear level get a gain of exactly 1 from kneeGain, whatever the ratio.
    inline float levelSurelyBelowKnee (float thresholdLog2) noexcept
    {
        return (float) std::exp2 ((double) thresholdLog2 - 0.01 / decibelsPerLog2);
    }

    // One step of the detector's peak follower, for a scalar or for up to four lanes side by side:
    // with a = |x|, the attack candidate (1 - cA) a + cA y and the release candidate
    // (1 - cR) a + cR y. With attack faster than release the attack candidate is the larger one
    // exactly when the input rises above the envelope, and the smaller one otherwise, so the step
    // picks without a branch.
    struct FollowerStep
    {
        FollowerStep (float attackCoefficient, float releaseCoefficient) noexcept
            : cA (attackCoefficient), kA (1.0f - attackCoefficient), cR (releaseCoefficient), kR (1.0f - releaseCoefficient), attackIsFaster (attackCoefficient <= releaseCoefficient)
        {
        }

        float operator() (float input, float y) const noexcept
        {
            const auto a = std::fabs (input);
            const auto attack = kA * a + cA * y, release = kR * a + cR * y;

            if (attackIsFaster)
                return attack > release ? attack : release;

            return attack < release ? attack : release;
        }

#if TARNIK_SSE2
        __m128 operator() (__m128 input, __m128 y) const noexcept
        {
            const auto a = _mm_and_ps (input, _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff)));
            const auto attack = _mm_add_ps (_mm_mul_ps (_mm_set1_ps (kA), a), _mm_mul_ps (_mm_set1_ps (cA), y));
            const auto release = _mm_add_ps (_mm_mul_ps (_mm_set1_ps (kR), a), _mm_mul_ps (_mm_set1_ps (cR), y));
            return attackIsFaster ? _mm_max_ps (attack, release) : _mm_min_ps (attack, release);
        }
#endif

        float cA, kA, cR, kR;
        bool attackIsFaster;
    };

    struct Levels
    {
        double rms = 0.0;
        float peak = 0.0f;
        double sumOfSquares = 0.0;
    };

    struct MinMax
    {
        float low = 0.0f, high = 0.0f;
    };

    // The largest sample magnitude the audio path takes in (2^16, about +96 dBFS): far beyond any
    // real signal, and small enough that no gain stage, square sum or filter can overflow.
    constexpr float largestSample = 65536.0f;
    constexpr std::uint32_t largestSampleExponent = (127u + 16u) << 23;

    // What one pass over a channel gathers; each field only when asked for (see ScanField).
    struct ChannelScan
    {
        double sumOfSquares = 0.0;
        float peak = 0.0f;
        MinMax range;              // smallest and largest sample (blocks of at least one sample)
        bool anyNormal = false;    // some exponent field is not zero
        bool anyOutOfRange = false; // NaN, infinity, or a magnitude of largestSample or more
    };

    enum ScanField
    {
        sumSquares = 1,
        peakMagnitude = 2,
        minAndMax = 4,
        exponentBits = 8
    };

    // Gathers the `fields` of ChannelScan in one pass. Squares are summed in float lanes over short
    // runs and the runs in double, so long blocks keep their precision; every caller that sums
    // squares gets exactly the same sum.
    template <int fields>
    inline ChannelScan scanChannel (const float* data, int n) noexcept
    {
        constexpr bool withSquares = (fields & sumSquares) != 0, withPeak = (fields & peakMagnitude) != 0;
        constexpr bool withRange = (fields & minAndMax) != 0, withExponents = (fields & exponentBits) != 0;

        ChannelScan result;
        double total = 0.0;
        std::uint32_t any = 0, allOnes = 0;
        int i = 0;

        if constexpr (withRange)
            if (n > 0)
                result.range = { data[0], data[0] };

#if TARNIK_SSE2
        const auto absMask = _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff));
        const auto exponentMask = _mm_set1_epi32 (0x7f800000);
        const auto belowLargest = _mm_set1_epi32 ((int) largestSampleExponent - 1);
        auto m0 = _mm_setzero_ps(), m1 = _mm_setzero_ps();
        auto lo0 = _mm_set1_ps (result.range.low), lo1 = lo0, hi0 = lo0, hi1 = lo0;
        auto anyV = _mm_setzero_si128(), onesV = _mm_setzero_si128();

        while (i + 8 <= n)
        {
            auto acc0 = _mm_setzero_ps(), acc1 = _mm_setzero_ps();
            const auto runEnd = i + ((n - i) / 8 * 8 > 256 ? 256 : (n - i) / 8 * 8);

            for (; i < runEnd; i += 8)
            {
                const auto x0 = _mm_loadu_ps (data + i);
                const auto x1 = _mm_loadu_ps (data + i + 4);

                if constexpr (withSquares)
                {
                    acc0 = _mm_add_ps (acc0, _mm_mul_ps (x0, x0));
                    acc1 = _mm_add_ps (acc1, _mm_mul_ps (x1, x1));
                }

                if constexpr (withPeak)
                {
                    m0 = _mm_max_ps (m0, _mm_and_ps (x0, absMask));
                    m1 = _mm_max_ps (m1, _mm_and_ps (x1, absMask));
                }

                if constexpr (withRange)
                {
                    lo0 = _mm_min_ps (lo0, x0);
                    hi0 = _mm_max_ps (hi0, x0);
                    lo1 = _mm_min_ps (lo1, x1);
                    hi1 = _mm_max_ps (hi1, x1);
                }

                if constexpr (withExponents)
                {
                    const auto e0 = _mm_and_si128 (_mm_castps_si128 (x0), exponentMask);
                    const auto e1 = _mm_and_si128 (_mm_castps_si128 (x1), exponentMask);
                    anyV = _mm_or_si128 (anyV, _mm_or_si128 (e0, e1));
                    onesV = _mm_or_si128 (onesV, _mm_or_si128 (_mm_cmpgt_epi32 (e0, belowLargest), _mm_cmpgt_epi32 (e1, belowLargest)));
                }
            }

            // (lanes 0 + 1) + (lanes 2 + 3), added in double.
            if constexpr (withSquares)
            {
                const auto lanes = _mm_add_ps (acc0, acc1);
                const auto pairs = _mm_add_ps (lanes, _mm_shuffle_ps (lanes, lanes, _MM_SHUFFLE (2, 3, 0, 1)));
                total += (double) _mm_cvtss_f32 (_mm_add_ss (pairs, _mm_movehl_ps (pairs, pairs)));
            }
        }

        // Largest (smallest) of the four lanes in every lane.
        const auto across = [] (__m128 v, auto pick)
        {
            v = pick (v, _mm_movehl_ps (v, v));
            return pick (v, _mm_shuffle_ps (v, v, _MM_SHUFFLE (1, 1, 1, 1)));
        };

        const auto larger = [] (__m128 a, __m128 b) { return _mm_max_ps (a, b); };
        const auto smaller = [] (__m128 a, __m128 b) { return _mm_min_ps (a, b); };

        if constexpr (withPeak)
            result.peak = _mm_cvtss_f32 (across (_mm_max_ps (m0, m1), larger));

        if constexpr (withRange)
        {
            result.range.low = _mm_cvtss_f32 (across (_mm_min_ps (lo0, lo1), smaller));
            result.range.high = _mm_cvtss_f32 (across (_mm_max_ps (hi0, hi1), larger));
        }

        if constexpr (withExponents)
        {
            any = (std::uint32_t) _mm_movemask_epi8 (_mm_cmpeq_epi32 (anyV, _mm_setzero_si128())) != 0xffffu ? 1u : 0u;
            allOnes = (std::uint32_t) _mm_movemask_epi8 (onesV);
        }
#endif

        for (; i < n; ++i)
        {
            const auto x = data[i];

            if constexpr (withSquares)
                total += (double) x * (double) x;

            if constexpr (withPeak)
            {
                const auto a = std::fabs (x);
                result.peak = result.peak < a ? a : result.peak;
            }

            if constexpr (withRange)
            {
                result.range.low = x < result.range.low ? x : result.range.low;
                result.range.high = x > result.range.high ? x : result.range.high;
            }

            if constexpr (withExponents)
            {
                const auto e = toBits (x) & 0x7f800000u;
                any |= e;
                allOnes |= e >= largestSampleExponent ? 1u : 0u;
            }
        }

        result.sumOfSquares = total;
        result.anyNormal = any != 0;
        result.anyOutOfRange = allOnes != 0;
        return result;
    }

    inline double sumOfSquares (const float* data, int n) noexcept
    {
        return scanChannel<sumSquares> (data, n).sumOfSquares;
    }

    inline Levels toLevels (const ChannelScan& scan, int n) noexcept
    {
        return { n > 0 ? std::sqrt (scan.sumOfSquares / n) : 0.0, scan.peak, scan.sumOfSquares };
    }

    // RMS and peak magnitude in one pass.
    inline Levels measure (const float* data, int n) noexcept
    {
        return toLevels (scanChannel<sumSquares | peakMagnitude> (data, n), n);
    }

    // Both channels of a stereo (or mono) block at once; a missing channel measures 0.
    inline std::array<Levels, 2> measure (const float* const* channels, int numChannels, int n) noexcept
    {
        std::array<Levels, 2> result {};

        for (int c = 0; c < numChannels && c < 2; ++c)
            result[(size_t) c] = measure (channels[c], n);

        return result;
    }

    inline double rms (const float* data, int n) noexcept
    {
        return n > 0 ? std::sqrt (sumOfSquares (data, n) / n) : 0.0;
    }

    // rmsReaches sums its squares in runs of this many samples.
    constexpr int rmsReachesRun = 64;

    // Whether the RMS of the block reaches `limit`; stops as soon as the answer is known.
    inline bool rmsReaches (const float* data, int n, double limit) noexcept
    {
        if (n <= 0)
            return false;

        const auto bound = limit * limit * n;
        double sum = 0.0;

        for (int start = 0; start < n; start += rmsReachesRun)
        {
            sum += sumOfSquares (data + start, n - start < rmsReachesRun ? n - start : rmsReachesRun);

            if (sum >= bound)
                return true;
        }

        return std::sqrt (sum / n) >= limit;
    }

    // The same answer for a block of at most rmsReachesRun samples whose sum of squares (from any
    // scan of it) is known: one run, so the very same sum.
    inline bool rmsReaches (const Levels& measured, int n, double limit) noexcept
    {
        if (n <= 0)
            return false;

        return measured.sumOfSquares >= limit * limit * n || std::sqrt (measured.sumOfSquares / n) >= limit;
    }

    struct ExponentScan
    {
        bool anyNormal = false;
        bool anyOutOfRange = false; // NaN, infinity, or a magnitude of largestSample or more
    };

    // Whether any exponent field is not zero, and whether any sample is out of range (see largestSample).
    inline ExponentScan scanExponents (const float* data, int n) noexcept
    {
        const auto scan = scanChannel<exponentBits> (data, n);
        return { scan.anyNormal, scan.anyOutOfRange };
    }

    // Smallest and largest sample of a block of at least one sample.
    inline MinMax findMinAndMax (const float* data, int n) noexcept
    {
        return scanChannel<minAndMax> (data, n).range;
    }

    inline float maxAbs (const float* data, int n) noexcept
    {
        return scanChannel<peakMagnitude> (data, n).peak;
    }

    // Threshold (dB) and ratio per sample turned into the gain computer's log2 threshold and ratio
    // factor, in place: t / (20 log10 2) and 1 - 1/r.
    inline void toKneeControls (float* threshold, float* ratio, int n) noexcept
    {
        int i = 0;

#if TARNIK_SSE2
        const auto one = _mm_set1_ps (1.0f), perLog2 = _mm_set1_ps (decibelsPerLog2);

        for (; i + 4 <= n; i += 4)
        {
            _mm_storeu_ps (threshold + i, _mm_div_ps (_mm_loadu_ps (threshold + i), perLog2));
            _mm_storeu_ps (ratio + i, _mm_sub_ps (one, _mm_div_ps (one, _mm_loadu_ps (ratio + i))));
        }
#endif

        for (; i < n; ++i)
        {
            threshold[i] /= decibelsPerLog2;
            ratio[i] = 1.0f - 1.0f / ratio[i];
        }
    }

    // wet[i] = kneeGain (envelope[i], t, k) x dry[i], with t and k either fixed (step 0) or one
    // per sample (step 1).
    // The vector path performs exactly the scalar operations, four at a time.
    //
    // `surelyBelowKnee` is a linear level under which the computed gain is exactly 1 (pass 0 when
    // unknown): groups of four envelopes below it skip the log and exp.
    //
    // Returns the peak magnitude of wet.
    inline float applyKneeGain (const float* envelope, const float* dry, float* wet, int n,
                                const float* thresholdLog2, const float* ratioFactor, int step,
                                float surelyBelowKnee = 0.0f) noexcept
    {
        int i = 0;
        float peak = 0.0f;

#if TARNIK_SSE2
        const auto one = _mm_set1_ps (1.0f);
        const auto floorLevel = _mm_set1_ps (1.0e-30f);
        const auto mantissaMask = _mm_set1_epi32 (0x007fffff);
        const auto oneBits = _mm_set1_epi32 (0x3f800000);
        const auto bias = _mm_set1_epi32 (127);
        const auto lowest = _mm_set1_ps (-126.0f);
        const auto c = [] (float v) { return _mm_set1_ps (v); };

        const auto belowKnee = _mm_set1_ps (surelyBelowKnee);
        const auto absMask = _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff));
        auto peaks = _mm_setzero_ps();

        for (; i + 4 <= n; i += 4)
        {
            if (_mm_movemask_ps (_mm_cmplt_ps (_mm_loadu_ps (envelope + i), belowKnee)) == 0xf)
            {
                const auto x = _mm_loadu_ps (dry + i);
                peaks = _mm_max_ps (peaks, _mm_and_ps (x, absMask));
                _mm_storeu_ps (wet + i, x);
                continue;
            }

            const auto t = step == 0 ? _mm_set1_ps (thresholdLog2[0]) : _mm_loadu_ps (thresholdLog2 + i);
            const auto k = step == 0 ? _mm_set1_ps (ratioFactor[0]) : _mm_loadu_ps (ratioFactor + i);

            const auto x = _mm_max_ps (_mm_loadu_ps (envelope + i), floorLevel);
            const auto bits = _mm_castps_si128 (x);
            const auto exponent = _mm_cvtepi32_ps (_mm_sub_epi32 (_mm_and_si128 (_mm_srli_epi32 (bits, 23), _mm_set1_epi32 (0xff)), bias));
            const auto m = _mm_sub_ps (_mm_castsi128_ps (_mm_or_si128 (_mm_and_si128 (bits, mantissaMask), oneBits)), one);
            auto r = _mm_add_ps (c (0.14643361026864585f), _mm_mul_ps (m, c (-0.03459520942328912f)));
            r = _mm_add_ps (c (-0.3033896636364535f), _mm_mul_ps (m, r));
            r = _mm_add_ps (c (0.4693016858609627f), _mm_mul_ps (m, r));
            r = _mm_add_ps (c (-0.7204423702758349f), _mm_mul_ps (m, r));
            r = _mm_add_ps (c (1.442683251946831f), _mm_mul_ps (m, r));
            const auto level = _mm_add_ps (exponent, _mm_mul_ps (m, r));

            auto e = _mm_mul_ps (k, _mm_sub_ps (t, level));
            e = _mm_min_ps (e, _mm_setzero_ps());
            e = _mm_max_ps (e, lowest);

            auto whole = _mm_cvttps_epi32 (e);
            whole = _mm_add_epi32 (whole, _mm_castps_si128 (_mm_cmplt_ps (e, _mm_cvtepi32_ps (whole))));
            const auto f = _mm_sub_ps (e, _mm_cvtepi32_ps (whole));
            auto p = _mm_add_ps (c (0.009196802124163912f), _mm_mul_ps (f, c (0.0017896650050336202f)));
            p = _mm_add_ps (c (0.05565866417205082f), _mm_mul_ps (f, p));
            p = _mm_add_ps (c (0.24020687405768382f), _mm_mul_ps (f, p));
            p = _mm_add_ps (c (0.6931475774688145f), _mm_mul_ps (f, p));
            p = _mm_add_ps (one, _mm_mul_ps (f, p));
            const auto scale = _mm_castsi128_ps (_mm_slli_epi32 (_mm_add_epi32 (whole, bias), 23));

            const auto y = _mm_mul_ps (_mm_mul_ps (scale, p), _mm_loadu_ps (dry + i));
            peaks = _mm_max_ps (peaks, _mm_and_ps (y, absMask));
            _mm_storeu_ps (wet + i, y);
        }

        peaks = _mm_max_ps (peaks, _mm_movehl_ps (peaks, peaks));
        peak = _mm_cvtss_f32 (_mm_max_ss (peaks, _mm_shuffle_ps (peaks, peaks, _MM_SHUFFLE (1, 1, 1, 1))));
#endif

        for (; i < n; ++i)
        {
            const auto t = thresholdLog2[step * i];
            const auto k = ratioFactor[step * i];
            wet[i] = kneeGain (envelope[i], t, k) * dry[i];
            const auto a = std::fabs (wet[i]);
            peak = peak < a ? a : peak;
        }

        return peak;
    }
} // namespace tarnikDsp
