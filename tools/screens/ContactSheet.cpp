/*
 * Lays out each group's pictures in rows across a sheet of fixed width, then paints the whole
 * sheet. The work takes two passes. The first pass sizes every cell, wraps the rows and records
 * where each heading and cell goes, and this also gives the total height. The second pass makes an
 * image of that height and draws the title, the headings, the cards, the pictures and the captions
 * at the recorded places. Zoomed groups are enlarged before they are measured, so the layout uses
 * the size that will be drawn.
 */
#include "Screens.h"

#include "TarnikResources.h"

namespace screens
{
namespace
{
    constexpr int sheetWidth = 1800;
    constexpr int margin = 32;
    constexpr int gap = 28;
    constexpr int captionHeight = 36;
    constexpr int headingHeight = 40;

    const juce::Colour paper { 0xff1b1f22 };
    const juce::Colour card { 0xff262b2f };

    // Every pixel becomes a zoom x zoom square: what the editor draws, only bigger.
    juce::Image enlarged (const juce::Image& image, int zoom)
    {
        // A zoom of one or less leaves the image as it is.
        if (zoom <= 1)
            return image;

        juce::Image big (juce::Image::ARGB, image.getWidth() * zoom, image.getHeight() * zoom, true);
        const juce::Image::BitmapData from (image, juce::Image::BitmapData::readOnly);
        juce::Image::BitmapData to (big, juce::Image::BitmapData::writeOnly);

        // Each target pixel takes the source pixel at (x / zoom, y / zoom). With zoom 3, target
        // columns 0 to 2 read source column 0 and columns 3 to 5 read column 1, so no blending
        // softens the edges.
        for (int y = 0; y < big.getHeight(); ++y)
            for (int x = 0; x < big.getWidth(); ++x)
                to.setPixelColour (x, y, from.getPixelColour (x / zoom, y / zoom));

        return big;
    }

    struct Placed
    {
        const Cell* cell;
        juce::Image picture;
        juce::Rectangle<int> area; // picture and caption
    };

    struct PlacedGroup
    {
        const Group* group;
        int headingY;
        std::vector<Placed> cells;
    };

    juce::Font captionFont() { return TarnikFonts::MONTSERRAT.withHeight (14.0f); }
} // namespace

juce::Image paintContactSheet (const Sheet& sheet, const std::vector<Group>& groups)
{
    std::vector<PlacedGroup> placed;
    // The first heading starts at 120, below the title band (28 to 68) and the subtitle (70 to
    // 92).
    auto y = 120;

    for (const auto& group : groups)
    {
        PlacedGroup pg { &group, y, {} };
        y += headingHeight;
        auto x = margin, rowHeight = 0;

        for (const auto& cell : group.cells)
        {
            auto picture = enlarged (cell.image, group.zoom);
            // A cell is as wide as the widest of three things: its picture, its caption text plus
            // 4, or 90. A 40 px picture whose caption measures 60 px therefore gets a cell 90 px
            // wide.
            const auto w = juce::jmax (picture.getWidth(), juce::roundToInt (captionFont().getStringWidthFloat (cell.caption)) + 4, 90);
            const auto h = picture.getHeight() + captionHeight;

            // A cell wraps once its right edge would pass 1768 (sheetWidth - margin). The x >
            // margin test keeps a cell wider than the sheet on the current row instead of wrapping
            // to a row that stays empty.
            if (x + w > sheetWidth - margin && x > margin)
            {
                x = margin;
                y += rowHeight + gap;
                rowHeight = 0;
            }

            pg.cells.push_back ({ &cell, picture, { x, y, w, h } });
            x += w + gap;
            rowHeight = juce::jmax (rowHeight, h);
        }

        // This moves past the group's last row, with 12 px more than the usual gap before the next
        // heading.
        y += rowHeight + gap + 12;
        placed.push_back (std::move (pg));
    }

    // The height comes out of the first pass. The image starts transparent and is then covered
    // with the paper colour.
    juce::Image image (juce::Image::ARGB, sheetWidth, y + margin, true);
    juce::Graphics g (image);
    g.fillAll (paper);

    g.setColour (TarnikColours::LABEL_COLOUR);
    g.setFont (TarnikFonts::MONTSERRAT.withHeight (30.0f));
    g.drawText ("Veldrin Compressor - " + sheet.title, margin, 28, sheetWidth - 2 * margin, 40, juce::Justification::centredLeft);
    g.setColour (TarnikColours::ACTIVE_COLOUR);
    g.setFont (TarnikFonts::MONTSERRAT.withHeight (15.0f));
    g.drawText ("Rendered by tools/screens (veldrin-screens). Each control at the size the editor gives it; "
                "\"x N\" groups are enlarged pixel for pixel.",
                margin, 70, sheetWidth - 2 * margin, 22, juce::Justification::centredLeft);

    for (const auto& pg : placed)
    {
        const auto& group = *pg.group;
        g.setColour (TarnikColours::LABEL_COLOUR);
        g.setFont (TarnikFonts::MONTSERRAT.withHeight (19.0f));
        g.drawText (group.title + (group.zoom > 1 ? "   (x " + juce::String (group.zoom) + ")" : juce::String()),
                    margin, pg.headingY + 6, sheetWidth - 2 * margin, 24, juce::Justification::centredLeft);
        g.setColour (TarnikColours::IN_ACTIVE_COLOUR);
        g.fillRect (margin, pg.headingY + 33, sheetWidth - 2 * margin, 1);

        for (const auto& p : pg.cells)
        {
            // The picture sits at the top left of its area. The area can be wider than the picture
            // when the caption needs more room.
            const auto picture = p.area.withSize (p.picture.getWidth(), p.picture.getHeight());
            g.setColour (card);
            // The card reaches 8 px past the area on each side, and this stays inside the 28 px
            // gap between cells.
            g.fillRect (p.area.expanded (8));
            g.setColour (juce::Colours::white.withAlpha (0.08f));
            g.drawRect (picture.expanded (1), 1);
            g.setOpacity (1.0f);
            g.drawImageAt (p.picture, picture.getX(), picture.getY());

            g.setFont (captionFont());
            g.setColour (TarnikColours::LABEL_COLOUR);
            g.drawText (p.cell->caption, p.area.getX(), picture.getBottom() + 4, p.area.getWidth(), 16, juce::Justification::centredLeft, false);
            g.setColour (TarnikColours::ACTIVE_COLOUR);
            // The size line uses the cell's original image, so a zoomed group still reports the
            // real pixel size of the control.
            g.drawText (juce::String (p.cell->image.getWidth()) + " x " + juce::String (p.cell->image.getHeight()),
                        p.area.getX(), picture.getBottom() + 19, p.area.getWidth(), 15, juce::Justification::centredLeft, false);
        }
    }

    return image;
}
} // namespace screens
