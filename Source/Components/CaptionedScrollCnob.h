#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>

#include "RoundedPathPaint.h"
#include "ScrollKnobComponent.h"

class TarnikClickableLabelComponent;

// A complete knob: base picture, value arc, rotating pointer, value label, optional range-end
// labels and caption. The input and output gain knobs are plain instances; the main knobs and the
// mix knob derive from it.
class CaptionedScrollCnob : public juce::Component
{
public:
    // The two leading numbers and the one after the double-click value are kept only for the
    // callers' sake: they have no effect.
    CaptionedScrollCnob (std::string name,
                         juce::Drawable* pointer,
                         juce::RangedAudioParameter* parameter,
                         float,
                         float,
                         float doubleClickValue,
                         float,
                         float travelDegrees);
    ~CaptionedScrollCnob() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

    // Unit text after the value label's number (" dB", " ms").
    void setExtraLabel (juce::String suffix);

    juce::Drawable* alternateBase = nullptr;
    juce::Label minLabel, maxLabel;
    std::unique_ptr<ScrollKnobComponent> knob;
    std::unique_ptr<RoundedPathPaint> pathPaint;
    bool showCaption = true;
    std::unique_ptr<TarnikClickableLabelComponent> valueLabel;
    juce::Drawable* knobBase = nullptr;
    float pathScaleX = 1.0f, pathScaleY = 1.0f;
    float baseSize = 0.5f;
    float baseY = 0.3f;

protected:
    // The round area the wheel turns the knob in: the dial with its arc, not only the pointer.
    virtual juce::Rectangle<int> getDialBounds() const;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CaptionedScrollCnob)
};
