// veldrin-render: renders audio files through the built Veldrin Compressor plug-in, loaded
// from its VST3 or LV2 binary the way a DAW loads it.

#include "DemoProgramme.h"
#include "LevelAnalysis.h"
#include "ParameterTable.h"
#include "PlotRenderer.h"
#include "PluginHost.h"
#include "TarnikPresetFile.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <iostream>
#include <optional>
#include <unistd.h>

namespace veldrin
{
namespace
{
    // The folder under the user's documents folder where findPreset looks, and the extension it
    // appends to a preset name.
    const char* const presetFolderName = "TarnikStudio_VeldrinCompressor";
    const char* const presetExtension = ".trkco";

    // The process exit status, as listed at the end of the usage text.
    enum ExitCode
    {
        success = 0,
        renderFailed = 1,
        badCommandLine = 2
    };

    // Thrown instead of returned, so any helper can abort run() from any depth; main() catches it,
    // prints the message and returns exitCode.
    struct Failure
    {
        juce::String message;
        int exitCode = renderFailed;
    };

    [[noreturn]] void fail (const juce::String& message) { throw Failure { message, renderFailed }; }
    // Differs from fail() only in its exit code, which makes main() add a pointer to --help.
    [[noreturn]] void usageError (const juce::String& message) { throw Failure { message, badCommandLine }; }

    // The text ends with one line per entry of the parameter table: the name padded to 24 columns,
    // then its range.
    juce::String usage()
    {
        juce::String text;
        text << "Usage: veldrin-render [options] INPUT OUTPUT\n"
             << "       veldrin-render [options] --demo OUTPUT\n"
             << "       veldrin-render            (renders the demo into ~/VeldrinCompressor-demo/)\n\n"
             << "Renders an audio file (WAV, AIFF, FLAC, Ogg Vorbis; mono or stereo) through the\n"
             << "Veldrin Compressor plug-in, hosted from its VST3 or LV2 binary.\n\n"
             << "Options:\n"
             << "  --format vst3|lv2      plug-in format to host (default vst3)\n"
             << "  --plugin PATH          the .vst3 or .lv2 bundle (default: ~/.vst3 or ~/.lv2,\n"
             << "                         else the one built beside this tool)\n"
             << "  --preset NAME          a factory or user preset, by name\n"
             << "  --preset-file PATH     a preset file (.trkco)\n"
             << "  --set NAME=VALUE       a parameter in plain units, by name or identifier;\n"
             << "                         repeatable, applied after the state and the preset\n"
             << "  --state FILE           restore a state block saved with --save-state\n"
             << "                         (by the same plug-in format) before anything else\n"
             << "  --save-state FILE      save the plug-in's state as set up for the render\n"
             << "  --block N              block size in samples (default 512)\n"
             << "  --sidechain FILE       feed this file to the side-chain input\n"
             << "  --demo OUTPUT          render the built-in 20 s drum-and-bass demo\n"
             << "  --bits N               output bit depth: 16, 24 or 32 (default 24)\n"
             << "  --plot FILE.png        draw the level envelopes and the gain reduction\n"
             << "  --plot-size WxH        size of the plot in pixels (default 1200x600)\n"
             << "  -h, --help             this text\n\n"
             << "Gain reduction is measured from the audio: input level minus output level\n"
             << "in 10 ms windows, relative to the static gain (InputGain + Output Gain), or\n"
             << "to the gain of the least-reduced passages where make-up gain or the preamp\n"
             << "lifts the signal.\n\n"
             << "Exit status: 0 done, 1 the render failed, 2 bad command line.\n\n"
             << "Parameters (plain units):\n";

        for (const auto& info : getParameterTable())
            text << "  " << juce::String (info.name).paddedRight (' ', 24) << info.describeRange() << "\n";

        return text;
    }

    //==============================================================================
    struct Options
    {
        PluginFormat format = PluginFormat::vst3;
        juce::File plugin;
        juce::String presetName;
        juce::File presetFile;
        // Kept in command-line order, so when a parameter is set twice run() applies the later
        // value last.
        std::vector<std::pair<int, float>> settings; // parameter number, plain value
        juce::File stateIn, stateOut;
        int blockSize = 512;
        juce::File sidechain;
        bool demo = false;
        // Set only when no INPUT, OUTPUT or --demo was given. run() then creates the output folder
        // and adds a note to its report.
        bool defaultDemo = false;
        juce::File input, output;
        // Left empty unless --bits is given, so run() can tell a requested depth from its default
        // of 24.
        std::optional<int> bits;
        juce::File plot;
        int plotWidth = 1200, plotHeight = 600;
        bool help = false;
    };

    // Relative paths are taken from the current working directory.
    juce::File toFile (const juce::String& path) { return juce::File::getCurrentWorkingDirectory().getChildFile (path); }

    // Accepts only digits, so signs and spaces fail. At most 9 digits keeps getIntValue within int
    // range. For example "--block 0" fails because its minimum is 1, while "512" passes.
    int parseInteger (const juce::String& option, const juce::String& text, int minimum, int maximum)
    {
        if (! text.containsOnly ("0123456789") || text.isEmpty() || text.length() > 9 || text.getIntValue() < minimum || text.getIntValue() > maximum)
            usageError (option + " expects a whole number from " + juce::String (minimum) + " to " + juce::String (maximum) + ", not \"" + text + "\"");

        return text.getIntValue();
    }

    // Options may come in any order, and a repeated option overrides the earlier one, except
    // --set, which accumulates. Positional arguments are gathered first and checked after the
    // loop.
    Options parseOptions (const juce::StringArray& args)
    {
        Options options;
        juce::StringArray positional;

        for (int i = 0; i < args.size(); ++i)
        {
            auto arg = args[i];
            juce::String value;
            auto hasValue = false;

            // "--block=256" becomes "--block" with the value "256". Only the first "=" splits, so
            // "--set=Name=3" keeps "Name=3" as the value. Single-dash arguments are never split.
            if (arg.startsWith ("--") && arg.contains ("="))
            {
                value = arg.fromFirstOccurrenceOf ("=", false, false);
                arg = arg.upToFirstOccurrenceOf ("=", false, false);
                hasValue = true;
            }

            // Consumes the following argument and advances i, so the loop does not treat it as an
            // option. A value given after "=" is used instead. An option with no value left is a
            // usage error.
            const auto next = [&]() -> juce::String
            {
                if (hasValue)
                    return value;

                if (i + 1 >= args.size())
                    usageError (arg + " needs a value");

                return args[++i];
            };

            if (arg == "-h" || arg == "--help")
                options.help = true;
            else if (arg == "--format")
            {
                const auto name = next().toLowerCase();

                if (name != "vst3" && name != "lv2")
                    usageError ("unknown plug-in format \"" + name + "\" (use vst3 or lv2)");

                options.format = name == "lv2" ? PluginFormat::lv2 : PluginFormat::vst3;
            }
            else if (arg == "--plugin")
                options.plugin = toFile (next());
            else if (arg == "--preset")
                options.presetName = next();
            else if (arg == "--preset-file")
                options.presetFile = toFile (next());
            else if (arg == "--set")
            {
                const auto assignment = next();

                if (! assignment.contains ("="))
                    usageError ("--set expects NAME=VALUE, not \"" + assignment + "\"");

                // Only the name is trimmed. The text after the first "=" goes to parsePlainValue
                // as it stands.
                const auto name = assignment.upToFirstOccurrenceOf ("=", false, false).trim();
                const auto number = findParameter (name);

                if (number < 0)
                    usageError ("unknown parameter \"" + name + "\" (see --help for the list)");

                float plain = 0.0f;

                // A set result is an error message; otherwise the plain value has been written
                // into `plain`.
                if (const auto problem = parsePlainValue (getParameterTable()[(size_t) number], assignment.fromFirstOccurrenceOf ("=", false, false), plain))
                    usageError (*problem);

                options.settings.emplace_back (number, plain);
            }
            else if (arg == "--state")
                options.stateIn = toFile (next());
            else if (arg == "--save-state")
                options.stateOut = toFile (next());
            else if (arg == "--block")
                options.blockSize = parseInteger (arg, next(), 1, 65536);
            else if (arg == "--sidechain")
                options.sidechain = toFile (next());
            else if (arg == "--demo")
            {
                // --demo takes the OUTPUT as its own value, which is why any positional argument
                // is rejected below.
                options.demo = true;
                options.output = toFile (next());
            }
            else if (arg == "--bits")
            {
                // parseInteger limits the range first, and the check below then keeps only the
                // listed depths. Whether the output format can write the depth is checked later in
                // run().
                options.bits = parseInteger (arg, next(), 8, 32);

                if (*options.bits != 8 && *options.bits != 16 && *options.bits != 24 && *options.bits != 32)
                    usageError ("unsupported bit depth " + juce::String (*options.bits) + " (use 16, 24 or 32)");
            }
            else if (arg == "--plot")
                options.plot = toFile (next());
            else if (arg == "--plot-size")
            {
                const auto size = next().toLowerCase();
                // Splits at the first "x" after lowercasing, so "1920X1080" also works. Without an
                // "x" the height text is empty and parseInteger rejects it.
                options.plotWidth = parseInteger ("--plot-size width", size.upToFirstOccurrenceOf ("x", false, false), 320, 8000);
                options.plotHeight = parseInteger ("--plot-size height", size.fromFirstOccurrenceOf ("x", false, false), 200, 8000);
            }
            else if (arg.startsWith ("-") && arg != "-")
                usageError ("unknown option " + arg + " (see --help)");
            else
                positional.add (arg);
        }

        // Returns before the positional checks, so --help prints the usage even alongside
        // otherwise invalid arguments.
        if (options.help)
            return options;

        if (options.demo)
        {
            if (! positional.isEmpty())
                usageError ("--demo OUTPUT takes no INPUT (unexpected \"" + positional[0] + "\")");
        }
        else if (positional.isEmpty())
        {
            // Neither files nor --demo: the demo goes into a folder in the home directory, and the
            // plot is written there too unless --plot named another file.
            const auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("VeldrinCompressor-demo");
            options.demo = options.defaultDemo = true;
            options.output = folder.getChildFile ("veldrin-demo.wav");

            if (options.plot == juce::File())
                options.plot = folder.getChildFile ("veldrin-demo.png");
        }
        else if (positional.size() != 2)
            usageError ("expected INPUT and OUTPUT (see --help)");
        else
        {
            options.input = toFile (positional[0]);
            options.output = toFile (positional[1]);
        }

        // Checked after the loop, so the order of the two options makes no difference.
        if (options.presetName.isNotEmpty() && options.presetFile != juce::File())
            usageError ("use either --preset or --preset-file, not both");

        if (options.plot != juce::File() && ! options.plot.hasFileExtension ("png"))
            usageError ("the plot is written as PNG: give it a .png name");

        return options;
    }

    //==============================================================================
    // The audio to render: a file, or the demo programme.
    class Source
    {
    public:
        virtual ~Source() = default;
        virtual double getSampleRate() const = 0;
        virtual int getNumChannels() const = 0;
        virtual juce::int64 getLength() const = 0;
        virtual juce::String describe() const = 0;
        // Fills `numSamples` samples of `destination`'s first getNumChannels() channels.
        virtual void read (juce::AudioBuffer<float>& destination, juce::int64 position, int numSamples) = 0;
    };

    class FileSource : public Source
    {
    public:
        // Every check throws, so a constructed FileSource always has a reader with one or two
        // channels, a positive length and a positive sample rate. `role` only names the file in
        // the messages.
        FileSource (juce::AudioFormatManager& formats, const juce::File& file, const juce::String& role)
            : name (file.getFullPathName())
        {
            if (! file.existsAsFile())
                fail ("cannot read the " + role + " " + name + ": no such file");

            if (! file.hasReadAccess())
                fail ("cannot read the " + role + " " + name + ": permission denied");

            reader.reset (formats.createReaderFor (file));

            if (reader == nullptr)
                fail ("cannot read the " + role + " " + name + ": not a readable audio file (WAV, AIFF, FLAC or Ogg Vorbis)");

            if (reader->numChannels < 1 || reader->numChannels > 2)
                fail ("cannot read the " + role + " " + name + ": it has " + juce::String (reader->numChannels) + " channels; only mono and stereo are supported");

            if (reader->lengthInSamples <= 0 || reader->sampleRate <= 0.0)
                fail ("cannot read the " + role + " " + name + ": it holds no audio");
        }

        double getSampleRate() const override { return reader->sampleRate; }
        int getNumChannels() const override { return (int) reader->numChannels; }
        juce::int64 getLength() const override { return reader->lengthInSamples; }

        juce::String describe() const override { return name + " (" + reader->getFormatName() + ")"; }

        void read (juce::AudioBuffer<float>& destination, juce::int64 position, int numSamples) override
        {
            // Reads only the file's own channels. For a mono file, channel 1 of the destination is
            // left for run() to fill.
            reader->read (destination.getArrayOfWritePointers(), getNumChannels(), position, numSamples);
        }

    private:
        juce::String name;
        std::unique_ptr<juce::AudioFormatReader> reader;
    };

    // The whole programme is rendered once, when the member is initialised, and read() copies
    // slices of it.
    class DemoSource : public Source
    {
    public:
        double getSampleRate() const override { return DemoProgramme::sampleRate; }
        int getNumChannels() const override { return audio.getNumChannels(); }
        juce::int64 getLength() const override { return audio.getNumSamples(); }
        juce::String describe() const override { return "the built-in demo programme"; }

        void read (juce::AudioBuffer<float>& destination, juce::int64 position, int numSamples) override
        {
            // The position fits in int because the demo buffer itself is indexed by int.
            for (int ch = 0; ch < audio.getNumChannels(); ++ch)
                destination.copyFrom (ch, 0, audio, ch, (int) position, numSamples);
        }

    private:
        juce::AudioBuffer<float> audio = DemoProgramme::render();
    };

    //==============================================================================
    class ProgressBar
    {
    public:
        // Draws only when stderr is a terminal, so redirected output gets no carriage-return
        // lines.
        explicit ProgressBar (double totalSeconds)
            : total (totalSeconds)
            , enabled (::isatty (STDERR_FILENO) == 1)
        {
        }

        // The destructor also clears the bar when a Failure unwinds run() mid-render.
        ~ProgressBar() { finish(); }

        void update (double doneSeconds)
        {
            const auto now = juce::Time::getMillisecondCounterHiRes();

            // Quick renders finish before a bar would be any use.
            if (! enabled || now - started < 400.0 || now - lastDrawn < 100.0)
                return;

            lastDrawn = now;
            constexpr int width = 32;
            const auto fraction = juce::jlimit (0.0, 1.0, doneSeconds / total);
            // Half done gives 16 '#' and 16 '.' in the 32-character bar.
            const auto filled = (int) (fraction * width);
            std::cerr << "\r[" << std::string ((size_t) filled, '#') << std::string ((size_t) (width - filled), '.') << "] "
                      << juce::String (juce::roundToInt (fraction * 100.0)).paddedLeft (' ', 3) << "%  "
                      << juce::String (doneSeconds, 1) << " / " << juce::String (total, 1) << " s" << std::flush;
            drawn = true;
        }

        void finish()
        {
            // "\r" returns to the start of the line, and the ANSI sequence erases the bar to the
            // end of the line.
            if (drawn)
                std::cerr << "\r\033[K" << std::flush;

            drawn = false;
        }

    private:
        double total;
        bool enabled;
        bool drawn = false;
        double started = juce::Time::getMillisecondCounterHiRes();
        double lastDrawn = 0.0;
    };

    //==============================================================================
    juce::var readPresetFile (const juce::File& file)
    {
        // Checked first, so a missing file gets its own message rather than the invalid-preset
        // one.
        if (! file.existsAsFile())
            fail ("cannot read the preset " + file.getFullPathName() + ": no such file");

        // The plug-in's own reader, so a file renders exactly when the plug-in would load it.
        auto preset = tarnikPresetFile::read (file);

        // run() later indexes the preset from 0 to numParameters - 1, which this check makes
        // valid.
        if (! tarnikPresetFile::isValid (preset))
            fail ("not a valid preset " + file.getFullPathName() + ": expected a JSON array of " + juce::String (numParameters) + " finite numbers");

        return preset;
    }

    // Factory presets first, then the user's presets anywhere below the preset folder.
    juce::File findPreset (const juce::String& name)
    {
        // The three named subfolders are tried first, so a factory preset wins over a user preset
        // with the same file name.
        const auto root = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile (presetFolderName);
        const auto fileName = name + presetExtension;

        for (const auto* folder : { "Bass", "Drum", "Other" })
            if (const auto file = root.getChildFile (folder).getChildFile (fileName); file.existsAsFile())
                return file;

        // The search is recursive. An exact match on the file name is preferred, and only then is
        // a case-insensitive match taken.
        const auto all = root.findChildFiles (juce::File::findFiles, true, juce::String ("*") + presetExtension);

        for (const auto& file : all)
            if (file.getFileName() == fileName)
                return file;

        for (const auto& file : all)
            if (file.getFileName().equalsIgnoreCase (fileName))
                return file;

        // Without a match, the error lists every preset name found, deduplicated and sorted.
        // fail() does not return, so the function needs no return here.
        juce::StringArray names;

        for (const auto& file : all)
            names.addIfNotAlreadyThere (file.getFileNameWithoutExtension());

        names.sort (true);
        fail ("unknown preset \"" + name + "\"" + (names.isEmpty() ? juce::String() : " (available: " + names.joinIntoString (", ") + ")"));
    }

    juce::MemoryBlock readStateFile (const juce::File& file)
    {
        juce::MemoryBlock state;

        // An empty file counts as unreadable, like a missing one.
        if (! file.existsAsFile() || ! file.loadFileAsData (state) || state.isEmpty())
            fail ("cannot read the state file " + file.getFullPathName());

        return state;
    }

    // run() calls this before any rendering, so a bad path fails at once rather than after the
    // whole render. Only the folder's existence and write access are checked, plus whether the
    // target is itself a folder.
    void checkWritableFolder (const juce::File& file, const juce::String& role)
    {
        const auto folder = file.getParentDirectory();

        if (! folder.isDirectory())
            fail ("cannot write the " + role + " " + file.getFullPathName() + ": the folder " + folder.getFullPathName() + " does not exist");

        if (! folder.hasWriteAccess())
            fail ("cannot write the " + role + " " + file.getFullPathName() + ": the folder is not writable");

        if (file.isDirectory())
            fail ("cannot write the " + role + " " + file.getFullPathName() + ": it is a folder");
    }

    // JUCE's own float-to-integer conversion lands one step low for samples above half scale.
    // Rounding to the file's grid here keeps every untouched sample exactly as it was read.
    bool writeSamples (juce::AudioFormatWriter& writer, const juce::AudioBuffer<float>& buffer, int numChannels, int numSamples)
    {
        if (writer.isFloatingPoint())
            return writer.writeFromAudioSampleBuffer (buffer, 0, numSamples);

        const auto bits = writer.getBitsPerSample();
        // For 24 bits the scale is 2^23 = 8388608. Each sample is rounded onto that grid and
        // clamped to [-scale, scale - 1], then shifted into the top bits of a 32-bit int. For 16
        // bits, 0.5 becomes 16384, shifted left by 16, and 1.0 clamps to 32767.
        const auto scale = std::ldexp (1.0, bits - 1);
        const auto shift = 32 - bits;
        // One contiguous block, holding each channel's samples one channel after another.
        juce::HeapBlock<int> samples ((size_t) (numChannels * numSamples));
        std::vector<const int*> channels;

        for (int ch = 0; ch < numChannels; ++ch)
        {
            auto* destination = samples.get() + ch * numSamples;
            const auto* source = buffer.getReadPointer (ch);

            for (int i = 0; i < numSamples; ++i)
            {
                const auto step = juce::jlimit (-scale, scale - 1.0, std::round ((double) source[i] * scale));
                destination[i] = (int) ((juce::int64) step * (1LL << shift));
            }

            channels.push_back (destination);
        }

        // The writer's write() takes a null-terminated list of channel pointers.
        channels.push_back (nullptr);
        return writer.write (channels.data(), numSamples);
    }

    // Takes the first option containing "Default", else the first containing "256 kbps", else
    // index 0. run() calls this both for the writer and for the report, so the two agree.
    int chooseQualityOption (juce::AudioFormat& format)
    {
        const auto qualities = format.getQualityOptions();

        for (const auto* wanted : { "Default", "256 kbps" })
            for (int i = 0; i < qualities.size(); ++i)
                if (qualities[i].contains (wanted))
                    return i;

        return 0;
    }

    // Sources only ever have one or two channels, so any count other than 1 reads as stereo.
    juce::String describeChannels (int numChannels) { return numChannels == 1 ? "mono" : "stereo"; }

    // A level at floorDb stands for silence and is printed as "-inf".
    juce::String formatDb (float db) { return db <= LevelAnalysis::floorDb ? juce::String ("-inf") : juce::String (db, 1); }

    //==============================================================================
    int run (const juce::StringArray& args)
    {
        const auto options = parseOptions (args);

        if (options.help)
        {
            std::cout << usage() << std::flush;
            return success;
        }

        juce::AudioFormatManager formats;
        formats.registerBasicFormats();

        auto* outputFormat = formats.findFormatForFileExtension (options.output.getFileExtension());

        // An output without an extension is rejected even if a format would match the empty
        // extension.
        if (outputFormat == nullptr || options.output.getFileExtension().isEmpty())
            usageError ("unsupported output format \"" + options.output.getFileName() + "\" (use .wav, .aiff, .flac or .ogg)");

        // The default of 24 bits falls back to the format's last listed depth when the format
        // cannot write 24 bits. A depth asked for with --bits is never changed; an unsupported one
        // is an error.
        const auto possibleDepths = outputFormat->getPossibleBitDepths();
        auto bits = options.bits.value_or (24);

        if (! possibleDepths.contains (bits))
        {
            if (options.bits.has_value())
            {
                juce::StringArray depths;

                for (auto depth : possibleDepths)
                    depths.add (juce::String (depth));

                usageError (outputFormat->getFormatName() + " cannot be written with " + juce::String (bits) + " bits (possible: " + depths.joinIntoString (", ") + ")");
            }

            bits = possibleDepths.getLast();
        }

        // Only the default demo folder is created; a folder named by the user must already exist.
        if (options.defaultDemo)
            options.output.getParentDirectory().createDirectory();

        checkWritableFolder (options.output, "output");

        // An empty File means the plot or the state file was not asked for.
        for (const auto& [file, role] : { std::pair { options.plot, "plot" }, std::pair { options.stateOut, "state file" } })
            if (file != juce::File())
                checkWritableFolder (file, role);

        std::unique_ptr<Source> source;

        if (options.demo)
            source = std::make_unique<DemoSource>();
        else
            source = std::make_unique<FileSource> (formats, options.input, "input");

        std::unique_ptr<Source> sidechain;

        if (options.sidechain != juce::File())
        {
            sidechain = std::make_unique<FileSource> (formats, options.sidechain, "side-chain file");

            // The side-chain must match the input's rate because the plug-in is prepared at the
            // input's rate and nothing is resampled.
            if (sidechain->getSampleRate() != source->getSampleRate())
                fail ("the side-chain file runs at " + juce::String (sidechain->getSampleRate()) + " Hz and the input at " + juce::String (source->getSampleRate()) + " Hz; they must match");
        }

        std::optional<juce::var> preset;

        // A preset file is read before the plug-in loads, so a bad file fails early; a preset
        // given by name has to wait until the plug-in has started.
        if (options.presetFile != juce::File())
            preset = readPresetFile (options.presetFile);

        std::optional<juce::MemoryBlock> state;

        if (options.stateIn != juce::File())
            state = readStateFile (options.stateIn);

        const auto sampleRate = source->getSampleRate();
        // --plugin wins; otherwise findDefaultPlugin looks for the chosen format, and an empty
        // File means nothing was found.
        const auto pluginLocation = options.plugin != juce::File() ? options.plugin : findDefaultPlugin (options.format);

        if (pluginLocation == juce::File())
            fail ("no " + getFormatName (options.format) + " plug-in found in ~/" + (options.format == PluginFormat::vst3 ? ".vst3" : ".lv2") + " nor in the build folder; install it or pass --plugin PATH");

        juce::String error;
        auto plugin = HostedCompressor::load (options.format, pluginLocation, sampleRate, options.blockSize, error);

        // Either call leaves its reason in `error`. The bus setup depends on whether a side-chain
        // file was given.
        if (plugin == nullptr || ! plugin->configureBuses (sidechain != nullptr, error))
            fail (error);

        plugin->prepare (sampleRate, options.blockSize);

        // The plug-in writes its factory presets when it starts, so they can be found now.
        if (options.presetName.isNotEmpty())
            preset = readPresetFile (findPreset (options.presetName));

        // The order matches the usage text: the saved state first, then the preset, then each
        // --set. A later step overrides an earlier one for the same parameter, and applySettings()
        // runs once at the end.
        if (state.has_value())
            plugin->setState (*state);

        if (preset.has_value())
            for (int i = 0; i < numParameters; ++i)
                plugin->setNormalised (i, (float) (double) (*preset)[i]);

        for (const auto& [number, plain] : options.settings)
            plugin->setNormalised (number, getParameterTable()[(size_t) number].toNormalised (plain));

        plugin->applySettings();

        // Saved as set up for the render, so that --state repeats it exactly.
        std::optional<juce::MemoryBlock> stateToSave;

        if (options.stateOut != juce::File())
            stateToSave = plugin->getState();

        // Everything goes to temporary files first and is moved into place only once all of it is done.
        juce::TemporaryFile audioTemp (options.output);
        std::unique_ptr<juce::AudioFormatWriter> writer;
        {
            auto stream = audioTemp.getFile().createOutputStream();

            if (stream == nullptr)
                fail ("cannot write " + audioTemp.getFile().getFullPathName());

            // The file gets the source's channel count, one or two, although the processing
            // buffers always have two.
            writer.reset (outputFormat->createWriterFor (stream.get(), sampleRate, (unsigned int) source->getNumChannels(), bits, {}, chooseQualityOption (*outputFormat)));

            if (writer == nullptr)
                fail ("cannot write " + outputFormat->getFormatName() + " at " + juce::String (sampleRate) + " Hz with " + juce::String (bits) + " bits");

            // Once the writer has been made it owns the stream, so the unique_ptr must give it up
            // to avoid a second deletion.
            stream.release(); // now owned by the writer
        }

        const auto floatOutput = writer->isFloatingPoint();

        const auto numChannels = source->getNumChannels();
        const auto length = source->getLength();
        // The plug-in always runs in stereo; mono input is duplicated into the second channel
        // below.
        juce::AudioBuffer<float> input (2, options.blockSize), output (2, options.blockSize), sidechainBuffer (2, options.blockSize);
        LevelAnalysis analysis (sampleRate, numChannels);
        ProgressBar progress ((double) length / sampleRate);
        const auto started = juce::Time::getMillisecondCounterHiRes();

        for (juce::int64 position = 0; position < length; position += options.blockSize)
        {
            const auto n = (int) juce::jmin ((juce::int64) options.blockSize, length - position);

            // Only the last block is shorter. Shrinking with avoidReallocating set keeps the same
            // memory for each block.
            for (auto* buffer : { &input, &output, &sidechainBuffer })
                buffer->setSize (2, n, false, false, true);

            source->read (input, position, n);

            // A mono input is copied into the right channel, so the plug-in sees two identical
            // channels.
            if (numChannels == 1)
                input.copyFrom (1, 0, input, 0, 0, n);

            if (sidechain != nullptr)
            {
                // Cleared first, so channels and samples the side-chain file does not fill are
                // silent.
                sidechainBuffer.clear();
                sidechain->read (sidechainBuffer, position, n);

                if (sidechain->getNumChannels() == 1)
                    sidechainBuffer.copyFrom (1, 0, sidechainBuffer, 0, 0, n);
            }

            // The plug-in processes `output` in place, which leaves `input` unchanged for the
            // analysis.
            output.makeCopyOf (input, true);
            plugin->process (output, sidechain != nullptr ? &sidechainBuffer : nullptr);

            // Only the source's channels are written, so a mono file keeps the left channel of the
            // result.
            if (! writeSamples (*writer, output, numChannels, n))
                fail ("cannot write " + audioTemp.getFile().getFullPathName() + " (disk full?)");

            // The analysis sees the dry input and the processed output block by block and measures
            // only the source's channels.
            analysis.add (input, output, n);
            progress.update ((double) (position + n) / sampleRate);
        }

        // Destroying the writer finishes the temporary audio file before it is moved into place.
        writer.reset();
        const auto elapsedSeconds = (juce::Time::getMillisecondCounterHiRes() - started) / 1000.0;
        progress.finish();

        // With `bypassed` set, the static gain is 0 dB. Otherwise it is parameter 5 plus parameter
        // 4, and parameter 4 is left out when `autoMakeup` is set. For example, 3 and -2 give 1
        // dB.
        const auto bypassed = plugin->getPlain (6) != 0.0f;
        const auto autoMakeup = plugin->getPlain (35) != 0.0f;
        const auto staticGainDb = bypassed ? 0.0f : plugin->getPlain (5) + (autoMakeup ? 0.0f : plugin->getPlain (4));
        analysis.finish (staticGainDb);

        std::optional<juce::TemporaryFile> stateTemp, plotTemp;

        if (options.stateOut != juce::File())
        {
            // The state was captured before the render; it is only written out now, into its own
            // temporary file.
            stateTemp.emplace (options.stateOut);

            if (! stateTemp->getFile().replaceWithData (stateToSave->getData(), stateToSave->getSize()))
                fail ("cannot write the state file " + options.stateOut.getFullPathName());
        }

        plugin->release();

        // The preset's name, or else the preset file's name without extension, or else empty; it
        // labels both the plot and the report.
        const auto presetLabel = options.presetName.isNotEmpty() ? options.presetName
                                                                 : (options.presetFile != juce::File() ? options.presetFile.getFileNameWithoutExtension() : juce::String());

        if (options.plot != juce::File())
        {
            plotTemp.emplace (options.plot);
            const auto subtitle = source->describe() + "  |  " + getFormatName (options.format)
                                  + (presetLabel.isNotEmpty() ? "  |  preset " + presetLabel : juce::String())
                                  + "  |  gain reduction: largest " + juce::String (analysis.getSummary().largestReductionDb, 1)
                                  + " dB, mean " + juce::String (analysis.getSummary().meanReductionDb, 1) + " dB";
            const auto image = PlotRenderer::render (analysis, "Veldrin Compressor: " + (options.demo ? juce::String ("demo programme") : options.input.getFileName()),
                                                     subtitle, options.plotWidth, options.plotHeight);
            juce::PNGImageFormat png;
            auto stream = plotTemp->getFile().createOutputStream();

            if (stream == nullptr || ! png.writeImageToStream (image, *stream))
                fail ("cannot write the plot " + options.plot.getFullPathName());

            stream->flush();

            if (stream->getStatus().failed())
                fail ("cannot write the plot " + options.plot.getFullPathName());
        }

        // Moved only after every output has been written: audio first, then state, then plot.
        // Outputs that were not asked for are null and skipped.
        for (auto* temp : { &audioTemp, stateTemp.has_value() ? &*stateTemp : nullptr, plotTemp.has_value() ? &*plotTemp : nullptr })
            if (temp != nullptr && ! temp->overwriteTargetFileWithTemporary())
                fail ("cannot move the result into place at " + temp->getTargetFile().getFullPathName());

        const auto& summary = analysis.getSummary();
        const auto seconds = (double) length / sampleRate;
        juce::String text;
        text << "Rendered through the " << getFormatName (options.format) << " plug-in " << pluginLocation.getFullPathName() << "\n"
             << "  input    " << source->describe() << ", " << juce::String (seconds, 2) << " s, "
             << juce::String (juce::roundToInt (sampleRate)) << " Hz, " << describeChannels (numChannels) << "\n";

        if (presetLabel.isNotEmpty())
            text << "  preset   " << presetLabel << "\n";

        // The same choice as for the writer. A bitrate label is shown as it stands; otherwise the
        // report gives the bit depth.
        const auto quality = outputFormat->getQualityOptions()[chooseQualityOption (*outputFormat)];
        const auto encoding = quality.contains ("kbps") ? quality : juce::String (bits) + "-bit";
        text << "  output   " << options.output.getFullPathName() << " (" << outputFormat->getFormatName() << ", " << encoding << ")\n";

        if (options.plot != juce::File())
            text << "  plot     " << options.plot.getFullPathName() << "\n";

        if (options.stateOut != juce::File())
            text << "  state    " << options.stateOut.getFullPathName() << "\n";

        text << "\n"
             << "              peak         RMS\n"
             << "  input    " << formatDb (summary.inputPeakDb).paddedLeft (' ', 6) << " dBFS  " << formatDb (summary.inputRmsDb).paddedLeft (' ', 6) << " dBFS\n"
             << "  output   " << formatDb (summary.outputPeakDb).paddedLeft (' ', 6) << " dBFS  " << formatDb (summary.outputRmsDb).paddedLeft (' ', 6) << " dBFS\n"
             << "  gain reduction: largest " << juce::String (summary.largestReductionDb, 1) << " dB, mean " << juce::String (summary.meanReductionDb, 1) << " dB\n"
             << "  real-time factor: " << juce::String (seconds / juce::jmax (elapsedSeconds, 1.0e-6), 1) << "x (" << juce::String (seconds, 1)
             << " s of audio in " << juce::String (elapsedSeconds, 2) << " s)\n";

        // Integer files are clamped at full scale in writeSamples, while floating-point files keep
        // overshoots, so the note appears only for integer output.
        if (summary.outputPeakDb > 0.05f && ! floatOutput)
            text << "  note: the output peaks above 0 dBFS and was clipped in the " << bits << "-bit file (a 32-bit WAV keeps it)\n";

        if (options.defaultDemo)
            text << "\nNo input given, so the demo programme was rendered to " << options.output.getFullPathName() << "\n";

        std::cout << text << std::flush;
        return success;
    }
} // namespace
} // namespace veldrin

int main (int argc, char* argv[])
{
    // Hosting needs a message manager even without any window.
    juce::ScopedJuceInitialiser_GUI juce;

    juce::StringArray args;

    // Skips argv[0] and reads each argument as UTF-8.
    for (int i = 1; i < argc; ++i)
        args.add (juce::CharPointer_UTF8 (argv[i]));

    try
    {
        return veldrin::run (args);
    }
    catch (const veldrin::Failure& failure)
    {
        std::cerr << "veldrin-render: " << failure.message << std::endl;

        // The --help hint follows only command-line errors, not failed renders.
        if (failure.exitCode == veldrin::badCommandLine)
            std::cerr << "Try 'veldrin-render --help'." << std::endl;

        return failure.exitCode;
    }
}
