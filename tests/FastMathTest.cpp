/*
 * Checks the polynomial log2 and exp2 behind the gain computer, the knee gain in its scalar and
 * block forms, and the shortcut that skips groups of samples below the knee. It also checks the
 * block scans that feed the levels and the silence gate. Most tests run a fast path and a slower
 * or exact path from the same header and require identical results, so a change to either side
 * must keep them bit-equal. Only the log and exp bounds and the overall knee error are given a
 * tolerance.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "TarnikDsp.h"

// The gain computer uses polynomial log2/exp2; its error must stay far below what anyone hears.
TEST (FastMath, KneeGainWithinAThousandthOfADecibelOverTheWholeRange)
{
    // Largest gap between the fast knee gain and the exact dB formula, over every threshold, ratio
    // and envelope tried below.
    double worstDb = 0.0;

    for (float thresholdDb = -50.0f; thresholdDb <= 0.0f; thresholdDb += 2.5f)
    {
        for (float ratio : { 1.0f, 1.01f, 1.5f, 2.0f, 4.0f, 7.3f, 16.0f })
        {
            // k is the fraction of the overshoot removed: ratio 4 gives 0.75, and ratio 1 gives 0,
            // meaning no reduction.
            const auto k = 1.0f - 1.0f / ratio;

            // Envelopes from silence to +40 dBFS, densely on a log scale, plus zero.
            for (int step = -1; step <= 14000; ++step)
            {
                // Step -1 gives silence; steps 0 to 14000 give -100 dB plus step/100 dB, so step
                // 14000 reaches +40 dBFS in 0.01 dB increments.
                const auto envelope = step < 0 ? 0.0f : (float) std::pow (10.0, (step / 100.0 - 100.0) / 20.0);
                const auto e = envelope > 0.0f ? std::max (20.0 * std::log10 ((double) envelope), -100.0) : -100.0;
                // Exact reduction is threshold minus envelope, times k, capped at 0 so it never
                // boosts; at a -10 dB threshold, 4:1 and -4 dBFS, this is -4.5 dB.
                const auto exactDb = std::min (0.0, (thresholdDb - e) * k);
                // The kernel takes its threshold in base-2 log units rather than in dB.
                const auto t = thresholdDb / tarnikDsp::decibelsPerLog2;
                const auto gain = tarnikDsp::kneeGain (envelope, t, k);
                ASSERT_GT (gain, 0.0f);

                // The block kernel (vector path for the first four, scalar tail) matches exactly.
                const float envelopes[5] { envelope, envelope, envelope, envelope, envelope };
                const float dry[5] { 1.0f, 1.0f, 1.0f, 1.0f, 1.0f };
                float wet[5];
                // With a dry signal of 1 the output is the gain itself; the final 0 makes every
                // sample read the single t and k, whereas the ramp test passes 1 with per-sample
                // arrays.
                tarnikDsp::applyKneeGain (envelopes, dry, wet, 5, &t, &k, 0);
                for (auto w : wet)
                    ASSERT_EQ (w, gain) << envelope;
                worstDb = std::max (worstDb, std::abs (20.0 * std::log10 ((double) gain) - exactDb));

                // Transparent below the knee and at ratio 1, not merely close.
                if (e < thresholdDb - 0.01 || ratio == 1.0f)
                {
                    ASSERT_EQ (gain, 1.0f) << envelope << " " << thresholdDb;
                }
            }
        }
    }

    EXPECT_LT (worstDb, 0.001);
}

TEST (FastMath, BelowKneeShortcutChangesNothing)
{
    for (float thresholdDb : { -50.0f, -20.0f, -3.3f, 0.0f })
    {
        const auto t = thresholdDb / tarnikDsp::decibelsPerLog2;
        const auto k = 0.75f;
        // Linear level 0.01 dB under the threshold, passed as the last argument so that groups
        // below it may skip the gain math without changing any result.
        const auto safe = (float) std::exp2 ((double) t - 0.01 / tarnikDsp::decibelsPerLog2);

        // Envelopes sweeping through the knee in groups of four.
        std::vector<float> envelope, dry;
        for (int step = 0; step < 4000; ++step)
        {
            // Each sweep runs from 0.5 dB under the threshold to 0.5 dB over it in 0.00025 dB
            // steps, so groups of four fall below, across and above the knee.
            envelope.push_back ((float) std::pow (10.0, (thresholdDb - 0.5 + step * 0.00025) / 20.0));
            dry.push_back (0.3f + 0.0001f * (float) step);
        }

        std::vector<float> plain (envelope.size()), quick (envelope.size());
        tarnikDsp::applyKneeGain (envelope.data(), dry.data(), plain.data(), (int) envelope.size(), &t, &k, 0);
        tarnikDsp::applyKneeGain (envelope.data(), dry.data(), quick.data(), (int) envelope.size(), &t, &k, 0, safe);
        EXPECT_EQ (plain, quick) << thresholdDb;
    }
}

// While threshold and ratio ramp, the block's lowest threshold decides which groups skip.
TEST (FastMath, BelowKneeShortcutChangesNothingWhileControlsRamp)
{
    for (auto [fromDb, toDb] : { std::pair (-20.0f, -19.0f), std::pair (-19.0f, -20.0f), std::pair (-40.0f, -3.0f) })
    {
        std::vector<float> envelope, dry, threshold, ratio;

        for (int step = 0; step < 4000; ++step)
        {
            threshold.push_back (fromDb + (toDb - fromDb) * (float) step / 4000.0f);
            // Ratio rises from 1 to about 13 over the block, so k changes on every sample as well.
            ratio.push_back (1.0f + 0.003f * (float) step);
            // Envelopes sweeping up and down through the moving knee.
            const auto aroundDb = std::min (fromDb, toDb) - 1.0f + 0.002f * (float) (step % 1000) * (float) (std::abs (toDb - fromDb) + 2.0f);
            envelope.push_back ((float) std::pow (10.0, aroundDb / 20.0));
            dry.push_back (0.3f + 0.0001f * (float) step);
        }

        // A level below the block's lowest threshold is below the threshold of every sample in the
        // block, so only that threshold can decide the skip.
        const auto lowest = std::min (fromDb, toDb) / tarnikDsp::decibelsPerLog2;
        std::vector<float> plain (envelope.size()), quick (envelope.size());
        const auto n = (int) envelope.size();
        // Converts the dB thresholds and the ratios in place, so the same arrays then serve as the
        // per-sample controls.
        tarnikDsp::toKneeControls (threshold.data(), ratio.data(), n);
        tarnikDsp::applyKneeGain (envelope.data(), dry.data(), plain.data(), n, threshold.data(), ratio.data(), 1);
        tarnikDsp::applyKneeGain (envelope.data(), dry.data(), quick.data(), n, threshold.data(), ratio.data(), 1,
                                  tarnikDsp::levelSurelyBelowKnee (lowest));
        EXPECT_EQ (plain, quick) << fromDb << " -> " << toDb;
        EXPECT_NE (plain, dry); // the sweep does reach the knee
    }
}

TEST (FastMath, Log2AndExp2Bounds)
{
    // Inputs run from 1e-30 to 1e30 in 1.37% steps, and the bound is an absolute error in log2
    // units.
    for (double x = 1.0e-30; x < 1.0e30; x *= 1.0137)
        ASSERT_NEAR (tarnikDsp::fastLog2 ((float) x), std::log2 ((float) x), 2e-5) << x;

    // Exp2 is checked down to -126, the smallest normal float exponent, against a relative bound.
    for (float x = -126.0f; x <= 0.0f; x += 0.0013f)
        ASSERT_NEAR (tarnikDsp::fastExp2 (x) / std::exp2 (x), 1.0, 5e-7) << x;

    // Exact at 0 and at -1, so a zero reduction gives a gain of exactly 1.
    EXPECT_EQ (tarnikDsp::fastExp2 (0.0f), 1.0f);
    EXPECT_EQ (tarnikDsp::fastExp2 (-1.0f), 0.5f);
}

TEST (FastMath, BlockScans)
{
    float data[37] {};
    // An all-zero block reports neither normal nor out-of-range values, because zero does not
    // count as normal.
    EXPECT_FALSE (tarnikDsp::scanExponents (data, 37).anyNormal);
    EXPECT_FALSE (tarnikDsp::scanExponents (data, 37).anyOutOfRange);
    data[36] = -1.0e-20f; // in the scalar tail
    EXPECT_TRUE (tarnikDsp::scanExponents (data, 37).anyNormal);
    // NaN, both infinities, huge values and a magnitude of exactly largestSample are each flagged,
    // wherever they sit in the block.
    data[17] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE (tarnikDsp::scanExponents (data, 37).anyOutOfRange);
    data[17] = -std::numeric_limits<float>::infinity();
    EXPECT_TRUE (tarnikDsp::scanExponents (data, 37).anyOutOfRange);
    data[17] = 1.0e38f;
    EXPECT_TRUE (tarnikDsp::scanExponents (data, 37).anyOutOfRange);
    data[17] = -tarnikDsp::largestSample;
    EXPECT_TRUE (tarnikDsp::scanExponents (data, 37).anyOutOfRange);
    // One step below largestSample, in either sign, is still in range, so the bound excludes
    // largestSample itself.
    data[36] = std::nextafter (tarnikDsp::largestSample, 0.0f);
    data[17] = -data[36];
    EXPECT_FALSE (tarnikDsp::scanExponents (data, 37).anyOutOfRange);
    data[36] = -1.0e-20f;
    data[17] = -3.0f;
    EXPECT_FALSE (tarnikDsp::scanExponents (data, 37).anyOutOfRange);
    EXPECT_EQ (tarnikDsp::maxAbs (data, 37), 3.0f);
    // Only -3 contributes, since (1e-20) squared vanishes: 3 / sqrt(37) is about 0.4932, which
    // reaches 0.49 but not 0.5.
    EXPECT_NEAR (tarnikDsp::rms (data, 37), 3.0 / std::sqrt (37.0), 1e-12);
    EXPECT_NEAR (tarnikDsp::measure (data, 37).rms, 3.0 / std::sqrt (37.0), 1e-12);
    EXPECT_EQ (tarnikDsp::measure (data, 37).peak, 3.0f);
    EXPECT_TRUE (tarnikDsp::rmsReaches (data, 37, 0.49));
    EXPECT_FALSE (tarnikDsp::rmsReaches (data, 37, 0.5));
}

// The engine's silence gate decides blocks of up to one run from sums other scans took; at a
// limit equal to the block's own RMS any difference in those sums would flip the answer.
TEST (FastMath, SilenceGateFromMeasuredSumsMatchesItsOwnScan)
{
    std::vector<float> data ((size_t) tarnikDsp::rmsReachesRun);
    unsigned seed = 12345;

    for (auto n : { 1, 3, 8, 13, 31, 32, 33, 63, tarnikDsp::rmsReachesRun })
    {
        for (auto& x : data)
        {
            // A fixed linear congruential generator gives the same data on every run; the top 24
            // bits are mapped into [-1.5e-4, 1.5e-4).
            seed = seed * 1664525u + 1013904223u;
            x = ((float) (seed >> 8) / 16777216.0f - 0.5f) * 3.0e-4f;
        }

        constexpr auto allFields = tarnikDsp::sumSquares | tarnikDsp::peakMagnitude | tarnikDsp::minAndMax | tarnikDsp::exponentBits;
        const auto own = tarnikDsp::rms (data.data(), n);

        // The limits are the block's own RMS and the doubles one step either side of it, where any
        // difference in the sums would flip the answer, plus a fixed 1e-4.
        for (auto limit : { own, std::nextafter (own, 0.0), std::nextafter (own, 1.0), 1.0e-4 })
        {
            const auto scanned = tarnikDsp::rmsReaches (data.data(), n, limit);
            EXPECT_EQ (tarnikDsp::rmsReaches (tarnikDsp::measure (data.data(), n), n, limit), scanned) << n << " " << limit;
            // scanChannel with every field requested, turned into levels by toLevels, must answer
            // exactly as the direct scan does.
            EXPECT_EQ (tarnikDsp::rmsReaches (tarnikDsp::toLevels (tarnikDsp::scanChannel<allFields> (data.data(), n), n), n, limit), scanned) << n << " " << limit;
        }

        EXPECT_TRUE (tarnikDsp::rmsReaches (tarnikDsp::measure (data.data(), n), n, own));
        // A limit just above the RMS is never reached, so the comparison is exact rather than
        // loose.
        EXPECT_FALSE (tarnikDsp::rmsReaches (tarnikDsp::measure (data.data(), n), n, std::nextafter (own * 1.0000001, 1.0)));
    }
}
