#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// What the panels behind a component draw beneath it, plus the component's own fixed layer,
// kept as one image at the physical pixel scale. A component that repaints often (a meter band)
// can then be opaque and copy its backdrop, instead of having every panel behind it draw its
// picture again. Only for components whose parents draw fixed pictures and where no earlier
// sibling lies beneath: see isPossible().
class BackdropCache
{
public:
    using Layer = std::function<void (juce::Graphics&)>;

    BackdropCache (juce::Component& owner, Layer fixedLayer);

    // True while an opaque ancestor closes the backdrop and nothing but ancestors lies beneath.
    bool isPossible() const;

    // Draws the backdrop and the fixed layer, from the image when it is still right for the
    // component's place, size and pixel scale, or builds it first.
    void draw (juce::Graphics& g);

    // Drops the image (the next draw builds it again).
    void clear() { image = {}; }

private:
    juce::Component* opaqueAncestor() const;
    void paintBackdrop (juce::Graphics& g) const;

    juce::Component& owner;
    Layer layer;
    juce::Image image;
    juce::Rectangle<int> placeInAncestor;
    float imageScale = 0.0f;
};
