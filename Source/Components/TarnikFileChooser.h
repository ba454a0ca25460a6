#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

#include "LoadSaveButtonComponent.h"

class TarnikPresetDirectory;

// The drop-down list of the preset files of one folder. Each row keeps the file it shows and
// loads exactly that file.
class TarnikFileChooser : public juce::Component
{
public:
    explicit TarnikFileChooser (TarnikPresetDirectory* presetDirectory);
    ~TarnikFileChooser() override;

    // One row per file of the store's targetFiles, in their order.
    void fileButtonsInit();

    // True when the rows show exactly the store's targetFiles.
    bool showsTargetFiles() const;
    juce::String getSelectedName() const;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    TarnikPresetDirectory* presetDirectory = nullptr;
    juce::OwnedArray<LoadSaveButtonComponent> buttons;
    juce::Array<juce::File> files;
    int selectedIndex = 0;
    bool isHovered = false;
    std::function<void()> onChoose;

private:
    void rowClicked (int index);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarnikFileChooser)
};
