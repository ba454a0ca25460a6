// The editor's shared artwork, fonts and palette, and the artwork generator.

#include <gtest/gtest.h>

#include "BinaryData.h"
#include "TarnikResources.h"

#include <juce_events/juce_events.h>

#include <cstring>
#include <set>

namespace
{
// Chooses how the picture test checks the four corner pixels of an image: the transparent case
// allows alpha up to 0x30 of 255, the opaque case needs exactly 255, and the any case checks
// nothing.
enum class Corners
{
    transparent, // icons, buttons, pointers: the control itself and at most a faint shadow
    opaque,      // full-panel backgrounds
    any          // plates with rounded corners and other fields
};

// One row of the picture table: the shared drawable, the embedded PNG bytes it should come from,
// the size its IHDR header must declare, and the corner rule that applies to it.
struct PictureCase
{
    const char* name;
    // When null, the picture test decodes the bytes itself, so the size and corner checks still
    // run on these pictures.
    const juce::Drawable* drawable; // null for the per-knob pointers, decoded by the editor
    const char* data;
    // Byte count of data; the picture test asserts it exceeds 33 before reading header bytes up to
    // offset 25.
    int size;
    int width, height;
    Corners corners;
};

// Builds a new table on each call from the shared drawables' current pointers, so a test sees
// whatever the resources hold at that moment.
std::vector<PictureCase> pictureCases()
{
    using namespace BinaryData;
    using C = Corners;
    namespace P = TarnikPics;

    // Both bypass rows point at the same bypass_button_click bytes. That is why
    // BypassOnAndOffAreTwoDrawablesOfOneImage expects two distinct drawables with identical
    // pixels.
    return {
        { "MAIN_BACKGROUND", P::MAIN_BACKGROUND.get(), main_background_png, main_background_pngSize, 1921, 1081, C::opaque },
        { "TARNIK_LOGO_PIC", P::TARNIK_LOGO_PIC.get(), tarnik_logo_png, tarnik_logo_pngSize, 262, 33, C::transparent },
        { "PLUGIN_LOGO_PIC", P::PLUGIN_LOGO_PIC.get(), plugin_logo_png, plugin_logo_pngSize, 449, 37, C::transparent },
        { "LOGO_PIC", P::LOGO_PIC.get(), logo_png, logo_pngSize, 195, 95, C::transparent },
        { "SIZE_CHANGER_CLICK_ON_PIC", P::SIZE_CHANGER_CLICK_ON_PIC.get(), size_changer_click_on_png, size_changer_click_on_pngSize, 93, 92, C::transparent },
        { "SIZE_CHANGER_CLICK_OFF_PIC", P::SIZE_CHANGER_CLICK_OFF_PIC.get(), size_changer_click_off_png, size_changer_click_off_pngSize, 94, 92, C::transparent },
        { "MIX_BACKGROUND", P::MIX_BACKGROUND.get(), mix_background_png, mix_background_pngSize, 1311, 277, C::any },
        { "PARAM_KNOB_PIC", P::PARAM_KNOB_PIC.get(), param_knob_png, param_knob_pngSize, 123, 123, C::transparent },
        { "DB_KNOB_BASE", P::DB_KNOB_BASE.get(), db_knob_base_png, db_knob_base_pngSize, 161, 161, C::transparent },
        { "AUTO_MIX_ON_PIC", P::AUTO_MIX_ON_PIC.get(), auto_mix_on_png, auto_mix_on_pngSize, 35, 15, C::transparent },
        { "AUTO_MIX_OFF_PIC", P::AUTO_MIX_OFF_PIC.get(), auto_mix_off_png, auto_mix_off_pngSize, 35, 15, C::transparent },
        { "EYE_ON_PIC", P::EYE_ON_PIC.get(), eye_on_png, eye_on_pngSize, 26, 15, C::transparent },
        { "EYE_OFF_PIC", P::EYE_OFF_PIC.get(), eye_off_png, eye_off_pngSize, 26, 13, C::transparent },
        { "SIDECHAIN_CLOCK_ON", P::SIDECHAIN_CLOCK_ON.get(), sidechain_clock_on_png, sidechain_clock_on_pngSize, 15, 15, C::transparent },
        { "SIDECHAIN_CLOCK_OFF", P::SIDECHAIN_CLOCK_OFF.get(), sidechain_clock_off_png, sidechain_clock_off_pngSize, 15, 15, C::transparent },
        { "BYPASS_BUTTON_CLICK_OFF", P::BYPASS_BUTTON_CLICK_OFF.get(), bypass_button_click_png, bypass_button_click_pngSize, 28, 13, C::any },
        { "BYPASS_BUTTON_CLICK_ON", P::BYPASS_BUTTON_CLICK_ON.get(), bypass_button_click_png, bypass_button_click_pngSize, 28, 13, C::any },
        { "FORCE_SLIDER_BG", P::FORCE_SLIDER_BG.get(), force_slider_bg_png, force_slider_bg_pngSize, 11, 144, C::any },
        { "CORNER_COMPONENT_BG", P::CORNER_COMPONENT_BG.get(), corner_component_bg_png, corner_component_bg_pngSize, 109, 137, C::any },
        { "AUTOMAKEUP_ON", P::AUTOMAKEUP_ON.get(), automakeup_on_png, automakeup_on_pngSize, 44, 13, C::transparent },
        { "AUTOMAKEUP_OFF", P::AUTOMAKEUP_OFF.get(), automakeup_off_png, automakeup_off_pngSize, 44, 13, C::transparent },
        { "SWAP_BUTTON_BG", P::SWAP_BUTTON_BG.get(), swap_button_bg_png, swap_button_bg_pngSize, 46, 9, C::transparent },
        { "SWAP_BUTTON", P::SWAP_BUTTON.get(), swap_button_png, swap_button_pngSize, 17, 10, C::transparent },
        { "GAIN_BACKGROUND", P::GAIN_BACKGROUND.get(), gain_background_png, gain_background_pngSize, 202, 897, C::any },
        { "SLIDER_RAIL_PIC", P::SLIDER_RAIL_PIC.get(), slider_rail_png, slider_rail_pngSize, 49, 736, C::any },
        { "WAVE_VISUALIZER_BG", P::WAVE_VISUALIZER_BG.get(), wave_visualizer_bg_png, wave_visualizer_bg_pngSize, 1310, 586, C::opaque },
        { "SAVE_OPEN_BUTTON_CLICK_OFF", P::SAVE_OPEN_BUTTON_CLICK_OFF.get(), save_open_button_click_off_png, save_open_button_click_off_pngSize, 114, 40, C::transparent },
        { "SAVE_OPEN_BUTTON_CLICK_ON", P::SAVE_OPEN_BUTTON_CLICK_ON.get(), save_open_button_click_on_png, save_open_button_click_on_pngSize, 114, 40, C::transparent },
        { "LEFT_ARROW_CLICK_OFF", P::LEFT_ARROW_CLICK_OFF.get(), left_arrow_click_off_png, left_arrow_click_off_pngSize, 18, 18, C::transparent },
        { "LEFT_ARROW_CLICK_ON", P::LEFT_ARROW_CLICK_ON.get(), left_arrow_click_on_png, left_arrow_click_on_pngSize, 18, 18, C::transparent },
        { "RIGHT_ARROW_CLICK_OFF", P::RIGHT_ARROW_CLICK_OFF.get(), right_arrow_click_off_png, right_arrow_click_off_pngSize, 18, 18, C::transparent },
        { "RIGHT_ARROW_CLICK_ON", P::RIGHT_ARROW_CLICK_ON.get(), right_arrow_click_on_png, right_arrow_click_on_pngSize, 18, 18, C::transparent },
        { "USER_PRESET_TEXT_PIC", P::USER_PRESET_TEXT_PIC.get(), user_preset_text_png, user_preset_text_pngSize, 288, 42, C::transparent },
        { "POPWIN_BACKGROUND", P::POPWIN_BACKGROUND.get(), popwin_background_png, popwin_background_pngSize, 721, 380, C::any },
        { "POPWIN_BUTTON_ON", P::POPWIN_BUTTON_ON.get(), popwin_button_on_png, popwin_button_on_pngSize, 114, 41, C::transparent },
        { "POPWIN_BUTTON_OFF", P::POPWIN_BUTTON_OFF.get(), popwin_button_off_png, popwin_button_off_pngSize, 114, 41, C::transparent },
        { "knob_pointer_png", nullptr, knob_pointer_png, knob_pointer_pngSize, 32, 32, C::transparent },
        { "knob_pointer_auto_png", nullptr, knob_pointer_auto_png, knob_pointer_auto_pngSize, 32, 32, C::transparent },
    };
}

// Reads four bytes as an unsigned big-endian number, the byte order of PNG header fields. For
// example, bytes 00 00 07 81 give 0x781 = 1921, the width MAIN_BACKGROUND must declare. The caller
// must make sure four bytes are readable at p.
juce::uint32 bigEndian32 (const char* p)
{
    // Casts to unsigned bytes first, so bytes of 0x80 and above do not sign-extend before the
    // shift.
    const auto* b = reinterpret_cast<const juce::uint8*> (p);
    return ((juce::uint32) b[0] << 24) | ((juce::uint32) b[1] << 16) | ((juce::uint32) b[2] << 8) | (juce::uint32) b[3];
}

// Returns an invalid Image when the drawable is null or is not a DrawableImage. dynamic_cast
// yields null in both cases, so callers can detect either with isValid().
juce::Image imageOf (const juce::Drawable* drawable)
{
    if (auto* image = dynamic_cast<const juce::DrawableImage*> (drawable))
        return image->getImage();

    return {};
}

// Compares pixel by pixel through getPixelAt, so two images with different pixel formats still
// match if their colours agree. Two empty images count as equal, because the loops never run.
bool samePixels (const juce::Image& a, const juce::Image& b)
{
    // Different bounds fail at once, which also keeps the loops inside both images.
    if (a.getBounds() != b.getBounds())
        return false;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}

// Lays text out and returns the ink's bounds: empty if the face has no outlines.
juce::Rectangle<float> inkOf (const juce::Font& font, const juce::String& text)
{
    juce::GlyphArrangement glyphs;
    // Sets the text at a fixed height of 20 with its baseline at the origin, so two calls with the
    // same face and text give comparable bounds.
    glyphs.addLineOfText (font.withHeight (20.0f), text, 0.0f, 0.0f);
    juce::Path path;
    // Outlines every glyph into one path. A face with no outlines leaves the path empty, and then
    // its bounds are empty too.
    glyphs.createPath (path);
    return path.getBounds();
}
} // namespace

//==============================================================================
TEST (Pictures, EachIsAnRgbaPngOfItsSizeAndDecodesToThatSize)
{
    // The table is built inside the test, so the shared drawables must already exist before any
    // test runs.
    for (const auto& c : pictureCases())
    {
        // Tags each failure with the picture's name, since every picture runs in one test body.
        SCOPED_TRACE (c.name);

        // PNG signature, then the IHDR chunk: width, height, bit depth 8, colour type 6 (RGBA)
        ASSERT_GT (c.size, 33);
        EXPECT_EQ (0, std::memcmp (c.data, "\x89PNG\r\n\x1a\n", 8));
        // Offsets follow the PNG layout: an 8-byte signature, a 4-byte chunk length at 8, the
        // chunk type at 12, width at 16, height at 20, bit depth at 24 and colour type at 25.
        EXPECT_EQ (0, std::memcmp (c.data + 12, "IHDR", 4));
        // Compares as unsigned, because bigEndian32 returns a uint32 and the table holds int.
        EXPECT_EQ ((juce::uint32) c.width, bigEndian32 (c.data + 16));
        EXPECT_EQ ((juce::uint32) c.height, bigEndian32 (c.data + 20));
        EXPECT_EQ (8, c.data[24]);
        EXPECT_EQ (6, c.data[25]);

        // Owns a drawable decoded only for this row and releases it at the end of the iteration.
        // Shared drawables stay owned by TarnikPics.
        std::unique_ptr<juce::Drawable> decodedHere;
        auto* drawable = c.drawable;

        if (drawable == nullptr)
        {
            // Decodes from the same bytes the editor would use, so the pointer rows get the same
            // size and corner checks.
            decodedHere = juce::Drawable::createFromImageData (c.data, (size_t) c.size);
            drawable = decodedHere.get();
        }

        const auto image = imageOf (drawable);
        // Stops this row at once, because the size and pixel checks below would read from an
        // invalid image.
        ASSERT_TRUE (image.isValid()) << "not decoded into an image drawable";
        EXPECT_EQ (c.width, image.getWidth());
        EXPECT_EQ (c.height, image.getHeight());
        // Checks the decoded image as well as the header, since colour type 6 in the header does
        // not by itself prove the decoded image has alpha.
        EXPECT_TRUE (image.hasAlphaChannel());

        // Uses the last valid index on each axis. For a 15x15 picture the corners are (0,0),
        // (14,0), (0,14) and (14,14).
        const juce::Point<int> corners[] = { { 0, 0 }, { c.width - 1, 0 }, { 0, c.height - 1 }, { c.width - 1, c.height - 1 } };

        for (const auto p : corners)
        {
            const auto alpha = image.getPixelAt (p.x, p.y).getAlpha();

            // The any case falls through both branches, so rounded plates and fields can have
            // corners of any alpha.
            if (c.corners == Corners::transparent)
            {
                EXPECT_LE (alpha, 0x30) << "corner " << p.x << "," << p.y;
            }
            else if (c.corners == Corners::opaque)
            {
                EXPECT_EQ (255, alpha) << "corner " << p.x << "," << p.y;
            }
        }
    }
}

TEST (Pictures, BypassOnAndOffAreTwoDrawablesOfOneImage)
{
    // Checks first that ON and OFF are separate objects, so the pixel comparison below is not an
    // object compared with itself.
    ASSERT_NE (TarnikPics::BYPASS_BUTTON_CLICK_ON.get(), TarnikPics::BYPASS_BUTTON_CLICK_OFF.get());
    // Equal pixels show both drawables were decoded from the same bytes.
    EXPECT_TRUE (samePixels (imageOf (TarnikPics::BYPASS_BUTTON_CLICK_ON.get()), imageOf (TarnikPics::BYPASS_BUTTON_CLICK_OFF.get())));
}

TEST (Pictures, PointersAreAShortTickAtTopCentreInTheirColours)
{
    // The knobs rotate the pointer about its centre with 0 at 12 o'clock, so the tick
    // must stand at the top and leave the rest of the square clear.
    struct Case
    {
        // Both pointer images are read straight from the embedded bytes, not through TarnikPics,
        // since the editor decodes them itself.
        const char* data;
        int size;
        // Expected colour as 0xRRGGBB without alpha. For example, 0xe9f2f4 gives red 0xe9 = 233,
        // green 0xf2 = 242 and blue 0xf4 = 244.
        juce::uint32 rgb;
    };

    const Case cases[] = { { BinaryData::knob_pointer_png, BinaryData::knob_pointer_pngSize, 0xe9f2f4 },
                           { BinaryData::knob_pointer_auto_png, BinaryData::knob_pointer_auto_pngSize, 0x626868 } };

    for (const auto& c : cases)
    {
        // Traces by colour, as the cases carry no names.
        SCOPED_TRACE (juce::String::toHexString ((int) c.rgb).toStdString());
        const auto image = juce::ImageFileFormat::loadFrom (c.data, (size_t) c.size);
        ASSERT_TRUE (image.isValid());

        // (16, 6) sits on the centre column of the 32x32 square, in the upper half where the tick
        // must stand.
        const auto tick = image.getPixelAt (16, 6);
        // An alpha of 0.75 within ±0.03 means the stored alpha byte must round to roughly 184 to
        // 199 of 255.
        EXPECT_NEAR (0.75f, tick.getFloatAlpha(), 0.03f);
        // (8-bit premultiplied storage rounds the colour a little)
        EXPECT_NEAR ((int) (c.rgb >> 16) & 0xff, tick.getRed(), 4);
        EXPECT_NEAR ((int) (c.rgb >> 8) & 0xff, tick.getGreen(), 4);
        EXPECT_NEAR ((int) c.rgb & 0xff, tick.getBlue(), 4);

        // The whole lower half, rows 16 to 31 across all 32 columns, must be fully transparent.
        // ASSERT stops at the first stray pixel instead of reporting up to 512 failures.
        for (int y = 16; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                ASSERT_EQ (0, image.getPixelAt (x, y).getAlpha()) << x << "," << y;
    }
}

//==============================================================================
TEST (Fonts, EachIsItsEmbeddedFaceAtTheDefaultHeight)
{
    struct Case
    {
        const char* name;
        // Holds references, so the test inspects the shared font objects themselves and not
        // copies.
        const juce::Font& font;
        const char* data;
        int size;
        const char* family;
        const char* style;
    };

    // the swap is deliberate: MONTSERRAT is Droid Sans Bold
    const Case cases[] = { { "MONTSERRAT", TarnikFonts::MONTSERRAT, BinaryData::DroidSansBold_ttf, BinaryData::DroidSansBold_ttfSize, "Droid Sans", "Bold" },
                           { "TEXT_SOMETYPE", TarnikFonts::TEXT_SOMETYPE, BinaryData::MontserratSemiBold_ttf, BinaryData::MontserratSemiBold_ttfSize, "Montserrat", "SemiBold" } };

    // Each case checks the name and style, the default height, that the embedded file is the
    // stated face, and that the shared font draws the same outlines as that file.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (juce::String (c.family), c.font.getTypefaceName());
        EXPECT_EQ (juce::String (c.style), c.font.getTypefaceStyle());
        // Compares with a default-constructed Font's height, whatever that is, rather than a fixed
        // number.
        EXPECT_EQ (juce::Font().getHeight(), c.font.getHeight());

        // the embedded file really is that face
        const auto file = juce::Typeface::createSystemTypefaceFor (c.data, (size_t) c.size);
        EXPECT_EQ (juce::String (c.family), file->getName());
        EXPECT_EQ (juce::String (c.style), file->getStyle());

        // and text set in the shared font has exactly that face's shapes
        EXPECT_FALSE (inkOf (c.font, "Veldrin -24 dB").isEmpty()) << "the face draws nothing";
        // inkOf sets both at height 20, so equal bounds mean the shared font draws exactly the
        // embedded face's glyph shapes.
        EXPECT_EQ (inkOf (juce::Font (file), "Veldrin -24 dB"), inkOf (c.font, "Veldrin -24 dB"));
        // Ascent is compared too, since equal ink bounds alone do not pin down line metrics.
        EXPECT_FLOAT_EQ (file->getAscent(), c.font.getTypefacePtr()->getAscent());
    }
}

//==============================================================================
TEST (Colours, HoldTheirArgbValues)
{
    struct Case
    {
        const char* name;
        // A reference, so the address check at the end compares the shared constants themselves.
        const juce::Colour& colour;
        // Expected value as 0xAARRGGBB. The four *_MAIN_COLOUR entries have alpha 0xb2, not 0xff,
        // so they are partly transparent.
        juce::uint32 argb;
    };

    namespace C = TarnikColours;
    const Case cases[] = {
        { "AUDIO_VIEWER_GB_COLOUR", C::AUDIO_VIEWER_GB_COLOUR, 0xff23282c },
        { "AUDIO_VIEWER_FILL_COLOUR", C::AUDIO_VIEWER_FILL_COLOUR, 0xffffffff },
        { "ACTIVE_COLOUR", C::ACTIVE_COLOUR, 0xff6f7b80 },
        { "IN_ACTIVE_COLOUR", C::IN_ACTIVE_COLOUR, 0xff484e51 },
        { "LABEL_COLOUR", C::LABEL_COLOUR, 0xffa2b4ba },
        { "FORCE_LABEL_COLOUR", C::FORCE_LABEL_COLOUR, 0xff5a5e60 },
        { "TRESHOLD_MAIN_COLOUR", C::TRESHOLD_MAIN_COLOUR, 0xb255cb62 },
        { "RATIO_MAIN_COLOUR", C::RATIO_MAIN_COLOUR, 0xb263f6f6 },
        { "ATTACK_MAIN_COLOUR", C::ATTACK_MAIN_COLOUR, 0xb23c9ef0 },
        { "RELEASE_MAIN_COLOUR", C::RELEASE_MAIN_COLOUR, 0xb25263e8 },
        { "MIX_FRAME_COLOUR", C::MIX_FRAME_COLOUR, 0xff40474f },
        { "LED_BORDER_COLOUR", C::LED_BORDER_COLOUR, 0xff32393e },
        { "LED_TOP_COLOUR", C::LED_TOP_COLOUR, 0xff788489 },
        { "LED_MIDDLE_COLOUR", C::LED_MIDDLE_COLOUR, 0xff363d43 },
        { "LED_BOTTOM_COLOUR", C::LED_BOTTOM_COLOUR, 0xff363d43 },
    };

    // Streams the name into each failure, because these checks run in a loop without SCOPED_TRACE.
    for (const auto& c : cases)
        EXPECT_EQ (c.argb, c.colour.getARGB()) << c.name;

    // equal values, but two constants
    EXPECT_NE (&C::LED_MIDDLE_COLOUR, &C::LED_BOTTOM_COLOUR);
}

//==============================================================================
TEST (ArtworkGenerator, ReproducesTheCommittedPicturesByteForByte)
{
    // VELDRIN_SOURCE_DIR must be a compile-time string naming the source tree that holds Resources
    // and docs.
    const juce::File source (VELDRIN_SOURCE_DIR);
    const auto committed = source.getChildFile ("Resources");
    const auto committedSheet = source.getChildFile ("docs/artwork-contact-sheet.png");

    // The destructor removes the scratch directory even when an ASSERT below ends the test early.
    struct ScratchDir
    {
        // getNonexistentChildFile picks an unused name, so runs on the same machine do not share
        // output.
        juce::File dir = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("veldrin-artgen", {}, false);
        ~ScratchDir() { dir.deleteRecursively(); }
    } scratch;

    const auto out = scratch.dir;
    // Only the top directory is created here. The Resources and docs subdirectories are left to
    // the tool.
    ASSERT_TRUE (out.createDirectory());
    const auto sheet = out.getChildFile ("docs/artwork-contact-sheet.png");

    juce::ChildProcess tool;
    // Arguments are the committed Resources directory, the output Resources directory and the
    // contact-sheet path, in that order. A failure to start stops the test.
    ASSERT_TRUE (tool.start (juce::StringArray { VELDRIN_ARTGEN_PATH, committed.getFullPathName(), out.getChildFile ("Resources").getFullPathName(), sheet.getFullPathName() }));
    // All of the tool's output is read before the exit code is asked for, and it is attached to
    // the failure message.
    const auto log = tool.readAllProcessOutput();
    ASSERT_EQ (0u, tool.getExitCode()) << log;

    // Collects the .png file names directly inside a directory, without recursing, so both sides
    // can be compared as sets.
    const auto names = [] (const juce::File& dir)
    {
        std::set<juce::String> result;
        for (const auto& f : dir.findChildFiles (juce::File::findFiles, false, "*.png"))
            result.insert (f.getFileName());
        return result;
    };

    const auto drawn = names (out.getChildFile ("Resources"));
    // Compares which files exist, so a picture that is only committed, or only drawn, is reported
    // by name.
    EXPECT_EQ (names (committed), drawn) << "the tool and Resources/ disagree about which pictures exist";

    // Two files count as equal only if both load and their bytes match. A file that fails to load
    // counts as different.
    const auto sameBytes = [] (const juce::File& a, const juce::File& b)
    {
        juce::MemoryBlock x, y;
        return a.loadFileAsData (x) && b.loadFileAsData (y) && x == y;
    };

    // Loops over the drawn names, so a committed file the tool did not draw is reported by the set
    // check above, not here.
    for (const auto& name : drawn)
        EXPECT_TRUE (sameBytes (committed.getChildFile (name), out.getChildFile ("Resources").getChildFile (name)))
            << name << " differs from what tools/artgen draws: run scripts/regenerate-artwork.sh";

    EXPECT_TRUE (sameBytes (committedSheet, sheet)) << "docs/artwork-contact-sheet.png is out of date: run scripts/regenerate-artwork.sh";
}

//==============================================================================
// Last in this file on purpose: it starts and stops JUCE, as a host does around its
// plug-in sessions, while the shared objects built at load time live on.
TEST (SharedResources, OutliveJuceSessions)
{
    // Uses only the shared fonts and background, which were built before main, and draws with them
    // inside whatever JUCE session is current.
    const auto check = []
    {
        EXPECT_FALSE (inkOf (TarnikFonts::MONTSERRAT, "Session").isEmpty());
        EXPECT_FALSE (inkOf (TarnikFonts::TEXT_SOMETYPE, "Session").isEmpty());

        // A cleared 96x56 ARGB software image, so every pixel starts fully transparent.
        auto canvas = juce::Image (juce::Image::ARGB, 96, 56, true, juce::SoftwareImageType());
        {
            // The Graphics context is scoped to end before the pixel is read.
            juce::Graphics g (canvas);
            // Stretches the full background into the canvas, so every pixel is covered by scaled
            // background artwork.
            TarnikPics::MAIN_BACKGROUND->drawWithin (g, canvas.getBounds().toFloat(), juce::RectanglePlacement::stretchToFit, 1.0f);
            g.setColour (juce::Colours::white);
            g.setFont (TarnikFonts::MONTSERRAT.withHeight (20.0f));
            g.drawText ("IN", canvas.getBounds(), juce::Justification::centred);
        }
        // Checks the centre pixel at (48, 28), where both the stretched background and the centred
        // text land. An alpha of 255 shows the drawing reached the canvas.
        EXPECT_EQ (255, canvas.getPixelAt (48, 28).getAlpha());
    };

    // Two sessions, so the second runs after the first ScopedJuceInitialiser_GUI has shut JUCE
    // down.
    for (int session = 0; session < 2; ++session)
    {
        SCOPED_TRACE (session);
        // Starts JUCE for this iteration and shuts it down when the iteration ends.
        juce::ScopedJuceInitialiser_GUI juce;
        check();
    }
}

int main (int argc, char** argv)
{
    // No JUCE session here on purpose: the shared resources were built during static
    // initialisation, before main, exactly as when a host loads the plug-in.
    ::testing::InitGoogleTest (&argc, argv);
    // With default settings, gtest runs the tests in the order they are defined, which puts
    // SharedResources last.
    return RUN_ALL_TESTS();
}
