/*
 * Checks the processor from a host's side: the fixed answers it gives, which bus layouts it
 * accepts, and how the input gain ramp, output gain, bypass and a mono layout affect rendered
 * audio. Each test builds a processor, sets parameters through the shared helpers, prepares it and
 * renders whole buffers in blocks of the given size. The results are then compared, sample by
 * sample or by peak, with numbers worked out from the settings.
 */
#include "TestHelpers.h"

using namespace testhelpers;
using Set = juce::AudioChannelSet;

TEST (Processor, HostAnswers)
{
    // A fresh processor that was never prepared: these answers must hold before any audio setup.
    TarnikCompressorAudioProcessor p;
    EXPECT_EQ (p.getName(), juce::String ("Tarnik Studio Veldrin Compressor"));
    EXPECT_FALSE (p.acceptsMidi());
    EXPECT_FALSE (p.producesMidi());
    EXPECT_FALSE (p.isMidiEffect());
    EXPECT_EQ (p.getTailLengthSeconds(), 0.0);
    EXPECT_EQ (p.getNumPrograms(), 1);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_TRUE (p.getProgramName (0).isEmpty());
    EXPECT_TRUE (p.hasEditor());
    EXPECT_EQ (p.getLatencySamples(), 0);
    EXPECT_EQ (p.getBypassParameter(), nullptr);
    // Two input buses: the main one and, at index 1, a side-chain that starts disabled.
    EXPECT_EQ (p.getBusCount (true), 2);
    EXPECT_EQ (p.getBusCount (false), 1);
    EXPECT_EQ (p.getBus (true, 1)->getName(), juce::String ("Sidechain"));
    EXPECT_FALSE (p.getBus (true, 1)->isEnabled());
    EXPECT_EQ (p.sizeState.load(), 0);

    for (auto* parameter : p.parameters)
        EXPECT_NE (parameter, nullptr);
    EXPECT_NE (p.compressor, nullptr);
    EXPECT_NE (p.dbViewer, nullptr);
    EXPECT_NE (p.presetDirectory, nullptr);
}

TEST (Processor, LayoutAcceptance)
{
    TarnikCompressorAudioProcessor p;

    struct Case
    {
        Set in, out, side;
        bool accepted;
    };

    // A layout is accepted only when the main input and output match and are mono or stereo. The
    // side-chain may be off, mono or stereo whatever the main width, so a mono main bus with a
    // stereo key passes.
    const Case cases[] = {
        { Set::stereo(), Set::stereo(), Set::disabled(), true },
        { Set::stereo(), Set::stereo(), Set::mono(), true },
        { Set::stereo(), Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::mono(), Set::disabled(), true },
        { Set::mono(), Set::mono(), Set::stereo(), true },
        { Set::mono(), Set::stereo(), Set::disabled(), false },
        { Set::stereo(), Set::mono(), Set::disabled(), false },
        { Set::create5point1(), Set::create5point1(), Set::disabled(), false },
        { Set::quadraphonic(), Set::quadraphonic(), Set::disabled(), false },
        { Set::disabled(), Set::disabled(), Set::disabled(), false },
    };

    for (const auto& c : cases)
    {
        // Input bus 0 is the main bus and bus 1 the side-chain, the same order getBus (true, 1)
        // relies on above.
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        layout.inputBuses.add (c.side);
        layout.outputBuses.add (c.out);
        EXPECT_EQ (p.isBusesLayoutSupported (layout), c.accepted)
            << c.in.getDescription() << " / " << c.out.getDescription() << " / " << c.side.getDescription();
    }
}

namespace
{
    struct NeutralProcessor : public ::testing::Test
    {
        void SetUp() override
        {
            setNeutral (p);
            setPlain (p, tarnikParameter::Mix, 0.0f); // dry path only: gain stages are all that act
            // The rate and block size matter below: the input gain ramp is checked over exactly
            // the first 512 samples.
            p.prepareToPlay (48000.0, 512);
        }

        TarnikCompressorAudioProcessor p;
    };
} // namespace

TEST_F (NeutralProcessor, InputGainRaisesTheDryPathWithoutAStep)
{
    // 4800 samples is 0.1 s at 48 kHz.
    const auto input = makeSine (2, 4800, 48000.0, 1000.0, 0.25f);
    setPlain (p, tarnikParameter::InputGain, 6.0f);
    const auto out = render (p, input, 512);

    // The 1 ms smoother completes within the first block, which glides linearly to the new gain.
    const auto gain6 = juce::Decibels::decibelsToGain (6.0f);
    for (int i = 512; i < 4800; ++i)
        ASSERT_NEAR (out.getSample (0, i), input.getSample (0, i) * gain6, 1e-5) << i;

    for (int i : { 12, 100, 300, 500 })
    {
        // The gain ramps linearly from unity to the 6 dB gain of about 1.995 over the first block.
        // At i = 100 it is 1 + 0.995 * 100 / 512, roughly 1.194.
        const auto expectedGain = 1.0f + (gain6 - 1.0f) * (float) i / 512.0f;
        EXPECT_NEAR (out.getSample (0, i), input.getSample (0, i) * expectedGain, 1e-4) << i;
    }
}

TEST_F (NeutralProcessor, OutputGainAndBypassAreAudibleAsExpected)
{
    const auto input = makeSine (2, 4096, 48000.0, 440.0, 0.5f);
    setPlain (p, tarnikParameter::OutputGain, -12.0f);
    // The output of this pass is discarded, so the second pass starts at the settled gain.
    render (p, input, 512); // let the ramp finish
    const auto out = render (p, input, 512);
    // The peak of channel 1 must be 0.5 scaled by -12 dB, about 0.126.
    EXPECT_NEAR (out.getMagnitude (1, 0, 4096), 0.5f * juce::Decibels::decibelsToGain (-12.0f), 1e-4);

    // Bypass is switched on together with stages that would alter the signal, and the check is
    // exact equality, not a tolerance.
    setPlain (p, tarnikParameter::Bypass, 1.0f);
    setPlain (p, tarnikParameter::InputGain, 24.0f);
    setPlain (p, tarnikParameter::Preamp, 1.0f);
    setPlain (p, tarnikParameter::Limiter, 1.0f);
    const auto bypassed = render (p, input, 512);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 4096; ++i)
            ASSERT_EQ (bypassed.getSample (c, i), input.getSample (c, i));
}

TEST (Processor, MonoMainBusWorksOnTheChannelPresent)
{
    TarnikCompressorAudioProcessor p;
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (Set::mono());
    layout.inputBuses.add (Set::disabled());
    layout.outputBuses.add (Set::mono());
    ASSERT_TRUE (p.setBusesLayout (layout));

    setNeutral (p);
    setPlain (p, tarnikParameter::Preamp, 1.0f);
    setPlain (p, tarnikParameter::Limiter, 1.0f);
    setPlain (p, tarnikParameter::IsAutoTreshold, 1.0f);
    p.prepareToPlay (44100.0, 256);

    // One second of a 220 Hz tone at 0.9 into the single channel.
    const auto input = makeSine (1, 44100, 44100.0, 220.0, 0.9f);
    const auto out = render (p, input, 256);

    // Measured over the second half so the attack has settled; the lower bound shows the signal
    // was reduced, not muted.
    EXPECT_LT (out.getMagnitude (0, 22050, 22050), 0.9f); // compressed
    EXPECT_GT (out.getMagnitude (0, 22050, 22050), 0.05f);
    // Meter slot 1 must stay at zero when only one channel is present, while slot 0 sees the
    // input.
    EXPECT_EQ (p.inputLevels[1].load(), 0.0f);
    EXPECT_EQ (p.inputPeaks[1].load(), 0.0f);
    EXPECT_GT (p.inputPeaks[0].load(), 0.5f);
}
