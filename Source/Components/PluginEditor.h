#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

#include "MainCompressorComponent.h"
#include "PluginProcessor.h"

// The plug-in's window: one panel filling it, at the base size or 1.3 times it as the
// processor's size state says. Sizes are logical; hosts scale the whole editor.
class TarnikCompressorAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    explicit TarnikCompressorAudioProcessorEditor (TarnikCompressorAudioProcessor& processor);
    ~TarnikCompressorAudioProcessorEditor() override;

    void paint (juce::Graphics&) override {}
    void resized() override;

    TarnikCompressorAudioProcessor& audioProcessor;
    std::unique_ptr<MainCompressorComponent> mainComponent;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarnikCompressorAudioProcessorEditor)
};
