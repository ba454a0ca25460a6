/*
 * Passes peer and visibility changes of the watched component or its parents to onChange.
 */
#include "ShowingWatcher.h"

ShowingWatcher::ShowingWatcher (juce::Component& watched, std::function<void()> showingMayHaveChanged)
    : juce::ComponentMovementWatcher (&watched)
    , onChange (std::move (showingMayHaveChanged))
{
}
