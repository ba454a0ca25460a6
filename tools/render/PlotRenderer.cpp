/*
 * Renders a level analysis into an image with two stacked panels that share a time axis: input and
 * output levels on top, gain reduction below. render sizes every margin, font and stroke from one
 * scale factor taken from the image size, derives each panel's dB span from the analysis summary,
 * and then draws grids, curves and a legend through the local Plot helper, which holds the
 * Graphics context and that scale. Before drawing, the windows are reduced to at most one point
 * per pixel column.
 */
#include "PlotRenderer.h"

#include <cmath>
#include <optional>

namespace veldrin
{
namespace
{
    const juce::Colour background (0xff15181d);
    const juce::Colour panelColour (0xff1d2128);
    const juce::Colour gridColour (0xff2d323b);
    const juce::Colour textColour (0xffd8dde6);
    const juce::Colour dimTextColour (0xff8b93a1);
    const juce::Colour inputColour (0xff5aa9e6);
    const juce::Colour outputColour (0xfff2a541);
    const juce::Colour reductionColour (0xffe5534b);

    using Window = LevelAnalysis::Window;

    // At most one point per pixel column: a column keeps the highest value of its windows,
    // so short transients stay visible on long renders.
    std::vector<std::pair<float, Window>> reduceToColumns (const std::vector<Window>& windows, juce::Rectangle<float> area)
    {
        std::vector<std::pair<float, Window>> points;
        const auto numWindows = (int) windows.size();
        // An empty window list gives zero points, and the drawing helpers then return without
        // drawing anything.
        const auto numPoints = juce::jmin (numWindows, juce::jmax (1, (int) area.getWidth()));

        for (int k = 0; k < numPoints; ++k)
        {
            // The 64-bit products keep k * numWindows from overflowing. Example: 1000 windows over
            // 400 pixels give column 0 windows 0..1 and column 1 windows 2..4.
            const auto first = (int) ((juce::int64) k * numWindows / numPoints);
            const auto last = juce::jmax (first + 1, (int) ((juce::int64) (k + 1) * numWindows / numPoints));
            auto column = windows[(size_t) first];

            for (int i = first + 1; i < last; ++i)
            {
                const auto& w = windows[(size_t) i];
                column.inputRmsDb = juce::jmax (column.inputRmsDb, w.inputRmsDb);
                column.outputRmsDb = juce::jmax (column.outputRmsDb, w.outputRmsDb);
                column.inputPeakDb = juce::jmax (column.inputPeakDb, w.inputPeakDb);
                column.outputPeakDb = juce::jmax (column.outputPeakDb, w.outputPeakDb);
                column.gainReductionDb = juce::jmax (column.gainReductionDb, w.gainReductionDb);
            }

            // The point sits at the centre of its windows as a fraction of the whole run; column 0
            // above lands at 2 / 2 / 1000 = 0.001 of the width.
            const auto centre = ((float) first + (float) last) * 0.5f / (float) numWindows;
            points.emplace_back (area.getX() + centre * area.getWidth(), column);
        }

        return points;
    }

    // Returns the first step from the list that needs no more than maxTicks ticks. Example: a
    // range of 30 with 10 ticks skips 0.1 through 2 (15 ticks) and returns 3.
    double niceStep (double range, int maxTicks)
    {
        for (auto step : { 0.1, 0.2, 0.5, 1.0, 2.0, 3.0, 5.0, 6.0, 10.0, 12.0, 15.0, 20.0, 30.0, 60.0, 120.0, 300.0, 600.0, 1200.0, 1800.0, 3600.0 })
            if (range / step <= maxTicks)
                return step;

        // Past an hour per tick, the step is a whole number of hours.
        return std::ceil (range / maxTicks / 3600.0) * 3600.0;
    }

    juce::String formatTick (double value, double step)
    {
        // Sub-second steps such as 0.5 need one decimal place; coarser steps are labelled as whole
        // numbers.
        return step < 1.0 ? juce::String (value, 1) : juce::String (juce::roundToInt (value));
    }

    class Plot
    {
    public:
        Plot (juce::Graphics& graphics, float scaleFactor)
            : g (graphics)
            , scale (scaleFactor)
        {
        }

        juce::Font font (float size, int style = juce::Font::plain) const { return juce::Font (juce::Font::getDefaultSansSerifFontName(), size * scale, style); }

        // Grid, tick labels and the rotated axis title of one panel; returns the mapping of dB to y.
        std::function<float (float)> drawPanel (juce::Rectangle<float> area, float topDb, float bottomDb, float stepDb, const juce::String& axisTitle)
        {
            g.setColour (panelColour);
            g.fillRoundedRectangle (area.expanded (2.0f * scale), 4.0f * scale);

            // Maps topDb to the panel's top edge and bottomDb to its bottom edge; levels outside
            // the span are clamped so curves stay inside the panel.
            auto toY = [area, topDb, bottomDb] (float db)
            {
                return juce::jmap (juce::jlimit (bottomDb, topDb, db), topDb, bottomDb, area.getY(), area.getBottom());
            };

            g.setFont (font (11.0f));

            // The 0.01 slack keeps float drift from dropping the bottom line. Example: 0 down to
            // -60 in steps of 6 draws 11 lines.
            for (auto db = topDb; db >= bottomDb - 0.01f; db -= stepDb)
            {
                const auto y = toY (db);
                g.setColour (gridColour);
                g.drawHorizontalLine (juce::roundToInt (y), area.getX(), area.getRight());
                g.setColour (dimTextColour);
                g.drawText (juce::String (juce::roundToInt (db)), juce::Rectangle<float> (area.getX() - 44.0f * scale, y - 8.0f * scale, 38.0f * scale, 16.0f * scale), juce::Justification::centredRight);
            }

            // Restores the transform and font on return, so the rotation does not affect later
            // drawing.
            juce::Graphics::ScopedSaveState state (g);
            const auto centre = juce::Point<float> (area.getX() - 58.0f * scale, area.getCentreY());
            g.addTransform (juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi, centre.x, centre.y));
            g.setColour (textColour);
            g.setFont (font (12.5f));
            // The text box is as wide as the panel is tall, so after the quarter turn the title
            // runs along the panel's full height.
            g.drawText (axisTitle, juce::Rectangle<float> (area.getHeight(), 18.0f * scale).withCentre (centre), juce::Justification::centred);
            return toY;
        }

        void drawTimeAxis (juce::Rectangle<float> area, double duration, std::optional<float> labelY)
        {
            // Allows about one tick per 70 scaled pixels and at least 2; render passes a duration
            // of at least one window length.
            const auto step = niceStep (duration, juce::jmax (2, (int) (area.getWidth() / (70.0f * scale))));
            g.setFont (font (11.0f));

            // The tiny slack lets a tick fall exactly on the end time despite accumulated
            // rounding.
            for (double t = 0.0; t <= duration + 1.0e-9; t += step)
            {
                const auto x = area.getX() + (float) (t / duration) * area.getWidth();
                g.setColour (gridColour);
                g.drawVerticalLine (juce::roundToInt (x), area.getY(), area.getBottom());

                if (labelY.has_value())
                {
                    g.setColour (dimTextColour);
                    g.drawText (formatTick (t, step), juce::Rectangle<float> (x - 30.0f * scale, *labelY, 60.0f * scale, 16.0f * scale), juce::Justification::centred);
                }
            }
        }

        // The member pointer selects which window field to plot, so one routine draws RMS levels
        // and gain reduction alike.
        void drawLine (const std::vector<std::pair<float, Window>>& points, float Window::*member, const std::function<float (float)>& toY, juce::Colour colour)
        {
            if (points.empty())
                return;

            juce::Path path;
            path.startNewSubPath (points.front().first, toY (points.front().second.*member));

            for (const auto& [x, w] : points)
                path.lineTo (x, toY (w.*member));

            g.setColour (colour);
            g.strokePath (path, juce::PathStrokeType (1.3f * scale, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        }

        // The area between two curves, or between a curve and a fixed level when `lower` is null.
        void fillBetween (const std::vector<std::pair<float, Window>>& points, float Window::*upper, float Window::*lower, float fixedY, const std::function<float (float)>& toY, juce::Colour colour)
        {
            if (points.empty())
                return;

            juce::Path path;
            path.startNewSubPath (points.front().first, toY (points.front().second.*upper));

            for (const auto& [x, w] : points)
                path.lineTo (x, toY (w.*upper));

            // Walking back along the lower edge closes the outline into one polygon; fixedY is a
            // pixel position and does not go through toY.
            for (auto it = points.rbegin(); it != points.rend(); ++it)
                path.lineTo (it->first, lower != nullptr ? toY (it->second.*lower) : fixedY);

            path.closeSubPath();
            g.setColour (colour);
            g.fillPath (path);
        }

        void drawLegend (juce::Rectangle<float> area, const std::vector<std::pair<juce::String, juce::Colour>>& entries)
        {
            g.setFont (font (11.5f));
            auto x = area.getRight();

            // Entries are laid out right to left from the area's right edge, each as its text with
            // a 14-pixel swatch 6 pixels to its left, then a 14-pixel gap before the next entry.
            for (auto it = entries.rbegin(); it != entries.rend(); ++it)
            {
                const auto textWidth = (float) g.getCurrentFont().getStringWidthFloat (it->first) + 4.0f * scale;
                x -= textWidth;
                g.setColour (textColour);
                g.drawText (it->first, juce::Rectangle<float> (x, area.getY(), textWidth, area.getHeight()), juce::Justification::centredLeft);
                x -= 20.0f * scale;
                g.setColour (it->second);
                g.fillRoundedRectangle (juce::Rectangle<float> (x, area.getCentreY() - 4.0f * scale, 14.0f * scale, 8.0f * scale), 2.0f * scale);
                x -= 14.0f * scale;
            }
        }

    private:
        juce::Graphics& g;
        float scale;
    };
} // namespace

juce::Image PlotRenderer::render (const LevelAnalysis& analysis, const juce::String& title, const juce::String& subtitle, int width, int height)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    // Example: 2400 x 1200 gives scale 2, and 600 x 600 gives min(0.5, 1) = 0.5; the result is
    // clamped to 0.5..4.
    const auto scale = juce::jlimit (0.5f, 4.0f, juce::jmin ((float) width / 1200.0f, (float) height / 600.0f));
    Plot plot (g, scale);

    g.fillAll (background);

    auto bounds = image.getBounds().toFloat().reduced (18.0f * scale, 14.0f * scale);
    g.setColour (textColour);
    g.setFont (plot.font (19.0f, juce::Font::bold));
    g.drawText (title, bounds.removeFromTop (26.0f * scale), juce::Justification::centredLeft);
    g.setColour (dimTextColour);
    g.setFont (plot.font (12.5f));
    g.drawText (subtitle, bounds.removeFromTop (18.0f * scale), juce::Justification::centredLeft);

    bounds.removeFromTop (10.0f * scale);
    // This left margin holds the dB labels, drawn up to 44 scaled pixels left of the panel, and
    // the rotated titles centred 58 scaled pixels to its left.
    bounds.removeFromLeft (66.0f * scale);
    bounds.removeFromRight (6.0f * scale);
    const auto timeTitle = bounds.removeFromBottom (18.0f * scale);
    const auto timeLabels = bounds.removeFromBottom (22.0f * scale);

    // The level panel takes 62% of the height that remains; gain reduction gets the rest after a
    // 16-pixel gap.
    const auto levels = bounds.removeFromTop (bounds.getHeight() * 0.62f);
    bounds.removeFromTop (16.0f * scale);
    const auto reduction = bounds;

    const auto& windows = analysis.getWindows();
    // Without the one-window floor, an empty analysis would give a zero duration and the time axis
    // would divide by it.
    const auto duration = juce::jmax (analysis.getWindowLength(), (double) windows.size() * analysis.getWindowLength());
    const auto& summary = analysis.getSummary();

    // The higher peak is rounded up to a multiple of 6 dB and never goes below 0. Example: a peak
    // of -1.3 gives 0, and +2.5 gives 6; the floor is fixed at -60.
    const auto topDb = juce::jmax (0.0f, std::ceil (juce::jmax (summary.inputPeakDb, summary.outputPeakDb) / 6.0f) * 6.0f);
    const auto levelY = plot.drawPanel (levels, topDb, -60.0f, 6.0f, "Level (dBFS)");

    // Rounded up to a multiple of 3 dB, with at least 6. Example: 13.2 gives 15, drawn in 3 dB
    // steps; anything beyond 24 uses 6 dB steps.
    const auto maxReduction = juce::jmax (6.0f, std::ceil (summary.largestReductionDb / 3.0f) * 3.0f);
    const auto reductionStep = maxReduction > 24.0f ? 6.0f : 3.0f;
    const auto gainY = plot.drawPanel (reduction, 0.0f, -maxReduction, reductionStep, "Gain reduction (dB)");

    // Only the lower panel carries time labels, placed in the strip reserved above the "Time (s)"
    // title.
    plot.drawTimeAxis (levels, duration, std::nullopt);
    plot.drawTimeAxis (reduction, duration, timeLabels.getY() + 4.0f * scale);

    g.setColour (textColour);
    g.setFont (plot.font (12.5f));
    g.drawText ("Time (s)", timeTitle, juce::Justification::centred);

    {
        juce::Graphics::ScopedSaveState state (g);
        // Clipping keeps curved strokes and fills from spilling over the panel's edges.
        g.reduceClipRegion (levels.toNearestInt());
        const auto points = reduceToColumns (windows, levels);
        // Bands go down first, so the RMS lines are drawn on top of them.
        plot.fillBetween (points, &Window::inputPeakDb, &Window::inputRmsDb, 0.0f, levelY, inputColour.withAlpha (0.28f));
        plot.fillBetween (points, &Window::outputPeakDb, &Window::outputRmsDb, 0.0f, levelY, outputColour.withAlpha (0.32f));
        plot.drawLine (points, &Window::inputRmsDb, levelY, inputColour);
        plot.drawLine (points, &Window::outputRmsDb, levelY, outputColour);
    }

    {
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (reduction.toNearestInt());
        auto points = reduceToColumns (windows, reduction);

        // The panel runs from 0 down to -maxReduction, so the reductions are negated to plot
        // downward.
        for (auto& p : points)
            p.second.gainReductionDb = -p.second.gainReductionDb;

        // With no lower curve, the fill reaches up to the panel's top edge, the 0 dB line.
        plot.fillBetween (points, &Window::gainReductionDb, nullptr, reduction.getY(), gainY, reductionColour.withAlpha (0.3f));
        plot.drawLine (points, &Window::gainReductionDb, gainY, reductionColour);
    }

    // The third entry's swatch is fully transparent, so only its explanatory text shows.
    plot.drawLegend (levels.withHeight (20.0f * scale).translated (-8.0f * scale, 6.0f * scale),
                     { { "Input", inputColour }, { "Output", outputColour }, { "line: RMS, band: up to peak (10 ms windows)", dimTextColour.withAlpha (0.0f) } });

    return image;
}
} // namespace veldrin
