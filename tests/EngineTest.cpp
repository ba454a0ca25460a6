/*
 * Exercises the compressor engine through whole-buffer renders. The fixture puts a processor in
 * neutral settings and prepares it at 48 kHz with 512-sample blocks. Each test then measures
 * per-sample gains or magnitudes against numbers worked out from threshold, ratio and ramp
 * lengths; the arithmetic assumes a -10 dB threshold at 4:1 with auto modes off. Two tests add a
 * second processor or a reference filter and demand sample-exact agreement, so a change in
 * rounding or summation order shows up there first.
 */
#include "TestHelpers.h"

using namespace testhelpers;
using namespace tarnikParameter;

namespace
{
    // Fills every channel with one value, so the detector sees a steady envelope and the gain
    // settles to a single number.
    juce::AudioBuffer<float> constant (int channels, int samples, float value)
    {
        juce::AudioBuffer<float> b (channels, samples);
        for (int c = 0; c < channels; ++c)
            juce::FloatVectorOperations::fill (b.getWritePointer (c), value, samples);
        return b;
    }

    struct Engine : public ::testing::Test
    {
        void SetUp() override
        {
            setNeutral (p);
            p.prepareToPlay (sampleRate, blockSize);
        }

        // Gain at one sample, in dB, taken as output over input; callers pick samples where the
        // input is non-zero, which every constant buffer here is.
        float gainDbAt (const juce::AudioBuffer<float>& in, const juce::AudioBuffer<float>& out, int channel, int index)
        {
            return toDb (std::abs (out.getSample (channel, index) / in.getSample (channel, index)));
        }

        static constexpr double sampleRate = 48000.0;
        static constexpr int blockSize = 512;
        TarnikCompressorAudioProcessor p;
    };
} // namespace

TEST_F (Engine, GainComputerGivesTheHardKneeReduction)
{
    // A steady envelope of -4 dBFS at -10 dB and 4:1: (-10 + 4) x 0.75 = -4.5 dB.
    const auto in = constant (2, 48000, juce::Decibels::decibelsToGain (-4.0f));
    const auto out = render (p, in, blockSize);
    // Index 47999 is the last sample, one full second in, where attack and release have long
    // settled.
    EXPECT_NEAR (gainDbAt (in, out, 0, 47999), -4.5f, 0.01f);
    EXPECT_NEAR (gainDbAt (in, out, 1, 47999), -4.5f, 0.01f);
}

TEST_F (Engine, PrechargedDetectorMeetsTheFirstBlockAsFullScale)
{
    // -20 dBFS is below the -10 dB threshold, yet the first sample sees an envelope near 0 dBFS.
    const auto in = constant (2, 48000, 0.1f);
    const auto out = render (p, in, blockSize);
    // With the envelope near 0 dBFS, the reduction is (-10 - 0) x 0.75 = -7.5 dB, although the
    // signal's own level calls for none.
    EXPECT_NEAR (gainDbAt (in, out, 0, 0), -7.5f, 0.05f);
    EXPECT_LT (gainDbAt (in, out, 0, 100), gainDbAt (in, out, 0, 400)); // releasing
    EXPECT_NEAR (gainDbAt (in, out, 0, 47999), 0.0f, 0.01f);
}

TEST_F (Engine, RatioOneAndMixZeroAreTransparent)
{
    const auto in = makeSine (2, 9600, sampleRate, 997.0, 0.9f);

    setPlain (p, Ratio, 1.0f);
    p.prepareToPlay (sampleRate, blockSize); // no glide
    auto out = render (p, in, blockSize);
    // Ratio 1 must give bit-identical output, not merely close output, hence ASSERT_EQ on every
    // sample.
    for (int i = 0; i < in.getNumSamples(); ++i)
        ASSERT_EQ (out.getSample (1, i), in.getSample (1, i)) << i;

    setPlain (p, Ratio, 8.0f);
    setPlain (p, Mix, 0.0f);
    p.prepareToPlay (sampleRate, blockSize); // no glide
    out = render (p, in, blockSize);
    for (int i = 0; i < in.getNumSamples(); ++i)
        ASSERT_EQ (out.getSample (0, i), in.getSample (0, i)) << i;
}

TEST_F (Engine, ThresholdAndMixGlideLinearlyOverTheirRamps)
{
    const auto level = juce::Decibels::decibelsToGain (-4.0f);
    render (p, constant (2, 48000, level), blockSize); // settle at -4.5 dB of reduction

    setPlain (p, Treshold, -30.0f); // reduction heads for (-30 + 4) x 0.75 = -19.5 dB over 5760 samples
    const auto in = constant (2, 9216, level);
    const auto out = render (p, in, blockSize);
    // Sample 2880 is halfway through the 5760-sample ramp, so a linear glide lands at the midpoint
    // of -4.5 and -19.5 dB, which is -12 dB.
    EXPECT_NEAR (gainDbAt (in, out, 0, 2880), -12.0f, 0.05f);
    EXPECT_NEAR (gainDbAt (in, out, 0, 5760), -19.5f, 0.05f);
    EXPECT_NEAR (gainDbAt (in, out, 0, 9000), -19.5f, 0.01f);

    // Mix 100 -> 0 % glides over 4800 samples: halfway, half of the reduction is mixed away.
    setPlain (p, Mix, 0.0f);
    const auto mixed = render (p, in, blockSize);
    const auto wet = juce::Decibels::decibelsToGain (-19.5f);
    // At sample 2400, half of 4800, the output is half wet and half dry, both measured relative to
    // the input level.
    EXPECT_NEAR (mixed.getSample (0, 2400) / level, 0.5f * wet + 0.5f, 1e-3);
    EXPECT_NEAR (mixed.getSample (0, 9000) / level, 1.0f, 1e-6);
}

TEST_F (Engine, LimiterHoldsALoudSineNearFullScale)
{
    setPlain (p, Mix, 0.0f);
    setPlain (p, Limiter, 1.0f);
    p.prepareToPlay (sampleRate, blockSize);
    // A 2.0-amplitude sine is about 6 dB over full scale; mix 0 makes the compressor path
    // transparent, as the test above shows, and the first 4800 samples are skipped while the
    // limiter settles.
    const auto out = render (p, makeSine (2, 48000, sampleRate, 100.0, 2.0f), blockSize);
    EXPECT_LT (out.getMagnitude (0, 4800, 43200), 1.05f);
    EXPECT_GT (out.getMagnitude (0, 4800, 43200), 0.9f);
}

TEST_F (Engine, PreampAttenuatesAbove13kHz)
{
    setPlain (p, Mix, 0.0f);
    setPlain (p, Preamp, 1.0f);
    p.prepareToPlay (sampleRate, blockSize);

    const auto gainAt = [this] (double freq)
    {
        const auto in = makeSine (2, 24000, sampleRate, freq, 0.05f);
        const auto out = render (p, in, blockSize);
        // Gain is taken over the second half of each 24000-sample render, after the filter's
        // start-up has passed.
        return out.getMagnitude (0, 12000, 12000) / in.getMagnitude (0, 12000, 12000);
    };

    const auto low = gainAt (1000.0);
    const auto high = gainAt (20000.0);
    EXPECT_LT (toDb (high) - toDb (low), -6.0f);
}

TEST_F (Engine, SampleRateChangeWithoutPrepareReprepares)
{
    p.setRateAndBufferSizeDetails (96000.0, blockSize);
    render (p, constant (2, 1024, 0.5f), blockSize);
    // Changing the rate without calling prepareToPlay must still be picked up on the next
    // processed block.
    EXPECT_EQ (p.lastSampleRate, 96000.0f);

    // The threshold ramp now takes floor(0.12 x 96000) = 11520 samples.
    setPlain (p, Treshold, -30.0f);
    // This block size works out to 1524, which fits neither the ramp nor the prepared size; 5760
    // samples are half of 11520, so the threshold should sit midway between -10 and -30 dB.
    render (p, constant (2, 5760, 0.5f), blockSize * 2 + 256 + 128 + 64 + 32 + 16 + 8 + 4 + 2 + 1 - 11);
    EXPECT_NEAR (p.compressor->getCurrentThreshold(), -20.0f, 0.01f);
}

TEST_F (Engine, OddBlockLengthsMatchOneBigBlock)
{
    // Block size alone must not change the detector or the gain computer (auto modes off).
    const auto in = makeSine (2, 6000, sampleRate, 150.0, 0.8f);
    const auto reference = render (p, in, 6000);

    TarnikCompressorAudioProcessor other;
    setNeutral (other);
    other.prepareToPlay (sampleRate, 6000);
    // 6000 samples in 37-sample blocks means 162 full blocks plus 6 samples, and every output
    // sample must stay within 1e-6 of the one-block reference.
    const auto odd = render (other, in, 37);

    for (int i = 0; i < in.getNumSamples(); ++i)
        ASSERT_NEAR (odd.getSample (0, i), reference.getSample (0, i), 1e-6) << i;
}

TEST (Preamp, BlockProcessingMatchesTheLadderFilter)
{
    TarnikPreamp ours;
    juce::dsp::LadderFilter<float> reference;

    // TarnikPreamp is driven through its LadderFilter base, so both filters receive identical
    // settings from the same calls.
    for (juce::dsp::LadderFilter<float>* f : { static_cast<juce::dsp::LadderFilter<float>*> (&ours), &reference })
    {
        f->setMode (juce::dsp::LadderFilterMode::LPF12);
        f->setCutoffFrequencyHz (13000.0f);
        f->setResonance (0.0f);
        f->setDrive (2.2f);
        f->prepare ({ 44100.0, 512, 2 });
    }

    auto a = makeSine (2, 4096, 44100.0, 5000.0, 1.3f);
    auto b = a;
    // The raw-pointer path must equal the library's context path bit for bit on both channels, for
    // the same 5 kHz sine at 1.3 with drive 2.2.
    ours.processInPlace (a.getArrayOfWritePointers(), 2, 4096);
    juce::dsp::AudioBlock<float> block (b);
    reference.process (juce::dsp::ProcessContextReplacing<float> (block));

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 4096; ++i)
            ASSERT_EQ (a.getSample (c, i), b.getSample (c, i)) << c << ":" << i;
}
