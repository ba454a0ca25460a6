#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

// The header's two-step size toggle: each release switches the target between the base size
// and 1.3 times it, and keeps the choice in the processor's size state.
class TarnikSizeChanger : public juce::Component
{
public:
    TarnikSizeChanger (std::atomic<int>& sizeState, juce::Component* target, int baseWidth, int baseHeight);

    // The size the state asks for: the base size for 0, 1.3 times it for anything else.
    static juce::Rectangle<int> sizeFor (int state, int baseWidth, int baseHeight);

    void paint (juce::Graphics& g) override;
    void resized() override {}
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    juce::Drawable* pictures[2];
    std::atomic<int>& sizeState;
    int baseWidth, baseHeight;
    juce::Component* target = nullptr;
    bool isPressed = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarnikSizeChanger)
};
