// The editor and the processor among threads, as hosts use them: editors opened and closed
// while an audio thread runs, a processor deleted from another thread, and the state functions
// called from a host thread while the preset panel works. Also built with ThreadSanitizer.

#include "EditorTestKit.h"
#include "PluginEditor.h"
#include "TarnikPresetDirectory.h"
#include "TestHelpers.h"

#include <atomic>
#include <thread>

using namespace editorkit;
using namespace tarnikParameter;

namespace
{
// Processes blocks of a quiet sine on its own thread, as a host's audio thread does.
struct AudioThread
{
    explicit AudioThread (TarnikCompressorAudioProcessor& p)
        : processor (p)
    {
        processor.prepareToPlay (48000.0, 256);
        thread = std::thread ([this]
                              { run(); });
    }

    ~AudioThread()
    {
        running = false;
        thread.join();
    }

    void run()
    {
        const auto block = testhelpers::makeSine (2, 256, 48000.0, 220.0, 0.3f);
        juce::MidiBuffer midi;

        while (running)
        {
            auto copy = block;
            processor.processBlock (copy, midi);
            ++blocks;
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    }

    TarnikCompressorAudioProcessor& processor;
    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    std::thread thread;
};
// What a host thread does to a processor it is done with: changes that each queue a callback on
// the message thread, then the deletion.
void changeThenDelete (std::unique_ptr<TarnikCompressorAudioProcessor>& processor, std::atomic<bool>& deleted)
{
    for (int i = 0; i < 200; ++i)
    {
        processor->parameters[IsAutoRatioVisible]->setValueNotifyingHost ((float) (i % 2));
        processor->parameters[ScreenSpeed]->setValueNotifyingHost ((float) (i % 7) / 7.0f);
    }

    processor.reset();
    deleted = true;
}

void saveAndRestoreWhile (TarnikCompressorAudioProcessor& p, const std::atomic<bool>& running)
{
    juce::MemoryBlock state;

    while (running)
    {
        p.getStateInformation (state);
        p.setStateInformation (state.getData(), (int) state.getSize());
    }
}
} // namespace

TEST (EditorThreads, OpeningAndClosingFiftyTimesWhileAudioRunsLeavesNothingBehind)
{
    TarnikCompressorAudioProcessor p;
    const auto desktopWindows = juce::Desktop::getInstance().getNumComponents();
    AudioThread audio (p);

    for (int i = 0; i < 50; ++i)
    {
        p.sizeState = i % 3 == 0 ? 1 : 0;
        TarnikCompressorAudioProcessorEditor editor (p);
        TestWindow window (editor, editor.getWidth(), editor.getHeight());
        pump (i % 5 == 0 ? 40 : 5);
        ASSERT_TRUE (p.dbViewer->isRefreshing()) << i;
    }

    pump (50);
    EXPECT_GT (audio.blocks.load(), 50);
    EXPECT_EQ (p.dbViewer->getParentComponent(), nullptr);
    EXPECT_FALSE (p.dbViewer->isRefreshing());
    EXPECT_FALSE (static_cast<bool> (p.presetDirectory->onTargetNameChanged));
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), desktopWindows);
}

// JUCE's LV2 wrapper deletes the processor from the host's thread while the plug-in's message
// thread delivers the display's parameter callbacks: no callback may run into a deleted display.
TEST (EditorThreads, AProcessorDeletedOnAnotherThreadWaitsForTheDisplaysCallbacks)
{
    for (int round = 0; round < 40; ++round)
    {
        auto processor = std::make_unique<TarnikCompressorAudioProcessor>();
        std::atomic<bool> deleted { false };

        std::thread host ([&]
                          { changeThenDelete (processor, deleted); });

        ASSERT_TRUE (pumpUntil ([&]
                                { return deleted.load(); },
                                10000))
            << round;
        host.join();
        pump (5);
    }
}

// Hosts save and restore the state from their own threads while the preset panel changes the
// preset name, folder and dialog folder on the message thread.
TEST (EditorThreads, TheStateFunctionsAndThePresetPanelShareTheirStrings)
{
    TarnikCompressorAudioProcessor p;
    TarnikCompressorAudioProcessorEditor editor (p);
    auto& panel = *editor.mainComponent->headerComponent->presetPanel;
    std::atomic<bool> running { true };

    std::thread host ([&]
                      { saveAndRestoreWhile (p, running); });

    for (int i = 0; i < 60; ++i)
    {
        (i % 2 == 0 ? panel.nextButton : panel.prevButton)->onClick();
        p.presetDirectory->setOpenSaveDir (p.presetDirectory->mainDirectory.getChildFile (i % 3 == 0 ? "Bass" : "Drum").getFullPathName());
        pump (2);
    }

    running = false;
    host.join();

    juce::MemoryBlock state;
    p.getStateInformation (state);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("Saved_Target_File"), p.presetDirectory->getSavedTargetFile());
}
