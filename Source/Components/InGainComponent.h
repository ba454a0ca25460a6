/*
 * Owns one corner panel's pointer picture and child controls, built from the processor's
 * parameters.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class CaptionedScrollCnob;
class TarnikCompressorAudioProcessor;
class TarnikSwapButton;

// The bottom-left corner: the input gain knob and the "Preamp" switch.
class InGainComponent : public juce::Component
{
public:
    explicit InGainComponent (TarnikCompressorAudioProcessor& processor);
    ~InGainComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // Declared before knob, so it is destroyed after the knob that was given its raw pointer.
    std::unique_ptr<juce::Drawable> pointer;
    std::unique_ptr<CaptionedScrollCnob> knob;
    std::unique_ptr<TarnikSwapButton> preampButton;
    juce::Drawable* background = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InGainComponent)
};
