// Our fixed-configuration replacements of JUCE's DSP classes, run side by side with the JUCE class
// they replace on a long varied signal.
#include "TestHelpers.h"

#include "TarnikLimiter.h"
#include "TarnikPreamp.h"

namespace
{
// An absolute bound per sample, so even outputs near full scale may differ from the JUCE class by
// no more than rounding noise.
constexpr float tolerance = 1.0e-6f;

// Bursts of noise and tones at many levels, digital silence, full-scale and overdriven squares,
// a sweep, clicks and DC steps; the two channels differ.
juce::AudioBuffer<float> variedSignal (int numChannels, double sampleRate, int seed)
{
    // A second and a half of audio cut into twentieth-of-a-second segments; at 48 kHz that is
    // 72000 samples in thirty segments of 2400.
    const auto samples = (int) (sampleRate * 1.5);
    juce::AudioBuffer<float> b (numChannels, samples);
    b.clear();
    // One generator serves both channels in turn, so the second channel draws different levels,
    // frequencies and kinds from the first.
    juce::Random rng (seed);
    const auto segment = (int) (sampleRate / 20.0);

    for (int c = 0; c < numChannels; ++c)
    {
        auto* data = b.getWritePointer (c);
        // The phase runs on across segments, and advances even in segments that don't use it, so
        // tones start without a phase reset.
        double phase = 0.0;

        // Channel c starts at kind c, and each later segment steps 1 to 3 kinds ahead modulo 8, so
        // consecutive segments never repeat a kind.
        for (int start = 0, kind = c; start < samples; start += segment, kind = (kind + 1 + rng.nextInt (3)) % 8)
        {
            const auto end = juce::jmin (samples, start + segment);
            // Levels spread evenly in decibels from -60 dB to +12 dB, so some bursts exceed full
            // scale.
            const auto level = juce::Decibels::decibelsToGain (-60.0f + 72.0f * rng.nextFloat());
            // Frequencies spread evenly on a log scale, 20 Hz at 0 up to 20 kHz at 1.
            const auto freq = 20.0 * std::pow (1000.0, rng.nextDouble());

            for (int i = start; i < end; ++i)
            {
                const auto t = (double) (i - start) / sampleRate;
                phase += freq / sampleRate;
                const auto sine = (float) std::sin (juce::MathConstants<double>::twoPi * phase);

                switch (kind)
                {
                    case 0:
                        // Noise fading with time: by the end of a 0.05 s segment the factor
                        // exp(-1.5) has left about 0.22 of the level.
                        data[i] = level * (rng.nextFloat() * 2.0f - 1.0f) * (float) std::exp (-t * 30.0);
                        break;
                    case 1:
                        data[i] = 0.0f;
                        break;
                    case 2:
                        data[i] = sine > 0.0f ? 1.0f : -1.0f;
                        break;
                    case 3:
                        // Peaks at 4, about 12 dB over full scale.
                        data[i] = 4.0f * sine;
                        break;
                    case 4:
                        data[i] = level * sine;
                        break;
                    case 5:
                        // A single-sample click every 97 samples, with zeros between.
                        data[i] = (i - start) % 97 == 0 ? 1.0f : 0.0f;
                        break;
                    case 6:
                        // A step from 0.7 to -0.2 halfway through the segment.
                        data[i] = (i - start) < segment / 2 ? 0.7f : -0.2f;
                        break;
                    default:
                        // The rate term 20 * 1000^(20t) climbs from 20 towards 20000 over one 0.05
                        // s segment.
                        data[i] = (float) std::sin (juce::MathConstants<double>::twoPi * 20.0 * std::pow (1000.0, t * 20.0) * t);
                        break;
                }
            }
        }
    }

    return b;
}

// Feeds `signal` to both processors in blocks of varying length and checks every sample.
template <typename Reference, typename Ours>
void expectSameOutput (const juce::AudioBuffer<float>& signal, Reference&& reference, Ours&& ours)
{
    auto expected = signal;
    auto actual = signal;
    // A fixed seed, so every run splits the signal at the same places.
    juce::Random rng (7);

    for (int start = 0; start < signal.getNumSamples();)
    {
        // Lengths of 1 to 700 samples, never above the 700-sample maximum block both tests prepare
        // the JUCE classes with; the last block is cut to what remains.
        const auto n = juce::jmin (signal.getNumSamples() - start, 1 + rng.nextInt (700));
        // The reference processes its copy in place, reading the block from sample `start`
        // onwards.
        juce::dsp::AudioBlock<float> block (expected.getArrayOfWritePointers(), (size_t) signal.getNumChannels(), (size_t) start, (size_t) n);
        reference (block);

        // Room for two channels only, so signals passed here must have one or two.
        float* channels[2] {};
        for (int c = 0; c < signal.getNumChannels(); ++c)
            channels[c] = actual.getWritePointer (c, start);
        ours (channels, signal.getNumChannels(), n);

        start += n;
    }

    // Compared only after the whole signal has gone through, so state carried across the uneven
    // block boundaries is checked too.
    for (int c = 0; c < signal.getNumChannels(); ++c)
        for (int i = 0; i < signal.getNumSamples(); ++i)
            ASSERT_NEAR (actual.getSample (c, i), expected.getSample (c, i), tolerance)
                << "channel " << c << ", sample " << i << ", input " << signal.getSample (c, i);
}
} // namespace

TEST (DspEquivalence, PreampMatchesTheLadderFilter)
{
    // One instance of each across every rate and layout, as a host re-prepares a running plug-in.
    TarnikPreamp ours;
    juce::dsp::LadderFilter<float> reference;
    reference.setMode (juce::dsp::LadderFilterMode::LPF12);
    reference.setCutoffFrequencyHz (TarnikPreamp::cutoffHz);
    reference.setResonance (TarnikPreamp::resonance);
    reference.setDrive (TarnikPreamp::drive);

    int seed = 1;

    for (auto rate : { 44100.0, 48000.0, 22050.0, 96000.0, 192000.0, 8000.0 })
    {
        for (int channels : { 2, 1 })
        {
            SCOPED_TRACE (juce::String (rate) + " Hz, " + juce::String (channels) + " channel(s)");
            // Re-prepared for each rate and layout while keeping whatever state the previous run
            // left, so both must handle a new prepare the same way.
            reference.prepare ({ rate, 700, (juce::uint32) channels });
            ours.prepare (rate);

            // Each run gets its own seed, 1 to 12, so no two runs see the same input.
            expectSameOutput (
                variedSignal (channels, rate, seed++),
                [&] (juce::dsp::AudioBlock<float>& block)
                { reference.process (juce::dsp::ProcessContextReplacing<float> (block)); },
                [&] (float* const* data, int numChannels, int n)
                { ours.process (data, numChannels, n); });
        }
    }
}

TEST (DspEquivalence, LimiterMatchesTheCompressor)
{
    TarnikLimiter ours;
    juce::dsp::Compressor<float> reference;
    int seed = 100;

    for (auto rate : { 48000.0, 44100.0, 192000.0, 96000.0, 22050.0, 8000.0 })
    {
        for (int channels : { 1, 2 })
        {
            SCOPED_TRACE (juce::String (rate) + " Hz, " + juce::String (channels) + " channel(s)");
            // Threshold, ratio, attack and release come from the constants the limiter exposes, so
            // both sides run the same fixed settings.
            reference.prepare ({ rate, 700, (juce::uint32) channels });
            reference.setThreshold (TarnikLimiter::thresholdDb);
            reference.setRatio (TarnikLimiter::ratio);
            reference.setAttack (TarnikLimiter::attackMs);
            reference.setRelease (TarnikLimiter::releaseMs);
            ours.prepare (rate);

            expectSameOutput (
                variedSignal (channels, rate, seed++),
                [&] (juce::dsp::AudioBlock<float>& block)
                { reference.process (juce::dsp::ProcessContextReplacing<float> (block)); },
                [&] (float* const* data, int numChannels, int n)
                { ours.process (data, numChannels, n); });
        }
    }
}

TEST (DspEquivalence, PreampRunsTheFollowerAsASeparatePassWould)
{
    for (int channels : { 2, 1 })
    {
        SCOPED_TRACE (channels);
        const auto signal = variedSignal (channels, 48000.0, 40 + channels);
        // The engine's follower step: it maps a sample and the previous state to the new state.
        const tarnikDsp::FollowerStep step (0.99f, 0.999f);

        TarnikPreamp fused, plain;
        fused.prepare (48000.0);
        plain.prepare (48000.0);
        // Non-zero starting states show that the fused pass takes up the state it is given rather
        // than starting from zero.
        float fusedState[2] { 0.5f, 0.25f }, plainState[2] { 0.5f, 0.25f };

        auto a = signal, b = signal;
        juce::AudioBuffer<float> envelopes (2, signal.getNumSamples());
        envelopes.clear();

        for (int start = 0; start < signal.getNumSamples(); start += 300)
        {
            const auto n = juce::jmin (300, signal.getNumSamples() - start);
            // In mono the second channel pointer is null and only channel 0 is processed.
            float* aChannels[2] { a.getWritePointer (0, start), channels > 1 ? a.getWritePointer (1, start) : nullptr };
            float* bChannels[2] { b.getWritePointer (0, start), channels > 1 ? b.getWritePointer (1, start) : nullptr };
            float* envelopeChannels[2] { envelopes.getWritePointer (0, start), envelopes.getWritePointer (1, start) };

            // The fused pass writes the preamp output in place and each sample's follower state
            // into the envelope buffer.
            fused.process (aChannels, channels, n, step, fusedState, envelopeChannels);
            plain.process (bChannels, channels, n);

            for (int c = 0; c < channels; ++c)
            {
                for (int i = 0; i < n; ++i)
                {
                    // The follower runs on the plain preamp's output, one sample after another, as
                    // a separate pass would.
                    plainState[c] = step (bChannels[c][i], plainState[c]);
                    // Exact equality: the fused pass must do the same float operations in the same
                    // order as the two passes.
                    ASSERT_EQ (aChannels[c][i], bChannels[c][i]) << start + i;
                    ASSERT_EQ (envelopeChannels[c][i], plainState[c]) << start + i;
                }
            }
        }

        // The final states must match as well, since the next block starts from them.
        EXPECT_EQ (fusedState[0], plainState[0]);
        EXPECT_EQ (fusedState[1], plainState[1]); // untouched in mono
    }
}

// The engine runs its detector inside the preamp when it reads the main bus; with the threshold's
// side-chain switch on and no side-chain connected it reads the same signal in a pass of its own.
TEST (DspEquivalence, DetectorInsideThePreampMatchesItsOwnPass)
{
    using namespace tarnikParameter;

    for (int blockSize : { 512, 37 })
    {
        SCOPED_TRACE (blockSize);
        TarnikCompressorAudioProcessor inside, separate;

        for (auto* p : { &inside, &separate })
        {
            testhelpers::setNeutral (*p);
            testhelpers::setPlain (*p, Preamp, 1.0f);
            testhelpers::setPlain (*p, Treshold, -30.0f);
            // Only the `separate` processor has the side-chain switch on, which makes it read the
            // main bus in its own pass.
            testhelpers::setPlain (*p, IsTresholdSideChainOn, p == &separate ? 1.0f : 0.0f);
            p->prepareToPlay (48000.0, blockSize);
        }

        // Bursts between stretches of digital silence, where the detector must stay as it was.
        auto signal = variedSignal (2, 48000.0, 77);
        // Every third stretch of 3000 samples is zeroed: 3000 to 5999, 12000 to 14999, and so on.
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < signal.getNumSamples(); ++i)
                if ((i / 3000) % 3 == 1)
                    signal.setSample (c, i, 0.0f);

        const auto expected = testhelpers::render (separate, signal, blockSize);
        const auto actual = testhelpers::render (inside, signal, blockSize);

        // Bit-exact: moving the detector into the preamp must not change a single output sample.
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < signal.getNumSamples(); ++i)
                ASSERT_EQ (actual.getSample (c, i), expected.getSample (c, i)) << c << ":" << i;
    }
}
