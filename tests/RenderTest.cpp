// veldrin-render end to end: the built tool hosting the built VST3 and LV2.

#include "ParameterTable.h"
#include "PluginHost.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <cstdlib>

namespace
{
// The order matters: the demo test indexes this array and compares entry 0 with entry 1.
const juce::StringArray formats { "vst3", "lv2" };

// A run that fails to start keeps exitCode at -1 and an empty output.
struct ToolRun
{
    int exitCode = -1;
    juce::String output;
};

ToolRun runTool (const juce::StringArray& args)
{
    // The path to the built tool, supplied at build time, followed by the caller's arguments.
    juce::StringArray command { VELDRIN_RENDER_PATH };
    command.addArray (args);

    juce::ChildProcess process;

    // Standard output and error are read together, so any message the tool prints can be searched.
    if (! process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return {};

    ToolRun run;
    // Reads until the process closes its output, then waits up to two minutes for the exit code.
    run.output = process.readAllProcessOutput();
    process.waitForProcessToFinish (120000);
    run.exitCode = (int) process.getExitCode();
    return run;
}

juce::AudioBuffer<float> sine (int numChannels, double seconds, double frequency, float peakDb)
{
    // The rate is fixed at 48 kHz; every helper here that turns seconds into samples assumes it.
    juce::AudioBuffer<float> buffer (numChannels, (int) (48000.0 * seconds));
    // Peak in dBFS to linear gain: -6 dB is about 0.501.
    const auto amplitude = juce::Decibels::decibelsToGain (peakDb);

    for (int i = 0; i < buffer.getNumSamples(); ++i)
        for (int ch = 0; ch < numChannels; ++ch)
            buffer.setSample (ch, i, amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * frequency * i / 48000.0));

    return buffer;
}

// A loud, busy signal: bypass must leave every sample of it alone.
juce::AudioBuffer<float> noisyChord()
{
    // A -3 dB tone, about 0.708, scaled by 0.6 gives 0.425, and the noise adds at most 0.35. Peaks
    // therefore stay under 0.78, and no file format clips them.
    auto buffer = sine (2, 1.0, 220.0, -3.0);
    // The seed is fixed, so every run writes the same samples.
    juce::Random random (7);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (ch, i, 0.6f * buffer.getSample (ch, i) + 0.35f * (random.nextFloat() * 2.0f - 1.0f));

    return buffer;
}

void writeAudio (const juce::File& file, const juce::AudioBuffer<float>& buffer, double sampleRate = 48000.0, int bits = 24)
{
    juce::AudioFormatManager manager;
    manager.registerBasicFormats();
    // The format is picked by the file extension; an extension with no writer fails the test.
    auto* format = manager.findFormatForFileExtension (file.getFileExtension());
    // A failed ASSERT in this helper only leaves the helper; the calling test carries on.
    ASSERT_NE (format, nullptr);
    // A JUCE file output stream appends to an existing file, so the old file is removed first.
    file.deleteFile();
    auto stream = file.createOutputStream();
    ASSERT_NE (stream, nullptr);
    std::unique_ptr<juce::AudioFormatWriter> writer (format->createWriterFor (stream.get(), sampleRate, (unsigned int) buffer.getNumChannels(), bits, {}, 0));
    ASSERT_NE (writer, nullptr);
    // The writer owns the stream from here on. Releasing it only after the writer exists keeps it
    // freed when creation fails.
    stream.release();
    // The writer flushes and closes the file when it goes out of scope at the end of this
    // function.
    ASSERT_TRUE (writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples()));
}

struct Audio
{
    juce::AudioBuffer<float> buffer;
    double sampleRate = 0.0;
    int bits = 0;
};

Audio readAudio (const juce::File& file)
{
    juce::AudioFormatManager manager;
    manager.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (manager.createReaderFor (file));

    // An unreadable file gives an Audio with no channels and a rate of 0, so the callers' channel
    // and rate checks fail instead of crashing.
    if (reader == nullptr)
        return {};

    Audio audio { juce::AudioBuffer<float> ((int) reader->numChannels, (int) reader->lengthInSamples), reader->sampleRate, (int) reader->bitsPerSample };
    reader->read (&audio.buffer, 0, audio.buffer.getNumSamples(), 0, true, true);
    return audio;
}

// RMS over a time window, taken as power averaged across channels and then converted to dB. A -6
// dBFS sine has an RMS of about 0.354, a power of 0.125 and so about -9 dB; a silent window gives
// minus infinity.
float rmsDb (const juce::AudioBuffer<float>& buffer, double fromSeconds, double toSeconds)
{
    const auto start = (int) (fromSeconds * 48000.0);
    const auto length = (int) ((toSeconds - fromSeconds) * 48000.0);
    double sum = 0.0;

    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        sum += std::pow ((double) buffer.getRMSLevel (ch, start, length), 2.0);

    return (float) (10.0 * std::log10 (sum / buffer.getNumChannels()));
}

float maxDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    // Different shapes give infinity, which fails every check for zero or for a small difference.
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return std::numeric_limits<float>::infinity();

    float difference = 0.0f;

    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        for (int i = 0; i < a.getNumSamples(); ++i)
            difference = juce::jmax (difference, std::abs (a.getSample (ch, i) - b.getSample (ch, i)));

    return difference;
}

// "gain reduction: largest X dB, mean Y dB" from the summary.
float summaryMeanReduction (const juce::String& output)
{
    // Takes the rest of that line after "mean". getFloatValue stops at the first non-numeric
    // character, so a trailing unit is ignored; a missing line yields 0.
    const auto line = output.fromFirstOccurrenceOf ("gain reduction:", false, false).upToFirstOccurrenceOf ("\n", false, false);
    return line.fromFirstOccurrenceOf ("mean", false, false).trim().getFloatValue();
}

// Auto modes, preamp, limiter and make-up off (a new instance starts with them on), fast
// attack and a release slow enough for a smooth envelope on a 1 kHz tone.
juce::StringArray manualSettings (const juce::StringArray& extra)
{
    juce::StringArray args;

    // Each setting becomes its own "--set" pair.
    for (auto* setting : { "IsAutoTreshold=0", "IsAutoRatio=0", "IsAutonAttack=0", "IsAutoRelease=0", "Preamp=0", "Limiter=0",
                           "Auto Makeup=0", "Mix=100", "InputGain=0", "Output Gain=0", "Attack=1", "Release=200" })
        args.addArray ({ "--set", setting });

    // Extra settings follow the defaults. The third gain case expects "outputgain=6" to take
    // effect over the earlier "Output Gain=0".
    for (const auto& setting : extra)
        args.addArray ({ "--set", setting });

    return args;
}

juce::String presetJson (std::initializer_list<std::pair<int, double>> changes)
{
    juce::Array<juce::var> values;

    // Every parameter starts at 0.5, and only the listed indices change.
    for (int i = 0; i < veldrin::numParameters; ++i)
        values.add (0.5);

    for (const auto& [number, value] : changes)
        values.set (number, value);

    // Serialised as a flat JSON array of numbers.
    return juce::JSON::toString (values);
}

class RenderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The plug-in writes its factory presets into the documents folder: keep them here.
        ASSERT_TRUE (home.getChildFile ("Documents").createDirectory());
        ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        ::unsetenv ("XDG_CONFIG_HOME");
        ASSERT_TRUE (in.createDirectory());
        ASSERT_TRUE (out.createDirectory());
    }

    // Removes every file a test wrote, inputs and renders alike.
    void TearDown() override { root.deleteRecursively(); }

    // A unique temporary name, used as a directory rather than as a file.
    juce::File root = juce::File::createTempFile ("veldrin-render-test");
    juce::File home = root.getChildFile ("home");
    juce::File in = root.getChildFile ("in");
    juce::File out = root.getChildFile ("out");

    // Where the plug-in keeps presets under the redirected home.
    juce::File presetRoot() const { return home.getChildFile ("Documents").getChildFile ("TarnikStudio_VeldrinCompressor"); }

    // Renders `input` through the given format and returns the output file.
    juce::File render (const juce::String& format, const juce::File& input, const juce::String& outputName, const juce::StringArray& options, ToolRun* runOut = nullptr)
    {
        auto args = juce::StringArray { "--format", format };
        args.addArray (options);
        args.addArray ({ input.getFullPathName(), out.getChildFile (outputName).getFullPathName() });
        const auto run = runTool (args);
        // EXPECT rather than ASSERT, so the path is returned even on failure; reading that path
        // then fails the caller's checks.
        EXPECT_EQ (run.exitCode, 0) << run.output;

        if (runOut != nullptr)
            *runOut = run;

        return out.getChildFile (outputName);
    }
};

//==============================================================================
TEST_F (RenderTest, ToolTableMatchesTheHostedParameters)
{
    // Each plug-in is loaded inside this test process.
    for (auto format : { veldrin::PluginFormat::vst3, veldrin::PluginFormat::lv2 })
    {
        SCOPED_TRACE (veldrin::getFormatName (format).toStdString());
        juce::String error;
        const auto host = veldrin::HostedCompressor::load (format, veldrin::findDefaultPlugin (format), 48000.0, 512, error);
        ASSERT_NE (host, nullptr) << error;

        for (int i = 0; i < veldrin::numParameters; ++i)
        {
            const auto& info = veldrin::getParameterTable()[(size_t) i];
            auto& parameter = host->getParameter (i);
            // The text shown at normalised 0 and 1 must parse as the table's minimum and maximum.
            EXPECT_NEAR (parameter.getText (0.0f, 64).getFloatValue(), info.minimum, 1.0e-3f) << info.name;
            EXPECT_NEAR (parameter.getText (1.0f, 64).getFloatValue(), info.maximum, 1.0e-3f) << info.name;
        }
    }
}

TEST_F (RenderTest, KnownSettingsGiveTheExpectedGainReduction)
{
    struct Case
    {
        const char* format;
        juce::StringArray settings;
        float expectedLevelChangeDb, expectedReductionDb;
        const char* extension;
        int bits; // 0 for a lossy file
    };

    // A 1 kHz tone peaking at -6 dBFS: reduction = (threshold + 6) * (1 - 1 / ratio).
    const Case cases[] {
        { "vst3", { "Treshold=-20", "Ratio=4" }, -10.5f, 10.5f, "wav", 24 },
        { "lv2", { "treshold=-30", "ratio=2" }, -12.0f, 12.0f, "flac", 24 },
        { "vst3", { "Treshold=-20dB", "Ratio=4", "outputgain=6" }, -4.5f, 10.5f, "ogg", 0 },
        { "lv2", { "Treshold=-20", "Ratio=4", "Mix=0" }, 0.0f, 0.0f, "aiff", 24 },
    };

    const auto input = in.getChildFile ("tone.wav");
    // Two seconds of tone; only the second is measured, after attack and release have settled.
    writeAudio (input, sine (2, 2.0, 1000.0, -6.0f));
    const auto dry = readAudio (input);

    // Threshold -20 and ratio 4 give (-20 + 6) * 0.75 = -10.5, a 10.5 dB reduction; threshold -30
    // and ratio 2 give -24 * 0.5 = -12. An output gain of 6 moves the level change to -4.5 while
    // the reduction stays at 10.5. With Mix=0 both the level change and the reported reduction are
    // expected to be 0.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.format) + " " + c.extension + " " + c.settings.joinIntoString (" "));
        ToolRun run;
        const auto rendered = readAudio (render (c.format, input, juce::String ("tone-out.") + c.extension, manualSettings (c.settings), &run));

        ASSERT_EQ (rendered.buffer.getNumChannels(), 2);
        ASSERT_EQ (rendered.buffer.getNumSamples(), dry.buffer.getNumSamples());
        // The output keeps the 48 kHz rate of the input.
        EXPECT_EQ (rendered.sampleRate, 48000.0);

        // Bit depth is checked only for lossless formats.
        if (c.bits > 0)
        {
            EXPECT_EQ (rendered.bits, c.bits);
        }

        // The level change must be within 1 dB, and the summary's reduction within 1.5 dB.
        EXPECT_NEAR (rmsDb (rendered.buffer, 1.0, 2.0) - rmsDb (dry.buffer, 1.0, 2.0), c.expectedLevelChangeDb, 1.0f);
        EXPECT_NEAR (summaryMeanReduction (run.output), c.expectedReductionDb, 1.5f) << run.output;
    }
}

TEST_F (RenderTest, BypassRendersAreBitExact)
{
    // Four entries are set to 1 and the rest stay at 0.5. The same text serves as a loose preset
    // file and as a user preset under Mine.
    const auto bypassedPreset = presetJson ({ { 6, 1.0 }, { 5, 1.0 }, { 33, 1.0 }, { 34, 1.0 } });
    const auto presetFile = in.getChildFile ("Bypassed.trkco");
    ASSERT_TRUE (presetFile.replaceWithText (bypassedPreset));
    ASSERT_TRUE (presetRoot().getChildFile ("Mine").createDirectory());
    // Stored in the redirected preset folder, so "--preset My Bypass" can find it by name.
    ASSERT_TRUE (presetRoot().getChildFile ("Mine").getChildFile ("My Bypass.trkco").replaceWithText (bypassedPreset));

    struct Case
    {
        const char* format;
        const char* extension;
        juce::StringArray options;
    };

    // Input gain, preamp and limiter on too: none of them may touch a bypassed signal.
    const Case cases[] {
        { "vst3", "wav", { "--set", "Bypass=1", "--set", "InputGain=24", "--set", "Preamp=1", "--set", "Limiter=1" } },
        { "lv2", "flac", { "--set", "bypass=on", "--set", "InputGain=24", "--set", "Preamp=1" } },
        { "vst3", "aiff", { "--preset-file", presetFile.getFullPathName() } },
        { "lv2", "wav", { "--preset", "My Bypass" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.format) + " " + c.extension + " " + c.options.joinIntoString (" "));
        const auto input = in.getChildFile (juce::String ("busy.") + c.extension);
        // The input is written in each case's own format, so the comparison includes that format's
        // round trip.
        writeAudio (input, noisyChord());
        const auto dry = readAudio (input);
        const auto wet = readAudio (render (c.format, input, juce::String ("busy-out.") + c.extension, c.options));

        // Exact equality: a change to any sample fails.
        EXPECT_EQ (maxDifference (dry.buffer, wet.buffer), 0.0f);
    }
}

TEST_F (RenderTest, MonoFilesStayMonoAndMatchAStereoRender)
{
    const auto monoInput = in.getChildFile ("mono.wav");
    const auto stereoInput = in.getChildFile ("stereo.wav");
    writeAudio (monoInput, sine (1, 1.0, 1000.0, -6.0f));
    writeAudio (stereoInput, sine (2, 1.0, 1000.0, -6.0f));
    // Settings that compress a -6 dBFS tone.
    const auto settings = manualSettings ({ "Treshold=-20", "Ratio=4" });

    for (const auto& format : formats)
    {
        SCOPED_TRACE (format);
        const auto mono = readAudio (render (format, monoInput, "mono-out.wav", settings));
        auto stereo = readAudio (render (format, stereoInput, "stereo-out.wav", settings));

        ASSERT_EQ (mono.buffer.getNumChannels(), 1);
        ASSERT_EQ (mono.buffer.getNumSamples(), stereo.buffer.getNumSamples());
        // This buffer wraps channel 0 of the stereo render without copying, and the mono render
        // must equal it sample for sample.
        EXPECT_EQ (maxDifference (mono.buffer, juce::AudioBuffer<float> (stereo.buffer.getArrayOfWritePointers(), 1, stereo.buffer.getNumSamples())), 0.0f);
        // The mono output must be more than 6 dB below the unprocessed tone, which shows it was
        // compressed.
        EXPECT_LT (rmsDb (mono.buffer, 0.5, 1.0), rmsDb (sine (1, 1.0, 1000.0, -6.0f), 0.5, 1.0) - 6.0f);
    }
}

TEST_F (RenderTest, SidechainDrivesTheThresholdOnlyWhenSwitchedOn)
{
    // A quiet tone below the threshold, keyed by a full-scale mono side-chain.
    const auto input = in.getChildFile ("quiet.wav");
    const auto key = in.getChildFile ("key.wav");
    writeAudio (input, sine (2, 2.0, 1000.0, -30.0f));
    writeAudio (key, sine (1, 2.0, 100.0, 0.0f));
    const auto dry = readAudio (input);

    struct Case
    {
        const char* sidechainSwitch;
        float expectedChangeDb; // of the side-chained render against the plain one
    };

    // The key at 0 dBFS is 20 dB over the -20 threshold, and at ratio 4 that takes 20 * 0.75 = 15
    // dB off the quiet tone. With the switch off, the key must change nothing.
    const Case cases[] { { "IsTresholdSideChainOn=1", -15.0f }, { "IsTresholdSideChainOn=0", 0.0f } };

    for (const auto& format : formats)
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (format + " " + c.sidechainSwitch);
            const auto settings = manualSettings ({ "Treshold=-20", "Ratio=4", c.sidechainSwitch });
            const auto plain = readAudio (render (format, input, "plain.wav", settings));

            auto keyedOptions = settings;
            // The same settings plus the key file.
            keyedOptions.addArray ({ "--sidechain", key.getFullPathName() });
            const auto keyed = readAudio (render (format, input, "keyed.wav", keyedOptions));

            // On its own, the -30 dB tone sits below the threshold and passes at its dry level.
            EXPECT_NEAR (rmsDb (plain.buffer, 0.5, 2.0), rmsDb (dry.buffer, 0.5, 2.0), 0.5f);
            EXPECT_NEAR (rmsDb (keyed.buffer, 0.5, 2.0) - rmsDb (plain.buffer, 0.5, 2.0), c.expectedChangeDb, 1.5f);
        }
    }
}

TEST_F (RenderTest, SavedStateReproducesTheRender)
{
    const auto input = in.getChildFile ("tone.wav");
    writeAudio (input, sine (2, 1.0, 1000.0, -6.0f));

    for (const auto& format : formats)
    {
        SCOPED_TRACE (format);
        const auto state = out.getChildFile ("state.bin");
        // These settings differ from a fresh instance and are saved to a state file after
        // rendering.
        auto first = manualSettings ({ "Treshold=-32", "Ratio=3", "Output Gain=4" });
        first.addArray ({ "--save-state", state.getFullPathName() });
        const auto a = readAudio (render (format, input, "a.wav", first));
        // The second render gets only the state file and no settings.
        const auto b = readAudio (render (format, input, "b.wav", { "--state", state.getFullPathName() }));
        const auto fresh = readAudio (render (format, input, "c.wav", {}));

        EXPECT_LT (maxDifference (a.buffer, b.buffer), 1.0e-5f); // float rounding of the restored values
        // A fresh instance must sound clearly different, or a match between a and b would prove
        // nothing.
        EXPECT_GT (maxDifference (a.buffer, fresh.buffer), 0.01f);
    }
}

TEST_F (RenderTest, DemoSoundsTheSameThroughVst3AndLv2)
{
    juce::AudioBuffer<float> outputs[2];

    for (int i = 0; i < 2; ++i)
    {
        const auto file = out.getChildFile ("demo-" + formats[i] + ".wav");
        // The tool makes its own demo input here and renders it through a factory preset at 32
        // bits.
        const auto run = runTool ({ "--format", formats[i], "--preset", "Bass Boss", "--bits", "32", "--demo", file.getFullPathName() });
        ASSERT_EQ (run.exitCode, 0) << run.output;
        // The output names the written file and reports the real-time factor.
        EXPECT_TRUE (run.output.contains (file.getFullPathName())) << run.output;
        EXPECT_TRUE (run.output.contains ("real-time factor")) << run.output;

        const auto audio = readAudio (file);
        EXPECT_EQ (audio.sampleRate, 48000.0);
        // The demo lasts 20 seconds.
        EXPECT_NEAR (audio.buffer.getNumSamples() / audio.sampleRate, 20.0, 0.01);
        outputs[i] = audio.buffer;
    }

    // The demo must not be silent.
    EXPECT_GT (outputs[0].getMagnitude (0, outputs[0].getNumSamples()), 0.1f);
    // Both formats must give nearly the same samples from the same preset.
    EXPECT_LT (maxDifference (outputs[0], outputs[1]), 1.0e-4f);
}

TEST_F (RenderTest, PlotIsAPngOfTheRequestedSize)
{
    const auto input = in.getChildFile ("tone.wav");
    const auto plot = out.getChildFile ("levels.png");
    writeAudio (input, sine (2, 1.0, 1000.0, -6.0f));
    // A plot of 640 by 360 pixels is requested alongside the render.
    render ("vst3", input, "tone-out.wav", { "--plot", plot.getFullPathName(), "--plot-size", "640x360" });

    juce::MemoryBlock data;
    ASSERT_TRUE (plot.loadFileAsData (data));
    // More than the 8-byte PNG signature must be present; bytes 1 to 3 of the signature spell PNG.
    ASSERT_GT (data.getSize(), 8u);
    EXPECT_EQ (juce::String::fromUTF8 ((const char*) data.getData() + 1, 3), "PNG");

    juce::MemoryInputStream stream (data, false);
    juce::PNGImageFormat png;
    ASSERT_TRUE (png.canUnderstand (stream));
    // canUnderstand reads from the stream, so it is rewound before decoding.
    stream.setPosition (0);
    const auto image = png.decodeImage (stream);
    EXPECT_EQ (image.getWidth(), 640);
    EXPECT_EQ (image.getHeight(), 360);
}

TEST_F (RenderTest, ErrorsExitNonZeroAndWriteNothing)
{
    const auto input = in.getChildFile ("tone.wav");
    writeAudio (input, sine (2, 0.5, 1000.0, -6.0f));
    // A side-chain file at 44.1 kHz, against the 48 kHz input.
    writeAudio (in.getChildFile ("44k.wav"), sine (1, 0.5, 100.0, 0.0f), 44100.0);
    ASSERT_TRUE (in.getChildFile ("garbage.wav").replaceWithText ("this is not audio"));
    // A preset with only three values.
    ASSERT_TRUE (in.getChildFile ("short.trkco").replaceWithText ("[0.5, 0.5, 0.5]"));

    // What the plug-in refuses, the render tool refuses too (it used to accept 1e999, and to
    // overflow its stack on deep nesting).
    const auto thirtyFive = juce::String::repeatedString (", 0.5", 35);
    // A number past the range of a double, then a 20-digit integer past the range of a 64-bit
    // integer, each followed by the same 35 ordinary entries.
    ASSERT_TRUE (in.getChildFile ("infinite.trkco").replaceWithText ("[1e999" + thirtyFive + "]"));
    ASSERT_TRUE (in.getChildFile ("overflowing.trkco").replaceWithText ("[99999999999999999999" + thirtyFive + "]"));
    // 100000 opening brackets and nothing else.
    ASSERT_TRUE (in.getChildFile ("nested.trkco").replaceWithText (juce::String::repeatedString ("[", 100000)));
    // A VST3 bundle layout holding a file that is not a library, and an empty LV2 bundle.
    ASSERT_TRUE (in.getChildFile ("fake.vst3/Contents/x86_64-linux").createDirectory());
    ASSERT_TRUE (in.getChildFile ("fake.vst3/Contents/x86_64-linux/fake.so").replaceWithText ("not a library"));
    ASSERT_TRUE (in.getChildFile ("empty.lv2").createDirectory());

    const auto path = [this] (const char* name)
    { return in.getChildFile (name).getFullPathName(); };
    const auto output = out.getChildFile ("result.wav").getFullPathName();

    struct Case
    {
        juce::StringArray args;
        int exitCode;
        const char* message;
    };

    // Exit code 1 marks inputs that fail when they are read or loaded. Exit code 2 marks arguments
    // the tool rejects outright, such as an unknown parameter, an out-of-range value or an
    // unsupported output.
    const Case cases[] {
        { { path ("missing.wav"), output }, 1, "no such file" },
        { { path ("garbage.wav"), output }, 1, "not a readable audio file" },
        { { path ("tone.wav"), out.getChildFile ("result.mp3").getFullPathName() }, 2, "unsupported output format" },
        { { "--bits", "32", path ("tone.wav"), out.getChildFile ("result.flac").getFullPathName() }, 2, "cannot be written with 32 bits" },
        { { "--preset", "No Such Preset", path ("tone.wav"), output }, 1, "unknown preset" },
        { { "--preset-file", path ("short.trkco"), path ("tone.wav"), output }, 1, "not a valid preset" },
        { { "--preset-file", path ("infinite.trkco"), path ("tone.wav"), output }, 1, "not a valid preset" },
        { { "--preset-file", path ("overflowing.trkco"), path ("tone.wav"), output }, 1, "not a valid preset" },
        { { "--preset-file", path ("nested.trkco"), path ("tone.wav"), output }, 1, "not a valid preset" },
        { { "--set", "Tresholt=-20", path ("tone.wav"), output }, 2, "unknown parameter" },
        { { "--set", "Treshold=6", path ("tone.wav"), output }, 2, "out of range" },
        { { "--set", "Bypass=0.5", path ("tone.wav"), output }, 2, "out of range" },
        { { "--set", "Ratio=strong", path ("tone.wav"), output }, 2, "not a number" },
        { { "--plugin", path ("missing.vst3"), path ("tone.wav"), output }, 1, "cannot load the VST3 plug-in" },
        { { "--plugin", path ("fake.vst3"), path ("tone.wav"), output }, 1, "cannot load the VST3 plug-in" },
        { { "--format", "lv2", "--plugin", path ("empty.lv2"), path ("tone.wav"), output }, 1, "cannot load the LV2 plug-in" },
        { { "--format", "aax", path ("tone.wav"), output }, 2, "unknown plug-in format" },
        { { "--sidechain", path ("missing.wav"), path ("tone.wav"), output }, 1, "side-chain" },
        { { "--sidechain", path ("44k.wav"), path ("tone.wav"), output }, 1, "must match" },
        { { "--state", path ("missing.bin"), path ("tone.wav"), output }, 1, "cannot read the state file" },
        { { path ("tone.wav"), out.getChildFile ("no/folder.wav").getFullPathName() }, 1, "does not exist" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.args.joinIntoString (" "));
        // Every run also asks for a plot and a saved state, so the emptiness check below covers
        // those outputs too.
        auto args = juce::StringArray { "--plot", out.getChildFile ("plot.png").getFullPathName(), "--save-state", out.getChildFile ("state.bin").getFullPathName() };
        args.addArray (c.args);
        const auto run = runTool (args);

        EXPECT_EQ (run.exitCode, c.exitCode) << run.output;
        // A case-insensitive match on part of the message.
        EXPECT_TRUE (run.output.containsIgnoreCase (c.message)) << run.output;
        // Nothing may be left in the output folder; on failure the message names the first stray
        // entry.
        EXPECT_EQ (out.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"), 0)
            << out.findChildFiles (juce::File::findFilesAndDirectories, false).getFirst().getFileName();
        // Hidden entries count too.
        EXPECT_EQ (out.getNumberOfChildFiles (juce::File::findFilesAndDirectories, ".*"), 0);
    }
}
} // namespace

int main (int argc, char** argv)
{
    // Hosting in this process needs a message manager.
    juce::ScopedJuceInitialiser_GUI juce;
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
