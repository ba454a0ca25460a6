/*
 * Exercises the compressor processor on unlinked channels, auto make-up gain, non-finite and
 * zero-length input, bit-identical renders, allocation-free processing and a randomised stress
 * run. Global operator new and new[] are replaced so that each allocation made on a thread whose
 * countingAllocations flag is set bumps a thread-local counter. The real-time case sets that flag
 * only around processBlock. Helpers build a fixed-seed, two-channel, drum-like programme, turn
 * every auto mode on, and compare buffers sample by sample. Several cases run two identically set
 * processors side by side, so any divergence shows state left behind by odd input.
 */
#include "TestHelpers.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>

using namespace testhelpers;
using namespace tarnikParameter;

//==============================================================================
// Allocation counter for the calling thread, used to prove the audio path allocates nothing.
namespace
{
    // Thread-local, so allocations made by other threads never count. Only code run on this thread
    // between setting the flag true and setting it false is measured.
    thread_local bool countingAllocations = false;
    // The caller adds this to its own total and resets it to zero after each measured call.
    thread_local long allocationCount = 0;

    // Counts the allocation only while enabled, then uses malloc. A zero-byte request becomes one
    // byte so that new still returns a distinct non-null pointer. A failed malloc throws bad_alloc
    // straight away, with no new-handler retry.
    void* countedAllocate (std::size_t size)
    {
        if (countingAllocations)
            ++allocationCount;

        if (auto* p = std::malloc (size == 0 ? 1 : size))
            return p;

        throw std::bad_alloc();
    }
} // namespace

// Replacing the global forms routes every plain and array new in the program through the counter.
void* operator new (std::size_t size) { return countedAllocate (size); }
void* operator new[] (std::size_t size) { return countedAllocate (size); }
// Every delete form, sized or not, uses free to match the malloc in countedAllocate; the size
// argument is ignored.
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }

namespace
{
    // Turns on every auto mode plus Preamp, Limiter and auto make-up, and sets Mix to 50, so as
    // many processing paths as possible run at once.
    void everythingOn (TarnikCompressorAudioProcessor& p)
    {
        for (auto id : { IsAutoTreshold, IsAutoRatio, IsAutonAttack, IsAutoRelease, Preamp, Limiter, AutoMakeup })
            setPlain (p, id, 1.0f);
        setPlain (p, Mix, 50.0f);
    }

    // Returns false at the first NaN or infinity in any channel. A buffer with no samples counts
    // as finite.
    bool allFinite (const juce::AudioBuffer<float>& b)
    {
        for (int c = 0; c < b.getNumChannels(); ++c)
            for (int i = 0; i < b.getNumSamples(); ++i)
                if (! std::isfinite (b.getSample (c, i)))
                    return false;
        return true;
    }

    // Uses exact float equality, not a tolerance, because the callers claim bit-identical output.
    // Each mismatch is reported as channel:sample and stops the calling case.
    void expectIdentical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    {
        ASSERT_EQ (a.getNumSamples(), b.getNumSamples());
        for (int c = 0; c < a.getNumChannels(); ++c)
            for (int i = 0; i < a.getNumSamples(); ++i)
                ASSERT_EQ (a.getSample (c, i), b.getSample (c, i)) << c << ":" << i;
    }

    // A drum-like programme: decaying bursts over a quiet bed, different on each side.
    juce::AudioBuffer<float> programme (int samples)
    {
        juce::AudioBuffer<float> b (2, samples);
        // The fixed seed gives the same samples on every call, which the paired-processor
        // comparisons depend on.
        juce::Random rng (11);
        for (int i = 0; i < samples; ++i)
        {
            // The envelope restarts every 12000 samples (0.25 s at 48 kHz) and falls by a factor
            // of e every 1500 samples. For example, at i = 13500 it is exp(-1), about 0.37.
            const auto env = std::exp (-(float) (i % 12000) / 1500.0f);
            // The left side is a 0.9-peak sine stepping 0.01 rad per sample, shaped by the
            // envelope, over a ±0.005 noise bed. The right side is 0.6-peak noise under the same
            // envelope, so the two sides differ.
            b.setSample (0, i, 0.9f * env * (float) std::sin (i * 0.01) + 0.01f * (rng.nextFloat() - 0.5f));
            b.setSample (1, i, 0.6f * env * (rng.nextFloat() * 2.0f - 1.0f));
        }
        return b;
    }
} // namespace

// Renders one sine twice: once with the left channel zeroed and once with both channels loud. The
// right channel must match exactly, so the left channel's level has no influence on the right's
// gain.
TEST (MendedFaults, SilentLeftChannelDoesNotStopCompressionOfTheRight)
{
    TarnikCompressorAudioProcessor p;
    setNeutral (p);
    p.prepareToPlay (48000.0, 512);

    TarnikCompressorAudioProcessor bothLoud;
    setNeutral (bothLoud);
    bothLoud.prepareToPlay (48000.0, 512);

    const auto loud = makeSine (2, 48000, 48000.0, 200.0, 0.5f);
    auto leftSilent = loud;
    // Zeroes only channel 0, over its full length.
    leftSilent.clear (0, 0, leftSilent.getNumSamples());

    // Channels are unlinked: the right channel must come out the same whatever the left does.
    const auto out = render (p, leftSilent, 512);
    const auto reference = render (bothLoud, loud, 512);

    for (int i = 0; i < 48000; ++i)
        ASSERT_EQ (out.getSample (1, i), reference.getSample (1, i)) << i;

    // Over the last 8000 samples, after settling, the right channel must sit more than 1 dB below
    // its 0.5 input peak, so compression still acts on it. The silent left channel must stay
    // exactly zero.
    EXPECT_LT (toDb (out.getMagnitude (1, 40000, 8000) / 0.5f), -1.0f);
    EXPECT_EQ (out.getMagnitude (0, 0, 48000), 0.0f);
}

// Both processors use a -30 threshold and a -12 dB output gain, and only one adds auto make-up.
// Lifting the plain one's RMS by 12 dB cancels its output gain, so what remains between the two
// should equal the reported make-up gain within 0.1 dB.
TEST (MendedFaults, AutoMakeupRaisesTheCompressedSignal)
{
    const auto in = makeSine (2, 96000, 48000.0, 1000.0, 0.9f);
    // RMS of channel 0 over the second half (samples 48000 to 95999), after the attack has
    // settled.
    const auto rmsOf = [] (const juce::AudioBuffer<float>& b) { return b.getRMSLevel (0, 48000, 48000); };

    TarnikCompressorAudioProcessor plain, madeUp;
    for (auto* p : { &plain, &madeUp })
    {
        setNeutral (*p);
        setPlain (*p, Treshold, -30.0f);
        setPlain (*p, OutputGain, -12.0f); // ignored while auto make-up is on
        p->prepareToPlay (48000.0, 512);
    }
    setPlain (madeUp, AutoMakeup, 1.0f);

    // The +12 dB undoes the -12 dB output gain that only the plain processor applies.
    const auto compressed = rmsOf (render (plain, in, 512)) * juce::Decibels::decibelsToGain (12.0f);
    const auto restored = rmsOf (render (madeUp, in, 512));
    // Around 20 dB of reduction at the peaks, estimated and given back.
    EXPECT_GT (toDb (madeUp.compressor->getMakeupGain()), 15.0f);
    EXPECT_NEAR (toDb (restored) - toDb (compressed), toDb (madeUp.compressor->getMakeupGain()), 0.1f);
}

// A constant 0.25 input must come out within 1e-4 of 0.25 at the first sample. By sample 511 it
// must lie in [0.25, 0.375). So the gain starts at unity after prepareToPlay and may rise by at
// most half within one block.
TEST (MendedFaults, AutoMakeupDoesNotMuteAfterPreparation)
{
    TarnikCompressorAudioProcessor p;
    setNeutral (p);
    setPlain (p, AutoMakeup, 1.0f);
    setPlain (p, Mix, 0.0f);
    p.prepareToPlay (48000.0, 512);

    juce::AudioBuffer<float> in (2, 512);
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill (in.getWritePointer (c), 0.25f, 512);

    const auto out = render (p, in, 512);
    EXPECT_NEAR (out.getSample (0, 0), 0.25f, 1e-4);
    EXPECT_GE (out.getSample (0, 511), 0.25f);
    EXPECT_LT (out.getSample (0, 511), 0.25f * 1.5f);
}

// Processor a gets a NaN and two infinities in block 10, while b gets zeros at the same spots.
// Every block of a must be finite and bit-equal to b's, so a non-finite sample must act exactly
// like a zero, now and in every later block.
TEST (MendedFaults, NonFiniteInputDoesNotPoisonTheSession)
{
    TarnikCompressorAudioProcessor a, b;
    for (auto* p : { &a, &b })
    {
        setNeutral (*p);
        everythingOn (*p);
        p->prepareToPlay (48000.0, 512);
    }

    const auto in = programme (512 * 40);
    juce::MidiBuffer midi;

    for (int block = 0; block < 40; ++block)
    {
        juce::AudioBuffer<float> ba (2, 512), bb (2, 512);
        for (int c = 0; c < 2; ++c)
        {
            ba.copyFrom (c, 0, in, c, block * 512, 512);
            bb.copyFrom (c, 0, in, c, block * 512, 512);
        }

        if (block == 10)
        {
            ba.setSample (0, 100, std::numeric_limits<float>::quiet_NaN());
            ba.setSample (1, 200, std::numeric_limits<float>::infinity());
            ba.setSample (1, 201, -std::numeric_limits<float>::infinity());
            bb.setSample (0, 100, 0.0f);
            bb.setSample (1, 200, 0.0f);
            bb.setSample (1, 201, 0.0f);
        }

        a.processBlock (ba, midi);
        b.processBlock (bb, midi);
        ASSERT_TRUE (allFinite (ba)) << block;
        expectIdentical (ba, bb);
    }
}

// Five empty blocks sit between two identical renders. They must leave every parameter's value
// unchanged, and the next render must equal that of a processor that never saw them.
TEST (MendedFaults, ZeroLengthBlocksChangeNothing)
{
    TarnikCompressorAudioProcessor a, b;
    for (auto* p : { &a, &b })
    {
        setNeutral (*p);
        everythingOn (*p);
        p->prepareToPlay (48000.0, 512);
    }

    const auto in = programme (512 * 8);
    auto outA = render (a, in, 512);
    auto outB = render (b, in, 512);

    std::vector<float> before;
    // Snapshot of every normalised parameter value, used to detect auto modes writing parameters
    // during the empty blocks.
    for (auto* parameter : a.parameters)
        before.push_back (parameter->getValue());

    juce::AudioBuffer<float> empty (2, 0);
    juce::MidiBuffer midi;
    for (int i = 0; i < 5; ++i)
        a.processBlock (empty, midi);

    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ (a.parameters[i]->getValue(), before[i]) << i;

    expectIdentical (render (a, in, 512), render (b, in, 512));
}

//==============================================================================
TEST (Determinism, SameInputAndChangesGiveBitIdenticalRendersWhateverTheMessageThreadDoes)
{
    // Renders 60 blocks three times with parameter changes at fixed blocks. Two runs never run the
    // message loop and one pumps it between blocks. All three must be bit-identical, so nothing
    // the audio path uses may depend on when notifications are delivered.
    const auto in = programme (512 * 60);

    const auto renderWithChanges = [&] (bool pumpMessages)
    {
        TarnikCompressorAudioProcessor p;
        setNeutral (p);
        setPlain (p, IsAutoTreshold, 1.0f);
        setPlain (p, IsAutonAttack, 1.0f);
        p.prepareToPlay (48000.0, 512);

        juce::AudioBuffer<float> out (2, in.getNumSamples());
        juce::MidiBuffer midi;

        for (int block = 0; block < 60; ++block)
        {
            // Changes land only at block boundaries, before the first block that should use them.
            // Among them, auto threshold is switched off partway through and auto make-up is
            // switched on.
            if (block == 10) setPlain (p, Ratio, 9.0f);
            if (block == 20) setPlain (p, Mix, 30.0f);
            if (block == 25) setPlain (p, IsAutoTreshold, 0.0f);
            if (block == 30) setPlain (p, Release, 400.0f);
            if (block == 40) setPlain (p, AutoMakeup, 1.0f);
            if (block == 45) setPlain (p, MinAutonAttack, 0.3f);

            juce::AudioBuffer<float> b (2, 512);
            for (int c = 0; c < 2; ++c)
                b.copyFrom (c, 0, in, c, block * 512, 512);

            p.processBlock (b, midi);

            for (int c = 0; c < 2; ++c)
                out.copyFrom (c, block * 512, b, 0 + c, 0, 512);

            // One run lets the message thread deliver every notification between blocks,
            // the other never lets it run.
            if (pumpMessages)
                testhelpers::runMessages (2);
        }

        return out;
    };

    const auto stalled = renderWithChanges (false);
    const auto pumped = renderWithChanges (true);
    const auto again = renderWithChanges (false);
    expectIdentical (stalled, pumped);
    expectIdentical (stalled, again);
}

// Settles the processor over 50 blocks, then counts the allocations made by processBlock alone. It
// measures 200 full blocks and 200 shorter ones of 100 to 299 samples, and any nonzero total
// fails.
TEST (RealTime, SteadyStateBlocksDoNotAllocate)
{
    TarnikCompressorAudioProcessor p;
    setNeutral (p);
    everythingOn (p);
    p.prepareToPlay (48000.0, 512);

    const auto in = programme (512 * 50);
    render (p, in, 512); // settle

    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer midi;
    long allocations = 0;

    for (int i = 0; i < 200; ++i)
    {
        for (int c = 0; c < 2; ++c)
            block.copyFrom (c, 0, in, c, (i % 50) * 512, 512);

        // Counting is on only across processBlock, so the copy into block above is not measured.
        countingAllocations = true;
        p.processBlock (block, midi);
        countingAllocations = false;
        allocations += allocationCount;
        allocationCount = 0;

        // Smaller blocks reuse the prepared buffers.
        juce::AudioBuffer<float> shortBlock (2, 100 + i);
        shortBlock.clear();
        countingAllocations = true;
        p.processBlock (shortBlock, midi);
        countingAllocations = false;
        allocations += allocationCount;
        allocationCount = 0;
    }

    EXPECT_EQ (allocations, 0);
}

// Uses four input channels, random block lengths from 1 to 4096, a rate change every 500 blocks,
// and a second thread writing random parameter values throughout. The loop stops at the first
// block containing a non-finite sample.
TEST (Stress, RandomBlocksParameterChangesAndRateChangesStayFinite)
{
    TarnikCompressorAudioProcessor p;
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::stereo());
    layout.inputBuses.add (juce::AudioChannelSet::stereo());
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    // The processor must accept a second stereo input bus; the 4-channel buffers below cover both
    // buses.
    ASSERT_TRUE (p.setBusesLayout (layout));
    p.prepareToPlay (44100.0, 4096);

    std::atomic<bool> running { true };
    std::thread automation ([&]
                            {
                                juce::Random rng (5);
                                while (running)
                                {
                                    // Picks any parameter index uniformly at random, but never
                                    // writes ScreenSpeed.
                                    auto* parameter = p.parameters[(size_t) rng.nextInt (numParameters)];
                                    if (parameter != p.parameters[ScreenSpeed])
                                        parameter->setValueNotifyingHost (rng.nextFloat());
                                    std::this_thread::yield();
                                }
                            });

    juce::Random rng (9);
    juce::MidiBuffer midi;
    bool finite = true;

    for (int block = 0; block < 3000 && finite; ++block)
    {
        // Blocks 499, 1499 and 2499 switch to 96 kHz, and blocks 999, 1999 and 2999 switch to
        // 22.05 kHz, without calling prepareToPlay again.
        if (block % 500 == 499)
            p.setRateAndBufferSizeDetails (block % 1000 == 499 ? 96000.0 : 22050.0, 4096);

        const auto n = 1 + rng.nextInt (4096);
        juce::AudioBuffer<float> b (4, n);
        for (int c = 0; c < 4; ++c)
            for (int i = 0; i < n; ++i)
                b.setSample (c, i, (rng.nextFloat() * 2.0f - 1.0f) * (block % 7 == 0 ? 0.0f : 1.5f));

        p.processBlock (b, midi);
        finite = allFinite (b);
    }

    // Stopped and joined before the assertion, so the writer thread never outlives p.
    running = false;
    automation.join();
    EXPECT_TRUE (finite);
}
