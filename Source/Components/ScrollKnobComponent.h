#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "ParameterFollower.h"
#include "WheelGesture.h"

// The rotating pointer of a knob and its mouse handling: vertical drags turn it (0.0325 rad per
// pixel with the left button, 0.00025 with the right), a double-click sets the double-click value,
// the wheel turns it in small steps. The value is linear in the parameter's normalised value.
// While the knob (or a parent) is not accessible it ignores new presses, drags and the wheel.
class ScrollKnobComponent : public juce::Component
{
public:
    ScrollKnobComponent (juce::Drawable* pointer, juce::RangedAudioParameter* parameter, float doubleClickValue, float travelDegrees);
    ~ScrollKnobComponent() override;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

    // Replaces the pointer picture, keeping the current rotation.
    void swapPicture (juce::Drawable* newPointer);

    bool isDragging = false;
    float sensitivity = 0.0625f;
    float angle = 0.0f;
    float maxAngle;
    float angleOffset;
    float doubleClickValue;
    float lastY = 0.0f;
    juce::Drawable* pointer = nullptr;
    juce::RangedAudioParameter* parameter = nullptr;

    static constexpr float leftButtonSensitivity = 0.0325f;
    static constexpr float rightButtonSensitivity = 0.00025f;

private:
    void parameterChanged();
    void rotatePointer();
    void writeAngle();

    ParameterFollower attachment;
    WheelGesture wheelGesture;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScrollKnobComponent)
};
