/*
 * Builds the editor's main panel from the processor's state. The constructor adopts the
 * processor-owned display, then creates the mixing strip, the header with its size changer and
 * preset panel, and the two gain columns with their meters. resized places every child at
 * fractions of the panel's width and height. paint either draws the background directly or copies
 * it from a cache, depending on FullRepaintMode as read at construction. The display is only
 * borrowed, so the destructor detaches it rather than deleting it.
 */
#include "MainCompressorComponent.h"

#include "TarnikResources.h"

// The display and the background picture are borrowed pointers that may be null; displayInit,
// paintBackground and resized each check for that.
MainCompressorComponent::MainCompressorComponent (TarnikCompressorAudioProcessor& processor, juce::Component* editor)
    : audioProcessor (processor)
    , dbViewer (processor.dbViewer.get())
    , background (TarnikPics::MAIN_BACKGROUND.get())
{
    // paint covers every pixel (a colour fill, then the picture), so nothing behind the panel
    // needs drawing.
    setOpaque (true);

    displayInit();

    mixingComponent = std::make_unique<MixingComponent> (audioProcessor);
    addAndMakeVisible (*mixingComponent);

    headerInit (editor);
    gainColumnsInit();
}

// The display belongs to the processor and outlives this panel: it leaves first, before any of
// the children it is drawn among.
MainCompressorComponent::~MainCompressorComponent()
{
    // The display is removed only while this panel is still its parent; if another parent has
    // taken it, it is left alone.
    if (dbViewer != nullptr && dbViewer->getParentComponent() == this)
        removeChildComponent (dbViewer);
}

void MainCompressorComponent::displayInit()
{
    if (dbViewer == nullptr)
        return;

    dbViewer->setColours (TarnikColours::AUDIO_VIEWER_GB_COLOUR, TarnikColours::AUDIO_VIEWER_FILL_COLOUR);
    dbViewer->repaint();
    // Index 0 puts the display at the back of the child list, behind every child added later.
    addAndMakeVisible (dbViewer, 0);
}

void MainCompressorComponent::headerInit (juce::Component* editor)
{
    headerComponent = std::make_unique<HeaederComponent>();
    headerComponent->logo = TarnikPics::LOGO_PIC.get();
    headerComponent->pluginLogo = TarnikPics::PLUGIN_LOGO_PIC.get();
    headerComponent->tarnikLogo = TarnikPics::TARNIK_LOGO_PIC.get();

    // The size changer works from the processor's stored size state and base dimensions, and it is
    // given the editor.
    headerComponent->sizeChanger = std::make_unique<TarnikSizeChanger> (audioProcessor.sizeState, editor, audioProcessor.baseWidth, audioProcessor.baseHeight);
    headerComponent->addAndMakeVisible (*headerComponent->sizeChanger);

    headerComponent->presetPanel = std::make_unique<UserPresetPanelComponent> (audioProcessor.presetDirectory.get());
    headerComponent->addAndMakeVisible (*headerComponent->presetPanel);

    addAndMakeVisible (*headerComponent);
    headerComponent->addChildAndMakeVisible (this);
}

void MainCompressorComponent::gainColumnsInit()
{
    using namespace tarnikParameter;

    inSlider = std::make_unique<MainTarnikSlider> ("IN", "-60", audioProcessor.parameters[InputGain], audioProcessor.inputLevels, audioProcessor.inputPeaks);
    addAndMakeVisible (*inSlider);

    outSlider = std::make_unique<MainTarnikSlider> ("OUT", "-60", audioProcessor.parameters[OutputGain], audioProcessor.outputLevels, audioProcessor.outputPeaks);
    addAndMakeVisible (*outSlider);

    inGainComponent = std::make_unique<InGainComponent> (audioProcessor);
    addAndMakeVisible (*inGainComponent);

    outGainComponent = std::make_unique<OutGainComponent> (audioProcessor);
    addAndMakeVisible (*outGainComponent);
}

void MainCompressorComponent::paint (juce::Graphics& g)
{
    if (plainDrawing)
        paintBackground (g);
    else
        backgroundCache.draw (g, getWidth(), getHeight());
}

void MainCompressorComponent::paintBackground (juce::Graphics& g)
{
    // The colour fill comes first so that any transparent parts of the picture show a defined
    // colour.
    g.fillAll (getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));

    if (background != nullptr)
        background->drawWithin (g, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit, 1.0f);
}

// Every child at fractions of the panel, truncated to whole pixels.
void MainCompressorComponent::resized()
{
    const auto W = (float) getWidth();
    const auto H = (float) getHeight();

    // Worked example for W = 1000 and H = 600: hh ≈ 97, cw ≈ 683, m ≈ 158.5, th ≈ 315.5, bh ≈
    // 154.7 and y2 ≈ 428.9. Then sw = 104, leftX ≈ 27.3 and rightX ≈ 868.7, so both columns sit
    // centred in equal side margins.
    const auto hh = H * 0.1616f;
    const auto cw = W * 0.6829f;
    const auto m = (W - cw) * 0.5f;
    const auto th = (float) ((double) H * 0.5425 * 0.9693);
    const auto bh = H * 0.266f * 0.9693f;
    // The bottom row is centred in the space below the top row.
    const auto y2 = (H - (hh + th) - bh) * 0.5f + (hh + th);
    const auto sw = W * 0.104f;
    const auto leftX = (m - sw) * 0.5f;
    const auto rightX = (W - (m + cw) - sw) * 0.5f + (m + cw);

    // Children that were never created, such as a null display, are skipped.
    const auto place = [] (juce::Component* c, float x, float y, float w, float h)
    {
        if (c != nullptr)
            c->setBounds ((int) x, (int) y, (int) w, (int) h);
    };

    place (headerComponent.get(), 0.0f, 0.0f, W, hh);
    place (dbViewer, m, hh, cw, th);
    place (mixingComponent.get(), m, y2, cw, bh);
    place (inSlider.get(), leftX, hh, sw, th);
    place (outSlider.get(), rightX, hh, sw, th);
    place (inGainComponent.get(), leftX, y2, sw, bh);
    place (outGainComponent.get(), rightX, y2, sw, bh);
}
