/*
 * Creates the single main panel and sizes the editor from the processor's stored size state and
 * base dimensions; resized keeps the panel filling the editor.
 */
#include "PluginEditor.h"

#include "TarnikSizeChanger.h"
#include "TarnikStandaloneScale.h"

TarnikCompressorAudioProcessorEditor::TarnikCompressorAudioProcessorEditor (TarnikCompressorAudioProcessor& p)
    : juce::AudioProcessorEditor (p)
    , audioProcessor (p)
{
    // Applied before the panel is built and before the first setSize.
    if (p.wrapperType == juce::AudioProcessor::wrapperType_Standalone)
        TarnikStandaloneScale::apply();

    mainComponent = std::make_unique<MainCompressorComponent> (p, this);
    addAndMakeVisible (*mainComponent);

    const auto size = TarnikSizeChanger::sizeFor (p.sizeState.load (std::memory_order_relaxed), p.baseWidth, p.baseHeight);
    setSize (size.getWidth(), size.getHeight());
}

TarnikCompressorAudioProcessorEditor::~TarnikCompressorAudioProcessorEditor() = default;

void TarnikCompressorAudioProcessorEditor::resized()
{
    // The check covers any resized call that arrives while the panel does not exist.
    if (mainComponent != nullptr)
        mainComponent->setBounds (getLocalBounds());
}
