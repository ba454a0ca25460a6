#include "BackdropCache.h"

BackdropCache::BackdropCache (juce::Component& c, Layer fixedLayer)
    : owner (c)
    , layer (std::move (fixedLayer))
{
}

juce::Component* BackdropCache::opaqueAncestor() const
{
    for (auto* c = owner.getParentComponent(); c != nullptr; c = c->getParentComponent())
        if (c->isOpaque())
            return c;

    return nullptr;
}

bool BackdropCache::isPossible() const
{
    auto* ancestor = opaqueAncestor();

    if (ancestor == nullptr)
        return false;

    // Any sibling drawn before the owner (or before one of its parents) that overlaps it would be
    // part of the backdrop, and may change: then the parents have to draw as usual.
    for (auto* c = &owner; c != ancestor; c = c->getParentComponent())
    {
        auto* parent = c->getParentComponent();
        const auto area = parent->getLocalArea (&owner, owner.getLocalBounds());

        for (int i = 0; i < parent->getIndexOfChildComponent (c); ++i)
        {
            auto* sibling = parent->getChildComponent (i);

            if (sibling->isVisible() && sibling->getBounds().intersects (area))
                return false;
        }
    }

    return true;
}

// Each panel from the opaque one down draws its own picture, as it would beneath the owner.
void BackdropCache::paintBackdrop (juce::Graphics& g) const
{
    juce::Array<juce::Component*> panels;

    for (auto* c = owner.getParentComponent(); c != nullptr; c = c->getParentComponent())
    {
        panels.insert (0, c);

        if (c->isOpaque())
            break;
    }

    for (auto* panel : panels)
    {
        const juce::Graphics::ScopedSaveState state (g);
        g.setOrigin (owner.getLocalPoint (panel, juce::Point<int>()));
        panel->paint (g);
    }
}

void BackdropCache::draw (juce::Graphics& g)
{
    auto* ancestor = opaqueAncestor();

    // Not opaque, the owner has the panels behind it draw as usual.
    if (ancestor == nullptr || ! owner.isOpaque() || owner.getWidth() <= 0 || owner.getHeight() <= 0)
    {
        layer (g);
        return;
    }

    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto place = ancestor->getLocalArea (&owner, owner.getLocalBounds());
    const auto width = juce::roundToInt ((float) owner.getWidth() * scale);
    const auto height = juce::roundToInt ((float) owner.getHeight() * scale);

    if (! image.isValid() || place != placeInAncestor || scale != imageScale)
    {
        image = juce::Image (juce::Image::RGB, width, height, true);
        juce::Graphics imageGraphics (image);
        imageGraphics.addTransform (juce::AffineTransform::scale ((float) width / (float) owner.getWidth(),
                                                                  (float) height / (float) owner.getHeight()));
        paintBackdrop (imageGraphics);
        layer (imageGraphics);
        placeInAncestor = place;
        imageScale = scale;
    }

    if (width == owner.getWidth() && height == owner.getHeight())
        g.drawImageAt (image, 0, 0);
    else
        g.drawImageTransformed (image, juce::AffineTransform::scale ((float) owner.getWidth() / (float) width,
                                                                     (float) owner.getHeight() / (float) height));
}
