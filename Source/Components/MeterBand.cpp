/*
 * Drives one channel of a level meter from two atomic feeds written elsewhere. tick reads the
 * feeds, lets the shown level and peak decay for the elapsed time, and repaints only when their
 * rounded pixel positions change. resized rebuilds the gradients and the cached pixel positions,
 * then starts ticking through updateTimer. Ticks come from a VBlankAttachment, or from an 8 ms
 * timer when plain drawing is on. They stop while the band is unsized, or hidden outside plain
 * mode. paint draws the rail, directly or from the backdrop cache, then the peak strip and the
 * bar.
 */
#include "MeterBand.h"

#include "TarnikResources.h"

#include <cmath>

namespace
{
// A NaN or infinite reading becomes 0, so it cannot pass through jmax into the shown values.
float finiteOrZero (float v) { return std::isfinite (v) ? v : 0.0f; }

// Converts a gain to decibels, floored at -100. For example, 0.5 gives about -6.02 dB, and 0 or a
// negative gain gives -100.
float decibels (float gain) { return gain > 0.0f ? juce::jmax (20.0f * std::log10 (gain), -100.0f) : -100.0f; }

// The peak strip's rounded top stays visible this far above the band's top edge.
constexpr int cornerSize = 4;
} // namespace

MeterBand::MeterBand (const std::array<std::atomic<float>, 2>& levels, const std::array<std::atomic<float>, 2>& peaks, int channelIndex)
    : channel (channelIndex)
    , levelSource (&levels[(size_t) channelIndex])
    , peakSource (&peaks[(size_t) channelIndex])
    , topGlow (TarnikColours::LED_TOP_COLOUR.brighter (0.4f))
    , background (TarnikPics::SLIDER_RAIL_PIC.get())
{
}

void MeterBand::tick()
{
    const auto now = clock();
    // The very first tick counts as one full interval. If the clock goes backwards, the elapsed
    // time counts as zero.
    const auto elapsed = lastTick < 0.0 ? (double) tickIntervalMs : juce::jmax (0.0, now - lastTick);
    lastTick = now;

    const auto ticks = elapsed / tickIntervalMs;
    const auto fall = [ticks] (float shown, float decay)
    {
        // Each 8 ms step multiplies the value by (1 - 1/decay), and fractional steps work through
        // pow. With levelDecay 40 the factor is 0.975; 16 ms gives ticks = 2 and a factor of
        // 0.950625.
        const auto fallen = (float) ((double) shown * std::pow (1.0 - 1.0 / (double) decay, ticks));
        return fallen < 1.0e-7f ? 0.0f : fallen; // far below the band; no denormals
    };

    // The larger of the new reading and the decayed value wins, so the display jumps up at once
    // and falls gradually.
    shownLevel = juce::jmax (finiteOrZero (levelSource->load (std::memory_order_relaxed)), fall (shownLevel, levelDecay));
    shownPeak = juce::jmax (finiteOrZero (peakSource->load (std::memory_order_relaxed)), fall (shownPeak, peakDecay));

    const auto level = levelPixel(), peak = peakPixel();

    // In plain-drawing mode every tick repaints, even when nothing moved.
    if (level != drawnLevel || peak != drawnPeak || plainDrawing)
    {
        drawnLevel = level;
        drawnPeak = peak;
        repaint();
    }
}

// Maps 0 dB to the top and minDb to the bottom. With minDb -42 and a height of 200, -21 dB lands
// at 100; values below minDb fall past the bottom and are clamped by the callers.
float MeterBand::positionOf (float gain) const { return decibels (gain) * bandHeight / minDb; }

// A level clamped to bandHeight puts the bar at the bottom edge, where paint skips it.
int MeterBand::levelPixel() const { return juce::roundToInt (juce::jlimit (0.0f, bandHeight, positionOf (shownLevel))); }

int MeterBand::peakPixel() const
{
    // Above the band it is clipped, below it is hidden: only positions in between show.
    return juce::roundToInt (juce::jlimit ((float) -cornerSize, bandHeight, positionOf (shownPeak)));
}

void MeterBand::paint (juce::Graphics& g)
{
    const auto w = bandWidth, h = bandHeight;

    if (plainDrawing)
        paintRail (g);
    else
        backdrop.draw (g);

    const auto levelY = (float) levelPixel(), peakY = (float) peakPixel();

    if (peakY < h)
    {
        // From the peak down under the bar, which hides the strip's lower corners.
        g.setColour (TarnikColours::LED_MIDDLE_COLOUR.withAlpha ((juce::uint8) 0x80));
        // The strip's height reaches cornerSize below the bar's top, so its lower corners are
        // hidden under the bar.
        g.fillRoundedRectangle (0.0f, peakY, w, levelY - peakY + (float) cornerSize, (float) cornerSize);
    }

    if (levelY < h)
    {
        const juce::Rectangle<float> bar (0.0f, levelY, w, h - levelY);
        g.setGradientFill (barGradient);
        g.fillRoundedRectangle (bar, (float) cornerSize);
        g.setGradientFill (glowGradient);
        g.fillRoundedRectangle (bar, (float) cornerSize);
    }
}

void MeterBand::paintRail (juce::Graphics& g)
{
    if (background != nullptr)
        background->drawWithin (g, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit, 1.0f);
}

void MeterBand::resized()
{
    // The size is stored in floats so that positionOf and paint need not query the component.
    bandWidth = (float) getWidth();
    bandHeight = (float) getHeight();
    const auto w = bandWidth, h = bandHeight;

    barGradient = juce::ColourGradient (TarnikColours::LED_BORDER_COLOUR, 0.0f, h * 0.5f, TarnikColours::LED_BORDER_COLOUR, w, h * 0.5f, false);
    barGradient.addColour (0.5, TarnikColours::LED_MIDDLE_COLOUR);

    glowGradient = juce::ColourGradient (topGlow.withAlpha ((juce::uint8) 0xB2), w * 0.5f, 0.0f, TarnikColours::LED_BOTTOM_COLOUR.withAlpha ((juce::uint8) 0), w * 0.5f, h, false);
    glowGradient.addColour (0.2, TarnikColours::LED_BOTTOM_COLOUR.brighter (0.4f).withAlpha ((juce::uint8) 0));

    // The drawn pixels are recomputed for the new height, so the next tick compares against the
    // current size.
    drawnLevel = levelPixel();
    drawnPeak = peakPixel();
    sized = true;
    updateOpaque();
    // Stopping first lets updateTimer restart the plain-drawing timer from now. An already
    // attached frame clock is kept.
    stopTimer();
    updateTimer();
}

void MeterBand::parentHierarchyChanged() { updateOpaque(); }

// Opaque, the band draws its backdrop itself and the panels behind it are left alone.
void MeterBand::updateOpaque()
{
    setOpaque (! plainDrawing && backdrop.isPossible());
}

void MeterBand::updateTimer()
{
    // The band needs a size. Outside plain mode it must also be showing, since it would otherwise
    // tick without being seen.
    const auto run = sized && (isShowing() || plainDrawing);

    if (! run)
    {
        stopTimer();
        // Dropping the attachment ends the frame callbacks, and a new one is made when the band
        // shows again.
        frameClock.reset();
        return;
    }

    if (plainDrawing)
    {
        if (! isTimerRunning())
            startTimer (tickIntervalMs);
    }
    else if (frameClock == nullptr)
    {
        frameClock = std::make_unique<juce::VBlankAttachment> (this, [this]
                                                               { tick(); });
    }
}
