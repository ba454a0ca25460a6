#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The Standalone's window follows the X resource Xft.dpi (96 dots per inch per unit of scale),
// which is how desktops announce their scale and which JUCE's display scale does not read.
// Plug-ins leave scaling to their hosts.
class TarnikStandaloneScale
{
public:
    // The scale Xft.dpi asks for in the text of an X resource database; 1 when it names none.
    static float fromResources (const juce::String& resources);

    // The resource database of the X display this process uses; empty without one.
    static juce::String readResources();

    // Scales every window of the process so that it ends up at the Xft.dpi scale, on top of
    // whatever scale JUCE already found for the display. Runs once per process.
    static void apply();
};
