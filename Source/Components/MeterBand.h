#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>

#include "BackdropCache.h"
#include "FullRepaintMode.h"
#include "ShowingWatcher.h"

// One channel of a level meter: a bar at the RMS level with a translucent peak strip above it,
// 0 dB at the top and minDb at the bottom. Both fall back by a fixed factor per 8 ms of elapsed
// time, however often the band actually gets to run; it repaints only when what it draws moves
// by a whole pixel. It runs once per frame of the screen and only while it shows, and it copies
// the pictures behind it from one cached image instead of having the panels draw them again.
class MeterBand : public juce::Component, private juce::Timer
{
public:
    MeterBand (const std::array<std::atomic<float>, 2>& levels, const std::array<std::atomic<float>, 2>& peaks, int channel);

    // Reads the feeds, lets the shown values fall for the time since the last tick and repaints
    // if the bar or the peak moved. The window's frame clock calls it (the plain drawing's timer
    // every 8 ms).
    void tick();

    void paint (juce::Graphics&) override;
    void resized() override;
    void parentHierarchyChanged() override;

    // True while the band follows the feeds.
    bool isTicking() const { return frameClock != nullptr || isTimerRunning(); }

    int channel;
    const std::atomic<float>* levelSource;
    const std::atomic<float>* peakSource;
    float minDb = -42.0f;
    float levelDecay = 40.0f;
    float peakDecay = 20.0f;
    float shownLevel = 0.0f, shownPeak = 0.0f;
    float bandWidth = 0.0f, bandHeight = 0.0f;
    juce::ColourGradient barGradient, glowGradient;
    juce::Colour topGlow;
    juce::Drawable* background;

    // Milliseconds on a steady clock; tests put their own time here.
    std::function<double()> clock = []
    { return juce::Time::getMillisecondCounterHiRes(); };

    static constexpr int tickIntervalMs = 8;

private:
    void timerCallback() override { tick(); }
    void updateTimer();
    void updateOpaque();
    void paintRail (juce::Graphics&);
    float positionOf (float gain) const;
    int levelPixel() const;
    int peakPixel() const;

    double lastTick = -1.0;
    int drawnLevel = -1, drawnPeak = -1;
    bool sized = false;
    const bool plainDrawing = FullRepaintMode::isOn();
    BackdropCache backdrop { *this, [this] (juce::Graphics& g)
                             { paintRail (g); } };
    std::unique_ptr<juce::VBlankAttachment> frameClock;
    ShowingWatcher showingWatcher { *this, [this]
                                    { updateTimer(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MeterBand)
};
