#pragma once

// Direct questions to the X server the tests run on: where a window is, what it shows, which
// windows a process owns, and the server's resource database (Xft.dpi). Kept apart from JUCE's
// headers because Xlib's macros clash with them.

#include <juce_graphics/juce_graphics.h>

namespace xdisplay
{
// Position on the root window and size of a window, in physical pixels; empty if unknown.
juce::Rectangle<int> geometry (juce::uint64 window);

// The window's pixels as the server has them (the window must be mapped and on screen).
juce::Image capture (juce::uint64 window);

// Mapped top-level windows whose _NET_WM_PID is `pid`, largest first.
juce::Array<juce::uint64> windowsOfProcess (int pid);

// The root window's RESOURCE_MANAGER text (what xrdb sets); empty when there is none.
juce::String resources();
void setResources (const juce::String& text);
} // namespace xdisplay
