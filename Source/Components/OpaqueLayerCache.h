#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A fixed drawing that covers its whole area (a panel's background picture), kept as an image
// at the physical pixel scale it is drawn at and copied instead of drawn again. Rebuilt when the
// size or the scale changes.
class OpaqueLayerCache
{
public:
    using Layer = std::function<void (juce::Graphics&)>;

    explicit OpaqueLayerCache (Layer drawing);

    void draw (juce::Graphics& g, int width, int height);
    void clear() { image = {}; }

private:
    Layer layer;
    juce::Image image;
    juce::Point<int> size;
    float imageScale = 0.0f;
};
