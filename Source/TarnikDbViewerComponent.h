#pragma once

#include <juce_audio_utils/juce_audio_utils.h>
#include <array>
#include <atomic>
#include <memory>
#include <optional>

#include "FullRepaintMode.h"
#include "OpaqueLayerCache.h"
#include "ParameterDrawer.h"
#include "ShowingWatcher.h"
#include "TarnikResources.h"

namespace tarnikDisplay
{
// Built before the visualiser base, whose constructor starts a timer: JUCE's plug-in clients build
// the processor (and this display) on the host's thread while their message thread runs timers.
struct ConstructionFlag
{
    std::atomic<bool> isComplete { false };
};
} // namespace tarnikDisplay

// Scrolling display of the input/output envelopes and the four control curves. The processor
// owns it because the audio thread fills its history rings even while no editor is open.
class TarnikDbViewerComponent : private tarnikDisplay::ConstructionFlag, public juce::AudioVisualiserComponent
{
public:
    static constexpr int maxHistoryLength = 1024;
    static constexpr int initialHistoryLength = 1024;
    static constexpr int samplesPerPoint = 2048;
    static constexpr int frameMilliseconds = 6;

    // One decimated history ring. Written by the audio thread only; the message thread reads
    // points and may change the ring length. Points live in preallocated atomics so a resize
    // never reallocates under the writer and a reader never sees a torn value.
    struct ChannelInfo
    {
        ChannelInfo (TarnikDbViewerComponent& owner, int size);

        void pushSample (float v);
        void pushSamples (const float* samples, int numSamples);

        // Most blocks fall inside the point being accumulated: then the value or the known range
        // is all they add, here where the audio thread's call is.
        void pushConstant (float v, int numSamples)
        {
            const auto remaining = subSampleCount.load (std::memory_order_relaxed);

            if (remaining <= numSamples)
            {
                pushConstantAcrossPoints (v, numSamples);
                return;
            }

            accumulate (v, v);
            subSampleCount.store (remaining - numSamples, std::memory_order_relaxed);
        }

        // The same as pushSamples, for a caller that already knows the samples' smallest and
        // largest value.
        void pushSamples (const float* samples, int numSamples, juce::Range<float> range)
        {
            const auto remaining = subSampleCount.load (std::memory_order_relaxed);

            if (remaining <= numSamples)
            {
                pushSamples (samples, numSamples);
                return;
            }

            if (numSamples > 0)
                accumulate (range.getStart(), range.getEnd());

            subSampleCount.store (remaining - numSamples, std::memory_order_relaxed);
        }

        // Message thread: existing points keep their indices; new points are (0, 0).
        void setBufferSize (int newSize);

        int getSize() const noexcept { return historySize.load (std::memory_order_acquire); }
        juce::Range<float> getPoint (int index) const noexcept;

        TarnikDbViewerComponent& owner;
        juce::Range<float> value;
        std::atomic<int> nextSample { 0 };
        std::atomic<int> subSampleCount { 0 };

    private:
        struct Point
        {
            std::atomic<float> start { 0.0f }, end { 0.0f };
        };

        void completePoint (float firstSampleOfNext);
        void pushConstantAcrossPoints (float v, int numSamples);

        void accumulate (float low, float high) noexcept
        {
            value = juce::Range<float> (juce::jmin (value.getStart(), low), juce::jmax (value.getEnd(), high));
        }

        std::unique_ptr<Point[]> history;
        std::atomic<int> historySize { 0 };

        JUCE_DECLARE_NON_COPYABLE (ChannelInfo)
    };

    explicit TarnikDbViewerComponent (juce::RangedAudioParameter* screenSpeedParameter);
    ~TarnikDbViewerComponent() override;

    void tresholdAttachInit (juce::RangedAudioParameter* isAuto, juce::RangedAudioParameter* isVisible);
    void ratioAttachInit (juce::RangedAudioParameter* isAuto, juce::RangedAudioParameter* isVisible);
    void attackAttachInit (juce::RangedAudioParameter* isAuto, juce::RangedAudioParameter* isVisible);
    void releaseAttachInit (juce::RangedAudioParameter* isAuto, juce::RangedAudioParameter* isVisible);
    void sendInitialUpdates();

    int getSamplesPerPoint() const noexcept { return samplesPerPoint; }

    void paint (juce::Graphics&) override;
    void paintChannel (juce::Graphics&, juce::Rectangle<float>, const juce::Range<float>*, int, int) override;
    void resized() override;

    // True while the display looks for new points: only while it is on screen.
    bool isRefreshing() const noexcept { return refreshing; }

    juce::OwnedArray<ChannelInfo> inputChannels, outputChannels, tresholdChannels, ratioChannels, attackChannels, releaseChannels;

    float minDisplayDb = -39.8f;
    float maxDisplayDb = 3.0f;
    std::atomic<int> historyLength { initialHistoryLength };

    juce::RangedAudioParameter* screenSpeed = nullptr;

    std::unique_ptr<ParameterDrawer> tresholdDrawer, ratioDrawer, attackDrawer, releaseDrawer;

    juce::Drawable* background = nullptr;
    juce::Colour gridColour;

private:
    // What a frame shows that can change without a call on the message thread: the newest
    // points of the rings.
    struct FrameState
    {
        int inputNext = -1, outputNext = -1;
        bool operator!= (const FrameState& other) const { return inputNext != other.inputNext || outputNext != other.outputNext; }
    };

    void timerCallback() override;
    void showNewPoints();
    void updateRefreshing();
    FrameState currentFrameState() const;
    using DrawnValues = std::array<float, 6>;
    DrawnValues drawnValuesAt (int index) const;
    std::optional<DrawnValues> flatValues (const FrameState&) const;
    void paintEnvelopes (juce::Graphics& g, float w, float h);
    void paintCurves (juce::Graphics& g, float w, float h, int size, int next);
    void paintGrid (juce::Graphics& g, float w, float h);

    void screenSpeedChanged (float value);
    std::unique_ptr<juce::ParameterAttachment> makeVisibilityAttachment (juce::RangedAudioParameter* isVisible, ParameterDrawer& drawer);

    juce::ParameterAttachment screenSpeedAttachment;
    std::unique_ptr<juce::ParameterAttachment> tresholdVisibleAttachment, ratioVisibleAttachment, attackVisibleAttachment, releaseVisibleAttachment;

    const bool plainDrawing = FullRepaintMode::isOn();
    FrameState lastFrame, pendingState;
    // Set while the last frame drew every ring flat at these values: a scroll then moves the
    // picture onto itself, and silence paints nothing. Cleared by whatever else repaints.
    std::optional<DrawnValues> lastFlatFrame;
    bool refreshing = false;

    // The background picture over the fill colour.
    bool drawingBackgroundOnly = false;
    OpaqueLayerCache backgroundCache { [this] (juce::Graphics& g)
                                       {
                                           const juce::ScopedValueSetter<bool> backgroundOnly (drawingBackgroundOnly, true);
                                           juce::AudioVisualiserComponent::paint (g);
                                       } };
    std::unique_ptr<ShowingWatcher> showingWatcher;
    juce::VBlankAttachment frameClock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarnikDbViewerComponent)
};
