#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "TarnikSizeChanger.h"
#include "UserPresetPanelComponent.h"

// The header bar: emblem and lettering, the preset panel and the size toggle.
class HeaederComponent : public juce::Component
{
public:
    HeaederComponent();
    ~HeaederComponent() override;

    // Puts the preset panel's drop-down lists on the main panel (hidden, above everything added so
    // far) and lets the panel see every press on the main panel, so that a press elsewhere closes
    // the lists.
    void addChildAndMakeVisible (juce::Component* mainPanel);

    void paint (juce::Graphics& g) override;
    void resized() override;

    std::unique_ptr<TarnikSizeChanger> sizeChanger;
    std::unique_ptr<UserPresetPanelComponent> presetPanel;
    juce::Drawable* pluginLogo = nullptr;
    juce::Drawable* tarnikLogo = nullptr;
    juce::Drawable* logo = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HeaederComponent)
};
