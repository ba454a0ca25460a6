#include "TarnikResources.h"

#include "BinaryData.h"

#include <mutex>

// All three namespaces are defined in this one file, so they are built in the order
// written here, while the binary loads. Other files' statics, JUCE's among them, may
// not be built yet at that point (the order between files is up to the linker), so
// nothing here may lean on them: decoding the PNGs does not, but loading a font does
// (JUCE reads the system's font configuration the first time any face is created).
// The fonts are therefore complete Font objects from the start, while their faces
// are read from the embedded data on first use.

namespace
{
std::unique_ptr<juce::Drawable> picture (const char* data, int size)
{
    return juce::Drawable::createFromImageData (data, (size_t) size);
}

// Answers to the embedded face's family and style at once and hands everything
// else to that face, created from the embedded TrueType data when first needed.
// The face is given back when JUCE shuts down (the host closing the last instance),
// together with JUCE's own font list, and is read again if used after that.
class EmbeddedTypeface final : public juce::Typeface
{
public:
    EmbeddedTypeface (const char* familyName, const char* styleName, const char* fontData, int fontDataSize)
        : juce::Typeface (familyName, styleName)
        , data (fontData)
        , size (fontDataSize)
    {
    }

    float getAscent() const override { return face()->getAscent(); }
    float getDescent() const override { return face()->getDescent(); }
    float getHeightToPointsFactor() const override { return face()->getHeightToPointsFactor(); }
    float getStringWidth (const juce::String& text) override { return face()->getStringWidth (text); }
    bool isHinted() const override { return face()->isHinted(); }

    void getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets) override
    {
        face()->getGlyphPositions (text, glyphs, xOffsets);
    }

    bool getOutlineForGlyph (int glyphNumber, juce::Path& path) override
    {
        return face()->getOutlineForGlyph (glyphNumber, path);
    }

    juce::EdgeTable* getEdgeTableForGlyph (int glyphNumber, const juce::AffineTransform& transform, float fontHeight) override
    {
        return face()->getEdgeTableForGlyph (glyphNumber, transform, fontHeight);
    }

private:
    struct ReleaseAtShutdown final : private juce::DeletedAtShutdown
    {
        explicit ReleaseAtShutdown (const EmbeddedTypeface& t)
            : typeface (t)
        {
        }

        ~ReleaseAtShutdown() override
        {
            const std::scoped_lock lock (typeface.mutex);
            typeface.loadedFace = nullptr;
        }

        const EmbeddedTypeface& typeface;
    };

    juce::Typeface::Ptr face() const
    {
        const std::scoped_lock lock (mutex);

        if (loadedFace == nullptr)
        {
            loadedFace = juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
            new ReleaseAtShutdown (*this); // owned by JUCE's shutdown list
        }

        return loadedFace;
    }

    const char* data;
    int size;
    mutable std::mutex mutex;
    mutable juce::Typeface::Ptr loadedFace;
};

juce::Font font (const char* family, const char* style, const char* data, int size)
{
    return juce::Font (juce::Typeface::Ptr (new EmbeddedTypeface (family, style, data, size)));
}
} // namespace

namespace TarnikColours
{
const juce::Colour AUDIO_VIEWER_GB_COLOUR (0xff23282c);
const juce::Colour AUDIO_VIEWER_FILL_COLOUR (0xffffffff);
const juce::Colour ACTIVE_COLOUR (0xff6f7b80);
const juce::Colour IN_ACTIVE_COLOUR (0xff484e51);
const juce::Colour LABEL_COLOUR (0xffa2b4ba);
const juce::Colour FORCE_LABEL_COLOUR (0xff5a5e60);
const juce::Colour TRESHOLD_MAIN_COLOUR (0xb255cb62);
const juce::Colour RATIO_MAIN_COLOUR (0xb263f6f6);
const juce::Colour ATTACK_MAIN_COLOUR (0xb23c9ef0);
const juce::Colour RELEASE_MAIN_COLOUR (0xb25263e8);
const juce::Colour MIX_FRAME_COLOUR (0xff40474f);
const juce::Colour LED_BORDER_COLOUR (0xff32393e);
const juce::Colour LED_TOP_COLOUR (0xff788489);
const juce::Colour LED_MIDDLE_COLOUR (0xff363d43);
const juce::Colour LED_BOTTOM_COLOUR (0xff363d43);
} // namespace TarnikColours

namespace TarnikFonts
{
// the family and style names are those stored in the font files
const juce::Font MONTSERRAT = font ("Droid Sans", "Bold", BinaryData::DroidSansBold_ttf, BinaryData::DroidSansBold_ttfSize);
const juce::Font TEXT_SOMETYPE = font ("Montserrat", "SemiBold", BinaryData::MontserratSemiBold_ttf, BinaryData::MontserratSemiBold_ttfSize);
} // namespace TarnikFonts

namespace TarnikPics
{
using namespace BinaryData;

const std::unique_ptr<juce::Drawable> MAIN_BACKGROUND = picture (main_background_png, main_background_pngSize);
const std::unique_ptr<juce::Drawable> TARNIK_LOGO_PIC = picture (tarnik_logo_png, tarnik_logo_pngSize);
const std::unique_ptr<juce::Drawable> PLUGIN_LOGO_PIC = picture (plugin_logo_png, plugin_logo_pngSize);
const std::unique_ptr<juce::Drawable> LOGO_PIC = picture (logo_png, logo_pngSize);
const std::unique_ptr<juce::Drawable> SIZE_CHANGER_CLICK_ON_PIC = picture (size_changer_click_on_png, size_changer_click_on_pngSize);
const std::unique_ptr<juce::Drawable> SIZE_CHANGER_CLICK_OFF_PIC = picture (size_changer_click_off_png, size_changer_click_off_pngSize);
const std::unique_ptr<juce::Drawable> MIX_BACKGROUND = picture (mix_background_png, mix_background_pngSize);
const std::unique_ptr<juce::Drawable> PARAM_KNOB_PIC = picture (param_knob_png, param_knob_pngSize);
const std::unique_ptr<juce::Drawable> DB_KNOB_BASE = picture (db_knob_base_png, db_knob_base_pngSize);
const std::unique_ptr<juce::Drawable> AUTO_MIX_ON_PIC = picture (auto_mix_on_png, auto_mix_on_pngSize);
const std::unique_ptr<juce::Drawable> AUTO_MIX_OFF_PIC = picture (auto_mix_off_png, auto_mix_off_pngSize);
const std::unique_ptr<juce::Drawable> EYE_ON_PIC = picture (eye_on_png, eye_on_pngSize);
const std::unique_ptr<juce::Drawable> EYE_OFF_PIC = picture (eye_off_png, eye_off_pngSize);
const std::unique_ptr<juce::Drawable> SIDECHAIN_CLOCK_ON = picture (sidechain_clock_on_png, sidechain_clock_on_pngSize);
const std::unique_ptr<juce::Drawable> SIDECHAIN_CLOCK_OFF = picture (sidechain_clock_off_png, sidechain_clock_off_pngSize);
// one picture, two names: the value label's field and the size reference of the
// knobs' button strip
const std::unique_ptr<juce::Drawable> BYPASS_BUTTON_CLICK_OFF = picture (bypass_button_click_png, bypass_button_click_pngSize);
const std::unique_ptr<juce::Drawable> BYPASS_BUTTON_CLICK_ON = picture (bypass_button_click_png, bypass_button_click_pngSize);
const std::unique_ptr<juce::Drawable> FORCE_SLIDER_BG = picture (force_slider_bg_png, force_slider_bg_pngSize);
const std::unique_ptr<juce::Drawable> CORNER_COMPONENT_BG = picture (corner_component_bg_png, corner_component_bg_pngSize);
const std::unique_ptr<juce::Drawable> AUTOMAKEUP_ON = picture (automakeup_on_png, automakeup_on_pngSize);
const std::unique_ptr<juce::Drawable> AUTOMAKEUP_OFF = picture (automakeup_off_png, automakeup_off_pngSize);
const std::unique_ptr<juce::Drawable> SWAP_BUTTON_BG = picture (swap_button_bg_png, swap_button_bg_pngSize);
const std::unique_ptr<juce::Drawable> SWAP_BUTTON = picture (swap_button_png, swap_button_pngSize);
const std::unique_ptr<juce::Drawable> GAIN_BACKGROUND = picture (gain_background_png, gain_background_pngSize);
const std::unique_ptr<juce::Drawable> SLIDER_RAIL_PIC = picture (slider_rail_png, slider_rail_pngSize);
const std::unique_ptr<juce::Drawable> WAVE_VISUALIZER_BG = picture (wave_visualizer_bg_png, wave_visualizer_bg_pngSize);
const std::unique_ptr<juce::Drawable> SAVE_OPEN_BUTTON_CLICK_OFF = picture (save_open_button_click_off_png, save_open_button_click_off_pngSize);
const std::unique_ptr<juce::Drawable> SAVE_OPEN_BUTTON_CLICK_ON = picture (save_open_button_click_on_png, save_open_button_click_on_pngSize);
const std::unique_ptr<juce::Drawable> LEFT_ARROW_CLICK_OFF = picture (left_arrow_click_off_png, left_arrow_click_off_pngSize);
const std::unique_ptr<juce::Drawable> LEFT_ARROW_CLICK_ON = picture (left_arrow_click_on_png, left_arrow_click_on_pngSize);
const std::unique_ptr<juce::Drawable> RIGHT_ARROW_CLICK_OFF = picture (right_arrow_click_off_png, right_arrow_click_off_pngSize);
const std::unique_ptr<juce::Drawable> RIGHT_ARROW_CLICK_ON = picture (right_arrow_click_on_png, right_arrow_click_on_pngSize);
const std::unique_ptr<juce::Drawable> USER_PRESET_TEXT_PIC = picture (user_preset_text_png, user_preset_text_pngSize);
const std::unique_ptr<juce::Drawable> POPWIN_BACKGROUND = picture (popwin_background_png, popwin_background_pngSize);
const std::unique_ptr<juce::Drawable> POPWIN_BUTTON_ON = picture (popwin_button_on_png, popwin_button_on_pngSize);
const std::unique_ptr<juce::Drawable> POPWIN_BUTTON_OFF = picture (popwin_button_off_png, popwin_button_off_pngSize);
} // namespace TarnikPics
