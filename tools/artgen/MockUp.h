#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

namespace art
{
using PictureLookup = std::function<const juce::Image&(const char* name)>;

// A rough picture of the assembled editor at the given scale (1 or 1.3), built
// from the artwork with the editor's proportions, for judging the artwork in
// place. Captions, arcs and meters are approximations of what the editor draws.
juce::Image mockUp (const PictureLookup& pictures, const juce::Font& captionFont, const juce::Font& buttonFont, float scale);
} // namespace art
