// veldrin-artgen: draws every picture of the editor and a labelled contact sheet.
//
//   veldrin-artgen <font dir> <picture output dir> <contact sheet file> [mock-up prefix]
//
// With a mock-up prefix it also writes <prefix>-small.png and <prefix>-large.png:
// the artwork put together roughly as the editor shows it, for review.
//
// The fonts are read from the given folder (Resources/ in the repository), so the
// lettering does not depend on the fonts installed on the machine.

#include "MockUp.h"
#include "Painters.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <iostream>
#include <vector>

using namespace art;

namespace
{
// Used for the half-wave bezel profile, sin (t * pi), in paintKnobBase.
constexpr float pi = juce::MathConstants<float>::pi;

// Filled by main from font files; montserrat sets the lettering and the contact sheet text,
// droidBold is only handed on to mockUp.
struct Fonts
{
    juce::Font droidBold;
    juce::Font montserrat;
};

// One output picture: name is the key the contact sheet and both lookups search for, file is the
// PNG written in the output folder, and paint draws into a blank image of width by height.
struct Picture
{
    juce::String name;
    juce::String file;
    int width, height;
    std::function<void (juce::Image&)> paint;
};

// A slightly cool grey: blue carries v, green 0.955 of it, red 0.87 of it, so mono (0.2f) is about
// (0.174, 0.191, 0.2).
juce::Colour mono (float v) { return juce::Colour::fromFloatRGBA (v * 0.87f, v * 0.955f, v, 1.0f); }

// The same tint as mono, as an Rgba with alpha for the per-pixel shader in paintKnobBase.
Rgba monoRgba (float v, float alpha = 1.0f) { return { v * 0.87f, v * 0.955f, v, alpha }; }

//==============================================================================
void paintMainBackground (juce::Image& img)
{
    juce::Graphics g (img);
    const auto bounds = img.getBounds().toFloat();
    // The section rectangles used for the bays, the tray and the header come from PanelLayout over
    // the whole picture.
    const PanelLayout layout (bounds);
    const auto k = bounds.getWidth() / 960.0f; // picture pixels per editor pixel
    const auto hh = layout.header.getHeight();

    // body and header bar
    g.setGradientFill (juce::ColourGradient (mono (0.205f), 0.0f, hh, mono (0.150f), 0.0f, bounds.getBottom(), false));
    // The body gradient fills everything first; the header bar is then painted over its top.
    g.fillAll();
    g.setGradientFill (juce::ColourGradient (mono (0.235f), 0.0f, 0.0f, mono (0.178f), 0.0f, hh, false));
    g.fillRect (layout.header);

    // The brushed texture goes on after the flat fills and before the shading, so the vignette and
    // edge lines darken it rather than being covered by it.
    brush (img, img.getBounds(), 0x5eed0001, 2.4f);

    // soft light falloff towards the corners
    g.setGradientFill (juce::ColourGradient (juce::Colours::transparentBlack, bounds.getCentreX(), bounds.getCentreY() * 1.1f, juce::Colours::black.withAlpha (0.28f), 0.0f, 0.0f, true));
    g.fillAll();

    // header edges: a lit top edge, and a step down to the main plate
    g.setColour (juce::Colours::white.withAlpha (0.09f));
    // With k near 2 at 1921 wide, each of these edge lines is about three picture pixels tall.
    g.fillRect (0.0f, 0.0f, bounds.getWidth(), 1.5f * k);
    g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.45f), 0.0f, hh, juce::Colours::transparentBlack, 0.0f, hh + 10.0f * k, false));
    g.fillRect (0.0f, hh, bounds.getWidth(), 10.0f * k);
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.fillRect (0.0f, hh - 1.5f * k, bounds.getWidth(), 1.5f * k);
    g.setColour (juce::Colours::white.withAlpha (0.07f));
    g.fillRect (0.0f, hh - 2.5f * k, bounds.getWidth(), 1.0f * k);

    // bays: every section sits in a cut-out of the plate and casts a shadow into it
    const auto bay = [&] (juce::Rectangle<float> r, float corner)
    {
        juce::Path cut;
        // The cut-out is 3k wider than the section; drawing it once in faint white shifted 1k down
        // and once in black in place gives an engraved edge, and the section body then casts its
        // shadow inside it.
        cut.addRoundedRectangle (r.expanded (3.0f * k), corner + 3.0f * k);
        g.setColour (juce::Colours::white.withAlpha (0.06f));
        g.strokePath (cut, juce::PathStrokeType (1.2f * k), juce::AffineTransform::translation (0.0f, 1.0f * k));
        g.setColour (juce::Colours::black.withAlpha (0.45f));
        g.strokePath (cut, juce::PathStrokeType (1.2f * k));

        juce::Path body;
        body.addRoundedRectangle (r, corner);
        dropShadow (g, body, juce::Colours::black.withAlpha (0.7f), juce::roundToInt (7.0f * k), { 0, juce::roundToInt (2.0f * k) });
    };

    bay (layout.display, 2.0f * k);
    bay (layout.mixing, 6.0f * k);
    bay (layout.inColumn, 5.0f * k);
    bay (layout.outColumn, 5.0f * k);
    bay (layout.inCorner, 5.0f * k);
    bay (layout.outCorner, 5.0f * k);

    // a shallow tray under the preset controls
    const auto panel = layout.presetPanel;
    // The tray covers the lower 60 percent of the preset panel and reaches 6k past it on the left,
    // right and bottom.
    const auto tray = juce::Rectangle<float> (panel.getX() - 6.0f * k, panel.getY() + panel.getHeight() * 0.40f, panel.getWidth() + 12.0f * k, panel.getHeight() * 0.60f + 6.0f * k);
    sunkenField (g, tray, 5.0f * k, mono (0.125f), mono (0.155f), k);

    // the plate is held by two screws below the corner sections
    const auto screwY = bounds.getBottom() - 7.5f * k;
    screw (g, { 13.0f * k, screwY }, 3.6f * k, 0.35f);
    screw (g, { bounds.getRight() - 13.0f * k, screwY }, 3.6f * k, 1.1f);
}

//==============================================================================
void paintWaveVisualiser (juce::Image& img)
{
    juce::Graphics g (img);
    const auto bounds = img.getBounds().toFloat();
    // The picture is 1310 wide, so k works out to 2 here.
    const auto k = bounds.getWidth() / 655.0f;

    // Radial from the centre to the top-left corner, darker towards the edges.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff262c30), bounds.getCentreX(), bounds.getCentreY(), juce::Colour (0xff1a1e21), 0.0f, 0.0f, true));
    g.fillAll();
    brush (img, img.getBounds(), 0x5eed0002, 1.3f);

    // glass: a faint reflection over the upper part of the window
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.035f), 0.0f, 0.0f, juce::Colours::transparentWhite, 0.0f, bounds.getHeight() * 0.45f, false));
    g.fillRect (bounds.withHeight (bounds.getHeight() * 0.45f));

    juce::Path window;
    window.addRectangle (bounds);
    // The inner shadow follows the whole picture rectangle, darkening every edge of the window.
    innerShadow (g, window, juce::Colours::black.withAlpha (0.85f), juce::roundToInt (8.0f * k), { 0, juce::roundToInt (2.0f * k) });

    // bezel
    g.setColour (juce::Colour (0xff101214));
    // A dark 2k bezel, then a faint 1k light line just inside it.
    g.drawRect (bounds, 2.0f * k);
    g.setColour (juce::Colours::white.withAlpha (0.05f));
    g.drawRect (bounds.reduced (2.0f * k), 1.0f * k);
}

//==============================================================================
void paintPlate (juce::Graphics& g, juce::Rectangle<float> r, float corner, float top, float bottom)
{
    // Fills only the flat plate, so callers can add texture before finishPlate draws the edges on
    // top.
    juce::Path body;
    body.addRoundedRectangle (r, corner);
    fillVertical (g, body, mono (top), mono (bottom));
}

void finishPlate (juce::Graphics& g, juce::Rectangle<float> r, float corner, float k)
{
    // A bevel of light above and dark below, then a thin dark outline along the same rounded
    // shape.
    juce::Path body;
    body.addRoundedRectangle (r, corner);
    bevelEdge (g, body, juce::Colours::white.withAlpha (0.16f), juce::Colours::black.withAlpha (0.45f), 1.2f * k);
    g.setColour (juce::Colours::black.withAlpha (0.7f));
    g.strokePath (body, juce::PathStrokeType (0.8f * k));
}

void engravedFrame (juce::Graphics& g, juce::Rectangle<float> r, float corner, float k)
{
    // The faint light copy 0.8k below and the dark line on top make the frame read as a groove cut
    // into the plate.
    juce::Path line;
    line.addRoundedRectangle (r, corner);
    g.setColour (juce::Colours::white.withAlpha (0.06f));
    g.strokePath (line, juce::PathStrokeType (1.0f * k), juce::AffineTransform::translation (0.0f, 0.8f * k));
    g.setColour (juce::Colours::black.withAlpha (0.35f));
    g.strokePath (line, juce::PathStrokeType (1.0f * k));
}

void paintMixBackground (juce::Image& img)
{
    const auto bounds = img.getBounds().toFloat();
    const auto k = bounds.getWidth() / 655.0f;
    // Half a pixel of inset keeps the outline and bevel strokes from being cut off at the
    // picture's edge.
    const auto plate = bounds.reduced (0.5f);
    const auto corner = 6.0f * k;

    {
        juce::Graphics g (img);
        paintPlate (g, plate, corner, 0.245f, 0.185f);
    }

    brush (img, img.getBounds(), 0x5eed0003, 2.2f);

    juce::Graphics g (img);
    // light from above: the upper edge of the plate is a little brighter
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.05f), 0.0f, 0.0f, juce::Colours::transparentWhite, 0.0f, bounds.getHeight() * 0.35f, false));
    g.fillRoundedRectangle (plate, corner);

    engravedFrame (g, plate.reduced (4.0f * k), corner - 2.0f * k, k);
    finishPlate (g, plate, corner, k);

    const auto inset = 7.0f * k;
    // One angle per corner screw, in the same order as corners.
    const float angles[] = { 0.3f, 1.2f, 0.8f, 0.1f };
    const juce::Point<float> corners[] = { { inset, inset }, { bounds.getRight() - inset, inset }, { inset, bounds.getBottom() - inset }, { bounds.getRight() - inset, bounds.getBottom() - inset } };

    for (int i = 0; i < 4; ++i)
        screw (g, corners[i], 2.9f * k, angles[i]);
}

void paintGainBackground (juce::Image& img)
{
    // shown about 100 x 293 on the small editor: draw in that shape at twice the
    // size, so rounded corners stay round once stretched
    const juce::Rectangle<float> design (0.0f, 0.0f, 200.0f, 587.0f);
    // Scales the design box onto the picture separately in each direction: at 202 by 897 that is
    // 1.01 across and about 1.53 down.
    const auto toPixels = juce::AffineTransform::scale ((float) img.getWidth() / design.getWidth(), (float) img.getHeight() / design.getHeight());
    // The design box is already drawn at twice the editor size, so k is fixed at 2 instead of
    // derived from the picture.
    const auto k = 2.0f;
    const auto plate = design.reduced (0.5f);
    const auto corner = 5.0f * k;

    {
        juce::Graphics g (img);
        g.addTransform (toPixels);
        paintPlate (g, plate, corner, 0.235f, 0.180f);
    }

    // The texture is brushed in picture pixels, between the two transformed contexts, so its grain
    // is not stretched.
    brush (img, img.getBounds(), 0x5eed0004, 2.0f);

    juce::Graphics g (img);
    g.addTransform (toPixels);

    // meter window, and a small window for the value below it
    const auto h = design.getHeight();
    // With the 587-unit height the meter runs from about 42.3 to 544.8, and the value window from
    // about 549.4 to 579.9, leaving the bottom edge of the plate clear.
    const auto meter = juce::Rectangle<float> (9.0f * k, 0.072f * h, design.getWidth() - 18.0f * k, 0.856f * h);
    sunkenField (g, meter, 3.0f * k, mono (0.110f), mono (0.135f), k);
    const auto value = juce::Rectangle<float> (0.17f * design.getWidth(), 0.936f * h, 0.66f * design.getWidth(), 0.052f * h);
    sunkenField (g, value, 3.0f * k, mono (0.120f), mono (0.145f), k);

    finishPlate (g, plate, corner, k);
}

void paintCornerBackground (juce::Image& img)
{
    const juce::Rectangle<float> design (0.0f, 0.0f, 100.0f, 144.0f);
    // At 109 by 137 the 100 by 144 design is stretched to about 1.09 across and 0.95 down.
    const auto toPixels = juce::AffineTransform::scale ((float) img.getWidth() / design.getWidth(), (float) img.getHeight() / design.getHeight());
    const auto k = 1.0f;
    const auto plate = design.reduced (0.5f);
    const auto corner = 5.0f;

    {
        juce::Graphics g (img);
        g.addTransform (toPixels);
        paintPlate (g, plate, corner, 0.245f, 0.180f);

        // a pool of light where the knob stands
        g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.06f), 49.0f, 36.0f, juce::Colours::transparentWhite, 49.0f, 88.0f, true));
        g.fillRoundedRectangle (plate, corner);
    }

    // This plate gets grain rather than the brushed texture of the larger panels.
    grain (img, img.getBounds(), 0x5eed0005, 1.5f, 0.35f);

    juce::Graphics g (img);
    g.addTransform (toPixels);
    engravedFrame (g, plate.reduced (3.0f), corner - 1.5f, k);
    finishPlate (g, plate, corner, k);
}

//==============================================================================
// Knob bases. Radii are fractions of half the picture; the value arc drawn over the
// base lands in the groove, the rotating pointer on the cap.
struct KnobShape
{
    float capRadius;   // outer edge of the knurled cap
    float faceRadius;  // edge of the cap's flat top face
    float grooveInner; // groove holding the value arc
    float grooveOuter;
    float bezelOuter; // the whole base
    // Number of knurl ridges around the cap; the skirt brightness follows cos (theta * ridges).
    int ridges;
    // Angle of the first scale dot and the sweep to the last, in degrees clockwise from 12
    // o'clock.
    float tickStartDegrees, tickSpanDegrees;
    // Number of scale dots; the first and last are drawn in the label colour, and the spacing
    // divides by ticks - 1, so at least two are needed.
    int ticks;
};

// Draws a square knob base whose radii in KnobShape are fractions of half the width: a drop shadow
// of the whole disc, then a per-pixel shader for the bezel, groove, floor, knurled skirt and spun
// face, then the scale dots.
void paintKnobBase (juce::Image& img, const KnobShape& s, std::uint64_t seed)
{
    // Only the width is read, so the picture is taken to be square.
    const auto R = (float) img.getWidth() * 0.5f;
    const auto centre = juce::Point<float> (R, R);

    {
        juce::Graphics g (img);
        juce::Path disc;
        disc.addEllipse (juce::Rectangle<float> (2.0f * s.bezelOuter * R, 2.0f * s.bezelOuter * R).withCentre (centre));
        dropShadow (g, disc, juce::Colours::black.withAlpha (0.75f), juce::roundToInt (0.05f * R), { 0, juce::roundToInt (0.035f * R) });
    }

    // fine concentric rings of the spun top face
    Rng rng (seed);
    // One random value per ring; the face index r * R * 1.5 stays below faceRadius * R * 1.5, well
    // inside R * 3 + 2 entries. For the 123-pixel main knob that is 186 entries, of which the face
    // uses about 41.
    std::vector<float> rings ((size_t) (R * 3.0f) + 2);

    for (auto& ring : rings)
        ring = rng.symmetric();

    // One picture pixel in the normalised radius units the shader uses, for the two-pixel line at
    // the face edge.
    const auto px = 1.0f / R;

    shade (img, 4, [&] (float x, float y) -> Rgba
           {
            const auto dx = (x - centre.x) / R;
            const auto dy = (y - centre.y) / R;
            const auto r = std::sqrt (dx * dx + dy * dy);

            // Outside the bezel the shader returns the default Rgba; the disc shadow drawn above
            // lies there.
            if (r > s.bezelOuter)
                return {};

            const auto theta = std::atan2 (dx, -dy); // 0 at 12 o'clock, clockwise
            const auto up = r > 0.0f ? -dy / r : 0.0f; // 1 on the side facing the light

            // The zones are tested from the outside in, so each branch can rely on r being below
            // the previous bound.
            if (r > s.grooveOuter)
            {
                // satin bezel, rounded over at its outer edge
                const auto t = (r - s.grooveOuter) / (s.bezelOuter - s.grooveOuter);
                auto v = 0.215f - 0.045f * dy;
                v += 0.055f * up * std::sin (t * pi);
                v *= 1.0f - 0.45f * smoothStep (0.7f, 1.0f, t);
                v += 0.03f * std::pow (std::abs (std::cos (theta - 0.6f)), 16.0f);
                return monoRgba (v);
            }

            if (r > s.grooveInner)
            {
                // the groove: dark, its upper wall in shadow, its lower wall catching light
                const auto t = (r - s.grooveInner) / (s.grooveOuter - s.grooveInner);
                auto v = 0.085f;
                v += 0.05f * smoothStep (0.6f, 1.0f, t) * juce::jmax (0.0f, -up);
                v -= 0.03f * smoothStep (0.5f, 1.0f, t) * juce::jmax (0.0f, up);

                // the cap's shadow falls on the groove below it
                const auto sx = dx;
                // The cap's shadow is its disc moved 0.05 down: pixels within capRadius of that
                // point keep 0.55 of their value, ramping to full at capRadius + 0.14.
                const auto sy = dy - 0.05f;
                const auto sr = std::sqrt (sx * sx + sy * sy);
                v *= 0.55f + 0.45f * smoothStep (s.capRadius, s.capRadius + 0.14f, sr);
                return monoRgba (v);
            }

            if (r > s.capRadius)
            {
                // floor between the cap and the groove
                const auto t = (r - s.capRadius) / (s.grooveInner - s.capRadius);
                const auto sy = dy - 0.05f;
                const auto sr = std::sqrt (dx * dx + sy * sy);
                auto v = 0.16f - 0.04f * dy;
                v *= 0.45f + 0.55f * smoothStep (s.capRadius, s.capRadius + 0.12f, sr);
                v += 0.04f * smoothStep (0.6f, 1.0f, t) * juce::jmax (0.0f, up);
                return monoRgba (v);
            }

            const auto light = 0.5f + 0.5f * up; // 0 facing away from the light, 1 facing it

            if (r > s.faceRadius)
            {
                // knurled skirt of the cap
                const auto t = (r - s.faceRadius) / (s.capRadius - s.faceRadius);
                // cos (theta * ridges) makes ridges bright bands around the skirt, 40 on the main
                // knob and 48 on the mix and gain knob.
                const auto ridge = 0.5f + 0.5f * std::cos (theta * (float) s.ridges);
                auto v = 0.20f + 0.17f * light;
                v += 0.06f * (ridge - 0.5f) * (0.6f + light);
                v *= 1.0f - 0.35f * smoothStep (0.75f, 1.0f, t);       // rolls off at the outer edge
                v += 0.10f * light * (1.0f - smoothStep (0.0f, 0.25f, t)); // chamfer at the top face
                return monoRgba (v);
            }

            // spun top face, slightly concave: dark with two soft sheens
            auto v = 0.25f + 0.05f * dy + 0.04f * (r / s.faceRadius) * up;
            // Rings are 1 / 1.5 of a picture pixel wide; jlimit guards the index at the centre and
            // edge.
            const auto ring = rings[(size_t) juce::jlimit (0, (int) rings.size() - 1, (int) (r * R * 1.5f))];
            v += 0.012f * ring;
            // Two narrow highlights on the face, one about 0.55 radians anticlockwise of 12
            // o'clock and one about 0.9 radians clockwise, the first fading in only beyond the
            // middle of the face.
            v += 0.07f * std::pow (std::abs (std::cos (theta + 0.55f)), 24.0f) * smoothStep (0.0f, 0.5f, r / s.faceRadius);
            v += 0.025f * std::pow (std::abs (std::cos (theta - 0.9f)), 10.0f);
            // a fine dark line where the face meets the chamfer
            v -= 0.06f * smoothStep (s.faceRadius - 2.0f * px, s.faceRadius, r);
            return monoRgba (v); });

    // scale dots on the bezel, spanning the knob's travel
    juce::Graphics g (img);
    // Dots are at least one pixel in radius and sit halfway across the bezel: for the main knob,
    // (0.77 + 0.95) / 2 * 61.5 is about 52.9 pixels out.
    const auto dotRadius = juce::jmax (1.0f, 0.022f * R);
    const auto dotDistance = (s.grooveOuter + s.bezelOuter) * 0.5f * R;

    for (int i = 0; i < s.ticks; ++i)
    {
        // With 11 ticks from 218 over 294 degrees the dots step 29.4 degrees, the last at 512,
        // that is 152 degrees: lower left round to lower right.
        const auto angle = juce::degreesToRadians (s.tickStartDegrees + s.tickSpanDegrees * (float) i / (float) (s.ticks - 1));
        const auto p = centre.getPointOnCircumference (dotDistance, angle);
        const auto end = (i == 0 || i == s.ticks - 1);
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        // A dark copy half a pixel lower under each dot sets it into the bezel.
        g.fillEllipse (juce::Rectangle<float> (2.0f * dotRadius, 2.0f * dotRadius).withCentre (p.translated (0.0f, 0.5f)));
        g.setColour (end ? ink::label.withAlpha (0.85f) : ink::active.withAlpha (0.8f));
        g.fillEllipse (juce::Rectangle<float> (2.0f * dotRadius, 2.0f * dotRadius).withCentre (p));
    }
}

void paintParamKnob (juce::Image& img)
{
    // the value arc of a main knob runs at 0.66 .. 0.73 of the base's radius, the
    // pointer's tick reaches 0.44 of it
    paintKnobBase (img, { 0.56f, 0.44f, 0.63f, 0.77f, 0.95f, 40, 218.0f, 294.0f, 11 }, 0x5eed0006);
}

void paintDbKnob (juce::Image& img)
{
    // mix and gain knobs: arc at 0.72 .. 0.81, pointer tick within 0.34
    paintKnobBase (img, { 0.60f, 0.47f, 0.69f, 0.845f, 0.96f, 48, 217.0f, 296.0f, 11 }, 0x5eed0007);
}

void paintPointer (juce::Image& img, juce::Colour colour)
{
    juce::Graphics g (img);
    // The pointer picture is 32 by 32; the tick is centred on x = 16 and runs from 2.5 to 12 down,
    // so turning the picture about (16, 16) swings it around the knob's centre.
    const auto tick = juce::Rectangle<float> (14.6f, 2.5f, 2.8f, 9.5f);
    g.setColour (colour);
    g.fillRoundedRectangle (tick, 1.4f);
}

//==============================================================================
// Buttons. A latching button that is engaged sits lower and is lit from below by
// a cool LED strip; a momentary button lights up as a whole while held.
const juce::Colour ledLight { 0xffcfeaf3 };

void paintLatch (juce::Image& img, bool engaged, float corner)
{
    juce::Graphics g (img);
    const auto bounds = img.getBounds().toFloat();
    // The key is trimmed half a pixel at the bottom so the engaged state, moved half a pixel down,
    // still fits the same picture.
    const auto key = bounds.reduced (1.0f, 1.0f).withTrimmedBottom (0.5f);

    if (! engaged)
    {
        raisedKey (g, key, corner, mono (0.33f), mono (0.215f), 1.0f);
        return;
    }

    sunkenField (g, key.translated (0.0f, 0.5f), corner, mono (0.13f), mono (0.175f), 1.0f);

    juce::Path body;
    body.addRoundedRectangle (key.translated (0.0f, 0.5f), corner);
    // The clip keeps the LED glow inside the key's rounded body, and the saved state lifts the
    // clip when the function returns.
    juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (body);
    const auto bottom = key.getBottom() + 0.5f;
    g.setGradientFill (juce::ColourGradient (ledLight.withAlpha (0.0f), 0.0f, bottom - key.getHeight() * 0.75f, ledLight.withAlpha (0.38f), 0.0f, bottom, false));
    g.fillPath (body);
    g.setColour (ledLight.withAlpha (0.9f));
    // The LED strip is one pixel tall, 1.4 above the key's bottom, inset by the corner radius on
    // both sides so it stays on the flat part.
    g.fillRect (key.getX() + corner, bottom - 1.4f, key.getWidth() - 2.0f * corner, 1.0f);
}

void paintEye (juce::Image& img, bool open)
{
    juce::Graphics g (img);
    const auto w = (float) img.getWidth();
    const auto h = (float) img.getHeight();
    const auto cx = w * 0.5f;
    const auto cy = h * 0.5f;

    if (open)
    {
        juce::Path lids;
        // Each lid curve peaks at half its control offset, so the eye reaches about 0.39 of the
        // height above and below the middle, about 5.9 pixels on the 15-pixel picture.
        lids.startNewSubPath (2.0f, cy);
        lids.quadraticTo (cx, cy - h * 0.78f, w - 2.0f, cy);
        lids.quadraticTo (cx, cy + h * 0.78f, 2.0f, cy);
        lids.closeSubPath();

        dropShadow (g, lids, juce::Colours::black.withAlpha (0.6f), 1, { 0, 1 });
        g.setColour (juce::Colour (0xff1a1e21));
        g.fillPath (lids);

        // The iris is 0.62 of the height across; the pupil keeps the middle 40 percent of it.
        const auto iris = juce::Rectangle<float> (h * 0.62f, h * 0.62f).withCentre ({ cx, cy });
        g.setGradientFill (juce::ColourGradient (ink::glint, cx, iris.getY(), ink::active, cx, iris.getBottom(), false));
        g.fillEllipse (iris);
        g.setColour (juce::Colour (0xff15181a));
        g.fillEllipse (iris.reduced (iris.getWidth() * 0.3f));
        g.setColour (juce::Colours::white.withAlpha (0.85f));
        g.fillEllipse (juce::Rectangle<float> (1.6f, 1.6f).withCentre ({ cx + 1.4f, cy - 1.4f }));

        g.setColour (ink::label);
        g.strokePath (lids, juce::PathStrokeType (1.3f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        return;
    }

    // closed: a lowered lid with lashes, in the inactive colour
    juce::Path lid;
    lid.startNewSubPath (2.5f, cy - 1.5f);
    // A single lowered lid whose lowest point is 0.21 of the height plus 0.75 below its ends.
    lid.quadraticTo (cx, cy + h * 0.42f, w - 2.5f, cy - 1.5f);
    juce::PathStrokeType stroke (1.3f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    juce::Path lashes;
    for (int i = 0; i < 4; ++i)
    {
        // Four lashes at t = 0.22, 0.406, 0.592 and 0.778 along the lid.
        const auto t = 0.22f + 0.186f * (float) i;
        const auto x = 2.5f + (w - 5.0f) * t;
        // The lid's control point sits at the middle, so x grows linearly with t and this y is the
        // curve's own height there, starting each lash on the lid; dx splays them outwards, from
        // about -0.9 on the left to +0.9 on the right.
        const auto y = (cy - 1.5f) + 2.0f * t * (1.0f - t) * (h * 0.42f + 1.5f) * 2.0f * 0.5f;
        const auto dx = (t - 0.5f) * 3.2f;
        lashes.startNewSubPath (x, y + 0.4f);
        lashes.lineTo (x + dx, y + 3.4f);
    }

    g.setColour (juce::Colours::black.withAlpha (0.45f));
    g.strokePath (lid, stroke, juce::AffineTransform::translation (0.0f, 0.8f));
    g.setColour (ink::active);
    g.strokePath (lid, stroke);
    g.strokePath (lashes, juce::PathStrokeType (1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void paintSideChain (juce::Image& img, bool on)
{
    juce::Graphics g (img);
    const auto r = img.getBounds().toFloat().reduced (1.0f);

    if (! on)
    {
        // Off is a raised round key; on is a sunken one with a soft LED halo and a lit rim.
        raisedKey (g, r, r.getWidth() * 0.5f, mono (0.32f), mono (0.20f), 0.8f);
        return;
    }

    juce::Path ring;
    ring.addEllipse (r);
    g.setColour (ledLight.withAlpha (0.30f));
    // The halo is filled 0.8 pixel beyond the key before the sunken field is drawn over its
    // middle.
    g.fillEllipse (r.expanded (0.8f));
    sunkenField (g, r, r.getWidth() * 0.5f, mono (0.13f), mono (0.19f), 0.8f);
    g.setColour (ledLight.withAlpha (0.85f));
    g.strokePath (ring, juce::PathStrokeType (1.0f));
}

void paintValueField (juce::Image& img)
{
    juce::Graphics g (img);
    sunkenField (g, img.getBounds().toFloat().reduced (0.5f), 3.0f, mono (0.105f), mono (0.14f), 0.7f);
}

void paintForceSlot (juce::Image& img)
{
    juce::Graphics g (img);
    const auto bounds = img.getBounds().toFloat();
    const auto slot = bounds.reduced (1.0f, 0.5f);
    sunkenField (g, slot, 4.0f, mono (0.10f), mono (0.14f), 0.8f);

    // scale marks: the centre (no force) and the quarters
    for (int i = 1; i < 4; ++i)
    {
        // Marks at a quarter, half and three quarters of the height, 36, 72 and 108 on the
        // 144-pixel slot; the middle one is wider and brighter.
        const auto y = bounds.getHeight() * (float) i * 0.25f;
        const auto centre = (i == 2);
        g.setColour ((centre ? ink::label : ink::active).withAlpha (centre ? 0.7f : 0.45f));
        g.fillRect (juce::Rectangle<float> (centre ? 7.0f : 5.0f, 1.0f).withCentre ({ bounds.getCentreX(), y }));
    }
}

void paintSwapTrack (juce::Image& img)
{
    juce::Graphics g (img);
    const auto slot = img.getBounds().toFloat().reduced (0.5f);
    // A corner radius of half the height turns the track into a pill.
    sunkenField (g, slot, slot.getHeight() * 0.5f, mono (0.09f), mono (0.13f), 0.6f);
}

void paintSwapThumb (juce::Image& img)
{
    juce::Graphics g (img);
    const auto key = img.getBounds().toFloat().reduced (0.6f);
    raisedKey (g, key, 2.5f, mono (0.62f), mono (0.36f), 0.6f);

    // grip
    for (int i = -1; i <= 1; ++i)
    {
        // Three grip ridges 2.5 pixels apart, each a dark line with a lighter line to its right,
        // trimmed 2.5 pixels from the key's top and bottom.
        const auto x = key.getCentreX() + (float) i * 2.5f;
        g.setColour (juce::Colours::black.withAlpha (0.45f));
        g.fillRect (x - 0.5f, key.getY() + 2.5f, 1.0f, key.getHeight() - 5.0f);
        g.setColour (juce::Colours::white.withAlpha (0.35f));
        g.fillRect (x + 0.5f, key.getY() + 2.5f, 0.7f, key.getHeight() - 5.0f);
    }
}

// A momentary key: raised at rest, lit and pressed in while held.
void paintMomentary (juce::Image& img, bool held, float corner, float scale)
{
    juce::Graphics g (img);
    // scale multiplies the margins, offsets and shadows, so the same key can be drawn at the sizes
    // of different pictures.
    const auto margin = 1.5f * scale;
    const auto key = img.getBounds().toFloat().reduced (margin).withTrimmedBottom (0.8f * scale);

    if (! held)
    {
        raisedKey (g, key, corner, mono (0.315f), mono (0.205f), scale);
        return;
    }

    // Held, the key moves 0.8 * scale down, gains an LED halo, a backlit fill, a highlight over
    // its upper half, an inner shadow and a dark outline.
    const auto down = key.translated (0.0f, 0.8f * scale);
    juce::Path body;
    body.addRoundedRectangle (down, corner);
    g.setColour (ledLight.withAlpha (0.25f));
    g.fillRoundedRectangle (down.expanded (0.8f * scale), corner + 0.8f * scale);
    fillVertical (g, body, ink::backlightHigh, ink::backlightLow);
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.35f), 0.0f, down.getY(), juce::Colours::transparentWhite, 0.0f, down.getCentreY(), false));
    g.fillPath (body);
    // jmax keeps the shadow blur and offset at least one pixel at small scales.
    innerShadow (g, body, juce::Colours::black.withAlpha (0.45f), juce::jmax (1, juce::roundToInt (1.5f * scale)), { 0, juce::jmax (1, juce::roundToInt (0.8f * scale)) });
    g.setColour (juce::Colours::black.withAlpha (0.65f));
    g.strokePath (body, juce::PathStrokeType (0.6f * scale));
}

void paintSizeChanger (juce::Image& img, bool held)
{
    paintMomentary (img, held, 16.0f, 3.6f);

    // two arrows pointing apart: "make it bigger / smaller"
    juce::Graphics g (img);
    // The arrows move with the key: 1.5 pixels down when held, 1 up at rest.
    const auto c = img.getBounds().toFloat().getCentre().translated (0.0f, held ? 1.5f : -1.0f);
    // On the 92-pixel picture the arrows reach 23 pixels from the centre and their heads are about
    // 12.7 long.
    const auto reach = (float) img.getHeight() * 0.25f;
    const auto head = reach * 0.55f;
    juce::Path arrows;

    for (const auto dir : { 1.0f, -1.0f })
    {
        // dir = 1 draws the arrow towards the upper right, dir = -1 its mirror towards the lower
        // left; each shaft starts 0.22 of the reach out from the centre and each head has one
        // horizontal and one vertical stroke.
        const auto tip = c.translated (dir * reach, -dir * reach);
        arrows.startNewSubPath (c.translated (dir * reach * 0.22f, -dir * reach * 0.22f));
        arrows.lineTo (tip);
        arrows.startNewSubPath (tip.translated (-dir * head, 0.0f));
        arrows.lineTo (tip);
        arrows.lineTo (tip.translated (0.0f, dir * head));
    }

    // Mitered joins keep the arrowhead corners sharp while the open ends stay rounded.
    const juce::PathStrokeType stroke (7.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded);

    if (held)
    {
        g.setColour (juce::Colour (0xff162638));
        g.strokePath (arrows, stroke);
        return;
    }

    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.strokePath (arrows, stroke, juce::AffineTransform::translation (0.0f, 2.5f));
    g.setColour (ink::label);
    g.strokePath (arrows, stroke);
}

void paintArrow (juce::Image& img, bool pointsLeft, bool held)
{
    juce::Graphics g (img);
    const auto b = img.getBounds().toFloat();
    juce::Path triangle;
    const auto w = b.getWidth() * 0.48f;
    const auto hgt = b.getHeight() * 0.62f;
    // A right-pointing triangle 0.48 of the width wide and 0.62 of the height tall, its corners
    // then rounded.
    triangle.addTriangle (0.0f, 0.0f, w, hgt * 0.5f, 0.0f, hgt);
    triangle = triangle.createPathWithRoundedCorners (1.6f);

    // The triangle is centred on the origin before any mirroring, so the flip turns it in place
    // instead of throwing it outside the picture; it is then nudged 0.6 pixel in the direction it
    // points.
    auto placement = juce::AffineTransform::translation (-w * 0.5f, -hgt * 0.5f);
    if (pointsLeft)
        placement = placement.scaled (-1.0f, 1.0f);
    placement = placement.translated (b.getCentreX() + (pointsLeft ? -0.6f : 0.6f), b.getCentreY());
    triangle.applyTransform (placement);

    if (held)
    {
        g.setColour (ledLight.withAlpha (0.35f));
        g.strokePath (triangle, juce::PathStrokeType (3.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        g.setColour (ink::glint);
        g.fillPath (triangle);
        return;
    }

    dropShadow (g, triangle, juce::Colours::black.withAlpha (0.8f), 1, { 0, 1 });
    g.setGradientFill (juce::ColourGradient (ink::label, 0.0f, b.getY() + 3.0f, ink::active, 0.0f, b.getBottom() - 3.0f, false));
    g.fillPath (triangle);
}

void paintPresetField (juce::Image& img)
{
    juce::Graphics g (img);
    const auto field = img.getBounds().toFloat().reduced (1.0f, 1.0f).withTrimmedBottom (0.5f);
    sunkenField (g, field, 7.0f, mono (0.095f), mono (0.13f), 2.0f);

    juce::Path glass;
    // A glass sheen over the upper 42 percent of the field, fading out by 45 percent of its
    // height.
    glass.addRoundedRectangle (field.reduced (2.0f).withHeight (field.getHeight() * 0.42f), 5.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.05f), 0.0f, field.getY(), juce::Colours::transparentWhite, 0.0f, field.getY() + field.getHeight() * 0.45f, false));
    g.fillPath (glass);
}

void paintPopupBackground (juce::Image& img)
{
    const auto bounds = img.getBounds().toFloat();
    const auto k = 2.0f;
    const auto plate = bounds.reduced (1.0f);
    // At k = 2 the popup's corner radius is 18 pixels.
    const auto corner = 9.0f * k;

    {
        juce::Graphics g (img);
        paintPlate (g, plate, corner, 0.25f, 0.17f);
    }

    brush (img, img.getBounds(), 0x5eed0008, 2.0f);

    juce::Graphics g (img);
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.05f), 0.0f, 0.0f, juce::Colours::transparentWhite, 0.0f, bounds.getHeight() * 0.4f, false));
    g.fillRoundedRectangle (plate, corner);

    // a thin lit rule along the top, in the panel's accent blue
    const auto rule = juce::Rectangle<float> (plate.getX() + 26.0f * k, plate.getY() + 5.0f * k, plate.getWidth() - 52.0f * k, 1.2f * k);
    g.setGradientFill (juce::ColourGradient (ink::attack.withAlpha (0.0f), rule.getX(), 0.0f, ink::attack.withAlpha (0.0f), rule.getRight(), 0.0f, false));
    {
        juce::ColourGradient lit (ink::attack.withAlpha (0.0f), rule.getX(), 0.0f, ink::attack.withAlpha (0.0f), rule.getRight(), 0.0f, false);
        lit.addColour (0.5, ink::attack.withAlpha (0.8f));
        g.setGradientFill (lit);
    }
    g.fillRect (rule);

    engravedFrame (g, plate.reduced (4.0f * k), corner - 3.0f * k, k);
    finishPlate (g, plate, corner, k);

    // Four screws 10k in from each corner.
    const auto inset = 10.0f * k;
    screw (g, { inset, inset }, 3.2f * k, 0.4f);
    screw (g, { bounds.getRight() - inset, inset }, 3.2f * k, 1.3f);
    screw (g, { inset, bounds.getBottom() - inset }, 3.2f * k, 0.9f);
    screw (g, { bounds.getRight() - inset, bounds.getBottom() - inset }, 3.2f * k, 0.2f);
}

void paintMeterRail (juce::Image& img)
{
    // about a third of this size on screen; the two bands of a meter stand side by side
    juce::Graphics g (img);
    const auto k = 3.0f;
    // k = 3 matches the comment above: the rail is drawn at about three times its on-screen size.
    const auto slot = img.getBounds().toFloat().reduced (0.5f);
    sunkenField (g, slot, 4.0f * k, mono (0.085f), mono (0.115f), k);

    // unlit segments, visible above the level bar
    const auto segment = 9.0f;
    // Segment lines every 9 pixels from 3k below the top to 3k above the bottom, each a two-pixel
    // dark line with a one-pixel faint light line under it.
    for (auto y = slot.getY() + 3.0f * k; y < slot.getBottom() - 3.0f * k; y += segment)
    {
        g.setColour (juce::Colours::black.withAlpha (0.35f));
        g.fillRect (slot.getX() + 2.0f * k, y, slot.getWidth() - 4.0f * k, 2.0f);
        g.setColour (juce::Colours::white.withAlpha (0.025f));
        g.fillRect (slot.getX() + 2.0f * k, y + 2.0f, slot.getWidth() - 4.0f * k, 1.0f);
    }
}

//==============================================================================
// Header lettering and emblem.
void lettering (juce::Graphics& g, const juce::Path& text, juce::Colour top, juce::Colour bottom, float scale)
{
    // The gradient spans the text's own bounds, so top and bottom colours land on the letters
    // whatever their placement.
    const auto b = text.getBounds();
    dropShadow (g, text, juce::Colours::black.withAlpha (0.8f), juce::jmax (1, juce::roundToInt (1.5f * scale)), { 0, juce::jmax (1, juce::roundToInt (1.0f * scale)) });
    g.setGradientFill (juce::ColourGradient (top, 0.0f, b.getY(), bottom, 0.0f, b.getBottom(), false));
    g.fillPath (text);
}

// Two words of lettering, the first bright and the second in the caption colour, scaled to fit
// the picture and set against one side.
void paintTwoToneLettering (juce::Image& img, const Fonts& fonts, const juce::String& first, const juce::String& second,
                            float kerning, juce::Justification justification)
{
    juce::Graphics g (img);
    const auto bounds = img.getBounds().toFloat();
    // The text is built at height 100 for precise outlines and only then scaled to fit the
    // picture.
    auto font = fonts.montserrat.withHeight (100.0f);
    font.setExtraKerningFactor (kerning);

    auto firstPath = textPath (font, first);
    const auto secondPath = textPath (font, second);
    // The second word starts at the first word's right edge; its leading space provides the gap.
    const auto gap = firstPath.getBounds().getRight();
    juce::Path all = firstPath;
    all.addPath (secondPath, juce::AffineTransform::translation (gap, 0.0f));

    const auto area = bounds.reduced (3.0f, 4.0f).withTrimmedBottom (1.0f);
    // One transform fits both words together, proportions kept, into the picture less 3 pixels at
    // the sides, 4 at the top and 5 at the bottom.
    const auto placement = all.getTransformToScaleToFit (area, true, justification);
    firstPath.applyTransform (placement);
    juce::Path secondPlaced;
    // The second word takes its offset and then the same placement, so both words stay aligned.
    secondPlaced.addPath (secondPath, juce::AffineTransform::translation (gap, 0.0f).followedBy (placement));

    lettering (g, firstPath, ink::glint, ink::label, 1.0f);
    lettering (g, secondPlaced, ink::label, ink::active, 1.0f);
}

void paintMakerLogo (juce::Image& img, const Fonts& fonts)
{
    paintTwoToneLettering (img, fonts, "Tarnik", " Studio", 0.05f, juce::Justification::centredRight);
}

void paintProductLogo (juce::Image& img, const Fonts& fonts)
{
    paintTwoToneLettering (img, fonts, "Veldrin", " Compressor", 0.06f, juce::Justification::centredLeft);
}

void paintEmblem (juce::Image& img)
{
    // The header shows only the lower two thirds of this picture, and the product
    // name covers its bottom right: the badge and rule sit between those.
    juce::Graphics g (img);
    // On the 95-pixel-high picture the badge spans y = 38.5 to 74.5, below the top third, which
    // ends near 31.7.
    const auto centre = juce::Point<float> (41.0f, 56.5f);
    const auto radius = 18.0f;
    const auto badge = juce::Rectangle<float> (2.0f * radius, 2.0f * radius).withCentre (centre);

    // rule running to the right, with a lamp per main control set into it
    const auto ruleY = centre.y;
    // The rule runs from 4 pixels right of the badge, x = 63, to x = 190.
    const auto ruleStart = badge.getRight() + 4.0f;
    const auto ruleEnd = 190.0f;
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.fillRect (ruleStart, ruleY, ruleEnd - ruleStart, 1.6f);
    g.setGradientFill (juce::ColourGradient (ink::label.withAlpha (0.75f), ruleStart, 0.0f, ink::label.withAlpha (0.1f), ruleEnd, 0.0f, false));
    g.fillRect (ruleStart, ruleY - 1.0f, ruleEnd - ruleStart, 1.2f);

    const juce::Colour lamps[] = { ink::threshold, ink::ratio, ink::attack, ink::release };

    for (int i = 0; i < 4; ++i)
    {
        // Lamps centred at x = 82, 98, 114 and 130 along the rule, one per colour in lamps.
        const auto lamp = juce::Rectangle<float> (6.0f, 6.0f).withCentre ({ 82.0f + 16.0f * (float) i, ruleY - 0.2f });
        g.setColour (juce::Colour (0xff1f2427));
        // Each lamp is a dark well, a coloured halo, a black rim and then a radial lit face whose
        // centre sits up and left of the lamp's middle.
        g.fillEllipse (lamp.expanded (3.0f));
        g.setColour (lamps[i].withAlpha (0.22f));
        g.fillEllipse (lamp.expanded (2.2f));
        g.setColour (juce::Colours::black.withAlpha (0.7f));
        g.fillEllipse (lamp.expanded (0.8f));
        g.setGradientFill (juce::ColourGradient (lamps[i].brighter (0.7f), lamp.getCentreX() - 0.8f, lamp.getY() + 1.2f, lamps[i].darker (0.2f), lamp.getCentreX(), lamp.getBottom() + 1.0f, true));
        g.fillEllipse (lamp);
    }

    // the badge: a metal ring around a dark dial that shows a compressor's knee
    juce::Path disc;
    disc.addEllipse (badge);
    dropShadow (g, disc, juce::Colours::black.withAlpha (0.75f), 3, { 0, 2 });

    // A diagonal gradient across the ring: bright at the top left, the active colour at 45
    // percent, dark at the bottom right.
    juce::ColourGradient ring (ink::glint, badge.getX(), badge.getY(), juce::Colour (0xff3a4247), badge.getRight(), badge.getBottom(), false);
    ring.addColour (0.45, ink::active);
    g.setGradientFill (ring);
    g.fillPath (disc);

    const auto dial = badge.reduced (3.2f);
    juce::Path dialPath;
    dialPath.addEllipse (dial);
    fillVertical (g, dialPath, juce::Colour (0xff121517), juce::Colour (0xff262c30));
    innerShadow (g, dialPath, juce::Colours::black.withAlpha (0.8f), 2, { 0, 1 });

    // transfer curve: 1:1 up to the knee, then flattened
    const auto plot = dial.reduced (dial.getWidth() * 0.22f);
    const auto knee = juce::Point<float> (plot.getX() + plot.getWidth() * 0.55f, plot.getBottom() - plot.getHeight() * 0.55f);
    juce::Path curve;
    curve.startNewSubPath (plot.getBottomLeft());
    curve.lineTo (knee);
    // Past the knee the curve rises only 0.16 of the plot's height over the remaining 45 percent
    // of its width, a slope of about 0.36.
    curve.quadraticTo (knee.translated (plot.getWidth() * 0.12f, -plot.getHeight() * 0.12f), { plot.getRight(), knee.y - plot.getHeight() * 0.16f });

    g.setColour (ink::active.withAlpha (0.35f));
    g.drawLine (plot.getX(), plot.getBottom() + 0.5f, plot.getRight(), plot.getBottom() + 0.5f, 0.8f);
    g.drawLine (plot.getX() - 0.5f, plot.getY(), plot.getX() - 0.5f, plot.getBottom(), 0.8f);

    const juce::PathStrokeType stroke (2.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    g.setColour (ink::ratio.withAlpha (0.25f));
    // A wide faint stroke under the curve gives it a glow before the gradient line is drawn over
    // it.
    g.strokePath (curve, juce::PathStrokeType (5.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.setGradientFill (juce::ColourGradient (ink::threshold, plot.getX(), plot.getBottom(), ink::ratio, plot.getRight(), plot.getY(), false));
    g.strokePath (curve, stroke);

    g.setColour (juce::Colours::white.withAlpha (0.9f));
    g.fillEllipse (juce::Rectangle<float> (3.0f, 3.0f).withCentre (knee));

    // glass highlight on the dial
    juce::Path shine;
    shine.addEllipse (dial.reduced (2.0f).withHeight (dial.getHeight() * 0.45f));
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.14f), 0.0f, dial.getY(), juce::Colours::transparentWhite, 0.0f, dial.getCentreY(), false));
    g.fillPath (shine);
}

//==============================================================================
std::vector<Picture> pictures (const Fonts& fonts)
{
    // The main background must stay first: the contact sheet draws images[0] as its backdrop and
    // uses it as the fallback when a name is missing.
    return {
        { "MAIN_BACKGROUND", "main_background.png", 1921, 1081, paintMainBackground },
        { "TARNIK_LOGO_PIC", "tarnik_logo.png", 262, 33, [&fonts] (juce::Image& i)
          { paintMakerLogo (i, fonts); } },
        { "PLUGIN_LOGO_PIC", "plugin_logo.png", 449, 37, [&fonts] (juce::Image& i)
          { paintProductLogo (i, fonts); } },
        { "LOGO_PIC", "logo.png", 195, 95, paintEmblem },
        { "SIZE_CHANGER_CLICK_ON_PIC", "size_changer_click_on.png", 93, 92, [] (juce::Image& i)
          { paintSizeChanger (i, true); } },
        { "SIZE_CHANGER_CLICK_OFF_PIC", "size_changer_click_off.png", 94, 92, [] (juce::Image& i)
          { paintSizeChanger (i, false); } },
        { "MIX_BACKGROUND", "mix_background.png", 1311, 277, paintMixBackground },
        { "PARAM_KNOB_PIC", "param_knob.png", 123, 123, paintParamKnob },
        { "DB_KNOB_BASE", "db_knob_base.png", 161, 161, paintDbKnob },
        // the picture named ON is the one shown while the switch is off
        { "AUTO_MIX_ON_PIC", "auto_mix_on.png", 35, 15, [] (juce::Image& i)
          { paintLatch (i, false, 3.0f); } },
        { "AUTO_MIX_OFF_PIC", "auto_mix_off.png", 35, 15, [] (juce::Image& i)
          { paintLatch (i, true, 3.0f); } },
        { "EYE_ON_PIC", "eye_on.png", 26, 15, [] (juce::Image& i)
          { paintEye (i, true); } },
        { "EYE_OFF_PIC", "eye_off.png", 26, 13, [] (juce::Image& i)
          { paintEye (i, false); } },
        { "SIDECHAIN_CLOCK_ON", "sidechain_clock_on.png", 15, 15, [] (juce::Image& i)
          { paintSideChain (i, true); } },
        { "SIDECHAIN_CLOCK_OFF", "sidechain_clock_off.png", 15, 15, [] (juce::Image& i)
          { paintSideChain (i, false); } },
        { "BYPASS_BUTTON_CLICK_ON / _OFF", "bypass_button_click.png", 28, 13, paintValueField },
        { "FORCE_SLIDER_BG", "force_slider_bg.png", 11, 144, paintForceSlot },
        { "CORNER_COMPONENT_BG", "corner_component_bg.png", 109, 137, paintCornerBackground },
        { "AUTOMAKEUP_ON", "automakeup_on.png", 44, 13, [] (juce::Image& i)
          { paintLatch (i, false, 3.0f); } },
        { "AUTOMAKEUP_OFF", "automakeup_off.png", 44, 13, [] (juce::Image& i)
          { paintLatch (i, true, 3.0f); } },
        { "SWAP_BUTTON_BG", "swap_button_bg.png", 46, 9, paintSwapTrack },
        { "SWAP_BUTTON", "swap_button.png", 17, 10, paintSwapThumb },
        { "GAIN_BACKGROUND", "gain_background.png", 202, 897, paintGainBackground },
        { "SLIDER_RAIL_PIC", "slider_rail.png", 49, 736, paintMeterRail },
        { "WAVE_VISUALIZER_BG", "wave_visualizer_bg.png", 1310, 586, paintWaveVisualiser },
        // the preset panel shows CLICK_ON at rest and CLICK_OFF while held
        { "SAVE_OPEN_BUTTON_CLICK_OFF", "save_open_button_click_off.png", 114, 40, [] (juce::Image& i)
          { paintMomentary (i, true, 8.0f, 2.0f); } },
        { "SAVE_OPEN_BUTTON_CLICK_ON", "save_open_button_click_on.png", 114, 40, [] (juce::Image& i)
          { paintMomentary (i, false, 8.0f, 2.0f); } },
        { "LEFT_ARROW_CLICK_OFF", "left_arrow_click_off.png", 18, 18, [] (juce::Image& i)
          { paintArrow (i, true, true); } },
        { "LEFT_ARROW_CLICK_ON", "left_arrow_click_on.png", 18, 18, [] (juce::Image& i)
          { paintArrow (i, true, false); } },
        { "RIGHT_ARROW_CLICK_OFF", "right_arrow_click_off.png", 18, 18, [] (juce::Image& i)
          { paintArrow (i, false, true); } },
        { "RIGHT_ARROW_CLICK_ON", "right_arrow_click_on.png", 18, 18, [] (juce::Image& i)
          { paintArrow (i, false, false); } },
        { "USER_PRESET_TEXT_PIC", "user_preset_text.png", 288, 42, paintPresetField },
        { "POPWIN_BACKGROUND", "popwin_background.png", 721, 380, paintPopupBackground },
        { "POPWIN_BUTTON_ON", "popwin_button_on.png", 114, 41, [] (juce::Image& i)
          { paintMomentary (i, true, 8.0f, 2.0f); } },
        { "POPWIN_BUTTON_OFF", "popwin_button_off.png", 114, 41, [] (juce::Image& i)
          { paintMomentary (i, false, 8.0f, 2.0f); } },
        { "knob_pointer_png", "knob_pointer.png", 32, 32, [] (juce::Image& i)
          { paintPointer (i, ink::glint.withAlpha (0.75f)); } },
        { "knob_pointer_auto_png", "knob_pointer_auto.png", 32, 32, [] (juce::Image& i)
          { paintPointer (i, juce::Colour (0xff626868).withAlpha (0.75f)); } },
    };
}
} // namespace

//==============================================================================
namespace
{
bool writePng (const juce::Image& image, const juce::File& file)
{
    // FileOutputStream appends to a file that already exists, so the old file is removed first.
    file.deleteFile();
    juce::FileOutputStream out (file);

    if (! out.openedOk())
        return false;

    juce::PNGImageFormat png;
    return png.writeImageToStream (image, out);
}

juce::Font loadFont (const juce::File& file)
{
    juce::MemoryBlock data;

    if (! file.loadFileAsData (data))
        return {};

    return juce::Font (juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize()));
}

// Every picture on the main background, each with its name and size, scaled so
// that small icons can be judged and large panels still fit.
juce::Image contactSheet (const std::vector<Picture>& list, const std::vector<juce::Image>& images, const Fonts& fonts)
{
    constexpr int sheetWidth = 1920;
    constexpr int pad = 28;
    constexpr int labelHeight = 34;

    struct Cell
    {
        int index;
        float scale;
        juce::Rectangle<int> area;
    };

    // Scale by the longest side: the 1921-wide background is shown at 0.3, about 576 pixels; a
    // 123-pixel knob at 1; the 18-pixel arrows at 4, 72 pixels.
    const auto scaleFor = [] (const juce::Image& img)
    {
        const auto longest = (float) juce::jmax (img.getWidth(), img.getHeight());

        if (longest >= 1800.0f)
            return 0.3f;
        if (longest >= 600.0f)
            return 0.5f;
        if (longest >= 120.0f)
            return 1.0f;
        if (longest >= 40.0f)
            return 2.0f;
        return 4.0f;
    };

    const auto labelFont = fonts.montserrat.withHeight (15.0f);
    std::vector<Cell> cells;
    // Rows begin at y = 110, below the title at 24 and the note at 64.
    int x = pad, y = 110, rowHeight = 0;

    for (size_t i = 0; i < images.size(); ++i)
    {
        const auto scale = scaleFor (images[i]);
        // A cell is at least 150 wide and never narrower than its picture or its label plus 8.
        const auto w = juce::jmax (juce::roundToInt ((float) images[i].getWidth() * scale), juce::roundToInt (labelFont.getStringWidthFloat (list[i].name)) + 8, 150);
        const auto h = juce::roundToInt ((float) images[i].getHeight() * scale) + labelHeight;

        // A cell that would cross the right margin starts a new row below the tallest cell of the
        // current one.
        if (x + w > sheetWidth - pad)
        {
            x = pad;
            y += rowHeight + pad;
            rowHeight = 0;
        }

        cells.push_back ({ (int) i, scale, { x, y, w, h } });
        x += w + pad;
        rowHeight = juce::jmax (rowHeight, h);
    }

    // knob previews: base, pointer and a value arc as the editor puts them together
    const auto previewY = y + rowHeight + pad;
    // Room for the 180-pixel previews, their captions and a bottom margin.
    const auto sheetHeight = previewY + 220 + pad;

    auto sheet = newImage (sheetWidth, sheetHeight);
    juce::Graphics g (sheet);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.setOpacity (1.0f); // images take the alpha of the last colour set
    // The main background is stretched over the whole sheet and then darkened by 15 percent black.
    g.drawImage (images[0], sheet.getBounds().toFloat(), juce::RectanglePlacement::fillDestination);
    g.setColour (juce::Colours::black.withAlpha (0.15f));
    g.fillAll();

    g.setColour (ink::label);
    g.setFont (fonts.montserrat.withHeight (30.0f));
    g.drawText ("Veldrin Compressor - editor artwork", pad, 24, 1200, 40, juce::Justification::centredLeft);
    g.setColour (ink::active);
    g.setFont (labelFont);
    g.drawText ("Generated by tools/artgen. Sizes in pixels; each picture is shown at the scale given next to it.", pad, 64, 1400, 24, juce::Justification::centredLeft);

    for (const auto& cell : cells)
    {
        const auto& img = images[(size_t) cell.index];
        const auto w = juce::roundToInt ((float) img.getWidth() * cell.scale);
        const auto h = juce::roundToInt ((float) img.getHeight() * cell.scale);
        const auto target = juce::Rectangle<int> (cell.area.getX(), cell.area.getY(), w, h);

        // a card behind each picture, so the bays of the background do not get in the way
        g.setColour (juce::Colours::black.withAlpha (0.3f));
        // The card reaches 10 pixels beyond the cell, which already includes the label; the
        // 28-pixel gap keeps neighbouring cards apart.
        g.fillRoundedRectangle (cell.area.expanded (10).toFloat(), 6.0f);
        g.setColour (juce::Colours::white.withAlpha (0.06f));
        g.drawRect (target.expanded (1), 1);
        g.setOpacity (1.0f);
        g.drawImage (img, target.toFloat());

        g.setColour (ink::label);
        g.setFont (labelFont);
        g.drawText (list[(size_t) cell.index].name, cell.area.getX(), target.getBottom() + 4, cell.area.getWidth(), 16, juce::Justification::centredLeft);
        g.setColour (ink::active);
        // The size line mentions the display scale only when the picture is not shown at 1.
        g.drawText (juce::String (img.getWidth()) + " x " + juce::String (img.getHeight()) + (cell.scale != 1.0f ? "  (shown x" + juce::String (cell.scale) + ")" : juce::String()),
                    cell.area.getX(), target.getBottom() + 19, cell.area.getWidth(), 15, juce::Justification::centredLeft);
    }

    // Searches by picture name; a missing name asserts in debug builds and falls back to the first
    // image.
    const auto findImage = [&] (const juce::String& name) -> const juce::Image&
    {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].name == name)
                return images[i];

        jassertfalse;
        return images[0];
    };

    // Puts a knob together as the editor does: the base filling a 180-pixel square, a value arc,
    // and the pointer turned to the same value.
    const auto preview = [&] (const juce::String& baseName, const juce::String& pointerName, juce::Colour arc, float value, int px, const juce::String& caption)
    {
        const auto area = juce::Rectangle<float> ((float) px, (float) previewY, 180.0f, 180.0f);
        g.setOpacity (1.0f);
        g.drawImage (findImage (baseName), area);

        // Radius 0.69 of the half width, 62.1 pixels, with a stroke 0.035 of 180, 6.3 pixels wide,
        // covers about 0.655 to 0.725 of the base's radius.
        const auto radius = area.getWidth() * 0.5f * 0.69f;
        juce::Path band;
        const auto start = juce::degreesToRadians (218.0f);
        // The arc starts at 218 degrees and sweeps 294 * value clockwise: at 0.62 that is about
        // 182 degrees.
        band.addCentredArc (area.getCentreX(), area.getCentreY(), radius, radius, 0.0f, start, start + juce::degreesToRadians (294.0f) * value, true);
        g.setColour (arc);
        g.strokePath (band, juce::PathStrokeType (area.getWidth() * 0.035f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

        const auto pointerArea = area.withSizeKeepingCentre (area.getWidth() * 0.54f, area.getWidth() * 0.54f);
        // The pointer turns from -147 degrees at value 0 to +147 at value 1.
        const auto angle = juce::degreesToRadians (-147.0f + 294.0f * value);
        g.setOpacity (1.0f);
        // The 32-pixel pointer picture is turned about its centre, scaled to a square 0.54 of the
        // knob's width, 97.2 / 32, about 3.04, and moved onto that square.
        g.drawImageTransformed (findImage (pointerName),
                                juce::AffineTransform::rotation (angle, 16.0f, 16.0f).scaled (pointerArea.getWidth() / 32.0f).translated (pointerArea.getPosition()));

        g.setColour (ink::label);
        g.drawText (caption, px, previewY + 188, 200, 16, juce::Justification::centredLeft);
    };

    preview ("PARAM_KNOB_PIC", "knob_pointer_png", ink::threshold.withAlpha (0.7f), 0.62f, pad, "main knob, manual");
    preview ("PARAM_KNOB_PIC", "knob_pointer_auto_png", ink::label.brighter (0.5f).withAlpha (0.5f), 0.3f, pad + 220, "main knob, auto");
    preview ("DB_KNOB_BASE", "knob_pointer_png", ink::attack.withAlpha (0.7f), 0.5f, pad + 440, "mix / gain knob");

    return sheet;
}
} // namespace

int main (int argc, char* argv[])
{
    // Exit status 2 for wrong usage, 1 for every later failure.
    if (argc != 4 && argc != 5)
    {
        std::cerr << "usage: veldrin-artgen <font dir> <picture output dir> <contact sheet file> [mock-up prefix]\n";
        return 2;
    }

    // Each argument is resolved against the working directory; getChildFile leaves absolute paths
    // as they are.
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    const auto fontDir = cwd.getChildFile (argv[1]);
    const auto outDir = cwd.getChildFile (argv[2]);
    const auto sheetFile = cwd.getChildFile (argv[3]);

    const Fonts fonts { loadFont (fontDir.getChildFile ("DroidSans-Bold.ttf")), loadFont (fontDir.getChildFile ("Montserrat-SemiBold.ttf")) };

    // loadFont fails silently, so the typeface names are checked to be sure both files really
    // loaded.
    if (fonts.droidBold.getTypefaceName() != "Droid Sans" || fonts.montserrat.getTypefaceName() != "Montserrat")
    {
        std::cerr << "veldrin-artgen: cannot load the fonts from " << fontDir.getFullPathName() << "\n";
        return 1;
    }

    // createDirectory also succeeds for a folder that already exists.
    if (! outDir.createDirectory() || ! sheetFile.getParentDirectory().createDirectory())
    {
        std::cerr << "veldrin-artgen: cannot create the output folders\n";
        return 1;
    }

    const auto list = pictures (fonts);
    std::vector<juce::Image> images;

    // Each picture is painted into a fresh image, kept for the sheet and mock-ups, and written
    // out; the first failed write stops the run.
    for (const auto& picture : list)
    {
        auto image = newImage (picture.width, picture.height);
        picture.paint (image);
        images.push_back (image);

        if (! writePng (image, outDir.getChildFile (picture.file)))
        {
            std::cerr << "veldrin-artgen: cannot write " << picture.file << "\n";
            return 1;
        }
    }

    if (! writePng (contactSheet (list, images, fonts), sheetFile))
    {
        std::cerr << "veldrin-artgen: cannot write " << sheetFile.getFullPathName() << "\n";
        return 1;
    }

    if (argc == 5)
    {
        // Unlike the sheet's lookup, a missing name here ends the program, since a mock-up without
        // it would be incomplete.
        const auto lookup = [&] (const char* name) -> const juce::Image&
        {
            for (size_t i = 0; i < list.size(); ++i)
                if (list[i].name == name)
                    return images[i];

            std::cerr << "veldrin-artgen: no picture " << name << "\n";
            std::abort();
        };

        // The suffixes are appended to the full path as text, so the prefix may end in a partial
        // file name.
        const auto prefix = cwd.getChildFile (argv[4]).getFullPathName();

        // Writes the mock-up at scale 1 and at 1.3.
        for (const auto& [suffix, scale] : { std::pair<const char*, float> { "-small.png", 1.0f }, { "-large.png", 1.3f } })
            if (! writePng (mockUp (lookup, fonts.droidBold, fonts.montserrat, scale), juce::File (prefix + suffix)))
                return 1;
    }

    std::cout << "veldrin-artgen: " << list.size() << " pictures in " << outDir.getFullPathName() << ", contact sheet " << sheetFile.getFullPathName() << "\n";
    return 0;
}
