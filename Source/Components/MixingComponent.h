#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "BackdropCache.h"
#include "FullRepaintMode.h"

class MixKnob;
class ScrollKnobWithAutoComponent;
class TarnikCompressorAudioProcessor;

// The strip under the display: the threshold, ratio, attack and release knobs with their auto
// controls, and the mix knob with the bypass button.
class MixingComponent : public juce::Component
{
public:
    explicit MixingComponent (TarnikCompressorAudioProcessor& processor);
    ~MixingComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void parentHierarchyChanged() override;

    TarnikCompressorAudioProcessor* audioProcessor = nullptr;

    // Each knob turns its own pointer pictures, so each has its own pair.
    std::unique_ptr<juce::Drawable> tresholdPointer, tresholdAutoPointer;
    std::unique_ptr<juce::Drawable> ratioPointer, ratioAutoPointer;
    std::unique_ptr<juce::Drawable> attackPointer, attackAutoPointer;
    std::unique_ptr<juce::Drawable> releasePointer, releaseAutoPointer;
    std::unique_ptr<juce::Drawable> mixPointer;

    std::unique_ptr<ScrollKnobWithAutoComponent> tresholdKnob, ratioKnob, attackKnob, releaseKnob;
    std::unique_ptr<MixKnob> mixKnob;

private:
    void tresholdKnobInit();
    void ratioKnobInit();
    void attackKnobInit();
    void releaseKnobInit();
    void mixKnobInit();
    void paintPicture (juce::Graphics& g);
    void updateOpaque();

    // The knobs' pointers and arcs repaint whenever the auto modes move them: they start from
    // one cached image of the strip over the panel, not from both pictures drawn again.
    const bool plainDrawing = FullRepaintMode::isOn();
    BackdropCache backdrop { *this, [this] (juce::Graphics& g)
                             { paintPicture (g); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MixingComponent)
};
