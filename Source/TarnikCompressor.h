#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>
#include <array>
#include <atomic>
#include <optional>
#include <vector>

#include "TarnikDsp.h"
#include "TarnikParameters.h"

class TarnikCompressorAudioProcessor;

// The dynamics engine: peak detector, hard-knee gain computer with smoothed threshold and ratio,
// dry/wet mix, the automatic control of threshold, ratio, attack and release, and the make-up
// estimate.
//
// Parameter reactions are applied by the audio thread itself at the start of each block
// (applyParameterChanges), so a render depends only on the parameter values at block
// boundaries, never on when the message thread gets to run.
class TarnikCompressor
{
public:
    explicit TarnikCompressor (TarnikCompressorAudioProcessor& processor);

    // Sample-rate dependent state: smoothers jump to the current parameter values, detector cleared.
    void prepareToPlaySampleRate (double newSampleRate);

    // Full preparation: work buffers, detector coefficients and pre-charge.
    void prepareToPlay (const juce::dsp::ProcessSpec& setup);

    void setBlockSize (int newBlockSize);

    // Audio thread, block start: react to every parameter whose value changed since the last block,
    // from the plain values of all parameters (read here, or handed over with a bit set for each
    // parameter that may have changed).
    void applyParameterChanges();
    void applyParameterChanges (const std::array<float, tarnikParameter::numParameters>& plainValues, std::uint64_t mayHaveChanged);

    // RMS and peak of the first two channels of the block.
    using DryLevels = std::array<tarnikDsp::Levels, 2>;

    // The engine stage; processes the channels present (one or two) of `mainBus` in place. When the
    // caller has measured the main bus as it is now, it hands over the levels.
    void process (juce::AudioBuffer<float>& mainBus, const juce::AudioBuffer<float>& sideChain, const DryLevels* measuredDry = nullptr);

    // The detector, for a stage that produces its input (the main bus) sample by sample and runs it
    // as it goes, so the two recursions overlap: the preamp. Empty while the detector reads the
    // side-chain. The next engine stage uses what was detected, or, when the block turns out silent,
    // puts the detector back as it was.
    struct DetectorHandOver
    {
        tarnikDsp::FollowerStep step;
        float* state;
        float* envelopes[2];
    };

    std::optional<DetectorHandOver> handOverDetector();

    // Applies the smoothed make-up estimate as a per-block gain ramp (in place of the output gain).
    void applyMakeupGain (juce::AudioBuffer<float>& mainBus);

    // Called after a state restore: the automatic control has not taken over any parameter yet.
    void clearAutoTakeOver() noexcept { clearWasAutoRequested.store (true); }

    float getMakeupGain() const noexcept { return smoothedMakeupGain.getCurrentValue(); }
    float getCurrentThreshold() const noexcept { return smoothedThreshold.getCurrentValue(); }
    float getCurrentRatio() const noexcept { return smoothedRatio.getCurrentValue(); }

    std::atomic<bool> autoEnabled { true };
    std::atomic<bool> isAutoMakeupOn { false };

    struct AutoControl
    {
        tarnikParameter::ParameterID valueId, autoId, forceId, minId, maxId, sideChainId;
        juce::RangedAudioParameter* value = nullptr;
        std::atomic<bool> isAuto { false };
        std::atomic<bool> isSideChainOn { false };
        bool wasAuto = false;
        float lastAutomaticValue = 0.0f; // plain value of the last automatic write
        float force = 0.0f;
        juce::NormalisableRange<float> autoRange { 0.0f, 1.0f };
        tarnikParameter::range::Linear valueRange { 0.0f, 1.0f }; // the value parameter's mapping
        float rangeScale = 1.0f;
        const std::atomic<float>* storedValue = nullptr;
        bool isThreshold = false;
    };

    // Indexed threshold, ratio, attack, release.
    std::array<AutoControl, 4> autoControls;

    static float gainToDecibels (float gain) noexcept;

private:
    enum ControlIndex
    {
        thresholdControl = 0,
        ratioControl,
        attackControl,
        releaseControl
    };

    void parametersInit();
    void autoParamsInit();
    void forceParamsInit();
    void minMaxRatioParamsInit();
    void sidechainParamsInit();
    void inGainInit();
    void autoMakeupInit();

    bool applyParameter (tarnikParameter::ParameterID id, float plainValue);
    void resetMakeupReference();

    float measureLevelDb (const AutoControl& control, const DryLevels& dry, const juce::AudioBuffer<float>& sideChain);
    static float levelDb (const juce::AudioBuffer<float>& source, int numChannels, int numSamples);
    static float levelDb (const DryLevels& levels, int numChannels);
    void runAutoControl (AutoControl& control, float levelDb);
    bool isDetectorInputSilent (const juce::AudioBuffer<float>& mainBus, const juce::AudioBuffer<float>& sideChain, int numChannels, int numSamples,
                                const DryLevels* measuredMainBus) const;
    const float* getDetectorInput (int channel, const juce::AudioBuffer<float>& mainBus, const juce::AudioBuffer<float>& sideChain) const;
    void detect (const juce::AudioBuffer<float>& mainBus, const juce::AudioBuffer<float>& sideChain, int numChannels, int numSamples);
    void fillPerSampleControls (int numSamples);
    float computeGain (const float* dry, float* wet, const float* envelope, int numSamples) const;
    void mix (juce::AudioBuffer<float>& mainBus, int numChannels, int numSamples);
    void updateMakeupEstimate();

    std::vector<juce::RangedAudioParameter*>& parameters;
    std::vector<juce::AudioParameterFloat*> floatParameters; // same order; plain values read without a virtual call

    // Peak-mode one-pole detector: y := a + c (y - a) with a = |x| and c the attack coefficient
    // while the input rises above y, the release coefficient otherwise.
    struct PeakDetector
    {
        void prepare (double sampleRate, int numChannels);
        void reset();
        void setAttackTime (float milliseconds);
        void setReleaseTime (float milliseconds);
        float processSample (int channel, float input) noexcept;
        void process (const float* const* inputs, float* const* outputs, int numChannels, int numSamples) noexcept;

        float coefficientFor (float milliseconds) const;

        double timeConstantFactor = -juce::MathConstants<double>::twoPi * 1000.0 / 44100.0;
        float attackTime = 1.0f, releaseTime = 100.0f;
        float attackCoefficient = 0.0f, releaseCoefficient = 0.0f;
        std::array<float, 2> state {};
    };

    juce::SmoothedValue<float> smoothedRatio, smoothedThreshold, smoothedMix, smoothedMakeupGain;
    PeakDetector envelopeFilter;
    std::array<float, 2> detectorStateBeforeHandOver {};
    bool detectedAhead = false;
    juce::AudioBuffer<float> wetBuffer, envelopeBuffer;
    std::vector<float> thresholdPerSample, ratioPerSample, mixPerSample;
    bool controlsRamp = false, mixRamps = false;
    float blockThresholdLog2 = 0.0f, blockRatioFactor = 0.0f;
    float lastThresholdLog2 = std::numeric_limits<float>::quiet_NaN(), surelyBelowKnee = 0.0f, rampBelowKnee = 0.0f;
    float dryLevelDb = 0.0f, sideChainLevelDb = 0.0f;
    bool dryLevelKnown = false, sideChainLevelKnown = false;
    double sampleRate = 44100.0;
    int blockSize = 0;
    int detectorChannels = 0;
    int blockChannels = 0;
    int blockSamples = 0;

    // Make-up estimate: the highest levels seen before and after the gain computer since the
    // reference was last reset, in dB, with the linear level each stands for.
    struct PeakHold
    {
        bool update (float peak);
        void set (float newDecibels);

        float decibels = 0.0f;
        float linear = 1.0f;
    };

    PeakHold inputPeakHold, outputPeakHold;
    float lastMakeupDifference = std::numeric_limits<float>::quiet_NaN();
    bool lastMakeupSwitch = false;

    float thresholdRangeStart = -50.0f;

    // Plain values the engine last reacted to; NaN forces a reaction.
    std::array<float, tarnikParameter::numParameters> appliedValues;
    std::atomic<bool> clearWasAutoRequested { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarnikCompressor)
};
