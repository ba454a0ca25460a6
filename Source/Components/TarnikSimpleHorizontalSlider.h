#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A bipolar bar slider on a parameter, dragged vertically (top is the maximum) and drawn as a
// deviation up or down from a central square. A double-click returns it to the middle.
class TarnikSimpleHorizontalSlider : public juce::Component
{
public:
    TarnikSimpleHorizontalSlider (juce::RangedAudioParameter* parameter,
                                  const juce::Colour& fillColour,
                                  juce::Drawable* background,
                                  std::function<void (float)> onValueChange,
                                  std::function<void (float)> onRelease);
    ~TarnikSimpleHorizontalSlider() override;

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;

    // Receives the plain value while dragging.
    std::function<void (float)> onValueChange;
    // Called with 0 when a drag ends.
    std::function<void (float)> onRelease;
    float normalisedValue = 0.0f;
    float defaultValue = 0.5f;
    juce::Drawable* background = nullptr;
    juce::Colour fillColour;
    juce::RangedAudioParameter* const parameter;

private:
    void setFromPointer (float normalised);
    juce::Rectangle<float> barArea() const;

    // A press that began while enabled: its gesture is open until the release, even if the
    // slider is disabled in between.
    bool dragging = false;
    juce::ParameterAttachment attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarnikSimpleHorizontalSlider)
};
