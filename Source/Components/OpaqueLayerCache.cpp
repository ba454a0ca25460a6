/*
 * Draws a fixed layer once into an RGB image sized in physical pixels, then copies that image on
 * later paints. The image is redrawn only when the logical size or the context's pixel scale
 * changes, or after clear() empties it.
 */
#include "OpaqueLayerCache.h"

OpaqueLayerCache::OpaqueLayerCache (Layer drawing)
    : layer (std::move (drawing))
{
}

void OpaqueLayerCache::draw (juce::Graphics& g, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;

    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto pixelWidth = juce::roundToInt ((float) width * scale);
    const auto pixelHeight = juce::roundToInt ((float) height * scale);

    // Example: a 200x100 area at scale 1.5 gives a 300x150 image. The layer draws under a 1.5
    // transform, so its logical coordinates fill the image, and the copy back scales by 1/1.5.
    if (! image.isValid() || size != juce::Point<int> (width, height) || scale != imageScale)
    {
        image = juce::Image (juce::Image::RGB, pixelWidth, pixelHeight, true);
        juce::Graphics imageGraphics (image);
        imageGraphics.addTransform (juce::AffineTransform::scale ((float) pixelWidth / (float) width, (float) pixelHeight / (float) height));
        layer (imageGraphics);
        size = { width, height };
        imageScale = scale;
    }

    // At scale 1 the pixel size equals the logical size, and the image is copied without a
    // transform.
    if (pixelWidth == width && pixelHeight == height)
        g.drawImageAt (image, 0, 0);
    else
        g.drawImageTransformed (image, juce::AffineTransform::scale ((float) width / (float) pixelWidth, (float) height / (float) pixelHeight));
}
