/*
 * Checks what the processor feeds to the meters and to the history display. The meters are
 * per-channel input and output level and peak atomics. The display uses the dbViewer's rings of
 * points, each a range of values over 2048 samples, tracked by the counters nextSample and
 * subSampleCount. Tests either render through the processor or push straight into a ring, then
 * compare counters and points against values worked out from the block lengths.
 */
#include "TestHelpers.h"

using namespace testhelpers;
using namespace tarnikParameter;
using Ring = TarnikDbViewerComponent::ChannelInfo;

namespace
{
    struct Feeds : public ::testing::Test
    {
        void SetUp() override
        {
            setNeutral (p);
            p.prepareToPlay (48000.0, 512);
        }

        // Only the first channel's ring of each set is examined.
        Ring& ring (juce::OwnedArray<Ring>& set) { return *set.getFirst(); }

        TarnikCompressorAudioProcessor p;
    };

    // Flips sign every 8 samples, so each 16-sample period, and any 512-sample block, has an RMS
    // and a peak equal to its amplitude.
    juce::AudioBuffer<float> squareWave (int samples, float left, float right)
    {
        juce::AudioBuffer<float> b (2, samples);
        for (int i = 0; i < samples; ++i)
        {
            const auto sign = (i / 8) % 2 == 0 ? 1.0f : -1.0f;
            b.setSample (0, i, sign * left);
            b.setSample (1, i, sign * right);
        }
        return b;
    }
} // namespace

TEST_F (Feeds, MetersForSquareWavesAndLeftOnlySignals)
{
    render (p, squareWave (512, 1.0f, 1.0f), 512);
    for (int c = 0; c < 2; ++c)
    {
        // A full-scale square wave gives a level and a peak that both equal the amplitude, 1.
        EXPECT_FLOAT_EQ (p.inputLevels[(size_t) c], 1.0f);
        EXPECT_FLOAT_EQ (p.inputPeaks[(size_t) c], 1.0f);
    }

    render (p, squareWave (512, 0.5f, 0.0f), 512);
    EXPECT_FLOAT_EQ (p.inputLevels[0], 0.5f);
    EXPECT_FLOAT_EQ (p.inputPeaks[0], 0.5f);
    // A silent right channel must read exactly zero, not some floor value.
    EXPECT_EQ (p.inputLevels[1].load(), 0.0f);
    EXPECT_EQ (p.inputPeaks[1].load(), 0.0f);
    EXPECT_EQ (p.outputLevels[1].load(), 0.0f);
    // 0.5 is about -6 dBFS, above the neutral threshold, so the output peak comes out lower.
    EXPECT_LT (p.outputPeaks[0].load(), 0.5f); // compressed
}

TEST_F (Feeds, BypassFeedsTheSameSignalToInputAndOutput)
{
    setPlain (p, Bypass, 1.0f);
    // Even with bypass and +12 dB of input gain, the input and output meters and rings must read
    // the same signal.
    setPlain (p, InputGain, 12.0f);
    const auto in = makeSine (2, 4096, 48000.0, 300.0, 0.7f);
    render (p, in, 512);

    for (int c = 0; c < 2; ++c)
    {
        EXPECT_EQ (p.outputLevels[(size_t) c].load(), p.inputLevels[(size_t) c].load());
        EXPECT_EQ (p.outputPeaks[(size_t) c].load(), p.inputPeaks[(size_t) c].load());
    }

    auto& input = ring (p.dbViewer->inputChannels);
    auto& output = ring (p.dbViewer->outputChannels);
    // The rings must agree both in position and in every point.
    EXPECT_EQ (input.nextSample.load(), output.nextSample.load());
    for (int i = 0; i < input.getSize(); ++i)
        ASSERT_EQ (input.getPoint (i), output.getPoint (i)) << i;
}

TEST_F (Feeds, HistoryGetsOnePointPer2048Samples)
{
    setPlain (p, Treshold, -20.0f);
    auto& threshold = ring (p.dbViewer->tresholdChannels);
    const auto first = threshold.nextSample.load();

    render (p, squareWave (4096, 0.5f, 0.5f), 512); // the silence resync starts fresh points here
    const auto after = threshold.nextSample.load();
    render (p, squareWave (4096, 0.5f, 0.5f), 512);

    // The second 4096-sample render adds 4096 / 2048 = 2 points, at after + 1 and after + 2, each
    // holding only -20 dB.
    EXPECT_EQ (threshold.nextSample.load() - after, 2);
    for (auto index : { after + 1, after + 2 })
    {
        EXPECT_NEAR (threshold.getPoint (index).getStart(), -20.0f, 1e-4);
        EXPECT_NEAR (threshold.getPoint (index).getEnd(), -20.0f, 1e-4);
    }
    EXPECT_GE (after, first);

    auto& input = ring (p.dbViewer->inputChannels);
    // The point at nextSample already spans the square wave's full range, -0.5 to 0.5.
    EXPECT_EQ (input.getPoint (input.nextSample.load()), juce::Range<float> (-0.5f, 0.5f));
}

TEST_F (Feeds, BatchedPushesMatchOneSampleAtATime)
{
    juce::Random rng (3);
    std::vector<float> data (20000);
    for (auto& v : data)
        v = rng.nextFloat() * 2.0f - 1.0f;

    // Two 325-point rings on the same viewer: one is fed in batches, the other one sample at a
    // time.
    Ring batched (*p.dbViewer, 325), reference (*p.dbViewer, 325);

    for (size_t pos = 0; pos < data.size();)
    {
        // Chunks of 1 to 3000 samples can exceed a 2048-sample point, so batches start, cross and
        // end inside points.
        const auto n = juce::jmin ((size_t) rng.nextInt (3000) + 1, data.size() - pos);
        const auto constantRun = rng.nextBool();

        if (constantRun)
            batched.pushConstant (data[pos], (int) n);
        else
            batched.pushSamples (data.data() + pos, (int) n);

        for (size_t i = 0; i < n; ++i)
            reference.pushSample (constantRun ? data[pos] : data[pos + i]);

        pos += n;
    }

    // Both counters and every point must match exactly.
    EXPECT_EQ (batched.nextSample.load(), reference.nextSample.load());
    EXPECT_EQ (batched.subSampleCount.load(), reference.subSampleCount.load());
    for (int i = 0; i < 325; ++i)
        ASSERT_EQ (batched.getPoint (i), reference.getPoint (i)) << i;
}

TEST_F (Feeds, SilenceResynchronisesAllSixRings)
{
    render (p, squareWave (3000, 0.5f, 0.5f), 512);
    juce::AudioBuffer<float> silence (2, 1024);
    silence.clear();
    // 1024 silent samples after 3000 loud ones set up the resync that happens on the next loud
    // block.
    render (p, silence, 512);

    const auto before = ring (p.dbViewer->inputChannels).nextSample.load();
    render (p, squareWave (512, 0.5f, 0.5f), 512);

    // The first loud block starts a new point with its first sample: the pending point completes.
    auto& input = ring (p.dbViewer->inputChannels);
    EXPECT_EQ (input.nextSample.load(), before + 1);
    EXPECT_EQ (input.subSampleCount.load(), 2048 - 511);

    // The curves were pushed before the resync, so they start a new point with the next block.
    auto& ratio = ring (p.dbViewer->ratioChannels);
    EXPECT_EQ (ratio.subSampleCount.load(), 0);
}

TEST_F (Feeds, ScreenSpeedResizeKeepsIndices)
{
    auto& input = ring (p.dbViewer->inputChannels);
    input.setBufferSize (325);
    // Pushes 325 constant points, each holding its starting sample index, which fills the ring
    // exactly once.
    for (int i = 0; i < 325 * 2048 - 100; i += 2048)
        input.pushConstant ((float) i, 2048);

    const auto next = input.nextSample.load();
    std::vector<juce::Range<float>> points;
    for (int i = 0; i < 325; ++i)
        points.push_back (input.getPoint (i));

    // Full screen speed asks for 1024 points; the resize is carried out on the message thread,
    // hence runMessages.
    p.parameters[ScreenSpeed]->setValueNotifyingHost (1.0f);
    runMessages (50);

    EXPECT_EQ (input.getSize(), 1024);
    EXPECT_EQ (p.dbViewer->historyLength.load(), 1024);
    EXPECT_EQ (input.nextSample.load(), next);
    for (int i = 0; i < 325; ++i)
        ASSERT_EQ (input.getPoint (i), points[(size_t) i]) << i;
    // On growth, existing indices keep their points and the new slots are empty ranges.
    for (int i = 325; i < 1024; ++i)
        ASSERT_EQ (input.getPoint (i), juce::Range<float>()) << i;

    input.setBufferSize (100);
    EXPECT_EQ (input.getSize(), 100);
    // On shrinking, indices below the new size keep their points, and nextSample wraps to 0 when
    // it falls outside.
    EXPECT_EQ (input.nextSample.load(), next >= 100 ? 0 : next);
    EXPECT_EQ (input.getPoint (50), points[50]);
}
