#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

// Small block kernels of the audio path, written so the compiler can vectorise them.
namespace tarnikDsp
{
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

    constexpr float decibelsPerLog2 = 6.020599913279624f; // 20 log10 (2)

    inline double sumOfSquares (const float* data, int n) noexcept
    {
        double s[4] = { 0.0, 0.0, 0.0, 0.0 };
        int i = 0;

        for (; i + 4 <= n; i += 4)
            for (int j = 0; j < 4; ++j)
                s[j] += (double) data[i + j] * (double) data[i + j];

        for (; i < n; ++i)
            s[0] += (double) data[i] * (double) data[i];

        return (s[0] + s[1]) + (s[2] + s[3]);
    }

    inline double rms (const float* data, int n) noexcept
    {
        return n > 0 ? std::sqrt (sumOfSquares (data, n) / n) : 0.0;
    }

    // Whether the RMS of the block reaches `limit`; stops as soon as the answer is known.
    inline bool rmsReaches (const float* data, int n, double limit) noexcept
    {
        if (n <= 0)
            return false;

        const auto bound = limit * limit * n;
        double sum = 0.0;

        for (int start = 0; start < n; start += 64)
        {
            sum += sumOfSquares (data + start, n - start < 64 ? n - start : 64);

            if (sum >= bound)
                return true;
        }

        return std::sqrt (sum / n) >= limit;
    }

    inline bool containsNonFinite (const float* data, int n) noexcept
    {
        std::uint32_t found = 0;

        for (int i = 0; i < n; ++i)
            found |= (toBits (data[i]) & 0x7f800000u) == 0x7f800000u ? 1u : 0u;

        return found != 0;
    }

    // True when any sample is a normal non-zero number: with denormals treated as zero (as in
    // the audio callback) this is exactly "the block's RMS is not zero".
    inline bool hasSignal (const float* data, int n) noexcept
    {
        std::uint32_t found = 0;

        for (int i = 0; i < n; ++i)
            found |= toBits (data[i]) & 0x7f800000u;

        return found != 0;
    }

    inline float maxAbs (const float* data, int n) noexcept
    {
        float m[8] = {};
        int i = 0;

        for (; i + 8 <= n; i += 8)
            for (int j = 0; j < 8; ++j)
                m[j] = std::fabs (data[i + j]) > m[j] ? std::fabs (data[i + j]) : m[j];

        for (; i < n; ++i)
            m[0] = std::fabs (data[i]) > m[0] ? std::fabs (data[i]) : m[0];

        float result = 0.0f;
        for (auto v : m)
            result = v > result ? v : result;
        return result;
    }
} // namespace tarnikDsp
