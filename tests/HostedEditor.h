#pragma once

// A small host around our built plug-ins for editor tests: a window that holds the hosted
// editor (JUCE's VST3 and LV2 hosting, as a DAW would embed it) and follows its size, and an
// audio thread that keeps processing blocks the whole time, as a host's does.

#include "EditorTestKit.h"
#include "HostedPlugin.h"

#include <juce_gui_extra/juce_gui_extra.h>
#include "XDisplayTools.h"

#include <atomic>
#include <thread>

namespace hosted
{
// JUCE's LV2 hosting embeds the plug-in's window through a second, top-level XEmbed component
// whose window its outer component resizes directly. Now and then that component misses the
// new size of its own window and keeps its host window at the old size (1 x 1 pixel at first),
// clipping the plug-in's window. Giving it its window's size again is what a host's next layout
// pass would do; the plug-in's window keeps the size it asked for.
inline void settleEmbeddedWindows()
{
    auto& desktop = juce::Desktop::getInstance();

    for (int i = 0; i < desktop.getNumComponents(); ++i)
    {
        auto* embed = dynamic_cast<juce::XEmbedComponent*> (desktop.getComponent (i));
        auto* peer = embed != nullptr ? embed->getPeer() : nullptr;

        if (peer == nullptr)
            continue;

        const auto actual = xdisplay::geometry ((juce::uint64) (juce::pointer_sized_uint) peer->getNativeHandle());

        if (actual.getWidth() > 1 && actual.getHeight() > 1)
        {
            embed->setSize (actual.getWidth(), actual.getHeight());
            embed->updateEmbeddedBounds();
        }
    }
}

// The host's window content: the hosted editor at its top-left, the window sized to it.
class EditorWindow : public juce::Component
{
public:
    explicit EditorWindow (juce::AudioPluginInstance& instance)
        : editor (instance.createEditorIfNeeded())
    {
        if (editor != nullptr)
            addAndMakeVisible (*editor);
    }

    ~EditorWindow() override { closeEditor(); }

    // Hosts close the plug-in's view while its parent window still exists.
    void closeEditor() { editor.reset(); }

    void childBoundsChanged (juce::Component* child) override
    {
        if (child == editor.get() && (getWidth() != editor->getWidth() || getHeight() != editor->getHeight()))
            setSize (editor->getWidth(), editor->getHeight());
    }

    juce::AudioProcessorEditor* get() const { return editor.get(); }

private:
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

// An editor in a real top-level window, waiting until the plug-in has sized it.
class OpenEditor
{
public:
    explicit OpenEditor (juce::AudioPluginInstance& instance)
        : content (instance)
    {
        const auto* editor = content.get();
        window = std::make_unique<editorkit::TestWindow> (content, editor != nullptr ? editor->getWidth() : 100,
                                                          editor != nullptr ? editor->getHeight() : 100);
        editorkit::pumpUntil ([this]
                              { return content.getWidth() > 100; });
        editorkit::pump (200);
        settleEmbeddedWindows();
    }

    ~OpenEditor()
    {
        content.closeEditor();
        editorkit::pump (20);
        window.reset();
        editorkit::pump (20);
    }

    // The logical size of the hosted editor, as the host sees it.
    juce::Rectangle<int> size() const { return content.getLocalBounds(); }

    // The top-level X window, and its physical size as the server has it.
    juce::uint64 xWindow() const { return (juce::uint64) (juce::pointer_sized_uint) window->peer().getNativeHandle(); }
    juce::Rectangle<int> physicalSize() const { return xdisplay::geometry (xWindow()).withZeroOrigin(); }

    bool waitForSize (int width, int height, int timeoutMs = 3000) const
    {
        const auto sized = editorkit::pumpUntil ([&]
                                                 { return content.getWidth() == width && content.getHeight() == height; },
                                                 timeoutMs);
        editorkit::pump (100);
        settleEmbeddedWindows();
        return sized;
    }

    juce::AudioProcessorEditor& editor() const { return *content.get(); }
    editorkit::TestWindow& testWindow() const { return *window; }

private:
    EditorWindow content;
    std::unique_ptr<editorkit::TestWindow> window;
};

// The window's pixels once the plug-in has drawn them: two captures in a row that agree and
// show some detail (a freshly shown or rescaled editor paints a little later).
inline juce::Image captureWhenDrawn (juce::uint64 xWindow, int timeoutMs = 5000)
{
    juce::Image previous;
    const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;

    while (juce::Time::getMillisecondCounterHiRes() < end)
    {
        editorkit::pump (100);
        settleEmbeddedWindows();
        auto current = xdisplay::capture (xWindow);

        if (current.isValid() && previous.isValid() && editorkit::countDifferentPixels (current, previous) == 0
            && editorkit::fineDetail (current) > 0.001 * current.getWidth() * current.getHeight())
            return current;

        previous = current;
    }

    return previous;
}

// Processes silent (or given) blocks on a thread of its own until stopped.
class AudioThread
{
public:
    explicit AudioThread (juce::AudioPluginInstance& p, int blockSize = 512, double sampleRate = 48000.0)
        : instance (p)
        , samplesPerBlock (blockSize)
        , rate (sampleRate)
    {
        thread = std::thread ([this]
                              { run(); });
    }

    ~AudioThread() { stop(); }

    void stop()
    {
        running = false;

        if (thread.joinable())
            thread.join();
    }

    // Amplitude of the sine the blocks carry (0: silence).
    std::atomic<float> level { 0.0f };
    std::atomic<int> blocks { 0 };

private:
    void run()
    {
        const auto channels = juce::jmax (instance.getTotalNumInputChannels(), instance.getTotalNumOutputChannels());
        juce::AudioBuffer<float> block (channels, samplesPerBlock);
        juce::MidiBuffer midi;
        double phase = 0.0;

        while (running)
        {
            const auto amplitude = level.load();

            for (int i = 0; i < samplesPerBlock; ++i)
            {
                const auto v = amplitude * (float) std::sin (phase);
                phase += juce::MathConstants<double>::twoPi * 440.0 / rate;

                for (int c = 0; c < channels; ++c)
                    block.setSample (c, i, c < 2 ? v : 0.0f);
            }

            instance.processBlock (block, midi);
            ++blocks;

            // Roughly real time, so the message thread gets its share of the machine.
            std::this_thread::sleep_for (std::chrono::milliseconds ((int) (1000.0 * samplesPerBlock / rate)));
        }
    }

    juce::AudioPluginInstance& instance;
    int samplesPerBlock;
    double rate;
    std::atomic<bool> running { true };
    std::thread thread;
};
} // namespace hosted
