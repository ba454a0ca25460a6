#pragma once

#include <juce_graphics/juce_graphics.h>

// Where things are on the editor, for tests that can only click at positions (hosted editors,
// the Standalone): the proportional layout of the main panel, header and preset panel, in
// logical pixels of an editor of the given size.
namespace editorlayout
{
inline juce::Rectangle<int> header (int W, int H) { return { 0, 0, W, (int) ((float) H * 0.1616f) }; }

inline juce::Rectangle<int> display (int W, int H)
{
    const auto w = (float) W, h = (float) H;
    const auto cw = w * 0.6829f;
    const auto m = (w - cw) * 0.5f;
    return { (int) m, (int) (h * 0.1616f), (int) cw, (int) (float) ((double) h * 0.5425 * 0.9693) };
}

inline juce::Rectangle<int> sizeToggle (int W, int H)
{
    const auto h = header (W, H);
    const auto w = (float) h.getWidth(), hh = (float) h.getHeight();
    return { (int) (0.9457f * w), (int) (0.3f * hh), (int) (w * 0.0257f), (int) (w * 0.0257f) };
}

inline juce::Rectangle<int> presetPanel (int W, int H)
{
    const auto h = header (W, H);
    const auto w = (float) h.getWidth(), hh = (float) h.getHeight();
    return { (int) (0.3634f * w), (int) (0.2234f * hh), (int) (0.3829f * w), (int) (0.4388f * hh) };
}

// The panel's Open and Save buttons.
inline juce::Rectangle<int> presetButton (int W, int H, bool save)
{
    const auto panel = presetPanel (W, H);
    const auto w = (float) panel.getWidth(), h = (float) panel.getHeight();
    const auto x = save ? 0.8386f : 0.6648f;
    return juce::Rectangle<int> ((int) (x * w), (int) (h - 0.5375f * h), (int) (0.156f * w), (int) (0.5375f * h)) + panel.getPosition();
}

// The preset name field, which opens the two lists.
inline juce::Rectangle<int> nameField (int W, int H)
{
    const auto panel = presetPanel (W, H);
    const auto w = (float) panel.getWidth(), h = (float) panel.getHeight();
    return juce::Rectangle<int> ((int) (0.2f * w), (int) (h - 0.5375f * h), (int) (0.394f * w), (int) (0.5375f * h * 1.01f)) + panel.getPosition();
}

// Row `index` of the open folder list or file list.
inline juce::Rectangle<int> listRow (int W, int H, bool fileList, int index)
{
    const auto panel = presetPanel (W, H);
    const auto bar = header (W, H);
    const auto w = (float) panel.getWidth(), barWidth = (float) bar.getWidth(), barHeight = (float) bar.getHeight();
    const auto rowHeight = 0.0395f * (float) H;
    const auto x = fileList ? (int) (0.1505f * w + 0.381f * barWidth) : (int) (0.381f * barWidth);
    const auto width = fileList ? (int) (0.394f * w) : (int) (0.1505f * w);
    return { x, (int) (0.6579f * barHeight) + juce::roundToInt ((float) index * rowHeight), width, juce::roundToInt (rowHeight) };
}

// Controls of the base-size editor that position-only tests use; the in-process shell test
// checks that each point lies on its control.
namespace base
{
    const juce::Point<int> thresholdDial { 237, 465 };
    const juce::Point<int> inputGainValue { 75, 370 };
    const juce::Point<int> preampSwitch { 74, 503 };
} // namespace base

inline juce::Point<int> scaled (juce::Point<int> p, float scale) { return (p.toFloat() * scale).roundToInt(); }
} // namespace editorlayout
