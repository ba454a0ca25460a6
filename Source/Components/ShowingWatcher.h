#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Follows a component and all its parents and says whenever the component may have started or
// stopped showing on screen, so that its timers run exactly while it can be seen.
class ShowingWatcher : private juce::ComponentMovementWatcher
{
public:
    ShowingWatcher (juce::Component& watched, std::function<void()> showingMayHaveChanged);

private:
    using juce::ComponentMovementWatcher::componentMovedOrResized;
    using juce::ComponentMovementWatcher::componentVisibilityChanged;

    void componentMovedOrResized (bool, bool) override {}
    void componentPeerChanged() override { onChange(); }
    void componentVisibilityChanged() override { onChange(); }

    std::function<void()> onChange;

    JUCE_DECLARE_NON_COPYABLE (ShowingWatcher)
};
