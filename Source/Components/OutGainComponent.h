#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class CaptionedScrollCnob;
class TarnikCompressorAudioProcessor;
class TarnikSwapButton;
class TarnikToggleButton;

// The bottom-right corner: the output gain knob, the auto make-up button and the "Limiter" switch.
class OutGainComponent : public juce::Component
{
public:
    explicit OutGainComponent (TarnikCompressorAudioProcessor& processor);
    ~OutGainComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    std::unique_ptr<juce::Drawable> pointer;
    std::unique_ptr<CaptionedScrollCnob> knob;
    std::unique_ptr<TarnikSwapButton> limiterButton;
    juce::RangedAudioParameter* autoMakeupParameter = nullptr;
    std::unique_ptr<TarnikToggleButton> autoMakeupButton;
    juce::Drawable* background = nullptr;

private:
    void autoMakeupInit (juce::RangedAudioParameter* autoMakeup);

    // Declared last, destroyed first: no callback reaches the button once it is gone.
    std::unique_ptr<juce::ParameterAttachment> autoMakeupAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OutGainComponent)
};
