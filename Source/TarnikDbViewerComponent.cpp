#include "TarnikDbViewerComponent.h"
#include "TarnikDsp.h"

//==============================================================================
TarnikDbViewerComponent::ChannelInfo::ChannelInfo (TarnikDbViewerComponent& o, int size)
    : owner (o)
    , history (std::make_unique<Point[]> ((size_t) maxHistoryLength))
{
    historySize.store (juce::jlimit (1, maxHistoryLength, size));
}

juce::Range<float> TarnikDbViewerComponent::ChannelInfo::getPoint (int index) const noexcept
{
    if (! juce::isPositiveAndBelow (index, maxHistoryLength))
        return {};

    const auto& p = history[(size_t) index];
    return { p.start.load (std::memory_order_relaxed), p.end.load (std::memory_order_relaxed) };
}

void TarnikDbViewerComponent::ChannelInfo::completePoint (float firstSampleOfNext)
{
    auto index = nextSample.load (std::memory_order_relaxed) + 1;

    // ">=" rather than "==": a concurrent shrink may leave the index beyond the new end.
    if (index >= getSize())
        index = 0;

    auto& p = history[(size_t) index];
    p.start.store (value.getStart(), std::memory_order_relaxed);
    p.end.store (value.getEnd(), std::memory_order_relaxed);
    nextSample.store (index, std::memory_order_release);

    subSampleCount.store (owner.getSamplesPerPoint(), std::memory_order_relaxed);
    value = juce::Range<float> (firstSampleOfNext, firstSampleOfNext);
}

void TarnikDbViewerComponent::ChannelInfo::pushSample (float v)
{
    pushSamples (&v, 1);
}

// Same observable points as pushing one sample at a time, with the counter touched once per
// run of samples instead of per sample.
void TarnikDbViewerComponent::ChannelInfo::pushSamples (const float* samples, int numSamples)
{
    auto remaining = subSampleCount.load (std::memory_order_relaxed);
    int i = 0;

    while (i < numSamples)
    {
        if (remaining > 1)
        {
            const auto run = juce::jmin (numSamples - i, remaining - 1);
            const auto range = tarnikDsp::findMinAndMax (samples + i, run);
            accumulate (range.low, range.high);
            remaining -= run;
            i += run;
        }
        else
        {
            completePoint (samples[i]);
            remaining = owner.getSamplesPerPoint();
            ++i;
        }
    }

    subSampleCount.store (remaining, std::memory_order_relaxed);
}

// A block that completes a point: the point is stored and the next one starts.
void TarnikDbViewerComponent::ChannelInfo::pushConstantAcrossPoints (float v, int numSamples)
{
    auto remaining = subSampleCount.load (std::memory_order_relaxed);
    int i = 0;

    while (i < numSamples)
    {
        if (remaining > 1)
        {
            const auto run = juce::jmin (numSamples - i, remaining - 1);
            accumulate (v, v);
            remaining -= run;
            i += run;
        }
        else
        {
            completePoint (v);
            remaining = owner.getSamplesPerPoint();
            ++i;
        }
    }

    subSampleCount.store (remaining, std::memory_order_relaxed);
}

void TarnikDbViewerComponent::ChannelInfo::setBufferSize (int newSize)
{
    newSize = juce::jlimit (1, maxHistoryLength, newSize);
    const auto oldSize = getSize();

    for (int i = oldSize; i < newSize; ++i)
    {
        history[(size_t) i].start.store (0.0f, std::memory_order_relaxed);
        history[(size_t) i].end.store (0.0f, std::memory_order_relaxed);
    }

    historySize.store (newSize, std::memory_order_release);

    if (nextSample.load() >= newSize)
        nextSample.store (0);
}

//==============================================================================
TarnikDbViewerComponent::TarnikDbViewerComponent (juce::RangedAudioParameter* screenSpeedParameter)
    : juce::AudioVisualiserComponent (1)
    , screenSpeed (screenSpeedParameter)
    , background (TarnikPics::WAVE_VISUALIZER_BG.get())
    , gridColour (TarnikColours::LABEL_COLOUR.brighter (0.8f).withAlpha ((juce::uint8) 0x08))
    , screenSpeedAttachment (*screenSpeedParameter, [this] (float v)
                             { screenSpeedChanged (v); })
{
    setSamplesPerBlock (samplesPerPoint);
    setBufferSize (initialHistoryLength);

    for (auto* set : { &inputChannels, &outputChannels, &tresholdChannels, &ratioChannels, &attackChannels, &releaseChannels })
        set->add (new ChannelInfo (*this, initialHistoryLength));

    tresholdDrawer = std::make_unique<ParameterDrawer>();
    ratioDrawer = std::make_unique<ParameterDrawer>();
    attackDrawer = std::make_unique<ParameterDrawer>();
    releaseDrawer = std::make_unique<ParameterDrawer>();
    tresholdDrawer->setName ("Treshold");

    // Every frame covers the whole area with the background picture.
    setOpaque (true);

    // Nothing to draw until an editor shows the display (the base class starts a timer).
    setRepaintRate (0);
    showingWatcher = std::make_unique<ShowingWatcher> (*this, [this]
                                                       { updateRefreshing(); });
    updateRefreshing();
    isComplete.store (true, std::memory_order_release);
}

TarnikDbViewerComponent::~TarnikDbViewerComponent()
{
    showingWatcher.reset();
    frameClock = {};
    setRepaintRate (0);
}

// Ours looks for new points once per frame of the screen, on the window's own frame clock, which
// wakes the message thread anyway; the plain drawing repaints on its own 6 ms timer from the
// start.
void TarnikDbViewerComponent::updateRefreshing()
{
    const auto run = isShowing() || plainDrawing;

    if (run == refreshing)
        return;

    refreshing = run;

    if (! run)
    {
        setRepaintRate (0);
        frameClock = {};
        return;
    }

    if (plainDrawing)
        setRepaintRate (1000 / frameMilliseconds);
    else
        frameClock = juce::VBlankAttachment (this, [this]
                                             { showNewPoints(); });

    lastFlatFrame.reset();
    repaint();
}

TarnikDbViewerComponent::FrameState TarnikDbViewerComponent::currentFrameState() const
{
    return { inputChannels.getUnchecked (0)->nextSample.load (std::memory_order_acquire),
             outputChannels.getUnchecked (0)->nextSample.load (std::memory_order_acquire) };
}

void TarnikDbViewerComponent::timerCallback()
{
    // The base class's timer may fire before the rings exist.
    if (! isComplete.load (std::memory_order_acquire))
        return;

    if (plainDrawing)
        repaint();
    else
        showNewPoints();
}

// The picture only moves when the audio thread completes a point (every 2048 samples), so
// most frames find nothing new.
void TarnikDbViewerComponent::showNewPoints()
{
    const auto state = currentFrameState();

    if (! (state != lastFrame))
        return;

    // The audio thread may be between the input and the output ring of one block: look again
    // at the next frame (and take the state as it is if it stays so).
    if (state.inputNext != state.outputNext && state != pendingState)
    {
        pendingState = state;
        return;
    }

    const auto flat = flatValues (state);

    if (currentFrameState() != state)
        return; // a point arrived meanwhile: look again at the next frame

    lastFrame = state;

    if (flat.has_value() && flat == lastFlatFrame)
        return;

    lastFlatFrame = flat;
    repaint();
}

TarnikDbViewerComponent::DrawnValues TarnikDbViewerComponent::drawnValuesAt (int index) const
{
    const auto curveValue = [index] (const ChannelInfo& ring)
    { return index < ring.getSize() ? ring.getPoint (index).getEnd() : 0.0f; };

    return { inputChannels.getUnchecked (0)->getPoint (index).getEnd(),
             outputChannels.getUnchecked (0)->getPoint (index).getEnd(),
             curveValue (*tresholdChannels.getUnchecked (0)),
             curveValue (*ratioChannels.getUnchecked (0)),
             curveValue (*attackChannels.getUnchecked (0)),
             curveValue (*releaseChannels.getUnchecked (0)) };
}

// The one value per ring that every drawn point holds, if they all hold the same. The newest
// point is never drawn.
std::optional<TarnikDbViewerComponent::DrawnValues> TarnikDbViewerComponent::flatValues (const FrameState& state) const
{
    const auto size = outputChannels.getUnchecked (0)->getSize();

    if (state.inputNext != state.outputNext || inputChannels.getUnchecked (0)->getSize() != size || size < 2)
        return {};

    const auto next = state.outputNext % size;
    const auto first = drawnValuesAt ((next + 1) % size);

    for (int i = 2; i < size; ++i)
        if (drawnValuesAt ((next + i) % size) != first)
            return {};

    return first;
}

void TarnikDbViewerComponent::screenSpeedChanged (float value)
{
    const auto n = juce::jlimit (1, maxHistoryLength, (int) value);

    setBufferSize (n);

    for (auto* info : inputChannels)
        info->setBufferSize (n);

    for (auto* info : outputChannels)
        info->setBufferSize (n);

    for (auto* set : { &tresholdChannels, &ratioChannels, &attackChannels, &releaseChannels })
        set->getUnchecked (0)->setBufferSize (n);

    historyLength.store (n);

    for (auto* drawer : { tresholdDrawer.get(), ratioDrawer.get(), attackDrawer.get(), releaseDrawer.get() })
        drawer->setSize (n);

    lastFlatFrame.reset();
    repaint();
}

std::unique_ptr<juce::ParameterAttachment> TarnikDbViewerComponent::makeVisibilityAttachment (juce::RangedAudioParameter* isVisible, ParameterDrawer& drawer)
{
    return std::make_unique<juce::ParameterAttachment> (*isVisible, [this, &drawer] (float v)
                                                        {
                                                            drawer.setVisible (v != 0.0f);
                                                            lastFlatFrame.reset();
                                                            repaint(); });
}

void TarnikDbViewerComponent::tresholdAttachInit (juce::RangedAudioParameter*, juce::RangedAudioParameter* isVisible)
{
    tresholdVisibleAttachment = makeVisibilityAttachment (isVisible, *tresholdDrawer);
}

void TarnikDbViewerComponent::ratioAttachInit (juce::RangedAudioParameter*, juce::RangedAudioParameter* isVisible)
{
    ratioVisibleAttachment = makeVisibilityAttachment (isVisible, *ratioDrawer);
}

void TarnikDbViewerComponent::attackAttachInit (juce::RangedAudioParameter*, juce::RangedAudioParameter* isVisible)
{
    attackVisibleAttachment = makeVisibilityAttachment (isVisible, *attackDrawer);
}

void TarnikDbViewerComponent::releaseAttachInit (juce::RangedAudioParameter*, juce::RangedAudioParameter* isVisible)
{
    releaseVisibleAttachment = makeVisibilityAttachment (isVisible, *releaseDrawer);
}

void TarnikDbViewerComponent::sendInitialUpdates()
{
    for (auto* a : { tresholdVisibleAttachment.get(), ratioVisibleAttachment.get(), attackVisibleAttachment.get(), releaseVisibleAttachment.get() })
        if (a != nullptr)
            a->sendInitialUpdate();

    screenSpeedAttachment.sendInitialUpdate();
}

//==============================================================================
namespace
{
float gainToDisplayDb (float v)
{
    return v > 0.0f ? juce::jmax (20.0f * std::log10 (v), -100.0f) : -100.0f;
}

// The envelope of a waveform ring in decibels, oldest point at the left, closed along the
// bottom edge; the newest point (index `next`) is still being gathered and is left out.
void buildEnvelopePath (juce::Path& path, const TarnikDbViewerComponent::ChannelInfo& ring, int size, int next,
                        float w, float h, float minDb, float maxDb)
{
    path.preallocateSpace (3 * size + 3);
    path.startNewSubPath (0.0f, h);

    for (int i = 1; i < size; ++i)
    {
        const auto db = juce::jlimit (minDb, maxDb, gainToDisplayDb (ring.getPoint ((next + i) % size).getEnd()));
        path.lineTo ((float) i * w / (float) size, h - (db - minDb) / (maxDb - minDb) * h);
    }

    path.lineTo (w, h);
    path.closeSubPath();
}

float roundHalfAway (float v) { return std::round (v); }
} // namespace

// The background picture never changes: it is drawn once per size and pixel scale into an image
// (with the fill beneath it, by the base class's own paint) and copied into every frame.
void TarnikDbViewerComponent::paint (juce::Graphics& g)
{
    if (plainDrawing)
    {
        juce::AudioVisualiserComponent::paint (g);
        return;
    }

    backgroundCache.draw (g, getWidth(), getHeight());

    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    paintEnvelopes (g, w, h);
    paintGrid (g, w, h);
}

void TarnikDbViewerComponent::resized()
{
    lastFlatFrame.reset();
}

void TarnikDbViewerComponent::paintChannel (juce::Graphics& g, juce::Rectangle<float>, const juce::Range<float>*, int, int)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    if (background != nullptr)
        background->drawWithin (g, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit, 1.0f);

    if (drawingBackgroundOnly)
        return;

    paintEnvelopes (g, w, h);
    paintGrid (g, w, h);
}

void TarnikDbViewerComponent::paintEnvelopes (juce::Graphics& g, float w, float h)
{
    const auto border = TarnikColours::LED_BORDER_COLOUR;

    for (auto* ring : inputChannels)
    {
        const auto size = ring->getSize();
        juce::Path path;
        buildEnvelopePath (path, *ring, size, ring->nextSample.load() % size, w, h, minDisplayDb, maxDisplayDb);
        g.setGradientFill ({ border.withAlpha ((juce::uint8) 0x26), 0.0f, h, border.withAlpha ((juce::uint8) 0x4C), 0.0f, 0.0f, false });
        g.fillPath (path);
    }

    for (auto* ring : outputChannels)
    {
        const auto size = ring->getSize();
        const auto next = ring->nextSample.load() % size;
        juce::Path path;
        buildEnvelopePath (path, *ring, size, next, w, h, minDisplayDb, maxDisplayDb);
        g.setGradientFill ({ juce::Colour (0xFF6C6D6E), w * 0.5f, 0.0f, juce::Colour (0xFF232527), w * 0.5f, h, false });
        g.fillPath (path);
        g.setColour (juce::Colour (0xB2E3E3E3));
        g.strokePath (path, juce::PathStrokeType (1.0f));

        // The curves share the output ring's position: all rings advance together.
        paintCurves (g, w, h, size, next);
    }
}

void TarnikDbViewerComponent::paintCurves (juce::Graphics& g, float w, float h, int size, int next)
{
    if (size < 5)
        return;

    const std::pair<ChannelInfo*, ParameterDrawer*> curves[] = { { tresholdChannels.getFirst(), tresholdDrawer.get() },
                                                                 { ratioChannels.getFirst(), ratioDrawer.get() },
                                                                 { attackChannels.getFirst(), attackDrawer.get() },
                                                                 { releaseChannels.getFirst(), releaseDrawer.get() } };

    for (const auto& entry : curves)
    {
        // Named copies: a lambda may not capture a structured binding in C++17.
        auto* const curve = entry.first;
        auto* const drawer = entry.second;

        if (! drawer->isVisible())
            continue;

        const auto lo = drawer->lowValue;
        const auto hi = drawer->highValue;
        const auto curveSize = curve->getSize();
        const auto y = [&] (int index)
        {
            const auto v = index < curveSize ? curve->getPoint (index).getEnd() : 0.0f;
            return h - (v - lo) / (hi - lo) * h;
        };

        juce::Path line;
        line.preallocateSpace (3 * size + 3);
        line.startNewSubPath (0.0f, y ((next + 3) % size));

        for (int k = 0; k <= size - 5; ++k)
            line.lineTo ((float) k * w / (float) (size - 4), y ((next + 4 + k) % size));

        g.setColour (drawer->curveColour);
        g.strokePath (line, juce::PathStrokeType (1.0f));
    }
}

// Horizontal bars at about 0, -6, ... -36 dB of the -39.8 ... 3 dB scale; twenty columns.
void TarnikDbViewerComponent::paintGrid (juce::Graphics& g, float w, float h)
{
    g.setColour (gridColour);

    for (auto f : { 0.0738f, 0.216f })
        g.fillRect (0.0f, f * h, w, 0.005f * h);

    for (auto f : { 0.355f, 0.494f, 0.633f, 0.772f, 0.911f })
        g.fillRect (0.0f, roundHalfAway (f * h), w, roundHalfAway (0.005f * h));

    for (int k = 1; k <= 20; ++k)
        g.fillRect (roundHalfAway ((float) k * w / 20.0f), 0.0f, roundHalfAway (0.002f * w), h);
}
