/*
 * Draws three optional pictures at fixed fractions of the bar's size and places the size toggle
 * and preset panel the same way. Any of the five members may be null, and is then skipped.
 * addChildAndMakeVisible does nothing until presetPanel is set.
 */
#include "HeaederComponent.h"

HeaederComponent::HeaederComponent()
{
    setName ("HeaderComponent");
}

HeaederComponent::~HeaederComponent() = default;

void HeaederComponent::addChildAndMakeVisible (juce::Component* mainPanel)
{
    if (mainPanel == nullptr || presetPanel == nullptr)
        return;

    mainPanel->addChildComponent (presetPanel->fileChooser.get());
    mainPanel->addChildComponent (presetPanel->directoryChooser.get());
    presetPanel->watchPressesOn (*mainPanel);
}

void HeaederComponent::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    // The emblem starts above the top edge and is cut off there.
    if (logo != nullptr)
    {
        const auto bounds = logo->getDrawableBounds();
        // The height follows the picture's own aspect ratio, and a zero-width picture gives a box
        // of no height. With w = 1000 and h = 100 the box is 175 wide with its top at -30.
        const auto ratio = bounds.getWidth() > 0.0f ? bounds.getHeight() / bounds.getWidth() : 0.0f;
        logo->drawWithin (g, { -0.009f * w, -0.3f * h, 0.175f * w, 0.175f * w * ratio }, juce::RectanglePlacement::stretchToFit, 1.0f);
    }

    if (pluginLogo != nullptr)
        pluginLogo->drawWithin (g, { 0.02899f * w, 0.4309f * h, 0.2327f * w, 0.2181f * h }, juce::RectanglePlacement::stretchToFit, 1.0f);

    if (tarnikLogo != nullptr)
        tarnikLogo->drawWithin (g, { 0.7836f * w, 0.41f * h, 0.1478f * w, 0.2181f * h }, juce::RectanglePlacement::stretchToFit, 1.0f);
}

void HeaederComponent::resized()
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    if (sizeChanger != nullptr)
        sizeChanger->setBounds ((int) (0.9457f * w), (int) (0.3f * h), (int) (w * 0.0257f), (int) (w * 0.0257f));

    if (presetPanel != nullptr)
        presetPanel->setBounds ((int) (0.3634f * w), (int) (0.2234f * h), (int) (0.3829f * w), (int) (0.4388f * h));
}
