/*
 * Runs a compressor engine whose detector, controls and make-up estimate are driven by the
 * plug-in's float parameters. Plain parameter values are compared with appliedValues and routed
 * through applyParameter into the detector times, the threshold, ratio and mix smoothers, and four
 * AutoControl records. prepareToPlay and prepareToPlaySampleRate size the buffers, pre-charge the
 * detector and snap the smoothers before process runs. In each block, process measures the dry
 * signal and lets automatic controls rewrite their parameters from that level. It then runs the
 * detector or accepts a pass handed over by handOverDetector, computes the knee gain into a wet
 * buffer or in place, raises the peak holds behind the make-up estimate and crossfades by the mix.
 */
#include "TarnikCompressor.h"
#include "PluginProcessor.h"
#include "TarnikDsp.h"

#include <utility>

using namespace tarnikParameter;

namespace
{
    // RMS at or above which a detector channel counts as carrying signal; 0.0001 is -80 dB.
    constexpr float silenceGateRms = 0.0001f;
    // Number of full-scale samples fed to each detector channel in prepareToPlay.
    constexpr int prechargeSamples = 1000;
} // namespace

float TarnikCompressor::gainToDecibels (float gain) noexcept
{
    // Zero or negative gain, and anything below -100 dB, maps to -100, so the log never sees zero.
    // A gain of 0.5 gives -6.02 dB, while 1e-6 would give -120 and is held at -100.
    return gain > 0.0f ? juce::jmax (20.0f * std::log10 (gain), -100.0f) : -100.0f;
}

//==============================================================================
TarnikCompressor::TarnikCompressor (TarnikCompressorAudioProcessor& p)
    : parameters (p.parameters)
{
    // NaN compares unequal to every value, so the first comparison in applyParameterChanges
    // applies each parameter whatever its value.
    appliedValues.fill (std::numeric_limits<float>::quiet_NaN());

    for (auto* parameter : parameters)
    {
        // Indexed by ParameterID like parameters; every parameter is expected to be a float
        // parameter, and the assert checks this in debug builds.
        floatParameters.push_back (dynamic_cast<juce::AudioParameterFloat*> (parameter));
        jassert (floatParameters.back() != nullptr);
    }

    for (auto* smoother : { &smoothedRatio, &smoothedThreshold, &smoothedMix })
        smoother->setCurrentAndTargetValue (0.0f);

    // Make-up gain starts at unity, so the output is not muted before the first estimate.
    smoothedMakeupGain.setCurrentAndTargetValue (1.0f);

    const std::array<ParameterID, 4> values { Treshold, Ratio, Attack, Release };
    const std::array<ParameterID, 4> forces { TresoldForce, RatioForce, AttackForce, ReleaseForce };
    const std::array<const std::atomic<float>*, 4> stored { &p.tresholdVal, &p.ratioVal, &p.attackVal, &p.releaseVal };

    // The min, max, auto and side-chain ids sit at fixed offsets after each force id (1, 2, 3 and
    // 5), so the ParameterID order must keep that layout for all four groups.
    for (size_t i = 0; i < autoControls.size(); ++i)
    {
        auto& control = autoControls[i];
        control.valueId = values[i];
        control.forceId = forces[i];
        control.minId = (ParameterID) (forces[i] + 1);
        control.maxId = (ParameterID) (forces[i] + 2);
        control.autoId = (ParameterID) (forces[i] + 3);
        control.sideChainId = (ParameterID) (forces[i] + 5);
        control.value = parameters[(size_t) values[i]];
        control.storedValue = stored[i];
        control.isThreshold = values[i] == Treshold;

        const auto& range = control.value->getNormalisableRange();
        control.valueRange = tarnikParameter::range::Linear (range);
        // rangeScale maps the normalised min and max parameters into plain units. The threshold
        // scales by its range start and counts down from the top (see applyParameter); the others
        // scale by their range end.
        control.rangeScale = control.isThreshold ? range.start : range.end;
    }

    // runAutoControl uses this as the level floor, which maps to one end of every automatic range.
    thresholdRangeStart = parameters[Treshold]->getNormalisableRange().start;

    parametersInit();
    autoParamsInit();
    forceParamsInit();
    minMaxRatioParamsInit();
    sidechainParamsInit();
    inGainInit();
    autoMakeupInit();
}

//==============================================================================
// Each init takes the current values of its parameters, as an initial update would. Later
// changes are picked up by the audio thread in applyParameterChanges.
namespace
{
    // Applies each listed id once with its current plain value and records that value, so later
    // change detection compares against it. The reset flag that apply returns is dropped here.
    template <typename Ids>
    void takeInitialValues (const Ids& ids, std::vector<juce::AudioParameterFloat*>& parameters,
                            std::array<float, numParameters>& applied,
                            const std::function<bool (ParameterID, float)>& apply)
    {
        for (auto id : ids)
        {
            const auto plain = parameters[(size_t) id]->get();
            applied[(size_t) id] = plain;
            apply (id, plain);
        }
    }
} // namespace

// Binds takeInitialValues to this object's float parameters, its applied values and
// applyParameter.
#define TARNIK_INITIAL_VALUES(...)                                                                                          \
    takeInitialValues (std::initializer_list<ParameterID> { __VA_ARGS__ }, floatParameters, appliedValues,                       \
                       [this] (ParameterID id, float plain) { return applyParameter (id, plain); })

void TarnikCompressor::parametersInit()
{
    // Threshold, ratio and mix get their values when the smoothers are prepared.
    TARNIK_INITIAL_VALUES (Attack, Release, OutputGain);
}

void TarnikCompressor::autoParamsInit() { TARNIK_INITIAL_VALUES (IsAutoTreshold, IsAutoRatio, IsAutonAttack, IsAutoRelease); }
void TarnikCompressor::forceParamsInit() { TARNIK_INITIAL_VALUES (TresoldForce, RatioForce, AttackForce, ReleaseForce); }

void TarnikCompressor::minMaxRatioParamsInit()
{
    TARNIK_INITIAL_VALUES (MinAutoTreshold, MaxAutoTreshold, MinAutoRatio, MaxAutoRatio,
                           MinAutonAttack, MaxAutonAttack, MinAutoRelease, MaxAutoRelease);
}

void TarnikCompressor::sidechainParamsInit()
{
    TARNIK_INITIAL_VALUES (IsTresholdSideChainOn, IsRatioSideChainOn, IsAttackSideChainOn, IsReleaseSideChainOn);
}

void TarnikCompressor::inGainInit() { TARNIK_INITIAL_VALUES (InputGain); }
void TarnikCompressor::autoMakeupInit() { TARNIK_INITIAL_VALUES (AutoMakeup); }

#undef TARNIK_INITIAL_VALUES

//==============================================================================
// Returns whether the change resets the make-up reference.
bool TarnikCompressor::applyParameter (ParameterID id, float v)
{
    // Values arrive in plain units. A manual value resets the make-up reference only while its
    // control is not automatic, because automatic writes arrive every block. Unknown ids change
    // nothing and return false.
    auto& threshold = autoControls[thresholdControl];
    auto& ratio = autoControls[ratioControl];
    auto& attack = autoControls[attackControl];
    auto& release = autoControls[releaseControl];

    if (id == Attack)
    {
        envelopeFilter.setAttackTime (v);
        return ! attack.isAuto.load (std::memory_order_relaxed);
    }

    if (id == Treshold)
    {
        smoothedThreshold.setTargetValue (v);
        return ! threshold.isAuto.load (std::memory_order_relaxed);
    }

    if (id == Release)
    {
        envelopeFilter.setReleaseTime (v);
        return ! release.isAuto.load (std::memory_order_relaxed);
    }

    if (id == Ratio)
    {
        smoothedRatio.setTargetValue (v);
        return ! ratio.isAuto.load (std::memory_order_relaxed);
    }

    if (id == OutputGain || id == InputGain)
        return true;

    if (id == Mix)
    {
        // The smoother holds the mix normalised to 0..1, as prepareToPlaySampleRate seeds it, so
        // mix can use the value directly.
        smoothedMix.setTargetValue (floatParameters[Mix]->convertTo0to1 (v));
        return true;
    }

    if (id == AutoMakeup)
    {
        isAutoMakeupOn.store (v != 0.0f, std::memory_order_relaxed);
        // Switching auto make-up off resets the reference; switching it on keeps the holds
        // gathered so far.
        return v == 0.0f;
    }

    for (auto& control : autoControls)
    {
        if (id == control.autoId)
        {
            control.isAuto.store (v != 0.0f, std::memory_order_relaxed);
            return true;
        }

        if (id == control.forceId)
        {
            control.force = v;
            return true;
        }

        if (id == control.minId)
        {
            // For the threshold the normalised value counts down from the top: with a range start
            // of -60, v = 0.25 gives (1 - 0.25) * -60 = -45. For the other controls v scales the
            // range end, so 0.5 of an end of 20 gives 10.
            control.autoRange.start = control.isThreshold ? (1.0f - v) * control.rangeScale : v * control.rangeScale;
            return true;
        }

        if (id == control.maxId)
        {
            control.autoRange.end = control.isThreshold ? (1.0f - v) * control.rangeScale : v * control.rangeScale;
            return true;
        }

        if (id == control.sideChainId)
        {
            control.isSideChainOn.store (v != 0.0f, std::memory_order_relaxed);
            // Every side-chain switch except the ratio's resets the reference.
            return id != IsRatioSideChainOn;
        }
    }

    return false;
}

void TarnikCompressor::applyParameterChanges()
{
    // Full pass: reads every parameter and marks every bit, so only values that differ from
    // appliedValues take effect.
    std::array<float, numParameters> current;

    for (size_t id = 0; id < current.size(); ++id)
        current[id] = floatParameters[id]->get();

    applyParameterChanges (current, (std::uint64_t { 1 } << numParameters) - 1);
}

void TarnikCompressor::applyParameterChanges (const std::array<float, numParameters>& current, std::uint64_t mayHaveChanged)
{
    // The relaxed load lets the usual case skip the read-modify-write. The exchange consumes the
    // request, so wasAuto is cleared once per request, and this runs before the early return so it
    // happens even in a block with no changes.
    if (clearWasAutoRequested.load (std::memory_order_relaxed) && clearWasAutoRequested.exchange (false, std::memory_order_acq_rel))
        for (auto& control : autoControls)
            control.wasAuto = false;

    // Most blocks change nothing.
    if (mayHaveChanged == 0)
        return;

    bool resetReference = false;

    // Equal values are skipped, so a bit set for a value that ended where it was last applied
    // costs one comparison.
    const auto applyIfChanged = [&] (int id)
    {
        const auto plain = current[(size_t) id];

        if (plain == appliedValues[(size_t) id])
            return;

        appliedValues[(size_t) id] = plain;
        resetReference |= applyParameter ((ParameterID) id, plain);
    };

    // Switches and auto settings first, so a value change sees the auto state of the same block;
    // only the parameters marked are visited.
    constexpr auto values = (std::uint64_t { 1 } << TresoldForce) - 1;
    // Value parameters are the ids below TresoldForce and form the second group; the first group
    // holds every other id in range.
    constexpr auto all = (std::uint64_t { 1 } << numParameters) - 1;

    // Visits set bits lowest first: group &= group - 1 clears the lowest bit and its trailing-zero
    // count names it, so a mask of 0b10100 visits ids 2 and then 4.
    for (auto group : { mayHaveChanged & all & ~values, mayHaveChanged & values })
        for (; group != 0; group &= group - 1)
            applyIfChanged (__builtin_ctzll (group));

    // Resets at most once, however many changes asked for it.
    if (resetReference)
        resetMakeupReference();
}

void TarnikCompressor::resetMakeupReference()
{
    const auto r = smoothedRatio.getCurrentValue();
    const auto t = smoothedThreshold.getCurrentValue();

    // Before the first preparation the smoothers hold 0, which has no meaningful reference.
    if (r < 1.0f)
        return;

    // Both holds get the same value, so their difference, and with it the make-up estimate, is 0
    // dB until new peaks raise them. With ratio 4 and threshold -20 dB both become (1 - 1/4) * -20
    // = -15 dB.
    inputPeakHold.set ((1.0f - 1.0f / r) * t);
    outputPeakHold.set ((1.0f - 1.0f / r) * t);
}

//==============================================================================
void TarnikCompressor::prepareToPlaySampleRate (double newSampleRate)
{
    // Preparation never overlaps a block, so pending parameter changes can be taken now; the
    // detector's pre-charge must use the current times.
    applyParameterChanges();

    sampleRate = newSampleRate;

    // Jumps each smoother to its parameter's current value without a ramp and records that value
    // as applied, so the next applyParameterChanges sees no change. The mix is stored normalised
    // to match applyParameter.
    const auto prepareSmoother = [this] (juce::SmoothedValue<float>& smoother, double seconds, ParameterID id, bool normalisedTarget)
    {
        auto& parameter = *floatParameters[(size_t) id];
        const auto plain = parameter.get();
        smoother.reset (sampleRate, seconds);
        smoother.setCurrentAndTargetValue (normalisedTarget ? parameter.convertTo0to1 (plain) : plain);
        appliedValues[(size_t) id] = plain;
    };

    prepareSmoother (smoothedThreshold, 0.12, Treshold, false);
    prepareSmoother (smoothedRatio, 0.12, Ratio, false);
    prepareSmoother (smoothedMix, 0.1, Mix, true);

    // Clears the detector state.
    envelopeFilter.reset();

    // Unity, not silence: with auto make-up on, a fresh preparation must not mute the output.
    smoothedMakeupGain.reset (sampleRate, 0.1);
    smoothedMakeupGain.setCurrentAndTargetValue (1.0f);
    // NaN differs from any difference, so the next updateMakeupEstimate recomputes the target.
    lastMakeupDifference = std::numeric_limits<float>::quiet_NaN();
    resetMakeupReference();
}

void TarnikCompressor::prepareToPlay (const juce::dsp::ProcessSpec& setup)
{
    // Sizes the wet, envelope and per-sample buffers to the host's largest block; process never
    // handles more samples than this.
    setBlockSize ((int) setup.maximumBlockSize);

    // The detector serves the main pair only (the side-chain feeds those same two channels), so
    // its state never holds more than two, whatever the number of input channels.
    detectorChannels = juce::jmin ((int) setup.numChannels, (int) envelopeFilter.state.size());
    // prepare zeroes the state. The loop then drives each channel with 1000 samples of 1.0 at the
    // attack coefficient, leaving 1 - attackCoefficient^1000, which is close to 1 unless the
    // attack is long.
    envelopeFilter.prepare (setup.sampleRate, detectorChannels);

    // Meet the first audio as if full-scale signal had preceded it.
    for (int c = 0; c < detectorChannels; ++c)
        for (int i = 0; i < prechargeSamples; ++i)
            envelopeFilter.processSample (c, 1.0f);
}

void TarnikCompressor::setBlockSize (int newBlockSize)
{
    // Negative sizes clamp to 0. The buffers keep two channels because the engine processes at
    // most the main pair, and the last setSize flag avoids reallocating when the existing storage
    // is already large enough.
    blockSize = juce::jmax (0, newBlockSize);

    for (auto* buffer : { &wetBuffer, &envelopeBuffer })
        buffer->setSize (2, blockSize, false, false, true);

    for (auto* perSample : { &thresholdPerSample, &ratioPerSample, &mixPerSample })
        perSample->resize ((size_t) blockSize);
}

//==============================================================================
void TarnikCompressor::PeakDetector::prepare (double newSampleRate, int)
{
    // The coefficient for a time t in ms is exp(-2π·1000 / (fs·t)); at 48 kHz, 10 ms gives
    // exp(-0.0131) ≈ 0.987.
    timeConstantFactor = -juce::MathConstants<double>::twoPi * 1000.0 / newSampleRate;
    // The stored times are applied again so the coefficients follow the new rate.
    setAttackTime (attackTime);
    setReleaseTime (releaseTime);
    reset();
}

void TarnikCompressor::PeakDetector::reset()
{
    state.fill (0.0f);
}

float TarnikCompressor::PeakDetector::coefficientFor (float milliseconds) const
{
    // Times below 1e-3 ms give coefficient 0, and the state then follows the rectified input at
    // once.
    return milliseconds < 1.0e-3f ? 0.0f : (float) std::exp (timeConstantFactor / milliseconds);
}

void TarnikCompressor::PeakDetector::setAttackTime (float milliseconds)
{
    attackTime = milliseconds;
    attackCoefficient = coefficientFor (milliseconds);
}

void TarnikCompressor::PeakDetector::setReleaseTime (float milliseconds)
{
    releaseTime = milliseconds;
    releaseCoefficient = coefficientFor (milliseconds);
}

float TarnikCompressor::PeakDetector::processSample (int channel, float input) noexcept
{
    auto& y = state[(size_t) channel];
    const auto a = std::abs (input);
    // One-pole follower on |input|, using the attack coefficient while the input rises and the
    // release coefficient otherwise. From y = 0.5 toward 1 with coefficient 0.987, y becomes 1 +
    // 0.987 * (0.5 - 1) ≈ 0.507.
    y = a + (a > y ? attackCoefficient : releaseCoefficient) * (y - a);
    return y;
}

// Channels run side by side so their recursions overlap.
void TarnikCompressor::PeakDetector::process (const float* const* inputs, float* const* outputs, int numChannels, int numSamples) noexcept
{
    // Advances each channel's state with the two coefficients, one sample at a time.
    const tarnikDsp::FollowerStep step (attackCoefficient, releaseCoefficient);

#if TARNIK_SSE2
    // Packs both channels' samples into lanes 0 and 1 so one step advances both states; lane 1 is
    // shuffled down to store the second output and state.
    if (numChannels == 2)
    {
        const auto* in0 = inputs[0];
        const auto* in1 = inputs[1];
        auto* out0 = outputs[0];
        auto* out1 = outputs[1];
        auto y = _mm_setr_ps (state[0], state[1], 0.0f, 0.0f);

        for (int i = 0; i < numSamples; ++i)
        {
            y = step (_mm_unpacklo_ps (_mm_load_ss (in0 + i), _mm_load_ss (in1 + i)), y);
            _mm_store_ss (out0 + i, y);
            _mm_store_ss (out1 + i, _mm_shuffle_ps (y, y, _MM_SHUFFLE (1, 1, 1, 1)));
        }

        state[0] = _mm_cvtss_f32 (y);
        state[1] = _mm_cvtss_f32 (_mm_shuffle_ps (y, y, _MM_SHUFFLE (1, 1, 1, 1)));
        return;
    }
#endif

    // Scalar path, also taken for one channel; channels beyond the two states are left unwritten.
    for (int c = 0; c < numChannels && c < (int) state.size(); ++c)
    {
        auto y = state[(size_t) c];

        for (int i = 0; i < numSamples; ++i)
            outputs[c][i] = y = step (inputs[c][i], y);

        state[(size_t) c] = y;
    }
}

//==============================================================================
float TarnikCompressor::levelDb (const juce::AudioBuffer<float>& source, int numChannels, int numSamples)
{
    // Averages the per-channel RMS rather than taking the RMS of a sum, then converts to dB. No
    // channels, or a cleared buffer, gives -100.
    if (numChannels <= 0)
        return -100.0f;

    // Channel RMS values of 0.5 and 0.1 average to 0.3, which is about -10.5 dB.
    double sum = 0.0;

    if (! source.hasBeenCleared())
        for (int c = 0; c < numChannels; ++c)
            sum += tarnikDsp::rms (source.getReadPointer (c), numSamples);

    return gainToDecibels ((float) (sum / numChannels));
}

// The same as levelDb, from levels measured already.
float TarnikCompressor::levelDb (const DryLevels& levels, int numChannels)
{
    // Here numChannels is blockChannels, which process sets to at least 1 before any control runs.
    double sum = 0.0;

    for (int c = 0; c < numChannels; ++c)
        sum += levels[(size_t) c].rms;

    return gainToDecibels ((float) (sum / numChannels));
}

// Every control measures the same block, so each source is measured at most once per block.
float TarnikCompressor::measureLevelDb (const AutoControl& control, const DryLevels& dry, const juce::AudioBuffer<float>& sideChain)
{
    // Side-chained controls measure the side-chain bus and the others the dry levels. The Known
    // flags, cleared at the start of process, cache each result for the rest of the block.
    if (control.isSideChainOn.load (std::memory_order_relaxed))
    {
        if (! sideChainLevelKnown)
            sideChainLevelDb = levelDb (sideChain, sideChain.getNumChannels(), sideChain.getNumSamples());

        sideChainLevelKnown = true;
        return sideChainLevelDb;
    }

    if (! dryLevelKnown)
        dryLevelDb = levelDb (dry, blockChannels);

    dryLevelKnown = true;
    return dryLevelDb;
}

void TarnikCompressor::runAutoControl (AutoControl& control, float level)
{
    if (! control.isAuto.load (std::memory_order_relaxed))
    {
        // A value written since the automatic one (by the host in the block that switched auto off,
        // or by a preset) is the user's choice and wins over the stored manual value.
        if (control.wasAuto && floatParameters[(size_t) control.valueId]->get() == control.lastAutomaticValue)
        {
            // Restores the manual value only if the parameter still holds the last automatic
            // write. The stored value is normalised, as setValue takes it, and listeners are
            // notified of the restore.
            const auto stored = control.storedValue->load (std::memory_order_relaxed);
            control.value->setValue (stored);
            control.value->sendValueChangedMessageToListeners (stored);
        }

        // Cleared on every pass through this branch, so the restore happens at most once after
        // auto is switched off.
        control.wasAuto = false;
        return;
    }

    control.wasAuto = true;

    // Maps level plus force onto the auto range. With a negative thresholdRangeStart, p runs from
    // 1 at the floor down to 0 at 0 dB and above; the threshold uses 1 - p, and levels at or below
    // the floor give it 0. With a floor of -60 and x = -15, p = 0.25, so a threshold sits 75% of
    // the way from autoRange.start to autoRange.end and the other controls 25%.
    const auto x = level + control.force;
    const auto p = x > thresholdRangeStart ? juce::jmin (x, 0.0f) / thresholdRangeStart : 1.0f;
    const auto proportion = control.isThreshold ? (x <= thresholdRangeStart ? 0.0f : 1.0f - p) : p;
    const auto automatic = control.autoRange.start + (control.autoRange.end - control.autoRange.start) * proportion;

    const auto& range = control.valueRange;
    // The value is snapped, clamped to the parameter's range and normalised before the write.
    const auto normalised = range.toClampedNormalised (range.snap (automatic));

    control.value->setValue (normalised);
    control.value->sendValueChangedMessageToListeners (normalised);
    control.lastAutomaticValue = range.fromNormalised (normalised); // what setValue stored
}

//==============================================================================
const float* TarnikCompressor::getDetectorInput (int channel, const juce::AudioBuffer<float>& mainBus, const juce::AudioBuffer<float>& sideChain) const
{
    // The threshold control's side-chain switch chooses the detector source for every channel;
    // channels the side chain lacks fall back to the main bus.
    if (autoControls[thresholdControl].isSideChainOn.load (std::memory_order_relaxed) && channel < sideChain.getNumChannels())
        return sideChain.getReadPointer (channel);

    return mainBus.getReadPointer (channel);
}

// Silent only when every channel that feeds the detector is quiet: a loud right channel must
// still be compressed while the left one is silent.
bool TarnikCompressor::isDetectorInputSilent (const juce::AudioBuffer<float>& mainBus, const juce::AudioBuffer<float>& sideChain, int numChannels, int numSamples,
                                              const DryLevels* measuredMainBus) const
{
    // Short blocks of the main bus: the sums measured already give the same answer.
    if (measuredMainBus != nullptr && numSamples <= tarnikDsp::rmsReachesRun && ! autoControls[thresholdControl].isSideChainOn.load (std::memory_order_relaxed))
    {
        // Reuses the dry sums only when they exist, the block is no longer than rmsReachesRun and
        // the detector reads the main bus. Any channel that reaches the 0.0001 RMS gate makes the
        // block non-silent.
        for (int c = 0; c < numChannels; ++c)
            if (tarnikDsp::rmsReaches ((*measuredMainBus)[(size_t) c], numSamples, silenceGateRms))
                return false;

        return true;
    }

    // Otherwise each detector input is measured directly.
    for (int c = 0; c < numChannels; ++c)
        if (tarnikDsp::rmsReaches (getDetectorInput (c, mainBus, sideChain), numSamples, silenceGateRms))
            return false;

    return true;
}

std::optional<TarnikCompressor::DetectorHandOver> TarnikCompressor::handOverDetector()
{
    // While the threshold control reads the side chain there is no hand-over, and process runs the
    // detector itself.
    if (autoControls[thresholdControl].isSideChainOn.load (std::memory_order_relaxed))
        return {};

    // The snapshot lets process undo the caller's detector pass if the block turns out silent;
    // detectedAhead makes the next process skip its own detect.
    detectorStateBeforeHandOver = envelopeFilter.state;
    detectedAhead = true;

    // Hands out the coefficients, the live state and both envelope channels, so the caller's pass
    // writes what computeGain later reads.
    return DetectorHandOver { { envelopeFilter.attackCoefficient, envelopeFilter.releaseCoefficient },
                              envelopeFilter.state.data(),
                              { envelopeBuffer.getWritePointer (0), envelopeBuffer.getWritePointer (1) } };
}

void TarnikCompressor::detect (const juce::AudioBuffer<float>& mainBus, const juce::AudioBuffer<float>& sideChain, int numChannels, int numSamples)
{
    // Room for two channels, because process limits numChannels to two.
    const float* inputs[2] {};
    float* outputs[2] {};

    for (int c = 0; c < numChannels; ++c)
    {
        inputs[c] = getDetectorInput (c, mainBus, sideChain);
        outputs[c] = envelopeBuffer.getWritePointer (c);
    }

    envelopeFilter.process (inputs, outputs, numChannels, numSamples);
}

void TarnikCompressor::fillPerSampleControls (int numSamples)
{
    // When neither smoother ramps, one threshold and one ratio serve every sample in the block.
    controlsRamp = smoothedThreshold.isSmoothing() || smoothedRatio.isSmoothing();

    if (! controlsRamp)
    {
        blockThresholdLog2 = smoothedThreshold.getTargetValue() / tarnikDsp::decibelsPerLog2;
        // A ratio of 4 gives a factor of 1 - 1/4 = 0.75; the threshold in dB is converted to log2
        // units.
        blockRatioFactor = 1.0f - 1.0f / smoothedRatio.getTargetValue();

        // The below-knee bound is recomputed only when the threshold moves.
        if (blockThresholdLog2 != lastThresholdLog2)
        {
            lastThresholdLog2 = blockThresholdLog2;
            surelyBelowKnee = tarnikDsp::levelSurelyBelowKnee (blockThresholdLog2);
        }

        return;
    }

    // Local copies: the compiler cannot keep the members in registers while the loop writes floats.
    auto thresholdRamp = smoothedThreshold, ratioRamp = smoothedRatio;
    // Tracks the lowest per-sample threshold, so one below-knee bound holds for the whole ramp.
    auto lowest = std::numeric_limits<float>::max();

    for (int i = 0; i < numSamples; ++i)
    {
        const auto threshold = thresholdRamp.getNextValue();
        thresholdPerSample[(size_t) i] = threshold;
        ratioPerSample[(size_t) i] = ratioRamp.getNextValue();
        lowest = juce::jmin (lowest, threshold);
    }

    // The copies are written back so the smoothers continue from where this block ended.
    smoothedThreshold = thresholdRamp;
    smoothedRatio = ratioRamp;

    // The lowest threshold of the block bounds the knee of every sample in it.
    rampBelowKnee = tarnikDsp::levelSurelyBelowKnee (lowest / tarnikDsp::decibelsPerLog2);
    // Converts the per-sample arrays in place into the same forms the steady path computes once.
    tarnikDsp::toKneeControls (thresholdPerSample.data(), ratioPerSample.data(), numSamples);
}

// Returns the peak magnitude of what it wrote.
float TarnikCompressor::computeGain (const float* dry, float* wet, const float* envelope, int numSamples) const
{
    // Ramped controls are read with a step of 1 per sample; steady ones use step 0 on a single
    // value.
    if (controlsRamp)
        return tarnikDsp::applyKneeGain (envelope, dry, wet, numSamples, thresholdPerSample.data(), ratioPerSample.data(), 1, rampBelowKnee);

    return tarnikDsp::applyKneeGain (envelope, dry, wet, numSamples, &blockThresholdLog2, &blockRatioFactor, 0, surelyBelowKnee);
}

void TarnikCompressor::mix (juce::AudioBuffer<float>& mainBus, int numChannels, int numSamples)
{
    // out still holds the dry signal, and out = (1 - m) * dry + m * wet; with m = 0.25, a dry 0.8
    // and a wet 0.4 give 0.7.
    if (mixRamps)
    {
        for (int c = 0; c < numChannels; ++c)
        {
            const auto* wet = wetBuffer.getReadPointer (c);
            auto* out = mainBus.getWritePointer (c);

            for (int i = 0; i < numSamples; ++i)
            {
                const auto m = mixPerSample[(size_t) i];
                out[i] = (1.0f - m) * out[i] + m * wet[i];
            }
        }

        return;
    }

    // With a steady mix, the target value applies to every sample.
    const auto m = smoothedMix.getTargetValue();

    for (int c = 0; c < numChannels; ++c)
    {
        const auto* wet = wetBuffer.getReadPointer (c);
        auto* out = mainBus.getWritePointer (c);

        for (int i = 0; i < numSamples; ++i)
            out[i] = (1.0f - m) * out[i] + m * wet[i];
    }
}

// Raises a peak hold to the block's peak. The logarithm is only taken when the block's peak
// passes the level the hold stands for, which after the first blocks is rare.
bool TarnikCompressor::PeakHold::update (float peak)
{
    // The linear comparison is cheap and comes first; the dB comparison after the log keeps the
    // hold from being set to a value that is not above its own.
    if (peak <= linear)
        return false;

    const auto db = gainToDecibels (peak);

    if (db <= decibels)
        return false;

    set (db);
    return true;
}

void TarnikCompressor::PeakHold::set (float newDecibels)
{
    decibels = newDecibels;
    // Linear level matching the dB value: -6 dB gives about 0.501.
    linear = std::pow (10.0f, decibels / 20.0f);
}

void TarnikCompressor::updateMakeupEstimate()
{
    // Input peak hold minus output peak hold: the reduction seen at the peaks.
    const auto d = inputPeakHold.decibels - outputPeakHold.decibels;

    // The estimate only moves with the holds or the switch.
    const auto on = isAutoMakeupOn.load (std::memory_order_relaxed);

    if (d == lastMakeupDifference && on == lastMakeupSwitch)
        return;

    lastMakeupDifference = d;
    lastMakeupSwitch = on;

    // When on, the make-up gain glides to the difference in dB. When off, it jumps without a ramp
    // to the gain of |d|, so d = 6 sets about 1.995.
    if (on)
        smoothedMakeupGain.setTargetValue (TarnikCompressorAudioProcessor::decibelsToGain (d));
    else
        smoothedMakeupGain.setCurrentAndTargetValue (std::pow (10.0f, std::abs (d) / 20.0f));
}

void TarnikCompressor::applyMakeupGain (juce::AudioBuffer<float>& mainBus)
{
    const auto n = mainBus.getNumSamples();
    // A single linear ramp over the block replaces per-sample smoothing; it runs from the
    // smoother's value before advancing to its value after.
    const auto start = smoothedMakeupGain.getCurrentValue();
    smoothedMakeupGain.skip (n);
    const auto end = smoothedMakeupGain.getNextValue();

    mainBus.applyGainRamp (0, n, start, end);
}

//==============================================================================
// The main bus holds the dry signal until the mix writes it, so it serves as the dry copy,
// the level source and the detector input.
void TarnikCompressor::process (juce::AudioBuffer<float>& mainBus, const juce::AudioBuffer<float>& sideChain, const DryLevels* measuredDry)
{
    // Consumes the hand-over flag, so one hand-over covers only the block that follows it.
    const auto detected = std::exchange (detectedAhead, false);
    // Limited to blockSize because the per-sample and wet buffers hold no more, and to two
    // channels, the most the detector and buffers serve.
    const auto n = juce::jmin (mainBus.getNumSamples(), blockSize);
    const auto numChannels = juce::jmin (mainBus.getNumChannels(), detectorChannels, 2);

    // Returning here leaves the bus untouched.
    if (n <= 0 || numChannels <= 0)
        return;

    blockChannels = numChannels;
    blockSamples = n;
    // Clears the per-block level caches used by measureLevelDb.
    dryLevelKnown = sideChainLevelKnown = false;

    const auto enabled = autoEnabled.load (std::memory_order_relaxed);

    // Levels are only measured when the automatic control will use them; the result is the same.
    const auto needsDryLevel = [&]
    {
        // Full dry sums are needed only when the engine is enabled and some automatic control
        // reads the main bus.
        for (const auto& control : autoControls)
            if (control.isAuto.load (std::memory_order_relaxed) && ! control.isSideChainOn.load (std::memory_order_relaxed))
                return enabled;

        return false;
    };

    // The second pointer is null for one channel; every later loop stops at numChannels.
    const float* dry[2] { mainBus.getReadPointer (0), numChannels > 1 ? mainBus.getReadPointer (1) : nullptr };
    DryLevels dryLevels {};
    auto drySumsKnown = true;

    // Measurements from the caller are used only when the blockSize clamp has not shortened the
    // block.
    if (measuredDry != nullptr && n == mainBus.getNumSamples())
    {
        dryLevels = *measuredDry;
    }
    else if (needsDryLevel())
    {
        for (int c = 0; c < numChannels; ++c)
            dryLevels[(size_t) c] = tarnikDsp::measure (dry[c], n);
    }
    else
    {
        // Only peaks are taken here, and drySumsKnown stays false so the silence test measures the
        // signal itself.
        drySumsKnown = false;

        for (int c = 0; c < numChannels; ++c)
            dryLevels[(size_t) c].peak = tarnikDsp::maxAbs (dry[c], n);
    }

    // A control just switched off still runs once so runAutoControl can restore its manual value;
    // the -100 level is never read on that branch.
    const auto runAuto = [&] (ControlIndex index)
    {
        auto& control = autoControls[(size_t) index];
        const auto isAuto = control.isAuto.load (std::memory_order_relaxed);

        if (enabled && (isAuto || control.wasAuto))
            runAutoControl (control, isAuto ? measureLevelDb (control, dryLevels, sideChain) : -100.0f);
    };

    // Attack and release run before detection; threshold and ratio run after the input peak hold
    // is updated.
    runAuto (attackControl);
    runAuto (releaseControl);

    const auto silent = isDetectorInputSilent (mainBus, sideChain, numChannels, n, drySumsKnown ? &dryLevels : nullptr);

    // A silent block is not detected, so the detector keeps its state; after a hand-over, the
    // caller's pass has already filled the envelope buffer.
    if (! detected && ! silent)
        detect (mainBus, sideChain, numChannels, n);

    // A silent block leaves the detector as it was.
    if (detected && silent)
        envelopeFilter.state = detectorStateBeforeHandOver;

    // The input hold follows the louder channel's dry peak.
    auto dryPeak = dryLevels[0].peak;

    if (numChannels > 1)
        dryPeak = juce::jmax (dryPeak, dryLevels[1].peak);

    inputPeakHold.update (dryPeak);

    runAuto (thresholdControl);
    runAuto (ratioControl);

    fillPerSampleControls (n);

    // A ramping mix is filled into mixPerSample from a copy of the smoother, which is then written
    // back.
    mixRamps = smoothedMix.isSmoothing();

    if (mixRamps)
    {
        auto mixRamp = smoothedMix;

        for (int i = 0; i < n; ++i)
            mixPerSample[(size_t) i] = mixRamp.getNextValue();

        smoothedMix = mixRamp;
    }

    // With the mix fully wet and steady the compressed signal is the output: write it in place.
    const auto wetInPlace = ! mixRamps && smoothedMix.getTargetValue() == 1.0f;
    float* wet[2] {};
    // A silent block passes the dry signal, so its output peak is the dry peak; otherwise the peak
    // is gathered from computeGain.
    auto wetPeak = dryPeak;

    if (! silent)
        wetPeak = 0.0f;

    for (int c = 0; c < numChannels; ++c)
    {
        wet[c] = wetInPlace ? mainBus.getWritePointer (c) : wetBuffer.getWritePointer (c);

        // In a silent block wet equals dry, copied into the wet buffer unless the bus itself is
        // the wet signal.
        if (silent)
        {
            if (! wetInPlace)
                juce::FloatVectorOperations::copy (wet[c], dry[c], n);
        }
        else
        {
            wetPeak = juce::jmax (wetPeak, computeGain (dry[c], wet[c], envelopeBuffer.getReadPointer (c), n));
        }
    }

    // The output hold and the make-up estimate are updated every block, silent ones included.
    outputPeakHold.update (wetPeak);
    updateMakeupEstimate();

    // When the wet signal was written in place, the bus already holds the output.
    if (! wetInPlace)
        mix (mainBus, numChannels, n);
}
