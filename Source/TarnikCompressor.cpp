#include "TarnikCompressor.h"
#include "PluginProcessor.h"

using namespace tarnikParameter;

namespace
{
    double channelRms (const float* data, int numSamples)
    {
        if (numSamples <= 0)
            return 0.0;

        double sum = 0.0;

        for (int i = 0; i < numSamples; ++i)
            sum += (double) data[i] * (double) data[i];

        return std::sqrt (sum / numSamples);
    }

    float plainValue (const juce::RangedAudioParameter& parameter, float normalised)
    {
        return parameter.convertFrom0to1 (normalised);
    }

    constexpr float silenceGateRms = 0.0001f;
    constexpr int prechargeSamples = 1000;
} // namespace

float TarnikCompressor::gainToDecibels (float gain) noexcept
{
    return gain > 0.0f ? juce::jmax (20.0f * std::log10 (gain), -100.0f) : -100.0f;
}

//==============================================================================
TarnikCompressor::TarnikCompressor (TarnikCompressorAudioProcessor& p)
    : processor (p)
    , parameters (p.parameters)
{
    appliedValues.fill (std::numeric_limits<float>::quiet_NaN());

    for (auto* smoother : { &smoothedRatio, &smoothedThreshold, &smoothedMix })
        smoother->setCurrentAndTargetValue (0.0f);

    smoothedMakeupGain.setCurrentAndTargetValue (1.0f);

    const std::array<ParameterID, 4> values { Treshold, Ratio, Attack, Release };
    const std::array<ParameterID, 4> forces { TresoldForce, RatioForce, AttackForce, ReleaseForce };
    const std::array<const std::atomic<float>*, 4> stored { &p.tresholdVal, &p.ratioVal, &p.attackVal, &p.releaseVal };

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
        control.rangeScale = control.isThreshold ? range.start : range.end;
    }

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
    template <typename Ids>
    void takeInitialValues (const Ids& ids, std::vector<juce::RangedAudioParameter*>& parameters,
                            std::array<float, numParameters>& applied,
                            const std::function<bool (ParameterID, float, float)>& apply)
    {
        for (auto id : ids)
        {
            const auto normalised = parameters[(size_t) id]->getValue();
            applied[(size_t) id] = normalised;
            apply (id, plainValue (*parameters[(size_t) id], normalised), normalised);
        }
    }
} // namespace

#define TARNIK_INITIAL_VALUES(...)                                                                                          \
    takeInitialValues (std::initializer_list<ParameterID> { __VA_ARGS__ }, parameters, appliedValues,                       \
                       [this] (ParameterID id, float plain, float normalised) { return applyParameter (id, plain, normalised); })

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
bool TarnikCompressor::applyParameter (ParameterID id, float v, float normalised)
{
    auto& threshold = autoControls[thresholdControl];
    auto& ratio = autoControls[ratioControl];
    auto& attack = autoControls[attackControl];
    auto& release = autoControls[releaseControl];

    switch (id)
    {
        case Attack:
            envelopeFilter.setAttackTime (v);
            return ! attack.isAuto.load (std::memory_order_relaxed);
        case Treshold:
            smoothedThreshold.setTargetValue (v);
            return ! threshold.isAuto.load (std::memory_order_relaxed);
        case Release:
            envelopeFilter.setReleaseTime (v);
            return ! release.isAuto.load (std::memory_order_relaxed);
        case Ratio:
            smoothedRatio.setTargetValue (v);
            return ! ratio.isAuto.load (std::memory_order_relaxed);
        case OutputGain:
        case InputGain:
            return true;
        case Mix:
            smoothedMix.setTargetValue (normalised);
            return true;
        case AutoMakeup:
            isAutoMakeupOn.store (v != 0.0f, std::memory_order_relaxed);
            return v == 0.0f;
        default:
            break;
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
            return id != IsRatioSideChainOn;
        }
    }

    return false;
}

void TarnikCompressor::applyParameterChanges()
{
    if (clearWasAutoRequested.exchange (false, std::memory_order_acq_rel))
        for (auto& control : autoControls)
            control.wasAuto = false;

    bool resetReference = false;

    const auto applyIfChanged = [&] (int id)
    {
        const auto normalised = parameters[(size_t) id]->getValue();

        if (normalised == appliedValues[(size_t) id])
            return;

        appliedValues[(size_t) id] = normalised;
        resetReference |= applyParameter ((ParameterID) id, plainValue (*parameters[(size_t) id], normalised), normalised);
    };

    // Switches and auto settings first, so a value change sees the auto state of the same block.
    for (int id = TresoldForce; id < numParameters; ++id)
        applyIfChanged (id);

    for (int id = Treshold; id <= Mix; ++id)
        applyIfChanged (id);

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

    inputPeakHoldDb = outputPeakHoldDb = (1.0f - 1.0f / r) * t;
}

//==============================================================================
void TarnikCompressor::prepareToPlaySampleRate (double newSampleRate)
{
    // Preparation never overlaps a block, so pending parameter changes can be taken now; the
    // detector's pre-charge must use the current times.
    applyParameterChanges();

    sampleRate = newSampleRate;

    const auto prepareSmoother = [this] (juce::SmoothedValue<float>& smoother, double seconds, ParameterID id, bool normalisedTarget)
    {
        const auto normalised = parameters[(size_t) id]->getValue();
        smoother.reset (sampleRate, seconds);
        smoother.setCurrentAndTargetValue (normalisedTarget ? normalised : plainValue (*parameters[(size_t) id], normalised));
        appliedValues[(size_t) id] = normalised;
    };

    prepareSmoother (smoothedThreshold, 0.12, Treshold, false);
    prepareSmoother (smoothedRatio, 0.12, Ratio, false);
    prepareSmoother (smoothedMix, 0.1, Mix, true);

    envelopeFilter.setLevelCalculationType (juce::dsp::BallisticsFilterLevelCalculationType::peak);
    envelopeFilter.reset();

    // Unity, not silence: with auto make-up on, a fresh preparation must not mute the output.
    smoothedMakeupGain.reset (sampleRate, 0.1);
    smoothedMakeupGain.setCurrentAndTargetValue (1.0f);
    resetMakeupReference();
}

void TarnikCompressor::prepareToPlay (const juce::dsp::ProcessSpec& spec)
{
    setBlockSize ((int) spec.maximumBlockSize);

    envelopeFilter.prepare (spec);
    detectorChannels = (int) spec.numChannels;

    // Meet the first audio as if full-scale signal had preceded it.
    for (int c = 0; c < detectorChannels; ++c)
        for (int i = 0; i < prechargeSamples; ++i)
            envelopeFilter.processSample (c, 1.0f);
}

void TarnikCompressor::setBlockSize (int newBlockSize)
{
    blockSize = juce::jmax (0, newBlockSize);

    for (auto* buffer : { &dryBuffer, &wetBuffer, &envelopeBuffer })
        buffer->setSize (2, blockSize, false, false, true);

    for (auto* perSample : { &thresholdPerSample, &ratioPerSample, &mixPerSample })
        perSample->resize ((size_t) blockSize);
}

//==============================================================================
float TarnikCompressor::measureLevelDb (const AutoControl& control, const juce::AudioBuffer<float>& dry, const juce::AudioBuffer<float>& sideChain) const
{
    const auto useSideChain = control.isSideChainOn.load (std::memory_order_relaxed);
    const auto& source = useSideChain ? sideChain : dry;
    const auto channels = useSideChain ? sideChain.getNumChannels() : juce::jmin (dry.getNumChannels(), blockChannels);
    const auto n = useSideChain ? sideChain.getNumSamples() : blockSamples;

    if (channels <= 0)
        return -100.0f;

    double sum = 0.0;

    if (! source.hasBeenCleared())
        for (int c = 0; c < channels; ++c)
            sum += channelRms (source.getReadPointer (c), n);

    return gainToDecibels ((float) (sum / channels));
}

void TarnikCompressor::runAutoControl (AutoControl& control, float levelDb)
{
    if (! control.isAuto.load (std::memory_order_relaxed))
    {
        if (control.wasAuto)
        {
            const auto stored = control.storedValue->load (std::memory_order_relaxed);
            control.value->setValue (stored);
            control.value->sendValueChangedMessageToListeners (stored);
            control.wasAuto = false;
        }

        return;
    }

    control.wasAuto = true;

    const auto x = levelDb + control.force;
    const auto p = x > thresholdRangeStart ? juce::jmin (x, 0.0f) / thresholdRangeStart : 1.0f;
    const auto proportion = control.isThreshold ? (x <= thresholdRangeStart ? 0.0f : 1.0f - p) : p;
    const auto automatic = control.autoRange.start + (control.autoRange.end - control.autoRange.start) * proportion;

    const auto& range = control.value->getNormalisableRange();
    const auto normalised = juce::jlimit (0.0f, 1.0f, range.convertTo0to1 (range.snapToLegalValue (automatic)));

    control.value->setValue (normalised);
    control.value->sendValueChangedMessageToListeners (normalised);
}

//==============================================================================
const float* TarnikCompressor::getDetectorInput (int channel, const juce::AudioBuffer<float>& sideChain) const
{
    if (autoControls[thresholdControl].isSideChainOn.load (std::memory_order_relaxed) && channel < sideChain.getNumChannels())
        return sideChain.getReadPointer (channel);

    return wetBuffer.getReadPointer (channel);
}

// Silent only when every channel that feeds the detector is quiet: a loud right channel must
// still be compressed while the left one is silent.
bool TarnikCompressor::isDetectorInputSilent (const juce::AudioBuffer<float>& sideChain, int numChannels, int numSamples) const
{
    for (int c = 0; c < numChannels; ++c)
        if (channelRms (getDetectorInput (c, sideChain), numSamples) >= silenceGateRms)
            return false;

    return true;
}

void TarnikCompressor::detect (const juce::AudioBuffer<float>& sideChain, int numChannels, int numSamples)
{
    if (isDetectorInputSilent (sideChain, numChannels, numSamples))
    {
        for (int c = 0; c < numChannels; ++c)
            juce::FloatVectorOperations::clear (envelopeBuffer.getWritePointer (c), numSamples);

        return;
    }

    for (int c = 0; c < numChannels; ++c)
    {
        const auto* input = getDetectorInput (c, sideChain);
        auto* envelope = envelopeBuffer.getWritePointer (c);

        for (int i = 0; i < numSamples; ++i)
            envelope[i] = envelopeFilter.processSample (c, input[i]);
    }
}

void TarnikCompressor::computeGain (int numChannels, int numSamples)
{
    for (int c = 0; c < numChannels; ++c)
    {
        const auto* envelope = envelopeBuffer.getReadPointer (c);
        const auto* dry = dryBuffer.getReadPointer (c);
        auto* wet = wetBuffer.getWritePointer (c);

        for (int i = 0; i < numSamples; ++i)
        {
            const auto e = gainToDecibels (envelope[i]);
            const auto t = thresholdPerSample[(size_t) i];
            const auto r = ratioPerSample[(size_t) i];
            const auto reduction = juce::jmin (0.0f, (t - e) * (1.0f - 1.0f / r));
            wet[i] = std::pow (10.0f, reduction / 20.0f) * dry[i];
        }
    }
}

void TarnikCompressor::mix (juce::AudioBuffer<float>& mainBus, int numChannels, int numSamples)
{
    for (int i = 0; i < numSamples; ++i)
        mixPerSample[(size_t) i] = smoothedMix.getNextValue();

    for (int c = 0; c < numChannels; ++c)
    {
        const auto* dry = dryBuffer.getReadPointer (c);
        const auto* wet = wetBuffer.getReadPointer (c);
        auto* out = mainBus.getWritePointer (c);

        for (int i = 0; i < numSamples; ++i)
        {
            const auto m = mixPerSample[(size_t) i];
            out[i] = (1.0f - m) * dry[i] + m * wet[i];
        }
    }
}

float TarnikCompressor::peakLevelDb (const juce::AudioBuffer<float>& buffer, int numChannels, int numSamples)
{
    float peak = 0.0f;

    for (int c = 0; c < numChannels; ++c)
        peak = juce::jmax (peak, buffer.getMagnitude (c, 0, numSamples));

    return gainToDecibels (peak);
}

void TarnikCompressor::updateMakeupEstimate()
{
    const auto d = inputPeakHoldDb - outputPeakHoldDb;

    if (isAutoMakeupOn.load (std::memory_order_relaxed))
        smoothedMakeupGain.setTargetValue (TarnikCompressorAudioProcessor::decibelsToGain (d));
    else
        smoothedMakeupGain.setCurrentAndTargetValue (std::pow (10.0f, std::abs (d) / 20.0f));
}

void TarnikCompressor::applyMakeupGain (juce::AudioBuffer<float>& mainBus)
{
    const auto n = mainBus.getNumSamples();
    const auto start = smoothedMakeupGain.getCurrentValue();
    smoothedMakeupGain.skip (n);
    const auto end = smoothedMakeupGain.getNextValue();

    mainBus.applyGainRamp (0, n, start, end);
}

//==============================================================================
void TarnikCompressor::process (juce::AudioBuffer<float>& mainBus, const juce::AudioBuffer<float>& sideChain)
{
    const auto n = juce::jmin (mainBus.getNumSamples(), blockSize);
    const auto numChannels = juce::jmin (mainBus.getNumChannels(), detectorChannels, 2);

    if (n <= 0 || numChannels <= 0)
        return;

    blockChannels = numChannels;
    blockSamples = n;

    for (int c = 0; c < numChannels; ++c)
    {
        juce::FloatVectorOperations::copy (dryBuffer.getWritePointer (c), mainBus.getReadPointer (c), n);
        juce::FloatVectorOperations::copy (wetBuffer.getWritePointer (c), mainBus.getReadPointer (c), n);
    }

    const auto enabled = autoEnabled.load (std::memory_order_relaxed);

    // Levels are only measured when the automatic control will use them; the result is the same.
    const auto runAuto = [&] (ControlIndex index)
    {
        auto& control = autoControls[(size_t) index];

        if (! enabled)
            return;

        const auto needsLevel = control.isAuto.load (std::memory_order_relaxed);
        runAutoControl (control, needsLevel ? measureLevelDb (control, dryBuffer, sideChain) : -100.0f);
    };

    runAuto (attackControl);
    runAuto (releaseControl);

    detect (sideChain, numChannels, n);

    inputPeakHoldDb = juce::jmax (inputPeakHoldDb, peakLevelDb (mainBus, numChannels, n));

    runAuto (thresholdControl);
    runAuto (ratioControl);

    for (int i = 0; i < n; ++i)
    {
        thresholdPerSample[(size_t) i] = smoothedThreshold.getNextValue();
        ratioPerSample[(size_t) i] = smoothedRatio.getNextValue();
    }

    computeGain (numChannels, n);

    outputPeakHoldDb = juce::jmax (outputPeakHoldDb, peakLevelDb (wetBuffer, numChannels, n));
    updateMakeupEstimate();

    mix (mainBus, numChannels, n);
}
