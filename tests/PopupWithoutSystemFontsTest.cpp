// The pop-up's warning sign on a machine without system fonts: its "!" is cut from our own face.
// JUCE reads JUCE_FONT_PATH instead of the font configuration when it first lists the system's
// fonts, so this executable points it at an empty folder before anything draws text.

#include "EditorTestKit.h"
#include "TarnikPopupWindow.h"

#include <cstdlib>

namespace
{
int inkPixels (const juce::Image& image)
{
    int count = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            count += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;

    return count;
}
} // namespace

TEST (PopupWithoutSystemFonts, TheWarningSignShowsItsMark)
{
    const juce::TemporaryFile emptyFolder;
    ASSERT_TRUE (emptyFolder.getFile().createDirectory());
    ::setenv ("JUCE_FONT_PATH", emptyFolder.getFile().getFullPathName().toRawUTF8(), 1);

    {
        juce::Image probe (juce::Image::ARGB, 200, 60, true);
        juce::Graphics g (probe);
        g.setColour (juce::Colours::white);
        g.setFont (juce::Font (juce::Font::getDefaultSansSerifFontName(), 40.0f, juce::Font::bold));
        g.drawText ("!!!", probe.getBounds(), juce::Justification::centred);
        ASSERT_EQ (inkPixels (probe), 0) << "system fonts are still reachable: the test proves nothing";
    }

    TarnikPopupWindow popup ("OK", "message", [] {});
    popup.setSize (336, 195);
    const auto picture = editorkit::snapshot (popup);
    editorkit::savePng (picture, editorkit::outputFolder().getChildFile ("popup-without-system-fonts.png"));

    // The sign's centre column: white triangle, with the mark's stroke and dot as holes in it.
    const auto w = 336.0f, h = 195.0f;
    const auto size = (int) (w * 0.17f), top = (int) (h * 0.21f);
    const auto buttonX = (int) ((w - 0.25f * w) * 0.5f);
    const auto left = (int) ((float) (buttonX - size) * 0.5f);
    const auto x = left + size / 2;
    int solid = 0, holes = 0;

    for (int y = top + size / 3; y < top + size - 2; ++y)
        (picture.getPixelAt (x, y).getAlpha() > 200 ? solid : holes) += 1;

    EXPECT_GT (solid, 0);
    EXPECT_GT (holes, size / 4);
}
