#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A juce::ParameterAttachment that never posts messages. Changes made on the message thread
// reach the callback at once, as with the attachment; changes from other threads (the audio
// thread's auto modes write every block) are picked up once per frame of the owner's window,
// and not at all while the owner has no window. An open editor thus costs no message per audio
// block, and the audio thread never touches the message queue on its behalf.
class ParameterFollower : private juce::AudioProcessorParameter::Listener
{
public:
    // `onChange` receives the denormalised value; it may be empty.
    ParameterFollower (juce::Component& owner, juce::RangedAudioParameter& parameter, std::function<void (float)> onChange);
    ~ParameterFollower() override;

    // Calls the callback with the current value.
    void sendInitialUpdate();

    void setValueAsCompleteGesture (float newDenormalisedValue);
    void beginGesture();
    void setValueAsPartOfGesture (float newDenormalisedValue);
    void endGesture();

private:
    void parameterValueChanged (int, float newValue) override;
    void parameterGestureChanged (int, bool) override {}

    void pollOncePerFrame();
    void deliver (float normalisedValue);

    juce::RangedAudioParameter& parameter;
    std::function<void (float)> onChange;
    // Only touched on the message thread.
    float shownValue = 0.0f;
    juce::VBlankAttachment frameClock;

    JUCE_DECLARE_NON_COPYABLE (ParameterFollower)
};
