#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "TarnikCompressor.h"
#include "TarnikDbViewerComponent.h"
#include "TarnikDsp.h"
#include "TarnikLimiter.h"
#include "TarnikParameters.h"
#include "TarnikPreamp.h"

class TarnikPresetDirectory;

class TarnikCompressorAudioProcessor : public juce::AudioProcessor
{
public:
    TarnikCompressorAudioProcessor();
    ~TarnikCompressorAudioProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    using juce::AudioProcessor::processBlock; // the double-precision overload stays JUCE's
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int) override;
    const juce::String getProgramName (int) override;
    void changeProgramName (int, const juce::String&) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    void mainProcessBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);
    void prepareToPlaySampleRate (double sampleRate);

    static float decibelsToGain (float decibels) noexcept;

    // Owned state, in destruction-relevant order.
    std::unique_ptr<juce::AudioProcessorValueTreeState> apvts;
    std::vector<juce::RangedAudioParameter*> parameters;
    std::unique_ptr<TarnikCompressor> compressor;
    std::unique_ptr<TarnikDbViewerComponent> dbViewer;

    // Meter feeds, written once per block by the audio thread and read by the meters.
    std::array<std::atomic<float>, 2> inputLevels {}, outputLevels {}, inputPeaks {}, outputPeaks {};

    std::unique_ptr<TarnikPresetDirectory> presetDirectory;

    float lastSampleRate = 0.0f;
    float lastBlockLength = 0.0f;

    // Normalised manual values of Treshold, Ratio, Attack and Release; a restore writes them while
    // the engine reads them.
    std::atomic<float> tresholdVal { 0.0f }, ratioVal { 0.0f }, attackVal { 0.0f }, releaseVal { 0.0f };

    std::atomic<int> sizeState { 0 };
    int baseWidth = 960;
    int baseHeight = 558;

    juce::SmoothedValue<float> inputGain;
    juce::RangedAudioParameter* inputGainParameter = nullptr;
    juce::SmoothedValue<float> outputGain;
    juce::RangedAudioParameter* outputGainParameter = nullptr;

    juce::String targetFolder;
    juce::String savedTargetFile;
    juce::String presetFolderName;
    juce::String openSaveDir;

    TarnikLimiter limiter;
    std::atomic<bool> isLimiterOn { false };
    std::atomic<bool> isAutoMakeupOn { false };
    juce::dsp::ProcessSpec processSpec { 44100.0, 0, 0 };
    juce::RangedAudioParameter* bypassParameter = nullptr;
    std::atomic<bool> isPreampOn { false };

    bool wasSilent = true;

    TarnikPreamp preamp;

private:
    static BusesProperties makeBusesProperties();

    void parametersInit();
    void displayInit();
    void limiterParamInit();
    void autoMakeupInit();
    void preampInit();

    // What the meters and the display take from a block.
    struct BlockLevels
    {
        std::array<tarnikDsp::Levels, 2> channels {};
        juce::Range<float> firstChannelRange;
        bool firstChannelHasSignal = false;
    };

    std::uint64_t readBlockParameters();
    void pushParameterCurves (int numSamples);
    void resynchroniseAfterSilence (bool hasSignal);
    void pushWaveform (juce::OwnedArray<TarnikDbViewerComponent::ChannelInfo>& rings, const juce::AudioBuffer<float>& mainBus, const BlockLevels& levels);
    template <int extraFields>
    static BlockLevels measureBlock (juce::AudioBuffer<float>& mainBus);
    static void publishMeters (const BlockLevels& levels, std::array<std::atomic<float>, 2>& rms, std::array<std::atomic<float>, 2>& peaks);
    // Returns whether the samples changed: a steady unity gain leaves the block as it is.
    static bool applyGainRamp (juce::SmoothedValue<float>& gain, juce::AudioBuffer<float>& mainBus)
    {
        if (! gain.isSmoothing() && gain.getTargetValue() == 1.0f)
            return false;

        rampGain (gain, mainBus);
        return true;
    }

    static void rampGain (juce::SmoothedValue<float>& gain, juce::AudioBuffer<float>& mainBus);

    // Points a view kept for the purpose at some of the block's channels: a block constructs no buffer.
    static juce::AudioBuffer<float>& referToChannels (juce::AudioBuffer<float>& view, juce::AudioBuffer<float>& buffer, int firstChannel, int numChannels)
    {
        view.setDataToReferTo (buffer.getArrayOfWritePointers() + firstChannel, numChannels, buffer.getNumSamples());
        return view;
    }
    static void replaceNonFiniteSamples (float* data, int numSamples);
    static void replaceNonFiniteSamples (juce::AudioBuffer<float>& buffer);

    juce::AudioParameterFloat& floatParameter (tarnikParameter::ParameterID id) const;

    // The mappings of the curve parameters that the display shows normalised (ratio, attack, release).
    std::array<tarnikParameter::range::Linear, 3> curveRanges { { { 0.0f, 1.0f }, { 0.0f, 1.0f }, { 0.0f, 1.0f } } };
    std::array<float, tarnikParameter::numParameters> blockValues {};
    juce::AudioBuffer<float> noSideChain;
    // Views of the host's buffer, pointed at its buses every block (audio thread only).
    juce::AudioBuffer<float> mainBusView, sideChainView;

    // Which parameters changed since the audio thread last looked (bit n for parameter n). Every
    // change of a value reaches the parameter's listeners (hosts, editors, presets, state restores
    // and the engine's own write-backs all notify), so a block reads only the values that moved.
    struct ChangedParameters : public juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int parameterIndex, float) override;
        void parameterGestureChanged (int, bool) override {}

        static constexpr std::uint64_t all = (std::uint64_t { 1 } << tarnikParameter::numParameters) - 1;
        std::atomic<std::uint64_t> bits { all };
        std::vector<int> idForIndex; // the host's parameter index -> ParameterID
    };

    ChangedParameters changedParameters;
    void watchParameters();
    float lastInputGainDb = std::numeric_limits<float>::quiet_NaN(), lastOutputGainDb = std::numeric_limits<float>::quiet_NaN();

    juce::CriticalSection stateLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarnikCompressorAudioProcessor)
};
