/*
 * Paints a static preview of the whole editor into a new image by placing named artwork pictures
 * at fractions of each region's size, then adding rough captions, value arcs, pointers and meters
 * on top. mockUp sizes the image from the scale and takes the regions from PanelLayout. It paints
 * back to front: background, display, knob strip, header, gain columns, then the two corner
 * panels. Every helper draws through one Canvas, so they all share the context's current colour,
 * font and opacity. The control values, captions and display curves are constants in this code
 * rather than read from any live state.
 */
#include "MockUp.h"

#include "Painters.h"

namespace art
{
namespace
{
    // Bundles the Graphics context, picture lookup and caption font that every helper needs; it
    // holds all three by reference, so a Canvas must not outlive them.
    struct Canvas
    {
        juce::Graphics& g;
        const PictureLookup& pic;
        const juce::Font& captionFont;

        // Stretches the named picture to fill area exactly, ignoring its aspect ratio.
        void draw (const char* name, juce::Rectangle<float> area) const
        {
            g.setOpacity (1.0f); // images take the alpha of the last colour set
            g.drawImage (pic (name), area, juce::RectanglePlacement::stretchToFit);
        }

        // Leaves the colour and font set on the shared context afterwards; with the last argument
        // false, text that does not fit is cut off rather than ended with an ellipsis.
        void text (const juce::String& s, juce::Rectangle<float> area, float height, juce::Colour colour, juce::Justification j = juce::Justification::centred) const
        {
            g.setColour (colour);
            g.setFont (captionFont.withHeight (height));
            g.drawText (s, area, j, false);
        }

        // Strokes an arc from startDeg over spanDeg × value, so value 0 draws nothing and 1 draws
        // the full span; angles follow JUCE, clockwise from twelve o'clock. The path radius is
        // pulled in by half the stroke width so the stroke's outer edge lands on radius. For
        // example, radius 20 and width 4 draw the path at 18, and startDeg 218, span 294, value
        // 0.55 ends 161.7° past the start.
        void arc (juce::Point<float> c, float radius, float width, float startDeg, float spanDeg, float value, juce::Colour colour) const
        {
            juce::Path p;
            const auto start = juce::degreesToRadians (startDeg);
            p.addCentredArc (c.x, c.y, radius - width * 0.5f, radius - width * 0.5f, 0.0f, start, start + juce::degreesToRadians (spanDeg) * value, true);
            g.setColour (colour);
            g.strokePath (p, juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        }

        // Rotates the pointer picture about (16, 16) and scales it by width / 32, so it lines up
        // only for a 32 by 32 picture. Value 0.5 points straight up, and 0 and 1 sit half the
        // travel to either side. For example, travel 280.5 and value 0.2 give 280.5 × -0.3 =
        // -84.15°.
        void pointer (const char* name, juce::Rectangle<float> area, float travelDeg, float value) const
        {
            const auto& img = pic (name);
            const auto angle = juce::degreesToRadians (travelDeg * (value - 0.5f));
            g.setOpacity (1.0f);
            // The order matters: rotate in picture space first, then scale to the area, then move
            // to the area's top left.
            g.drawImageTransformed (img, juce::AffineTransform::rotation (angle, 16.0f, 16.0f).scaled (area.getWidth() / 32.0f).translated (area.getPosition()));
        }
    };

    const juce::Colour labelColour { 0xffa2b4ba };
    // A lighter, mostly transparent labelColour, used for secondary captions and for the MOVE and
    // SC captions of knobs not in auto.
    const juce::Colour dimText = labelColour.brighter (0.8f).withAlpha ((juce::uint8) 0x4c);

    // Lays out one main control inside the square b. It draws the knob picture, a value arc, a
    // fixed track arc and the rotating pointer, with a force slider in a left strip. Above the
    // knob go the MOVE button, the eye and the SC button, and below it the value and name
    // captions. isAuto swaps the pointer, button, eye and sidechain pictures and the arc colours.
    void mainKnob (const Canvas& c, juce::Rectangle<float> b, const juce::String& name, juce::Colour accent, float value, bool isAuto, const juce::String& valueText)
    {
        const auto W = b.getWidth();
        const auto H = b.getHeight();
        // f is the width of the left strip holding the force slider. col is the knob column height
        // truncated to whole pixels, m is the margin above the column, and o is the pointer's
        // vertical centre. For example, W = H = 100 gives f = 20, col = 90, m = 14.5 and o = 0.4 ×
        // 80 + 14.5 = 46.5.
        const auto f = 0.2f * W;
        const auto col = (float) (int) (0.9f * H);
        const auto m = H - 0.95f * col;
        const auto o = 0.4f * (W - f) + m;

        const auto s = 0.5f * W + 0.02f * W;
        c.draw ("PARAM_KNOB_PIC", { b.getX() + (W - s) * 0.5f + 0.11f * W - 0.003f * W, b.getY() + 0.22f * H - 0.016f * H, s, s });

        const auto p = 0.412f * W;
        const auto arcCentre = juce::Point<float> (b.getX() + (W + f - p) * 0.5f * 1.03f + p * 0.5f, b.getY() + (o - 0.5f * p) * 1.03f + p * 0.5f);
        // The value arc spans 294° from 218°; in auto its colour comes from labelColour instead of
        // the accent.
        c.arc (arcCentre, std::round (0.465f * p), std::round (0.05f * p), 218.0f, 294.0f, value, isAuto ? labelColour.brighter (0.5f).withAlpha (0.6f) : accent.brighter (0.5f));

        const auto r = 0.8f * (W - f);
        // This arc always shows 0.7 of a 284.5° span whatever the value, as a faint track whose
        // alpha rises in auto.
        c.arc ({ b.getX() + (W + f) * 0.5f + 0.011f * W, b.getY() + m + r * 0.5f }, r * 0.5f * 0.9f, 0.05f * r, 218.0f, 284.5f, 0.7f, accent.withAlpha (isAuto ? 0.7f : 0.25f));

        const auto u = 0.35f * (W - f);
        // The pointer is centred over the area right of the strip and travels 280.5°, slightly
        // less than the 294° value arc.
        c.pointer (isAuto ? "knob_pointer_auto_png" : "knob_pointer_png", { b.getX() + (W + f - u) * 0.5f + 0.011f * W, b.getY() + o - 0.5f * u + 0.01f * H, u, u }, 280.5f, value);

        // force slider on the left
        const auto force = juce::Rectangle<float> (b.getX() + f * 0.3f, b.getY() + H - col + 0.12f * col, f * 0.4f, col * 0.7f);
        c.draw ("FORCE_SLIDER_BG", force);
        const auto inset = 0.1f * force.getWidth();
        const auto bw = force.getWidth() - 2.0f * inset;
        c.g.setColour (accent);
        // The accent bar's height does not depend on value, so the force slider always shows the
        // same setting.
        c.g.fillRoundedRectangle (force.getX() + inset, force.getY() + (force.getHeight() - bw) * 0.3f, bw, force.getHeight() * 0.5f - (force.getHeight() - bw) * 0.3f + bw * 0.5f, 5.0f);
        // The caption sits just under the slider and is widened by 8 px on each side so the word
        // is not cut off by the narrow slider.
        c.text ("FORCE", force.withY (force.getBottom()).withHeight (0.07f * H).expanded (8.0f, 0.0f), 0.06f * H, juce::Colour (0xff5a5e60));

        // Centres the 0.13 H button row vertically in the space above the knob column.
        const auto top = (H - col - 0.13f * H) * 0.5f;
        const auto autoButton = juce::Rectangle<float> (b.getX() + (W - 0.31f * W + f) * 0.5f, b.getY() + top, 0.31f * W, 0.13f * H);
        c.draw (isAuto ? "AUTO_MIX_OFF_PIC" : "AUTO_MIX_ON_PIC", autoButton);
        c.text ("MOVE", autoButton, 0.5f * autoButton.getHeight(), isAuto ? labelColour : dimText);

        const auto e = H * 0.073f;
        // The eye is placed so that its right edge meets the strip's edge at f.
        c.draw (isAuto ? "EYE_ON_PIC" : "EYE_OFF_PIC", { b.getX() + f - 0.13f * W, b.getY() + (H - col - e) * 0.5f, 0.13f * W, e });

        const auto q = 0.13f * H;
        // The SC square sits flush with the right edge of b, centred vertically like the button
        // row.
        const auto sc = juce::Rectangle<float> (b.getX() + W - q, b.getY() + (H - col - q) * 0.5f, q, q);
        c.draw (isAuto ? "SIDECHAIN_CLOCK_ON" : "SIDECHAIN_CLOCK_OFF", sc);
        c.text ("SC", sc.translated (-0.05f * q, 0.0f), 0.6f * q, isAuto ? labelColour : dimText);

        // The value label runs along the bottom, centred over the area right of the strip.
        const auto valueLabel = juce::Rectangle<float> (b.getX() + (W + f - 0.34f * W) * 0.5f, b.getY() + H - 0.12f * H + 0.01f * H, 0.34f * W, 0.12f * H);
        c.draw ("BYPASS_BUTTON_CLICK_ON / _OFF", valueLabel);
        c.text (valueText, valueLabel, 0.6f * valueLabel.getHeight(), labelColour);
        c.text (name, { b.getX() + 0.35f * W, b.getY() + 0.74f * H, 0.5f * W, 0.1f * H }, 0.1f * H, labelColour);
    }

    // Draws one of two knob layouts. With isMix it draws the strip's mix knob, with a bypass
    // button and a "Mix" caption, and returns early. Otherwise it draws a corner gain knob with
    // -24 dB and 24 dB end captions and a 297° pointer travel. Arc radius and width are rounded to
    // whole pixels so the stroke edges stay crisp.
    void dbKnob (const Canvas& c, juce::Rectangle<float> b, float value, juce::Colour arcColour, bool isMix)
    {
        const auto W = b.getWidth();
        const auto H = b.getHeight();

        if (isMix)
        {
            const auto s = 0.475f * W;
            const auto top = 0.275f * H;
            const auto a = 1.3f * s;
            c.draw ("DB_KNOB_BASE", { b.getX() + (W - a) * 0.49f, b.getY() + (H - 1.93f * top) * 0.5f, a, a });
            c.arc ({ b.getX() + W * 0.5f, b.getY() + H * 0.3f + 0.25f * W }, std::round (0.5f * 0.5f * W), std::round (0.055f * 0.5f * W), 217.0f, 296.0f, value, arcColour);
            const auto e = 0.25f * W;
            c.pointer ("knob_pointer_png", { b.getX() + (W - e) * 0.5f, b.getY() + H * 0.25f + W * 0.3f - 0.5f * e, e, e }, 280.5f, value);
            const auto bypass = juce::Rectangle<float> (b.getX() + (W - 0.31f * W) * 0.5f, b.getY(), 0.31f * W, 0.13f * H);
            c.draw ("AUTO_MIX_ON_PIC", bypass);
            c.text ("BYPASS", bypass, 0.5f * bypass.getHeight(), dimText);
            c.text ("Mix", { b.getX() + 0.25f * W, b.getY() + 0.8f * H, 0.5f * W, 0.1f * H }, 0.1f * H, labelColour);
            // Returning here keeps the mix layout from also drawing the gain-knob parts below.
            return;
        }

        const auto s = 0.62f * W;
        const auto top = 0.215f * H;
        const auto a = 1.2f * s;
        c.draw ("DB_KNOB_BASE", { b.getX() + (W - a) * 0.46f, b.getY() + (H - 3.5f * top) * 0.5f, a, a });
        const auto h = W * 0.5263f;
        const auto g = W * 0.15f;
        // side is truncated to whole pixels before it sets both the arc centre and its radius.
        const auto side = (float) (int) (0.084f * W + h);
        c.arc ({ b.getX() + (W - h - 0.084f * W) * 0.5f + side * 0.5f, b.getY() + 0.04f * W + 1.1f * g + side * 0.5f }, std::round (0.498f * side), std::round (0.05f * side), 217.0f, 296.0f, value, arcColour);
        const auto t = 0.6f * h;
        c.pointer ("knob_pointer_png", { b.getX() + (W - t) * 0.5f, b.getY() + 0.14f * W + 0.11f * h + g, t, t }, 297.0f, value);
        c.text ("-24 dB", { b.getX(), b.getY() + 0.78f * H, 0.5f * W, 0.1f * H }, 0.1f * H, labelColour);
        c.text ("24 dB", { b.getX() + 0.5f * W, b.getY() + 0.78f * H, 0.5f * W, 0.1f * H }, 0.1f * H, labelColour);
    }

    // Puts the caption in the top half and the Off and On labels under the track's two ends. The
    // thumb is 40% of the track and is offset by 60% when on, so its right edge meets the track's
    // end.
    void swapSwitch (const Canvas& c, juce::Rectangle<float> b, const juce::String& caption, bool on)
    {
        const auto w = b.getWidth();
        const auto h = b.getHeight();
        c.text (caption, b.withHeight (h * 0.5f), h * 0.25f, labelColour);
        c.text ("Off", { b.getX() + 0.2f * w, b.getY() + 0.75f * h, 0.2f * w, 0.25f * h }, h * 0.25f * 0.7f, labelColour);
        c.text ("On", { b.getX() + 0.6f * w, b.getY() + 0.75f * h, 0.2f * w, 0.25f * h }, h * 0.25f * 0.7f, labelColour);
        const auto track = juce::Rectangle<float> (b.getX() + 0.2f * w, b.getY() + 0.4f * h, 0.6f * w, 0.3f * h);
        c.draw ("SWAP_BUTTON_BG", track);
        c.draw ("SWAP_BUTTON", { track.getX() + (on ? 0.6f * track.getWidth() : 0.0f), track.getY(), 0.4f * track.getWidth(), track.getHeight() });
    }

    // Draws one meter column with two channel bars, where level is in dB over a 42 dB span below
    // the top, a dB tick scale, and caption and value rows.
    void gainColumn (const Canvas& c, juce::Rectangle<float> b, const juce::String& caption, float level, const juce::String& value)
    {
        const auto w = b.getWidth();
        const auto h = b.getHeight();
        c.draw ("GAIN_BACKGROUND", b);
        c.text (caption, { b.getX(), b.getY() + 0.01f * h, w, h * 0.0668f }, h * 0.0668f * 0.65f, labelColour);
        c.text (value, { b.getX(), b.getY() + 0.9262f * h, w, h * 0.0668f }, h * 0.0668f * 0.6f, labelColour);

        // The meter fills the 86.64% between the caption row and the value row, each 6.68% of h
        // tall.
        const auto meter = juce::Rectangle<float> (b.getX(), b.getY() + 0.0668f * h, w, 0.8664f * h);
        for (int ch = 0; ch < 2; ++ch)
        {
            // Channel 0's band ends at the column's centre and channel 1's starts there, so the
            // pair is centred.
            const auto band = juce::Rectangle<float> (meter.getX() + (ch == 0 ? 0.5f * w - 0.2121f * w : 0.5f * w), meter.getY() + 0.01f * meter.getHeight(), 0.2121f * w, meter.getHeight() * 0.98f);
            c.draw ("SLIDER_RAIL_PIC", band);
            // levelY is how much to trim from the top of the bar. For example, with a 300 px band
            // and level -9, channel 0 trims 300 × 9 / 42 ≈ 64.3 px. Channel 1 uses -7 and trims 50
            // px, so the right bar always reads 2 dB higher.
            const auto levelY = band.getHeight() * (level + (float) ch * 2.0f) / -42.0f;
            // The same bar shape is filled twice: first with a horizontal body gradient, then with
            // a vertical glow that fades out towards the bottom.
            juce::ColourGradient bar (juce::Colour (0xff32393e), band.getX(), 0.0f, juce::Colour (0xff32393e), band.getRight(), 0.0f, false);
            bar.addColour (0.5, juce::Colour (0xff363d43));
            c.g.setGradientFill (bar);
            c.g.fillRoundedRectangle (band.withTrimmedTop (levelY), 4.0f);
            juce::ColourGradient glow (juce::Colour (0xff788489).brighter (0.4f).withAlpha ((juce::uint8) 0xb2), 0.0f, band.getY(), juce::Colour (0xff363d43).withAlpha (0.0f), 0.0f, band.getBottom(), false);
            glow.addColour (0.2, juce::Colour (0xff363d43).brighter (0.4f).withAlpha (0.0f));
            c.g.setGradientFill (glow);
            c.g.fillRoundedRectangle (band.withTrimmedTop (levelY), 4.0f);
        }

        // Seven ticks, i = 0 to 6, are spread over 94% of the meter with 3% margins and labelled
        // 0, -6 … -36; the label font is capped at 9 px.
        for (int i = 0; i <= 6; ++i)
        {
            const auto y = meter.getY() + meter.getHeight() * 0.03f + (meter.getHeight() * 0.94f) * (float) i / 6.0f;
            c.g.setColour (labelColour);
            c.g.fillRect (meter.getX() + 0.21f * w + 0.1796f * w * 0.65f, y - 0.5f, 0.1796f * w * 0.35f, 1.0f);
            c.text (i == 0 ? "0" : "-" + juce::String (6 * i), { meter.getX() + 0.682f * w + 0.05f * w, y - 5.0f, 0.2f * w, 10.0f }, juce::jmin (0.04f * meter.getHeight(), 9.0f), labelColour, juce::Justification::centredLeft);
        }
    }
} // namespace

juce::Image mockUp (const PictureLookup& pic, const juce::Font& captionFont, const juce::Font& buttonFont, float scale)
{
    // Truncating to whole pixels keeps the drawing coordinates and the image size in step: scale 1
    // gives 960 × 558, and 1.3 gives 1248 × 725.
    const auto W = (float) (int) (960.0f * scale);
    const auto H = (float) (int) (558.0f * scale);
    auto image = newImage ((int) W, (int) H);
    juce::Graphics g (image);
    // Almost every picture is stretched by Canvas::draw; this sets the resampling filter used for
    // all of them.
    g.setImageResamplingQuality (juce::Graphics::mediumResamplingQuality);
    const Canvas c { g, pic, captionFont };

    // The background goes first, and everything after paints over it.
    c.draw ("MAIN_BACKGROUND", { 0.0f, 0.0f, W, H });

    // PanelLayout supplies each region's rectangle; hh is the header height used for the header's
    // fractions.
    const art::PanelLayout layout ({ 0.0f, 0.0f, W, H });
    const auto hh = layout.headerHeight;

    // display, with a made-up programme envelope and a threshold trace
    const auto display = layout.display;
    c.draw ("WAVE_VISUALIZER_BG", display);
    {
        // The saved state restores the clip at the end of the block, so the curves cannot spill
        // outside the display.
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (display.toNearestInt());
        juce::Path in, out;
        // A fixed seed gives the envelope noise a fixed starting point.
        Rng rng (7);
        // Both paths start at the bottom left and end at the bottom right, so fillPath closes each
        // one along the display's bottom edge.
        in.startNewSubPath (display.getBottomLeft());
        out.startNewSubPath (display.getBottomLeft());
        float env = 0.5f;

        for (int i = 0; i <= 200; ++i)
        {
            const auto x = display.getX() + display.getWidth() * (float) i / 200.0f;
            // The envelope moves 15% of the way each step towards a sine target between 0.1 and
            // 0.8, plus a little noise, and is clamped to 0.15–0.85.
            env = juce::jlimit (0.15f, 0.85f, env * 0.85f + 0.15f * (0.45f + 0.35f * std::sin ((float) i * 0.21f)) + 0.06f * rng.symmetric());
            in.lineTo (x, display.getBottom() - env * display.getHeight());
            // The output trace keeps only 30% of the envelope above 0.55 and is scaled by 0.9. For
            // example, env 0.75 gives min(0.75, 0.61) = 0.61, drawn at 0.549 of the height.
            out.lineTo (x, display.getBottom() - juce::jmin (env, 0.55f + 0.3f * (env - 0.55f)) * display.getHeight() * 0.9f);
        }

        in.lineTo (display.getBottomRight());
        out.lineTo (display.getBottomRight());
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff32393e).withAlpha ((juce::uint8) 0x4c), 0.0f, display.getY(), juce::Colour (0xff32393e).withAlpha ((juce::uint8) 0x26), 0.0f, display.getBottom(), false));
        g.fillPath (in);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff6c6d6e), 0.0f, display.getY(), juce::Colour (0xff232527), 0.0f, display.getBottom(), false));
        g.fillPath (out);
        g.setColour (juce::Colour (0xb2e3e3e3));
        g.strokePath (out, juce::PathStrokeType (1.0f));

        g.setColour (labelColour.brighter (0.8f).withAlpha ((juce::uint8) 0x08));
        // Draws nine 1 px grid lines at each tenth of the height.
        for (int i = 1; i < 10; ++i)
            g.fillRect (display.getX(), display.getY() + display.getHeight() * (float) i / 10.0f, display.getWidth(), 1.0f);
        g.setColour (juce::Colour (0xb255cb62).brighter (0.5f));
        // The threshold line sits 42% down the display.
        g.drawHorizontalLine ((int) (display.getY() + display.getHeight() * 0.42f), display.getX(), display.getRight());
    }

    // knobs strip
    const auto mix = layout.mixing;
    c.draw ("MIX_BACKGROUND", mix);
    {
        const auto Wm = mix.getWidth();
        const auto Hm = mix.getHeight();
        // Lays out five slots, each Hm wide, with six equal gaps around them. bm shifts all the
        // slots right, and the fifth slot uses its own small offset instead.
        const auto gap = (Wm - 5.0f * Hm) / 6.0f;
        const auto bm = 0.037f * Wm;
        // Each knob square is k pixels, truncated, and ky centres it vertically in the strip.
        const auto k = (float) (int) (0.8193f * Hm);
        const auto ky = mix.getY() + (float) (int) ((Hm - 0.8193f * Hm) * 0.5f);
        // accents, names, values and settings are parallel arrays indexed by the knob number.
        const juce::Colour accents[] = { juce::Colour (0xb255cb62), juce::Colour (0xb263f6f6), juce::Colour (0xb23c9ef0), juce::Colour (0xb25263e8) };
        const char* names[] = { "Treshold", "Ratio", "Attack", "Release" };
        const char* values[] = { "-18 dB", "1:4", "12 ms", "140 ms" };
        const float settings[] = { 0.55f, 0.35f, 0.2f, 0.45f };

        for (int i = 0; i < 4; ++i)
            mainKnob (c, { mix.getX() + (float) (int) ((float) (i + 1) * gap + bm + (float) i * Hm), ky, k, k }, names[i], accents[i], settings[i], i == 1, values[i]);

        // The fifth slot holds the mix knob at value 0.8.
        dbKnob (c, { mix.getX() + (float) (int) (Wm * 0.007f + 5.0f * gap + 4.0f * Hm), ky, k, k }, 0.8f, juce::Colour (0xff40474f).brighter (0.8f), true);
    }

    // header
    const auto logoPic = pic ("LOGO_PIC");
    {
        juce::Graphics::ScopedSaveState state (g);
        // Clipping to the header trims the logo, which starts above the image's top at -0.3 hh.
        g.reduceClipRegion (0, 0, (int) W, (int) hh);
        // The height is width × picture height / picture width, which keeps the logo's
        // proportions.
        c.draw ("LOGO_PIC", { -0.009f * W, -0.3f * hh, 0.175f * W, 0.175f * W * (float) logoPic.getHeight() / (float) logoPic.getWidth() });
        c.draw ("PLUGIN_LOGO_PIC", { 0.02899f * W, 0.4309f * hh, 0.2327f * W, 0.2181f * hh });
        c.draw ("TARNIK_LOGO_PIC", { 0.7836f * W, 0.41f * hh, 0.1478f * W, 0.2181f * hh });
        c.draw ("SIZE_CHANGER_CLICK_OFF_PIC", { 0.9457f * W, 0.3f * hh, W * 0.0257f, W * 0.0257f });

        const auto panel = layout.presetPanel;
        const auto w = panel.getWidth();
        const auto h = panel.getHeight();
        c.text ("Presets", { panel.getX() + (w - 0.2f * w) * 0.5f, panel.getY(), 0.2f * w, 0.35f * h }, 0.35f * h, dimText);
        // y puts the button row at the panel's bottom, and bh2 is its height, both truncated to
        // whole pixels.
        const auto y = panel.getY() + (float) (int) (h - 0.5375f * h);
        const auto bh2 = (float) (int) (0.5375f * h);
        // Draws a picture with a centred label in buttonFont at ratio × the button height, using
        // an ellipsis if the text is too long.
        const auto button = [&] (const char* name, juce::Rectangle<float> r, const juce::String& text, float ratio)
        {
            c.draw (name, r);
            g.setColour (labelColour);
            g.setFont (buttonFont.withHeight (r.getHeight() * ratio));
            g.drawText (text, r, juce::Justification::centred, true);
        };
        button ("SAVE_OPEN_BUTTON_CLICK_ON", { panel.getX() + 0.6648f * w, y, 0.156f * w, bh2 }, "Open", 0.7f);
        // The Save button is drawn with an empty label, and its text is then drawn separately in a
        // darker colour than the lambda uses.
        button ("SAVE_OPEN_BUTTON_CLICK_OFF", { panel.getX() + 0.8386f * w, y, 0.156f * w, bh2 }, "", 0.7f);
        g.setColour (juce::Colour (0xff162638));
        g.drawText ("Save", juce::Rectangle<float> (panel.getX() + 0.8386f * w, y, 0.156f * w, bh2), juce::Justification::centred, true);
        button ("USER_PRESET_TEXT_PIC", { panel.getX() + 0.2f * w, y, 0.394f * w, bh2 * 1.01f }, "Bass Boss", 0.5f);
        button ("USER_PRESET_TEXT_PIC", { panel.getX() + 0.047f * w, y, 0.1505f * w, bh2 * 1.01f }, "Bass", 0.5f);
        c.draw ("LEFT_ARROW_CLICK_ON", { panel.getX() + 0.0041f * w, panel.getY() + 0.6125f * h, 0.225f * h, 0.225f * h });
        c.draw ("RIGHT_ARROW_CLICK_ON", { panel.getX() + 0.6101f * w, panel.getY() + 0.6125f * h, 0.225f * h, 0.225f * h });
    }

    // The input meter reads -9 dB and the output -14 dB; the captions below them are separate
    // strings.
    gainColumn (c, layout.inColumn, "IN", -9.0f, "0 dB");
    gainColumn (c, layout.outColumn, "OUT", -14.0f, "-2 dB");

    for (int side = 0; side < 2; ++side)
    {
        // Side 0 is the input corner and side 1 the output corner.
        const auto corner = side == 0 ? layout.inCorner : layout.outCorner;
        c.draw ("CORNER_COMPONENT_BG", corner);
        const auto w = corner.getWidth();
        const auto h = corner.getHeight();
        // The gain knob is a w × w square lifted by a tenth of the corner's height.
        dbKnob (c, { corner.getX(), corner.getY() - 0.1f * h, w, w }, side == 0 ? 0.5f : 0.45f, juce::Colour (0xff6f7b80).brighter (0.5f), false);

        if (side == 0)
        {
            // The input corner has only the Preamp switch, shown off.
            swapSwitch (c, { corner.getX(), corner.getY() + 0.585f * h, w, 0.3f * h }, "Preamp", false);
        }
        else
        {
            // The output corner adds an Auto Makeup button, which pushes its Limiter switch, shown
            // on, lower than the input's switch.
            const auto am = juce::Rectangle<float> (corner.getX() + 0.25f * w, corner.getY() + 0.55f * h, 0.5f * w, 0.12f * h);
            c.draw ("AUTOMAKEUP_OFF", am);
            c.text ("Auto Makeup", am, 0.5f * am.getHeight(), labelColour);
            swapSwitch (c, { corner.getX(), corner.getY() + 0.68f * h, w, 0.3f * h }, "Limiter", true);
        }
    }

    return image;
}
} // namespace art
