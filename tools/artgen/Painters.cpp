/*
 * Provides software-rendered drawing helpers for artwork. One is a supersampled per-pixel shader
 * that composites over existing pixels, two are noise passes that shift the colour of already
 * painted pixels, and the rest are Graphics-based primitives for shadows, bevels, keys, sunken
 * fields and screws. raisedKey, sunkenField and screw are built from dropShadow, innerShadow,
 * fillVertical and bevelEdge, and each helper that clips restores the clip before returning. The
 * text helpers turn one line of text into a path and scale a path into a box.
 */
#include "Painters.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace art
{
// The image starts cleared to fully transparent, so shading and drawing build up from nothing.
juce::Image newImage (int width, int height)
{
    // Software pixels: no display or native graphics back end is needed.
    return juce::Image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
}

// The alpha argument multiplies the colour's own alpha.
Rgba toRgba (juce::Colour c, float alpha)
{
    return { c.getFloatRed(), c.getFloatGreen(), c.getFloatBlue(), c.getFloatAlpha() * alpha };
}

// Interpolates linearly per channel: t = 0 gives a, t = 1 gives b, and t is not clamped.
Rgba mix (const Rgba& a, const Rgba& b, float t)
{
    return { a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t };
}

static juce::uint8 toByte (float v)
{
    // Rounds to the nearest byte and clamps, so 0.5 gives 128 and anything above 1 gives 255.
    return (juce::uint8) juce::jlimit (0, 255, (int) std::floor (v * 255.0f + 0.5f));
}

// Calls shader ss × ss times per pixel at sub-pixel centres, averages the premultiplied results
// and composites the average over the pixel already there. For example, ss = 2 samples at offsets
// 0.25 and 0.75 on each axis, each weighted 1/4.
void shade (juce::Image& image, int ss, const std::function<Rgba (float, float)>& shader)
{
    juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);
    const auto step = 1.0f / (float) ss;
    const auto weight = 1.0f / (float) (ss * ss);

    for (int y = 0; y < image.getHeight(); ++y)
    {
        for (int x = 0; x < image.getWidth(); ++x)
        {
            float r = 0, g = 0, b = 0, a = 0; // premultiplied sum

            for (int sy = 0; sy < ss; ++sy)
            {
                for (int sx = 0; sx < ss; ++sx)
                {
                    const auto c = shader ((float) x + ((float) sx + 0.5f) * step,
                                           (float) y + ((float) sy + 0.5f) * step);
                    // Premultiplying before summing stops transparent samples from pulling the
                    // average towards their colour.
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            }

            r *= weight;
            g *= weight;
            b *= weight;
            a *= weight;

            // A fully transparent average leaves the pixel untouched; this also guarantees outA ≥
            // a > 0 in the division below.
            if (a <= 0.0f)
                continue;

            // source-over onto the existing pixel
            const auto dst = data.getPixelColour (x, y);
            const auto da = dst.getFloatAlpha();
            const auto outA = a + da * (1.0f - a);
            const auto mixChannel = [&] (float srcPremul, float dstStraight)
            {
                // Dividing by outA turns the premultiplied result back into the straight colour
                // that juce::Colour expects.
                return (srcPremul + dstStraight * da * (1.0f - a)) / outA;
            };

            data.setPixelColour (x, y, juce::Colour (toByte (mixChannel (r, dst.getFloatRed())), toByte (mixChannel (g, dst.getFloatGreen())), toByte (mixChannel (b, dst.getFloatBlue())), toByte (outA)));
        }
    }
}

// Shifts red, green and blue by levels in 0–255 steps, with rounding and clamping, and keeps
// alpha. Fully transparent pixels are skipped, so noise never appears in empty areas.
static void addToPixel (juce::Image::BitmapData& data, int x, int y, float levels)
{
    const auto c = data.getPixelColour (x, y);

    if (c.getAlpha() == 0)
        return;

    const auto shift = [levels] (juce::uint8 v)
    {
        return (juce::uint8) juce::jlimit (0, 255, (int) std::floor ((float) v + levels + 0.5f));
    };

    data.setPixelColour (x, y, juce::Colour (shift (c.getRed()), shift (c.getGreen()), shift (c.getBlue()), c.getAlpha()));
}

// Adds streaky noise inside the part of area that lies on the image. Each row gets an offset tied
// to the row above, plus a smooth variation along the row that is interpolated between random
// knots every 61 px.
void brush (juce::Image& image, juce::Rectangle<int> area, std::uint64_t seed, float amplitude)
{
    area = area.getIntersection (image.getBounds());
    juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);
    Rng rng (seed);

    constexpr int knotSpacing = 61;
    // There is one knot per 61 px plus two, so i + 1 stays in range. For example, width 122 gives
    // 4 knots, and the last pixel, at pos 121 / 61 ≈ 1.98, uses knots 1 and 2.
    const auto knots = area.getWidth() / knotSpacing + 2;
    std::vector<float> knot ((size_t) knots);
    float previousRow = 0.0f;

    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        // neighbouring rows are loosely related, like grooves left by a brush
        const auto row = 0.55f * previousRow + 0.45f * rng.symmetric();
        previousRow = row;

        // New knots are drawn for every row, so the along-row pattern does not repeat between
        // rows.
        for (auto& k : knot)
            k = rng.symmetric();

        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto pos = (float) (x - area.getX()) / (float) knotSpacing;
            const auto i = (int) pos;
            auto t = pos - (float) i;
            // Smoothstep easing removes the corners a straight linear blend would leave at each
            // knot.
            t = t * t * (3.0f - 2.0f * t);
            const auto along = knot[(size_t) i] + (knot[(size_t) i + 1] - knot[(size_t) i]) * t;
            // The row offset and the along-row value are mixed 60/40 and scaled by amplitude, in
            // 0–255 levels.
            addToPixel (data, x, y, amplitude * (0.6f * row + 0.4f * along));
        }
    }
}

// Shifts each pixel in area with probability density by a random amount up to ±amplitude. The
// second random number is drawn only for pixels that are hit, so the noise pattern depends on both
// seed and density.
void grain (juce::Image& image, juce::Rectangle<int> area, std::uint64_t seed, float amplitude, float density)
{
    area = area.getIntersection (image.getBounds());
    juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);
    Rng rng (seed);

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (rng.unit() < density)
                addToPixel (data, x, y, amplitude * rng.symmetric());
}

//==============================================================================
float smoothStep (float edge0, float edge1, float x)
{
    // Clamps to 0–1 before the cubic, so x below edge0 gives 0 and above edge1 gives 1.
    const auto t = juce::jlimit (0.0f, 1.0f, (x - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

void dropShadow (juce::Graphics& g, const juce::Path& shape, juce::Colour colour, int radius, juce::Point<int> offset)
{
    // Draws only the blurred shadow of the shape, not the shape itself.
    juce::DropShadow (colour, radius, offset).drawForPath (g, shape);
}

// Clips to the shape, then casts a drop shadow from a large frame that has the shape cut out of
// it, so only the shadow falling inside the shape shows.
void innerShadow (juce::Graphics& g, const juce::Path& shape, juce::Colour colour, int radius, juce::Point<int> offset)
{
    juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (shape);

    juce::Path outside;
    // The frame grows by radius × 2 + offset.x² + offset.y² + 8, so the shadow of its outer edge
    // cannot reach the shape; radius 3 and offset (0, 1) give 6 + 1 + 8 = 15.
    outside.addRectangle (shape.getBounds().expanded ((float) (radius * 2 + offset.x * offset.x + offset.y * offset.y + 8)));
    outside.addPath (shape);
    // Even-odd filling turns the added shape into a hole in the rectangle.
    outside.setUsingNonZeroWinding (false);
    juce::DropShadow (colour, radius, offset).drawForPath (g, outside);
}

// Shades the shape's inner rim light at the top and dark at the bottom, with both fading to a
// quarter of their alpha around the middle.
void bevelEdge (juce::Graphics& g, const juce::Path& shape, juce::Colour light, juce::Colour dark, float thickness)
{
    const auto bounds = shape.getBounds();
    juce::ColourGradient gradient (light, 0.0f, bounds.getY(), dark, 0.0f, bounds.getBottom(), false);
    gradient.addColour (0.45, light.withMultipliedAlpha (0.25f));
    gradient.addColour (0.55, dark.withMultipliedAlpha (0.25f));

    juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (shape);
    g.setGradientFill (gradient);
    // The stroke is twice thickness wide because the clip hides its outer half.
    g.strokePath (shape, juce::PathStrokeType (thickness * 2.0f));
}

void fillVertical (juce::Graphics& g, const juce::Path& shape, juce::Colour top, juce::Colour bottom)
{
    const auto bounds = shape.getBounds();
    g.setGradientFill (juce::ColourGradient (top, 0.0f, bounds.getY(), bottom, 0.0f, bounds.getBottom(), false));
    g.fillPath (shape);
}

// Layers a drop shadow, a vertical fill, a bevel and a dark outline. The shadow and outline sizes
// follow scale but never drop below 1 px, or 0.6 px for the outline.
void raisedKey (juce::Graphics& g, juce::Rectangle<float> r, float corner, juce::Colour top, juce::Colour bottom, float scale)
{
    juce::Path body;
    body.addRoundedRectangle (r, corner);

    dropShadow (g, body, juce::Colours::black.withAlpha (0.55f), juce::jmax (1, juce::roundToInt (2.0f * scale)), { 0, juce::jmax (1, juce::roundToInt (1.0f * scale)) });
    fillVertical (g, body, top, bottom);
    bevelEdge (g, body, juce::Colours::white.withAlpha (0.22f), juce::Colours::black.withAlpha (0.35f), juce::jmax (0.75f, 0.9f * scale));

    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.strokePath (body, juce::PathStrokeType (juce::jmax (0.6f, 0.6f * scale)));
}

// Draws a light lip first, then the field fill, an inner shadow and a dark outline, so the field
// looks cut into the panel.
void sunkenField (juce::Graphics& g, juce::Rectangle<float> r, float corner, juce::Colour top, juce::Colour bottom, float scale)
{
    juce::Path body;
    body.addRoundedRectangle (r, corner);

    // the lip of the cut-out catches the light below the field
    juce::Path lip;
    // The lip is shifted down at least 0.5 px, so once the body is filled over it only a sliver
    // shows below the field.
    lip.addRoundedRectangle (r.translated (0.0f, juce::jmax (0.5f, 0.6f * scale)), corner);
    g.setColour (juce::Colours::white.withAlpha (0.09f));
    g.fillPath (lip);

    fillVertical (g, body, top, bottom);
    // The inner shadow is drawn after the fill so it darkens the field's top edge.
    innerShadow (g, body, juce::Colours::black.withAlpha (0.75f), juce::jmax (1, juce::roundToInt (3.0f * scale)), { 0, juce::jmax (1, juce::roundToInt (1.0f * scale)) });

    g.setColour (juce::Colours::black.withAlpha (0.55f));
    g.strokePath (body, juce::PathStrokeType (juce::jmax (0.6f, 0.6f * scale)));
}

// Draws a recessed cross-head screw: a dark hole, the shadowed metal head, two slots at angle and
// angle + 90°, and a bevel.
void screw (juce::Graphics& g, juce::Point<float> centre, float radius, float angle)
{
    const auto head = juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre);

    juce::Path hole;
    // The hole is 18% of the radius larger than the head, leaving a dark ring around it.
    hole.addEllipse (head.expanded (radius * 0.18f));
    g.setColour (juce::Colours::black.withAlpha (0.55f));
    g.fillPath (hole);

    juce::Path body;
    body.addEllipse (head);
    dropShadow (g, body, juce::Colours::black.withAlpha (0.5f), juce::jmax (1, juce::roundToInt (radius * 0.35f)), { 0, juce::jmax (1, juce::roundToInt (radius * 0.15f)) });

    // The metal gradient runs diagonally from the head's top left to its bottom right.
    juce::ColourGradient metal (juce::Colour (0xff7c878d), head.getX(), head.getY(), juce::Colour (0xff2e3438), head.getRight(), head.getBottom(), false);
    metal.addColour (0.4, juce::Colour (0xff59636a));
    g.setGradientFill (metal);
    g.fillPath (body);

    // cross slot, shaded as a cut: dark in the slot, light along its lower edge
    const auto slotLength = radius * 1.25f;
    const auto slotWidth = juce::jmax (0.8f, radius * 0.26f);

    for (int i = 0; i < 2; ++i)
    {
        juce::Path slot;
        slot.addRoundedRectangle (-slotLength * 0.5f, -slotWidth * 0.5f, slotLength, slotWidth, slotWidth * 0.3f);
        // Each slot is built around the origin, rotated, then moved to the centre.
        const auto t = juce::AffineTransform::rotation (angle + (float) i * juce::MathConstants<float>::halfPi).translated (centre);
        g.setColour (juce::Colours::white.withAlpha (0.18f));
        // A light copy shifted down by 0.35 slot widths is drawn first; the dark slot then covers
        // it except along its lower edge.
        g.fillPath (slot, t.translated (0.0f, slotWidth * 0.35f));
        g.setColour (juce::Colour (0xff181b1d));
        g.fillPath (slot, t);
    }

    // The bevel comes last so it sits over the slots too.
    bevelEdge (g, body, juce::Colours::white.withAlpha (0.35f), juce::Colours::black.withAlpha (0.4f), juce::jmax (0.5f, radius * 0.1f));
}

//==============================================================================
juce::Path textPath (const juce::Font& font, const juce::String& text)
{
    juce::GlyphArrangement glyphs;
    // The text is laid out from the origin with its baseline at y 0, in the font's own units.
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);
    juce::Path path;
    glyphs.createPath (path);
    return path;
}

juce::Path fitted (const juce::Path& path, juce::Rectangle<float> area, juce::Justification justification)
{
    auto result = path;
    // Scales with the proportions kept, and justification decides where the result sits inside
    // area.
    result.applyTransform (path.getTransformToScaleToFit (area, true, justification));
    return result;
}
} // namespace art
