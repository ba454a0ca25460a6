#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Turns a burst of mouse-wheel events on one parameter into one change gesture: the first event
// begins it, a short pause (or a press) ends it. Destroying it ends an open gesture.
class WheelGesture : private juce::Timer
{
public:
    explicit WheelGesture (juce::RangedAudioParameter& parameter);
    ~WheelGesture() override;

    // Normalised change for one wheel event: 0.02 per notch, a tenth of that with a modifier key held.
    static float normalisedStep (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel);

    // Begins the gesture if none is open and moves the end of the burst further out.
    void touch();

    // Ends an open gesture now and calls onEnd.
    void end();

    bool isActive() const noexcept { return active; }

    std::function<void()> onEnd;

    static constexpr float notchStep = 0.02f;
    static constexpr float fineStepFactor = 0.1f;
    static constexpr int pauseMilliseconds = 400;

private:
    void timerCallback() override;

    juce::RangedAudioParameter& parameter;
    bool active = false;

    JUCE_DECLARE_NON_COPYABLE (WheelGesture)
};
