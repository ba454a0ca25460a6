#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

#include "LoadSaveButtonComponent.h"

class TarnikPresetDirectory;

// The drop-down list of factory preset folders. Choosing another folder lists its files in the
// store and tells the owner through onChoose.
class TarnikDirectoryChooser : public juce::Component
{
public:
    explicit TarnikDirectoryChooser (TarnikPresetDirectory* presetDirectory);
    ~TarnikDirectoryChooser() override;

    // Marks the row named `folderName` as chosen (none when no row has that name).
    void selectFolder (const juce::String& folderName);
    juce::String getSelectedFolderName() const;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

    TarnikPresetDirectory* presetDirectory = nullptr;
    juce::OwnedArray<LoadSaveButtonComponent> buttons;
    int selectedIndex = -1;
    bool selectionChanged = false;
    bool isHovered = false;
    std::function<void()> onChoose;

private:
    void directoryButtonsInit();
    void rowClicked (int index);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarnikDirectoryChooser)
};
