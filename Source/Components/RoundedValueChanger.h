#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

#include "WheelGesture.h"

// One triangular handle of an auto-range editor. Dragging it up raises its parameter by 0.01 per
// pixel; the wheel moves it in small steps. Each drag and each wheel burst is one change gesture.
class RoundedValueChanger : public juce::Component
{
public:
    RoundedValueChanger (juce::RangedAudioParameter* parameter, std::function<void (float)> onDrag, std::function<void (float)> onRelease);
    ~RoundedValueChanger() override;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

    juce::Colour fillColour, strokeColour, disabledColour;

    // Called with the handle's value in percent while it is being changed, and with 0 when the change ends.
    std::function<void (float)> onDrag;
    std::function<void (float)> onRelease;

    bool isDragging = false;
    float lastScreenY = 0.0f;
    float rotation = 0.0f;
    float maxAngle = 4.9829149f;
    float angleOffset = 0.0f;

    juce::RangedAudioParameter* parameter = nullptr;

    static constexpr float valuePerPixel = 0.01f;

private:
    float percent() const;
    void write (float normalised);
    void release();

    juce::ParameterAttachment attachment;
    WheelGesture wheelGesture;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RoundedValueChanger)
};
