/*
 * Loads the compressor as a VST3 or LV2 plug-in, maps its parameters by name onto the fixed
 * parameter table, and runs stereo audio, plus an optional side-chain, through it block by block.
 * load builds the format, picks the first plug-in type found and maps the parameters.
 * configureBuses, then prepare, must come before process, because process relies on the buffer
 * size and side-chain flag they set. applySettings re-prepares with the stored rate and block
 * size, and the parameter and state accessors read and write the live instance.
 */
#include "PluginHost.h"

#include <cstdlib>
#include <optional>

namespace veldrin
{
namespace
{
    const char* const bundleName = "VeldrinCompressor";

    juce::File getInstalledLocation (PluginFormat format)
    {
        const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);

        // The installed copy lives in the user's home, in the per-user .vst3 or .lv2 folder under
        // the bundle name.
        return format == PluginFormat::vst3 ? home.getChildFile (".vst3").getChildFile (juce::String (bundleName) + ".vst3")
                                            : home.getChildFile (".lv2").getChildFile (juce::String (bundleName) + ".lv2");
    }

    // JUCE's LV2 format scans ~/.lv2 as soon as it is created, and lilv keeps the first bundle
    // it meets for a URI. To load an explicitly named bundle while another copy is installed,
    // the scan is pointed at an empty home for the moment the format is created.
    class ScopedEmptyHome
    {
    public:
        // Members are initialised before this body runs, so emptyHome already names a fresh
        // temporary path that is then created as a directory.
        ScopedEmptyHome()
        {
            if (const auto* home = std::getenv ("HOME"))
                previous = home;

            emptyHome.createDirectory();
            ::setenv ("HOME", emptyHome.getFullPathName().toRawUTF8(), 1);
        }

        // Restores HOME exactly, unsetting it when it was not set before, and then removes the
        // temporary folder.
        ~ScopedEmptyHome()
        {
            if (previous.has_value())
                ::setenv ("HOME", previous->toRawUTF8(), 1);
            else
                ::unsetenv ("HOME");

            emptyHome.deleteRecursively();
        }

    private:
        std::optional<juce::String> previous;
        juce::File emptyHome = juce::File::createTempFile ("veldrin-home");

        // A copy would restore HOME and delete the folder twice.
        JUCE_DECLARE_NON_COPYABLE (ScopedEmptyHome)
    };
} // namespace

juce::String getFormatName (PluginFormat format) { return format == PluginFormat::vst3 ? "VST3" : "LV2"; }

juce::File findDefaultPlugin (PluginFormat format)
{
    const auto installed = getInstalledLocation (format);

    if (installed.exists())
        return installed;

    // Falls back to the build-time bundle path, and returns a default File when neither copy
    // exists.
    const juce::File built (format == PluginFormat::vst3 ? VELDRIN_VST3_PATH : VELDRIN_LV2_PATH);
    return built.exists() ? built : juce::File();
}

HostedCompressor::HostedCompressor (PluginFormat f, const juce::File& l)
    : format (f)
    , location (l)
{
}

HostedCompressor::~HostedCompressor()
{
    // The instance has to go before the format that created it.
    instance.reset();
}

std::unique_ptr<HostedCompressor> HostedCompressor::load (PluginFormat format,
                                                          const juce::File& location,
                                                          double sampleRate,
                                                          int blockSize,
                                                          juce::String& error)
{
    // Prefixes every error with the format and the path, and returns null so each check can end
    // load in one line.
    const auto fail = [&] (const juce::String& reason) -> std::unique_ptr<HostedCompressor>
    {
        error = "cannot load the " + getFormatName (format) + " plug-in " + location.getFullPathName() + ": " + reason;
        return nullptr;
    };

    if (! location.exists())
        return fail ("no such file or folder");

    std::unique_ptr<HostedCompressor> host (new HostedCompressor (format, location));
    juce::OwnedArray<juce::PluginDescription> types;

    if (format == PluginFormat::vst3)
    {
        // Types are collected before ownership of the format passes to the manager.
        auto vst3 = std::make_unique<juce::VST3PluginFormat>();
        vst3->findAllTypesForFile (types, location.getFullPathName());
        host->formatManager.addFormat (vst3.release());
    }
    else
    {
        if (! location.getChildFile ("manifest.ttl").existsAsFile())
            return fail ("not an LV2 bundle (no manifest.ttl)");

        std::unique_ptr<juce::LV2PluginFormat> lv2;
        {
            std::optional<ScopedEmptyHome> hideInstalled;

            // HOME is redirected only when a different installed bundle exists, and only while the
            // LV2 format is constructed; it is restored when the scope ends.
            if (getInstalledLocation (format).exists() && getInstalledLocation (format) != location)
                hideInstalled.emplace();

            lv2 = std::make_unique<juce::LV2PluginFormat>();
        }

        // The installed copy was found by the format's own scan of ~/.lv2.
        if (location != getInstalledLocation (format))
            lv2->searchPathsForPlugins (juce::FileSearchPath (location.getParentDirectory().getFullPathName()), false, false);

        lv2->findAllTypesForFile (types, VELDRIN_LV2_URI);
        host->formatManager.addFormat (lv2.release());
    }

    if (types.isEmpty())
        return fail ("it holds no loadable plug-in");

    juce::String message;
    // The first type found is used, even when the file holds several.
    host->instance = host->formatManager.createPluginInstance (*types.getFirst(), sampleRate, blockSize, message);

    if (host->instance == nullptr)
        return fail (message.isNotEmpty() ? message : juce::String ("the plug-in refused to start"));

    if (! host->mapParameters (message))
        return fail (message);

    // Non-realtime mode is set only after parameter mapping succeeds.
    host->instance->setNonRealtime (true);
    return host;
}

bool HostedCompressor::mapParameters (juce::String& error)
{
    const auto& table = getParameterTable();

    const auto assign = [&] (juce::AudioProcessorParameter* parameter)
    {
        // Each table name is compared exactly; because table names are distinct, a parameter fills
        // at most one empty slot, and an already filled slot is never replaced.
        const auto name = parameter->getName (256);

        for (size_t i = 0; i < table.size(); ++i)
            if (parameters[i] == nullptr && name == table[i].name)
                parameters[i] = parameter;
    };

    // A wrapper adds a bypass switch of its own, also called "Bypass", when the plug-in does not
    // name one; the plug-in's parameter, which is saved and recalled, wins over it.
    auto* wrapperBypass = instance->getBypassParameter();

    // The wrapper's bypass is skipped here and offered last, so it only fills "Bypass" if the
    // plug-in has no parameter of its own by that name.
    for (auto* parameter : instance->getParameters())
        if (parameter != wrapperBypass)
            assign (parameter);

    if (wrapperBypass != nullptr)
        assign (wrapperBypass);

    juce::StringArray missing;

    // Every table entry must be filled; otherwise every missing name is listed in the error.
    for (size_t i = 0; i < table.size(); ++i)
        if (parameters[i] == nullptr)
            missing.add (table[i].name);

    if (missing.isEmpty())
        return true;

    error = "it is not the Veldrin Compressor (missing parameters: " + missing.joinIntoString (", ") + ")";
    return false;
}

bool HostedCompressor::configureBuses (bool withSidechain, juce::String& error)
{
    auto layout = instance->getBusesLayout();

    if (layout.inputBuses.isEmpty() || layout.outputBuses.isEmpty())
    {
        error = "the plug-in has no main input or output";
        return false;
    }

    layout.inputBuses.getReference (0) = juce::AudioChannelSet::stereo();
    layout.outputBuses.getReference (0) = juce::AudioChannelSet::stereo();

    // The LV2 declares its side-chain ports as required (JUCE's LV2 client reads every audio port
    // it declares), so there the side-chain stays connected and carries silence when no
    // side-chain file is given.
    const auto connectSidechain = withSidechain || format == PluginFormat::lv2;

    // An LV2 plug-in with only one input bus also ends at the sidechainEnabled check below,
    // because connectSidechain is always true for LV2.
    if (layout.inputBuses.size() > 1)
        layout.inputBuses.getReference (1) = connectSidechain ? juce::AudioChannelSet::stereo()
                                                              : juce::AudioChannelSet::disabled();
    else if (withSidechain)
    {
        error = "the plug-in has no side-chain input";
        return false;
    }

    // Some formats fix their buses; what matters is a stereo main bus and, when asked for,
    // a side-chain with two channels.
    instance->setBusesLayout (layout);

    // Whether setBusesLayout succeeded is judged from the resulting channel counts rather than
    // from its return value.
    if (instance->getMainBusNumInputChannels() != 2 || instance->getMainBusNumOutputChannels() != 2)
    {
        error = "the plug-in does not accept a stereo main bus";
        return false;
    }

    // process reads this flag to decide whether to copy side-chain samples into the buffer.
    sidechainEnabled = instance->getBusCount (true) > 1 && instance->getChannelCountOfBus (true, 1) == 2;

    if (connectSidechain && ! sidechainEnabled)
    {
        error = "the plug-in's side-chain bus cannot be enabled";
        return false;
    }

    return true;
}

void HostedCompressor::prepare (double sampleRate, int blockSize)
{
    // Stored so applySettings can prepare again with the same values.
    preparedSampleRate = sampleRate;
    preparedBlockSize = blockSize;
    instance->setRateAndBufferSizeDetails (sampleRate, blockSize);
    instance->prepareToPlay (sampleRate, blockSize);
    // One buffer holds every input and output channel, because processBlock reads its inputs from
    // the same buffer it writes its outputs to.
    processBuffer.setSize (juce::jmax (instance->getTotalNumInputChannels(), instance->getTotalNumOutputChannels()), blockSize);
}

void HostedCompressor::release() { instance->releaseResources(); }

// Pushes one silent sample through so the parameter values set so far are processed, then releases
// and prepares again with the stored rate and block size; it requires an earlier prepare.
void HostedCompressor::applySettings()
{
    juce::AudioBuffer<float> silence (2, 1);
    silence.clear();
    process (silence, nullptr);
    instance->releaseResources();
    prepare (preparedSampleRate, preparedBlockSize);
}

void HostedCompressor::process (juce::AudioBuffer<float>& main, const juce::AudioBuffer<float>* sidechain)
{
    const auto numSamples = main.getNumSamples();
    // Resizes to the block's length without keeping old samples; clearing gives unused and
    // side-chain channels silence.
    processBuffer.setSize (processBuffer.getNumChannels(), numSamples, false, false, true);
    processBuffer.clear();

    // The main buffer must have at least two channels; each one goes to the position the plug-in
    // assigns to that channel of input bus 0.
    for (int ch = 0; ch < 2; ++ch)
        processBuffer.copyFrom (instance->getChannelIndexInProcessBlockBuffer (true, 0, ch), 0, main, ch, 0, numSamples);

    if (sidechainEnabled && sidechain != nullptr)
        for (int ch = 0; ch < 2; ++ch)
            processBuffer.copyFrom (instance->getChannelIndexInProcessBlockBuffer (true, 1, ch), 0, *sidechain, ch, 0, numSamples);

    midi.clear();
    instance->processBlock (processBuffer, midi);

    // The output overwrites the main buffer in place.
    for (int ch = 0; ch < 2; ++ch)
        main.copyFrom (ch, 0, processBuffer, instance->getChannelIndexInProcessBlockBuffer (false, 0, ch), 0, numSamples);
}

// parameterNumber is a table index and must lie in 0..numParameters-1, since it is not checked.
void HostedCompressor::setNormalised (int parameterNumber, float value)
{
    parameters[(size_t) parameterNumber]->setValue (juce::jlimit (0.0f, 1.0f, value));
}

float HostedCompressor::getNormalised (int parameterNumber) const { return parameters[(size_t) parameterNumber]->getValue(); }

float HostedCompressor::getPlain (int parameterNumber) const
{
    // Switches come back snapped to 0 or 1.
    return getParameterTable()[(size_t) parameterNumber].toPlain (getNormalised (parameterNumber));
}

juce::MemoryBlock HostedCompressor::getState()
{
    juce::MemoryBlock state;
    instance->getStateInformation (state);
    return state;
}

void HostedCompressor::setState (const juce::MemoryBlock& state)
{
    instance->setStateInformation (state.getData(), (int) state.getSize());
}
} // namespace veldrin
