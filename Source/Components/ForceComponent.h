#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class TarnikClickableLabelComponent;
class TarnikSimpleHorizontalSlider;

// The force control beside a main knob: a vertical bar slider for the force amount, a rotated
// "FORCE" caption and three clickable scale labels (top, 0, bottom). Usable only in auto mode;
// while the bar is dragged the knob's value label shows the force in dB.
class ForceComponent : public juce::Component
{
public:
    ForceComponent (const juce::Colour& mainColour,
                    juce::RangedAudioParameter* force,
                    juce::RangedAudioParameter* isAuto,
                    TarnikClickableLabelComponent* valueLabel);
    ~ForceComponent() override;

    void resized() override;
    void mouseUp (const juce::MouseEvent& e) override;

    juce::Colour mainColour;
    juce::Label forceLabel, middleLabel, topLabel, bottomLabel;
    juce::NormalisableRange<float> range;
    juce::RangedAudioParameter* parameter = nullptr;
    float captionScale = 0.8f;
    std::unique_ptr<TarnikSimpleHorizontalSlider> slider;
    juce::Colour dimColour;
    TarnikClickableLabelComponent* valueLabel = nullptr;

private:
    void sliderInit (juce::RangedAudioParameter* force, const juce::Colour& colour);
    void valueLabelsInit (juce::RangedAudioParameter* force, const juce::Colour& textColour);
    void autoParameterAttachmentInit (juce::RangedAudioParameter* isAuto);

    void onSliderValue (float force);
    void onSliderRelease();
    void onForceChanged (float force);
    void onAutoChanged (float isAuto);
    void writeForce (float normalised);

    std::unique_ptr<juce::ParameterAttachment> valueAttachment, autoAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ForceComponent)
};
