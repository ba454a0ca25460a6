#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "FullRepaintMode.h"
#include "HeaederComponent.h"
#include "InGainComponent.h"
#include "MainTarnikSlider.h"
#include "MixingComponent.h"
#include "OpaqueLayerCache.h"
#include "OutGainComponent.h"
#include "PluginProcessor.h"

// The whole panel of the editor: the processor's display in the centre, the mixing strip below it,
// the header on top, the gain columns and corner sections at the sides.
class MainCompressorComponent : public juce::Component
{
public:
    MainCompressorComponent (TarnikCompressorAudioProcessor& processor,
                             juce::Component* editor);
    ~MainCompressorComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    TarnikCompressorAudioProcessor& audioProcessor;
    TarnikDbViewerComponent* dbViewer = nullptr;
    std::unique_ptr<MixingComponent> mixingComponent;
    std::unique_ptr<HeaederComponent> headerComponent;
    std::unique_ptr<MainTarnikSlider> inSlider;
    std::unique_ptr<MainTarnikSlider> outSlider;
    std::unique_ptr<InGainComponent> inGainComponent;
    std::unique_ptr<OutGainComponent> outGainComponent;
    juce::Drawable* background = nullptr;

private:
    void displayInit();
    void headerInit (juce::Component* editor);
    void gainColumnsInit();
    void paintBackground (juce::Graphics& g);

    // The background picture is copied from an image; every repaint of a control starts with it.
    const bool plainDrawing = FullRepaintMode::isOn();
    OpaqueLayerCache backgroundCache { [this] (juce::Graphics& g)
                                       { paintBackground (g); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainCompressorComponent)
};
