/*
 * Checks the automatic threshold, ratio, attack and release modes. Each test renders square waves
 * of known RMS through a processor set by setNeutral, then reads back the plain value the mode
 * wrote into its parameter. The tests cover: the mapping of programme level through force and the
 * min/max range; the single restore of the stored manual value when a mode is switched off; one
 * write per block that takes effect only from the next block; and the pause while
 * compressor->autoEnabled is false.
 */
#include "TestHelpers.h"

using namespace testhelpers;
using namespace tarnikParameter;

namespace
{
    // Alternates ±a every 16 samples. A square wave's RMS equals its amplitude, so rmsDb sets the
    // RMS directly: −20 dB gives a = 0.1. −1000 dB is the floor passed to decibelsToGain.
    juce::AudioBuffer<float> squareAtDb (int channels, int samples, float rmsDb)
    {
        const auto a = juce::Decibels::decibelsToGain (rmsDb, -1000.0f);
        juce::AudioBuffer<float> b (channels, samples);
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < samples; ++i)
                b.setSample (c, i, (i / 16) % 2 == 0 ? a : -a);
        return b;
    }

    // Counts value changes only; gesture calls are ignored.
    struct CountingListener : public juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float) override { ++changes; }
        void parameterGestureChanged (int, bool) override {}
        int changes = 0;
    };
} // namespace

TEST (AutoControl, MapsTheProgrammeLevelIntoTheAutoRange)
{
    // forceDb, minValue and maxValue go to the mode's force, min and max parameters. programmeDb
    // is the RMS of the rendered square, and expected is the plain value the mode must write.
    struct Case
    {
        const char* what;
        ParameterID autoSwitch, force, min, max, value;
        float forceDb, minValue, maxValue, programmeDb, expected;
        bool sideChain = false;
    };

    const Case cases[] = {
        { "attack at -25 dBFS", IsAutonAttack, AttackForce, MinAutonAttack, MaxAutonAttack, Attack, 0, 0.1f, 0.5f, -25, 90.0f },
        { "attack with force +12", IsAutonAttack, AttackForce, MinAutonAttack, MaxAutonAttack, Attack, 12, 0.1f, 0.5f, -25, 61.2f },
        { "release at -25 dBFS", IsAutoRelease, ReleaseForce, MinAutoRelease, MaxAutoRelease, Release, 0, 0.0f, 1.0f, -25, 1500.0f },
        { "threshold follows -18", IsAutoTreshold, TresoldForce, MinAutoTreshold, MaxAutoTreshold, Treshold, 0, 0, 1, -18, -18.0f },
        { "threshold floor at -70", IsAutoTreshold, TresoldForce, MinAutoTreshold, MaxAutoTreshold, Treshold, 0, 0, 1, -70, -50.0f },
        { "threshold ceiling above 0", IsAutoTreshold, TresoldForce, MinAutoTreshold, MaxAutoTreshold, Treshold, 6, 0, 1, -3, 0.0f },
        { "threshold range low end", IsAutoTreshold, TresoldForce, MinAutoTreshold, MaxAutoTreshold, Treshold, 0, 0.2f, 0.8f, -60, -40.0f },
        { "threshold range high end", IsAutoTreshold, TresoldForce, MinAutoTreshold, MaxAutoTreshold, Treshold, 0, 0.2f, 0.8f, -1, -10.6f },
        { "ratio clamps to 1 when loud", IsAutoRatio, RatioForce, MinAutoRatio, MaxAutoRatio, Ratio, 12, 0, 1, -1, 1.0f },
        { "ratio quiet gives max", IsAutoRatio, RatioForce, MinAutoRatio, MaxAutoRatio, Ratio, 0, 0, 0.5f, -60, 8.0f },
        { "side-chain with nothing connected", IsAutonAttack, AttackForce, MinAutonAttack, MaxAutonAttack, Attack, 0, 0.1f, 0.5f, -3, 150.0f, true },
        { "threshold side-chain, nothing connected", IsAutoTreshold, TresoldForce, MinAutoTreshold, MaxAutoTreshold, Treshold, 0, 0.2f, 0.8f, -3, -40.0f, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TarnikCompressorAudioProcessor p;
        setNeutral (p);
        setPlain (p, c.autoSwitch, 1.0f);
        setPlain (p, c.force, c.forceDb);
        setPlain (p, c.min, c.minValue);
        setPlain (p, c.max, c.maxValue);
        // Treats the parameter two IDs after the auto switch as that control's side-chain switch.
        setPlain (p, (ParameterID) (c.autoSwitch + 2), c.sideChain ? 1.0f : 0.0f);
        p.prepareToPlay (48000.0, 512);

        // One 512-sample block is enough for the mode to write its value.
        render (p, squareAtDb (2, 512, c.programmeDb), 512);
        EXPECT_NEAR (getPlain (p, c.value), c.expected, 0.01f);
    }
}

TEST (AutoControl, SwitchingOffRestoresTheStoredValueExactlyOnce)
{
    TarnikCompressorAudioProcessor p;
    setNeutral (p);
    // Sets the stored manual value directly, as a normalised −12 dB, without touching the
    // parameter.
    p.tresholdVal = p.parameters[Treshold]->convertTo0to1 (-12.0f);
    setPlain (p, IsAutoTreshold, 1.0f);
    p.prepareToPlay (48000.0, 512);

    const auto loud = squareAtDb (2, 512 * 4, -6.0f);
    // With auto on, the threshold follows the −6 dB programme.
    render (p, loud, 512);
    EXPECT_NEAR (getPlain (p, Treshold), -6.0f, 0.01f);

    CountingListener listener;
    p.parameters[Treshold]->addListener (&listener);
    setPlain (p, IsAutoTreshold, 0.0f);
    // 2048 samples rendered in 512-sample blocks.
    render (p, loud, 512); // four blocks
    p.parameters[Treshold]->removeListener (&listener);

    // Only the restore writes; the three later blocks leave the parameter alone.
    EXPECT_EQ (listener.changes, 1);
    EXPECT_NEAR (getPlain (p, Treshold), -12.0f, 1e-4);
}

TEST (AutoControl, WritesEveryBlockButTakesEffectFromTheNextBlock)
{
    TarnikCompressorAudioProcessor p;
    setNeutral (p);
    setPlain (p, IsAutoTreshold, 1.0f);
    p.prepareToPlay (48000.0, 512);

    CountingListener listener;
    p.parameters[Treshold]->addListener (&listener);
    // The expected threshold, −10 − 10 × 1024 / 5760 ≈ −11.78 dB, corresponds to 1024 samples of a
    // 5760-sample glide from −10 towards −20. That is two blocks of movement, not three.
    render (p, squareAtDb (2, 512 * 3, -20.0f), 512);
    p.parameters[Treshold]->removeListener (&listener);
    // One write per block, three blocks.
    EXPECT_EQ (listener.changes, 3);

    // The smoother only started towards -20 dB at the second block.
    EXPECT_NEAR (p.compressor->getCurrentThreshold(), -10.0f - 10.0f * 1024.0f / 5760.0f, 0.01f);
}

TEST (AutoControl, PausedWhileAPresetIsApplied)
{
    TarnikCompressorAudioProcessor p;
    setNeutral (p);
    setPlain (p, IsAutoRatio, 1.0f);
    p.prepareToPlay (48000.0, 512);
    render (p, squareAtDb (2, 512, -60.0f), 512);
    // With the range left as setNeutral sets it, a −60 dB programme drives the ratio to 16.
    EXPECT_NEAR (getPlain (p, Ratio), 16.0f, 1e-3);

    // While false, no block writes, so the manual 3 survives four blocks of the same quiet
    // programme.
    p.compressor->autoEnabled = false;
    setPlain (p, Ratio, 3.0f);
    render (p, squareAtDb (2, 2048, -60.0f), 512);
    EXPECT_NEAR (getPlain (p, Ratio), 3.0f, 1e-4);

    // Once re-enabled, the very next block writes 16 again.
    p.compressor->autoEnabled = true;
    render (p, squareAtDb (2, 512, -60.0f), 512);
    EXPECT_NEAR (getPlain (p, Ratio), 16.0f, 1e-3);
}
