#include "PluginProcessor.h"
#include "PluginEditor.h"
#include "TarnikDsp.h"
#include "TarnikPresetDirectory.h"
#include "TarnikStateBlock.h"

#include <optional>

using namespace tarnikParameter;

namespace
{
bool isLoadedAsLv2()
{
    return juce::PluginHostType::getPluginLoadedAs() == juce::AudioProcessor::wrapperType_LV2;
}

} // namespace

// JUCE's LV2 client reads every audio port it declares, and it declares the ports of a bus that is
// off by default as optional, which hosts may leave unconnected. In the LV2 build the side-chain
// is therefore on by default: its ports are required, so hosts connect them.
juce::AudioProcessor::BusesProperties TarnikCompressorAudioProcessor::makeBusesProperties()
{
    return BusesProperties()
        .withInput ("Input", juce::AudioChannelSet::stereo(), true)
        .withOutput ("Output", juce::AudioChannelSet::stereo(), true)
        .withInput ("Sidechain", juce::AudioChannelSet::stereo(), isLoadedAsLv2());
}

//==============================================================================
TarnikCompressorAudioProcessor::TarnikCompressorAudioProcessor()
    : juce::AudioProcessor (makeBusesProperties())
    , targetFolder (factoryPresetParameter::DIR_TYPES[0])
    , savedTargetFile (factoryPresetParameter::FILE_TYPES_1[0])
    , presetFolderName ("TarnikStudio_VeldrinCompressor")
{
    openSaveDir = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
                      .getChildFile (presetFolderName)
                      .getChildFile (targetFolder)
                      .getFullPathName();

    apvts = std::make_unique<juce::AudioProcessorValueTreeState> (*this, nullptr, "Parameters", createParameterLayout());

    for (int n = 0; n < numParameters; ++n)
        parameters.push_back (apvts->getParameter (getIdentifier ((ParameterID) n)));

    tresholdVal = parameters[Treshold]->getDefaultValue();
    ratioVal = parameters[Ratio]->getDefaultValue();
    attackVal = parameters[Attack]->getDefaultValue();
    releaseVal = parameters[Release]->getDefaultValue();

    parametersInit();
    watchParameters();

    presetDirectory = std::make_unique<TarnikPresetDirectory> (presetFolderName, parameters, &targetFolder, &openSaveDir, &savedTargetFile, &stateLock);

    displayInit();

    const auto mappingOf = [this] (ParameterID id)
    { return range::Linear (parameters[id]->getNormalisableRange()); };
    curveRanges = { mappingOf (Ratio), mappingOf (Attack), mappingOf (Release) };

    compressor = std::make_unique<TarnikCompressor> (*this);
    presetDirectory->compressor = compressor.get();

    limiterParamInit();
    autoMakeupInit();
    bypassParameter = parameters[Bypass];
    preampInit();
}

TarnikCompressorAudioProcessor::~TarnikCompressorAudioProcessor()
{
    // JUCE's LV2 client on Linux destroys the processor on the host's thread while its own message
    // thread runs the timers of the display and the parameter tree: keep that thread out while
    // they go (on the message thread itself the lock is immediate).
    std::optional<juce::MessageManagerLock> messageThreadOut;

    if (juce::MessageManager::getInstanceWithoutCreating() != nullptr)
        messageThreadOut.emplace();

    // The display goes first: editors that showed it are gone, and it watches parameters.
    dbViewer.reset();

    for (auto* parameter : parameters)
        parameter->removeListener (&changedParameters);

    apvts.reset();
}

void TarnikCompressorAudioProcessor::watchParameters()
{
    static_assert (numParameters <= 64, "one bit per parameter");
    changedParameters.idForIndex.assign ((size_t) getParameters().size(), -1);

    for (int id = 0; id < numParameters; ++id)
    {
        changedParameters.idForIndex[(size_t) parameters[(size_t) id]->getParameterIndex()] = id;
        parameters[(size_t) id]->addListener (&changedParameters);
    }
}

void TarnikCompressorAudioProcessor::ChangedParameters::parameterValueChanged (int parameterIndex, float)
{
    if (juce::isPositiveAndBelow (parameterIndex, (int) idForIndex.size()) && idForIndex[(size_t) parameterIndex] >= 0)
        bits.fetch_or (std::uint64_t { 1 } << idForIndex[(size_t) parameterIndex], std::memory_order_release);
}

//==============================================================================
// Gains, switches and the bypass are read by the audio thread at the start of every block,
// so these only record what to watch and take the current values.
void TarnikCompressorAudioProcessor::parametersInit()
{
    inputGainParameter = parameters[InputGain];
    outputGainParameter = parameters[OutputGain];
}

void TarnikCompressorAudioProcessor::displayInit()
{
    dbViewer = std::make_unique<TarnikDbViewerComponent> (parameters[ScreenSpeed]);

    dbViewer->tresholdDrawer->curveColour = TarnikColours::TRESHOLD_MAIN_COLOUR.brighter (0.5f);
    dbViewer->ratioDrawer->curveColour = TarnikColours::RATIO_MAIN_COLOUR.brighter (0.5f);
    dbViewer->attackDrawer->curveColour = TarnikColours::ATTACK_MAIN_COLOUR.brighter (0.5f);
    dbViewer->releaseDrawer->curveColour = TarnikColours::RELEASE_MAIN_COLOUR.brighter (0.5f);
    dbViewer->tresholdDrawer->lowValue = dbViewer->minDisplayDb;
    dbViewer->tresholdDrawer->highValue = dbViewer->maxDisplayDb;

    dbViewer->tresholdAttachInit (parameters[IsAutoTreshold], parameters[IsAutoTresholdVisible]);
    dbViewer->ratioAttachInit (parameters[IsAutoRatio], parameters[IsAutoRatioVisible]);
    dbViewer->attackAttachInit (parameters[IsAutonAttack], parameters[IsAutonAttackVisible]);
    dbViewer->releaseAttachInit (parameters[IsAutoRelease], parameters[IsAutoReleaseVisible]);
    dbViewer->sendInitialUpdates();
}

void TarnikCompressorAudioProcessor::limiterParamInit()
{
    isLimiterOn = parameters[Limiter]->getValue() != 0.0f;
}

void TarnikCompressorAudioProcessor::autoMakeupInit()
{
    isAutoMakeupOn = parameters[AutoMakeup]->getValue() != 0.0f;
}

void TarnikCompressorAudioProcessor::preampInit()
{
    isPreampOn = parameters[Preamp]->getValue() != 0.0f;
}

float TarnikCompressorAudioProcessor::decibelsToGain (float decibels) noexcept
{
    return decibels > -100.0f ? std::pow (10.0f, decibels / 20.0f) : 0.0f;
}

//==============================================================================
const juce::String TarnikCompressorAudioProcessor::getName() const { return "Tarnik Studio Veldrin Compressor"; }
double TarnikCompressorAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool TarnikCompressorAudioProcessor::acceptsMidi() const { return false; }
bool TarnikCompressorAudioProcessor::producesMidi() const { return false; }
bool TarnikCompressorAudioProcessor::isMidiEffect() const { return false; }
bool TarnikCompressorAudioProcessor::hasEditor() const { return true; }
// The LV2 description lists every program as a preset; our single program has no name and no
// settings of its own, so the LV2 build declares none.
int TarnikCompressorAudioProcessor::getNumPrograms() { return wrapperType == wrapperType_LV2 ? 0 : 1; }
int TarnikCompressorAudioProcessor::getCurrentProgram() { return 0; }
void TarnikCompressorAudioProcessor::setCurrentProgram (int) {}
const juce::String TarnikCompressorAudioProcessor::getProgramName (int) { return {}; }
void TarnikCompressorAudioProcessor::changeProgramName (int, const juce::String&) {}
void TarnikCompressorAudioProcessor::releaseResources() {}

juce::AudioProcessorEditor* TarnikCompressorAudioProcessor::createEditor()
{
    return new TarnikCompressorAudioProcessorEditor (*this);
}

bool TarnikCompressorAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto mainOut = layouts.getMainOutputChannelSet();

    if (mainOut != juce::AudioChannelSet::mono() && mainOut != juce::AudioChannelSet::stereo())
        return false;

    return layouts.getMainInputChannelSet() == mainOut;
}

//==============================================================================
void TarnikCompressorAudioProcessor::prepareToPlaySampleRate (double sampleRate)
{
    compressor->prepareToPlaySampleRate (sampleRate);

    // The same plain value the blocks retarget from, so the first block starts no ramp.
    const auto resetGain = [this, sampleRate] (juce::SmoothedValue<float>& gain, ParameterID id, float& lastDecibels)
    {
        lastDecibels = floatParameter (id).get();
        gain.reset (sampleRate, 0.001);
        gain.setCurrentAndTargetValue (decibelsToGain (lastDecibels));
    };

    resetGain (inputGain, InputGain, lastInputGainDb);
    resetGain (outputGain, OutputGain, lastOutputGainDb);

    lastSampleRate = (float) sampleRate;
}

void TarnikCompressorAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    samplesPerBlock = juce::jmax (1, samplesPerBlock);

    prepareToPlaySampleRate (sampleRate);

    processSpec = { sampleRate, (juce::uint32) samplesPerBlock, (juce::uint32) juce::jmax (1, getTotalNumInputChannels()) };
    compressor->prepareToPlay (processSpec);

    lastBlockLength = (float) samplesPerBlock;

    limiter.prepare (sampleRate);
    preamp.prepare (sampleRate);
}

void TarnikCompressorAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    mainProcessBlock (buffer, midi);
}

//==============================================================================
juce::AudioParameterFloat& TarnikCompressorAudioProcessor::floatParameter (ParameterID id) const
{
    // Every parameter of the set is an AudioParameterFloat; get() reads its plain value directly.
    return *static_cast<juce::AudioParameterFloat*> (parameters[(size_t) id]);
}

// The plain values the block uses, read at its start where they changed. Returns which changed.
std::uint64_t TarnikCompressorAudioProcessor::readBlockParameters()
{
    const auto changed = changedParameters.bits.exchange (0, std::memory_order_acquire);

    for (auto remaining = changed; remaining != 0; remaining &= remaining - 1)
    {
        const auto id = (size_t) __builtin_ctzll (remaining);
        blockValues[id] = floatParameter ((ParameterID) id).get();
    }

    const auto retarget = [] (juce::SmoothedValue<float>& gain, float decibels, float& lastDecibels)
    {
        if (decibels != lastDecibels)
        {
            lastDecibels = decibels;
            gain.setTargetValue (decibelsToGain (decibels));
        }
    };

    retarget (inputGain, blockValues[InputGain], lastInputGainDb);
    retarget (outputGain, blockValues[OutputGain], lastOutputGainDb);
    isLimiterOn.store (blockValues[Limiter] != 0.0f, std::memory_order_relaxed);
    isAutoMakeupOn.store (blockValues[AutoMakeup] != 0.0f, std::memory_order_relaxed);
    isPreampOn.store (blockValues[Preamp] != 0.0f, std::memory_order_relaxed);
    return changed;
}

void TarnikCompressorAudioProcessor::pushParameterCurves (int numSamples)
{
    dbViewer->tresholdChannels.getUnchecked (0)->pushConstant (blockValues[Treshold], numSamples);
    dbViewer->ratioChannels.getUnchecked (0)->pushConstant (curveRanges[0].toClampedNormalised (blockValues[Ratio]), numSamples);
    dbViewer->attackChannels.getUnchecked (0)->pushConstant (curveRanges[1].toClampedNormalised (blockValues[Attack]), numSamples);
    dbViewer->releaseChannels.getUnchecked (0)->pushConstant (curveRanges[2].toClampedNormalised (blockValues[Release]), numSamples);
}

void TarnikCompressorAudioProcessor::resynchroniseAfterSilence (bool hasSignal)
{
    if (hasSignal && wasSilent)
    {
        for (auto* set : { &dbViewer->inputChannels, &dbViewer->outputChannels, &dbViewer->tresholdChannels,
                           &dbViewer->ratioChannels, &dbViewer->attackChannels, &dbViewer->releaseChannels })
            set->getUnchecked (0)->subSampleCount.store (0, std::memory_order_relaxed);

        wasSilent = false;
    }
    else if (! hasSignal)
    {
        wasSilent = true;
    }
}

void TarnikCompressorAudioProcessor::pushWaveform (juce::OwnedArray<TarnikDbViewerComponent::ChannelInfo>& rings, const juce::AudioBuffer<float>& mainBus,
                                                   const BlockLevels& levels)
{
    const auto channels = juce::jmin (mainBus.getNumChannels(), rings.size());
    const auto n = mainBus.getNumSamples();

    for (int c = 0; c < channels; ++c)
    {
        if (c == 0)
            rings[c]->pushSamples (mainBus.getReadPointer (c), n, levels.firstChannelRange);
        else
            rings[c]->pushSamples (mainBus.getReadPointer (c), n);
    }
}

// Levels of both channels and the first channel's range, one pass per channel. A buffer marked
// clear measures 0.
template <int extraFields>
TarnikCompressorAudioProcessor::BlockLevels TarnikCompressorAudioProcessor::measureBlock (juce::AudioBuffer<float>& mainBus)
{
    BlockLevels result;
    const auto n = mainBus.getNumSamples();

    for (int c = 0; c < juce::jmin (2, mainBus.getNumChannels()); ++c)
    {
        const auto* data = mainBus.getReadPointer (c);
        auto scan = c == 0 ? tarnikDsp::scanChannel<tarnikDsp::sumSquares | tarnikDsp::peakMagnitude | tarnikDsp::minAndMax | extraFields> (data, n)
                           : tarnikDsp::scanChannel<tarnikDsp::sumSquares | tarnikDsp::peakMagnitude | extraFields> (data, n);

        if constexpr ((extraFields & tarnikDsp::exponentBits) != 0)
        {
            if (scan.anyOutOfRange)
            {
                replaceNonFiniteSamples (mainBus.getWritePointer (c), n);
                scan = tarnikDsp::scanChannel<tarnikDsp::sumSquares | tarnikDsp::peakMagnitude | tarnikDsp::minAndMax | extraFields> (data, n);
            }

            if (c == 0)
                result.firstChannelHasSignal = scan.anyNormal && ! mainBus.hasBeenCleared();
        }

        if (! mainBus.hasBeenCleared())
            result.channels[(size_t) c] = tarnikDsp::toLevels (scan, n);

        if (c == 0)
            result.firstChannelRange = { scan.range.low, scan.range.high };
    }

    return result;
}

void TarnikCompressorAudioProcessor::publishMeters (const BlockLevels& levels, std::array<std::atomic<float>, 2>& rms, std::array<std::atomic<float>, 2>& peaks)
{
    for (size_t c = 0; c < 2; ++c)
    {
        rms[c].store ((float) levels.channels[c].rms, std::memory_order_relaxed);
        peaks[c].store (levels.channels[c].peak, std::memory_order_relaxed);
    }
}

void TarnikCompressorAudioProcessor::rampGain (juce::SmoothedValue<float>& gain, juce::AudioBuffer<float>& mainBus)
{
    const auto n = mainBus.getNumSamples();
    const auto start = gain.getCurrentValue();
    gain.skip (n);
    const auto end = gain.getNextValue();

    mainBus.applyGainRamp (0, n, start, end);
}

// NaN or infinity from upstream would otherwise stick in the detector, filters and smoothers, and
// a huge finite sample would become infinite in the gain stages: the first become silence, the
// others are clamped to tarnikDsp::largestSample.
void TarnikCompressorAudioProcessor::replaceNonFiniteSamples (float* data, int numSamples)
{
    for (int i = 0; i < numSamples; ++i)
        data[i] = std::isfinite (data[i]) ? juce::jlimit (-tarnikDsp::largestSample, tarnikDsp::largestSample, data[i]) : 0.0f;
}

void TarnikCompressorAudioProcessor::replaceNonFiniteSamples (juce::AudioBuffer<float>& buffer)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        if (tarnikDsp::scanExponents (buffer.getReadPointer (c), buffer.getNumSamples()).anyOutOfRange)
            replaceNonFiniteSamples (buffer.getWritePointer (c), buffer.getNumSamples());
}

// Runs inside processBlock's ScopedNoDenormals, which also makes the silence tests below exact.
void TarnikCompressorAudioProcessor::mainProcessBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const auto n = buffer.getNumSamples();

    // Hosts send empty blocks to pass parameter changes; they must not move any state.
    if (n <= 0)
        return;

    if (processSpec.maximumBlockSize == 0)
        prepareToPlay (getSampleRate() > 0.0 ? getSampleRate() : 44100.0, n);

    if (getSampleRate() > 0.0 && lastSampleRate != (float) getSampleRate())
        prepareToPlaySampleRate (getSampleRate());

    if ((float) n != lastBlockLength)
    {
        compressor->setBlockSize (n);
        lastBlockLength = (float) n;
    }

    for (auto c = getTotalNumInputChannels(); c < getTotalNumOutputChannels(); ++c)
        buffer.clear (c, 0, n);

    // Unless the side-chain is enabled, the block holds the main bus and nothing else.
    // The side-chain's channels follow the main bus's in the block, as getBusBuffer finds them.
    const auto mainChannels = getMainBusNumInputChannels();
    const auto sideChainChannels = getChannelCountOfBus (true, 1);
    auto& mainBus = buffer.getNumChannels() != mainChannels ? referToChannels (mainBusView, buffer, 0, mainChannels) : buffer;
    auto& sideChain = sideChainChannels > 0 ? referToChannels (sideChainView, buffer, mainChannels, sideChainChannels) : noSideChain;

    const auto changed = readBlockParameters();

    // The side-chain is only read when one of its switches is on.
    if (blockValues[IsTresholdSideChainOn] != 0.0f || blockValues[IsRatioSideChainOn] != 0.0f
        || blockValues[IsAttackSideChainOn] != 0.0f || blockValues[IsReleaseSideChainOn] != 0.0f)
        replaceNonFiniteSamples (sideChain);

    // One pass over the block as it arrives: non-finite samples replaced, the levels, the first
    // channel's range for the display and whether it carries any signal.
    auto input = measureBlock<tarnikDsp::exponentBits> (mainBus);

    compressor->applyParameterChanges (blockValues, changed);

    pushParameterCurves (n);
    resynchroniseAfterSilence (input.firstChannelHasSignal);
    pushWaveform (dbViewer->inputChannels, mainBus, input);

    const auto bypassed = blockValues[Bypass] != 0.0f;
    const auto inputGainActed = ! bypassed && applyGainRamp (inputGain, mainBus);

    if (inputGainActed)
        input = measureBlock<0> (mainBus);

    publishMeters (input, inputLevels, inputPeaks);

    if (bypassed)
    {
        pushWaveform (dbViewer->outputChannels, mainBus, input);
        publishMeters (input, outputLevels, outputPeaks);
        return;
    }

    const auto processedChannels = juce::jmin ((int) processSpec.numChannels, mainBus.getNumChannels());
    const auto preampOn = isPreampOn.load (std::memory_order_relaxed);

    if (preampOn)
    {
        if (const auto detector = compressor->handOverDetector())
            preamp.process (mainBus.getArrayOfWritePointers(), processedChannels, n, detector->step, detector->state, detector->envelopes);
        else
            preamp.process (mainBus.getArrayOfWritePointers(), processedChannels, n);
    }

    // Without the preamp the engine's dry signal is the block just measured.
    compressor->process (mainBus, sideChain, preampOn ? nullptr : &input.channels);

    if (isAutoMakeupOn.load (std::memory_order_relaxed))
        compressor->applyMakeupGain (mainBus);
    else
        applyGainRamp (outputGain, mainBus);

    if (isLimiterOn.load (std::memory_order_relaxed))
        limiter.process (mainBus.getArrayOfWritePointers(), processedChannels, n);

    const auto output = measureBlock<0> (mainBus);
    pushWaveform (dbViewer->outputChannels, mainBus, output);
    publishMeters (output, outputLevels, outputPeaks);
}

//==============================================================================
void TarnikCompressorAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const juce::ScopedLock sl (stateLock);

    juce::XmlElement xml ("Compressor");

    for (auto* parameter : parameters)
        xml.setAttribute (parameter->getParameterID(), (double) parameter->getValue());

    xml.setAttribute ("Size_State", juce::String (sizeState.load()));
    xml.setAttribute ("Treshold_Val", (double) tresholdVal.load());
    xml.setAttribute ("Ratio_Val", (double) ratioVal.load());
    xml.setAttribute ("Attack_Val", (double) attackVal.load());
    xml.setAttribute ("Release_Val", (double) releaseVal.load());
    xml.setAttribute ("Target_Folder", targetFolder);
    xml.setAttribute ("Saved_Target_File", savedTargetFile);
    xml.setAttribute ("Open_Save_Dir", openSaveDir);

    copyXmlToBinary (xml, destData);
}

void TarnikCompressorAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // Project files travel between users: the bytes are checked before any parser sees them.
    const auto xml = tarnikStateBlock::parse (data, sizeInBytes);

    // Anything that is not one of our saved states leaves the current state untouched.
    if (xml == nullptr || ! xml->hasTagName ("Compressor"))
        return;

    const juce::ScopedLock sl (stateLock);

    // Every value is normalised; one that is not a finite number in 0 … 1 counts as missing.
    const auto normalised = [&xml] (const juce::Identifier& name)
    { return (float) tarnikStateBlock::readNumber (*xml, name, 0.0, 1.0).value_or (0.0); };

    for (auto* parameter : parameters)
        parameter->setValueNotifyingHost (normalised (parameter->getParameterID()));

    sizeState = tarnikStateBlock::readInteger (*xml, "Size_State").value_or (0);
    tresholdVal = normalised ("Treshold_Val");
    ratioVal = normalised ("Ratio_Val");
    attackVal = normalised ("Attack_Val");
    releaseVal = normalised ("Release_Val");
    openSaveDir = xml->getStringAttribute ("Open_Save_Dir");
    targetFolder = xml->getStringAttribute ("Target_Folder");
    savedTargetFile = xml->getStringAttribute ("Saved_Target_File");

    compressor->clearAutoTakeOver();
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TarnikCompressorAudioProcessor();
}
