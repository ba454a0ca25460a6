#pragma once

#include "LevelAnalysis.h"

#include <juce_graphics/juce_graphics.h>

namespace veldrin
{
// Draws the level envelopes of the input and the output and the gain reduction curve.
struct PlotRenderer
{
    static juce::Image render (const LevelAnalysis& analysis, const juce::String& title, const juce::String& subtitle, int width, int height);
};
} // namespace veldrin
