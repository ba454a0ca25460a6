// What an open editor costs: the editor in a real window on the X display while the demo
// programme plays through the processor on a real-time paced audio thread. One case per run;
// scripts/bench-editor.sh runs them all and prints the table.
//
//   veldrin_editor_bench --state playing|silence|closed --size base|large --drawing ours|full|empty
//                        [--auto on|off] [--seconds 30] [--warmup 3] [--xserver-pid PID]
//
// Prints one line: RESULT key=value ... with the message thread's CPU, the X server's CPU (from
// /proc/PID/stat), JUCE's timer thread and the rest of the process, paints per second and their
// mean and 99th percentile CPU time, and the message thread's wake-ups per second.

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include <time.h>
#include <unistd.h>

#include "BareXServer.h"
#include "DemoProgramme.h"
#include "FullRepaintMode.h"
#include "PluginProcessor.h"

using namespace tarnikParameter;

namespace
{
struct Options
{
    juce::String state = "playing", size = "base", drawing = "ours", autoModes = "on";
    double seconds = 30.0, warmup = 3.0;
    int xServerPid = 0;
};

Options parse (const juce::StringArray& args)
{
    Options o;

    for (int i = 0; i + 1 < args.size(); i += 2)
    {
        const auto& key = args[i];
        const auto& value = args[i + 1];

        if (key == "--state")
            o.state = value;
        else if (key == "--size")
            o.size = value;
        else if (key == "--drawing")
            o.drawing = value;
        else if (key == "--seconds")
            o.seconds = value.getDoubleValue();
        else if (key == "--warmup")
            o.warmup = value.getDoubleValue();
        else if (key == "--auto")
            o.autoModes = value;
        else if (key == "--xserver-pid")
            o.xServerPid = value.getIntValue();
    }

    return o;
}

//==============================================================================
// CPU time and wake-ups from /proc.

double nowSeconds()
{
    return std::chrono::duration<double> (std::chrono::steady_clock::now().time_since_epoch()).count();
}

double threadCpuSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + 1.0e-9 * (double) t.tv_nsec;
}

// utime + stime of a process (all its threads), in seconds.
double processCpuSeconds (int pid)
{
    const auto text = juce::File ("/proc/" + juce::String (pid) + "/stat").loadFileAsString();

    // Fields after the command name, which is in parentheses and may hold blanks.
    const auto fields = juce::StringArray::fromTokens (text.fromLastOccurrenceOf (")", false, false).trim(), " ", "");

    if (fields.size() < 13)
        return 0.0;

    // utime and stime are fields 14 and 15 of the line, 12 and 13 after the name.
    const auto ticks = fields[11].getLargeIntValue() + fields[12].getLargeIntValue();
    return (double) ticks / (double) sysconf (_SC_CLK_TCK);
}

// Run time of every thread of this process from /proc/self/task/*/schedstat (nanoseconds): the
// JUCE timer thread's, and all of them together.
struct ThreadTimes
{
    double timerThread = 0.0, all = 0.0;
};

ThreadTimes threadTimes()
{
    ThreadTimes times;

    for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
    {
        const auto seconds = 1.0e-9 * (double) task.getChildFile ("schedstat").loadFileAsString().upToFirstOccurrenceOf (" ", false, false).getLargeIntValue();
        times.all += seconds;

        if (task.getChildFile ("comm").loadFileAsString().trim() == "JUCE Timer")
            times.timerThread += seconds;
    }

    return times;
}

long threadVoluntarySwitches()
{
    const auto tid = (int) gettid();
    const auto lines = juce::StringArray::fromLines (juce::File ("/proc/self/task/" + juce::String (tid) + "/status").loadFileAsString());

    for (const auto& line : lines)
        if (line.startsWith ("voluntary_ctxt_switches:"))
            return line.fromFirstOccurrenceOf (":", false, false).trim().getLargeIntValue();

    return 0;
}

//==============================================================================
// The audio side: blocks of 512 at 48 kHz, each processed when its time has come.

class PacedAudio
{
public:
    PacedAudio (TarnikCompressorAudioProcessor& p, bool silent)
        : processor (p)
        , programme (veldrin::DemoProgramme::render())
    {
        if (silent)
            programme.clear();

        worker = std::thread ([this]
                              { run(); });
    }

    ~PacedAudio()
    {
        stop = true;
        worker.join();
    }

    double cpuSeconds() const { return cpu.load(); }

private:
    void run()
    {
        pthread_setname_np (pthread_self(), "audio");
        const auto channels = juce::jmax (2, processor.getTotalNumInputChannels());
        juce::AudioBuffer<float> block (channels, blockSize);
        juce::MidiBuffer midi;
        const auto start = std::chrono::steady_clock::now();
        int position = 0;

        for (long n = 0; ! stop; ++n)
        {
            const auto due = start + std::chrono::microseconds ((long long) ((double) n * blockSize * 1.0e6 / sampleRate));
            std::this_thread::sleep_until (due);

            block.clear();

            if (position + blockSize > programme.getNumSamples())
                position = 0;

            for (int c = 0; c < 2; ++c)
                block.copyFrom (c, 0, programme, c, position, blockSize);

            position += blockSize;
            processor.processBlock (block, midi);
            cpu.store (threadCpuSeconds());
        }
    }

    static constexpr int blockSize = 512;
    static constexpr double sampleRate = 48000.0;

    TarnikCompressorAudioProcessor& processor;
    juce::AudioBuffer<float> programme;
    std::atomic<bool> stop { false };
    std::atomic<double> cpu { 0.0 };
    std::thread worker;
};

//==============================================================================
// Times every paint of the component it is attached to: the window paints the editor through
// this instead of painting it directly.
class PaintProbe : public juce::CachedComponentImage
{
public:
    explicit PaintProbe (juce::Component& c)
        : component (c)
    {
        durations.reserve (100000);
    }

    // Paint times are the message thread's CPU time, which other processes on the machine do not
    // stretch.
    void paint (juce::Graphics& g) override
    {
        const auto start = threadCpuSeconds();

        if (traceAreas)
            std::fprintf (stderr, "paint %s\n", g.getClipBounds().toString().toRawUTF8());

        component.paintEntireComponent (g, false);

        if (recording)
            durations.push_back (threadCpuSeconds() - start);
    }

    bool invalidateAll() override { return true; }
    bool invalidate (const juce::Rectangle<int>&) override { return true; }
    void releaseResources() override {}

    bool recording = false;
    // VELDRIN_BENCH_TRACE=1 prints the area of every paint: what is being drawn, and why.
    const bool traceAreas = juce::SystemStats::getEnvironmentVariable ("VELDRIN_BENCH_TRACE", {}) == "1";
    std::vector<double> durations;

private:
    juce::Component& component;
};

// What any JUCE window of the editor's size costs on its own: no parts, one fill. The floor under
// every figure of ours (the window's frame timer, the event loop, the parameter tree's flushes).
class EmptyEditor : public juce::AudioProcessorEditor
{
public:
    EmptyEditor (TarnikCompressorAudioProcessor& p, juce::Rectangle<int> size)
        : juce::AudioProcessorEditor (p)
    {
        setOpaque (true);
        setSize (size.getWidth(), size.getHeight());
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }
};

// The host's window around the editor.
class HostWindow : public juce::Component
{
public:
    explicit HostWindow (juce::AudioProcessorEditor& e)
        : editor (e)
    {
        setOpaque (true);
        addAndMakeVisible (editor);
        setBounds (40, 40, editor.getWidth(), editor.getHeight());
        addToDesktop (0);
        setVisible (true);
    }

    ~HostWindow() override
    {
        removeChildComponent (&editor);
        removeFromDesktop();
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }

private:
    juce::AudioProcessorEditor& editor;
};

struct Snapshot
{
    double wall = 0, message = 0, audio = 0, xServer = 0;
    ThreadTimes threads;
    long wakeUps = 0;
    size_t paints = 0;
};

class Bench
{
public:
    explicit Bench (const Options& o)
        : options (o)
    {
        FullRepaintMode::set (options.drawing == "full");

        processor = std::make_unique<TarnikCompressorAudioProcessor>();
        processor->sizeState.store (options.size == "large" ? 1 : 0);

        // The curves of all four controls on the display.
        for (auto id : { IsAutoTresholdVisible, IsAutoRatioVisible, IsAutonAttackVisible, IsAutoReleaseVisible })
            processor->parameters[(size_t) id]->setValueNotifyingHost (1.0f);

        // A new instance has all four auto modes on; they write their parameters every block.
        if (options.autoModes == "off")
            for (auto id : { IsAutoTreshold, IsAutoRatio, IsAutonAttack, IsAutoRelease })
                processor->parameters[(size_t) id]->setValueNotifyingHost (0.0f);

        processor->prepareToPlay (48000.0, 512);
        audio = std::make_unique<PacedAudio> (*processor, options.state == "silence");

        openEditor();

        if (options.state == "closed")
            juce::Timer::callAfterDelay (1000, [this]
                                         { closeEditor(); });

        // Silence is measured once the display's history is silent all across: until then the
        // picture still scrolls.
        auto warmup = options.warmup;

        if (options.state == "silence")
            warmup += processor->dbViewer->historyLength.load() * TarnikDbViewerComponent::samplesPerPoint / 48000.0;

        juce::Timer::callAfterDelay ((int) (1000.0 * warmup) + (options.state == "closed" ? 1000 : 0), [this]
                                     { begin(); });
    }

    ~Bench()
    {
        closeEditor();
        audio.reset();
        processor.reset();
    }

private:
    void openEditor()
    {
        editor.reset (processor->createEditorIfNeeded());

        if (options.drawing == "empty")
            editor = std::make_unique<EmptyEditor> (*processor, editor->getLocalBounds());

        editor->setCachedComponentImage (probe = new PaintProbe (*editor));
        window = std::make_unique<HostWindow> (*editor);
    }

    void closeEditor()
    {
        window.reset();
        editor.reset();
        probe = nullptr;
    }

    Snapshot take() const
    {
        Snapshot s;
        s.wall = nowSeconds();
        s.message = threadCpuSeconds();
        s.threads = threadTimes();
        s.audio = audio->cpuSeconds();
        s.xServer = options.xServerPid > 0 ? processCpuSeconds (options.xServerPid) : 0.0;
        s.wakeUps = threadVoluntarySwitches();
        s.paints = probe != nullptr ? probe->durations.size() : 0;
        return s;
    }

    void begin()
    {
        if (probe != nullptr)
            probe->recording = true;

        first = take();
        juce::Timer::callAfterDelay ((int) (1000.0 * options.seconds), [this]
                                     { end(); });
    }

    void end()
    {
        const auto last = take();

        if (probe != nullptr)
            probe->recording = false;

        const auto wall = last.wall - first.wall;
        const auto percent = [wall] (double seconds)
        { return 100.0 * seconds / wall; };
        const auto message = percent (last.message - first.message);
        const auto xServer = percent (last.xServer - first.xServer);
        const auto audioCpu = percent (last.audio - first.audio);
        const auto timerThread = percent (last.threads.timerThread - first.threads.timerThread);
        // The rest of the process besides the message, audio and timer threads.
        const auto others = juce::jmax (0.0, percent (last.threads.all - first.threads.all) - message - audioCpu - timerThread);

        auto durations = probe != nullptr ? probe->durations : std::vector<double>();
        double mean = 0.0, p99 = 0.0;

        if (! durations.empty())
        {
            for (auto d : durations)
                mean += d;

            mean /= (double) durations.size();
            std::sort (durations.begin(), durations.end());
            p99 = durations[(size_t) std::min (durations.size() - 1, (size_t) std::ceil (0.99 * (double) durations.size()) - 1)];
        }

        std::printf ("RESULT state=%s size=%s drawing=%s auto=%s seconds=%.1f message_cpu=%.3f xserver_cpu=%.3f together=%.3f "
                     "timer_thread_cpu=%.3f other_threads_cpu=%.3f audio_cpu=%.3f paints_per_s=%.2f paint_mean_ms=%.3f paint_p99_ms=%.3f "
                     "wakeups_per_s=%.2f display_timer=%d\n",
                     options.state.toRawUTF8(), options.size.toRawUTF8(), options.drawing.toRawUTF8(), options.autoModes.toRawUTF8(), wall, message, xServer,
                     message + xServer, timerThread, others, audioCpu, (double) durations.size() / wall, 1000.0 * mean, 1000.0 * p99,
                     (double) (last.wakeUps - first.wakeUps) / wall, processor->dbViewer->isRefreshing() ? 1 : 0);
        std::fflush (stdout);

        juce::MessageManager::getInstance()->stopDispatchLoop();
    }

    Options options;
    std::unique_ptr<TarnikCompressorAudioProcessor> processor;
    std::unique_ptr<PacedAudio> audio;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::unique_ptr<HostWindow> window;
    PaintProbe* probe = nullptr; // owned by the editor
    Snapshot first;
};
} // namespace

int main (int argc, char* argv[])
{
    juce::StringArray args;

    for (int i = 1; i < argc; ++i)
        args.add (argv[i]);

    const auto options = parse (args);

    juce::ScopedJuceInitialiser_GUI gui;
    prepareBareXServer();

    {
        Bench bench (options);
        juce::MessageManager::getInstance()->runDispatchLoop();
    }

    return 0;
}
