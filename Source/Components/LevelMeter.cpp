/*
 * Feeds both bands from the same level and peak arrays, index 0 for left and 1 for right, and lays
 * the scales beside them.
 */
#include "LevelMeter.h"

LevelMeter::LevelMeter (const std::array<std::atomic<float>, 2>& levels, const std::array<std::atomic<float>, 2>& peaks)
    : leftBand (levels, peaks, 0)
    , rightBand (levels, peaks, 1)
{
    setInterceptsMouseClicks (false, false);

    for (auto* band : { &leftBand, &rightBand })
    {
        // minDb is copied into each band here, so later changes to LevelMeter::minDb do not reach
        // the bands.
        band->minDb = minDb;
        addAndMakeVisible (band);
    }

    addAndMakeVisible (tickScale);
    addAndMakeVisible (numberScale);
}

void LevelMeter::resized()
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto bandTop = (int) (0.01f * h), bandHeight = (int) (h - 2.0f * 0.01f * h);

    // The bands meet at the centre, each 0.2121 of the width, with a 1% margin top and bottom.
    leftBand.setBounds ((int) (0.5f * w - 0.2121f * w), bandTop, (int) (0.2121f * w), bandHeight);
    rightBand.setBounds ((int) (0.5f * w), bandTop, (int) (0.2121f * w), bandHeight);
    tickScale.setBounds ((int) (0.21f * w), 0, (int) (w * 0.1796f), (int) h);
    numberScale.setBounds ((int) (0.47f * w + 0.2121f * w), 0, (int) (w * 0.1796f), (int) h);
    repaint();
}
