#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

// The track and thumb of a two-position slide switch on an on/off parameter. A click toggles it;
// every 5 pixels of horizontal drag set it in the direction of travel. The thumb follows the
// parameter, so host automation moves it too.
class SwapClickComponent : public juce::Component
{
public:
    explicit SwapClickComponent (juce::RangedAudioParameter* parameter);
    ~SwapClickComponent() override;

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    juce::RangedAudioParameter* const parameter;
    std::atomic<bool> isOn;
    bool wasDragged = false;
    int lastX = 0;
    int dragDistance = 0;
    juce::Drawable* background = nullptr;
    juce::Drawable* knob = nullptr;

private:
    void parameterAttachmentInit();

    // A press that began while enabled: its gesture stays open until the release.
    bool pressed = false;
    std::unique_ptr<juce::ParameterAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SwapClickComponent)
};
