#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>
#include <string>

#include "CaptionedScrollCnob.h"

class ForceComponent;
class RoundedPathValueSetter;
class SideChainComponent;
class TarnikToggleButton;

// A main knob (threshold, ratio, attack, release) with its auto mode: the "MOVE" button, the eye
// button that shows the control's curve on the display, the "SC" side-chain switch, the force
// control and the auto-range editor. In auto mode the engine turns the knob; the pointer ignores
// the mouse and shows the auto picture.
class ScrollKnobWithAutoComponent : public CaptionedScrollCnob
{
public:
    ScrollKnobWithAutoComponent (std::string name,
                                 juce::Drawable* manualPointer,
                                 juce::Drawable* autoPointer,
                                 juce::RangedAudioParameter* mainParameter,
                                 const juce::Colour& mainColour,
                                 juce::RangedAudioParameter* force,
                                 juce::RangedAudioParameter* isAutoVisible,
                                 juce::RangedAudioParameter* isAuto,
                                 juce::RangedAudioParameter* minAuto,
                                 juce::RangedAudioParameter* maxAuto,
                                 juce::RangedAudioParameter* sideChainOn,
                                 std::atomic<float>& manualValue);
    ~ScrollKnobWithAutoComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // The processor's stored manual value of this control (normalised); the engine restores it
    // when auto mode is switched off.
    std::atomic<float>& manualValue;
    juce::RangedAudioParameter* mainParameter = nullptr;
    bool hasAutoRange = false;
    std::unique_ptr<RoundedPathValueSetter> rangeEditor;
    std::unique_ptr<ForceComponent> forceComponent;
    std::unique_ptr<SideChainComponent> sideChainButton;
    std::unique_ptr<TarnikToggleButton> eyeButton;
    juce::RangedAudioParameter* visibleParameter = nullptr;
    std::unique_ptr<TarnikToggleButton> autoButton;
    juce::RangedAudioParameter* autoParameter = nullptr;
    float baseOffsetX = 0.0f;
    juce::Colour mainColour;
    juce::Colour labelColour;
    juce::Colour activeColour;
    juce::Colour inactiveColour;
    juce::Drawable* manualPointer = nullptr;
    juce::Drawable* autoPointer = nullptr;

protected:
    juce::Rectangle<int> getDialBounds() const override;

private:
    void autoButtonInit (juce::String text, juce::RangedAudioParameter* isAuto);
    void eyeButtonInit (juce::String text, juce::RangedAudioParameter* isAutoVisible);

    void onAutoClick();
    void onEyeClick();
    void onAutoChanged (float value);
    void applyAutoState (bool isOn);
    bool isAutoOn() const;
    bool hasAlwaysUsableSideChain() const;

    // Declared last, destroyed first: no callback reaches a child that is already gone.
    std::unique_ptr<juce::ParameterAttachment> visibleAttachment, autoAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScrollKnobWithAutoComponent)
};
