#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

#include "LoadSaveButtonComponent.h"
#include "TarnikDirectoryChooser.h"
#include "TarnikFileChooser.h"
#include "TarnikPopupWindow.h"

class TarnikPresetDirectory;

// The preset browser in the header: folder and preset name, previous/next, the two drop-down lists,
// and Open/Save through the system's file dialogs. All preset data lives in the store.
//
// The dialogs run asynchronously: a modal one would spin a nested loop on the host's UI thread.
// While one is open, Open and Save do nothing; closing the editor closes the dialog with it.
class UserPresetPanelComponent : public juce::Component
{
public:
    explicit UserPresetPanelComponent (TarnikPresetDirectory* presetDirectory);
    ~UserPresetPanelComponent() override;

    void setNameLabel (juce::String name);

    // Registers for every press inside `mainPanel` (the lists close on a press elsewhere).
    void watchPressesOn (juce::Component& mainPanel);

    bool isDialogPending() const noexcept { return dialogPending; }

    // Shows the refusal pop-up on the main panel with `message`, or brings the one shown forward
    // with it.
    void callErrorPopupp (const juce::String& message);

    void resized() override;
    void mouseDown (const juce::MouseEvent& e) override;

    static const juce::String dialogTitle;
    static const juce::String factoryNameMessage;
    static const juce::String writeFailedMessage;

    // The look and place of the panel's pop-up (also drawn by the screenshot tool).
    static void styleErrorPopup (TarnikPopupWindow& popup);
    static juce::Rectangle<int> errorPopupBounds (int panelWidth, int panelHeight);

    std::unique_ptr<LoadSaveButtonComponent> openButton, saveButton, prevButton,
        nextButton, nameButton, directoryButton;
    juce::Label presetsLabel;
    std::unique_ptr<TarnikFileChooser> fileChooser;
    std::unique_ptr<TarnikDirectoryChooser> directoryChooser;
    TarnikPresetDirectory* presetDirectory = nullptr;

    // Owns itself once shown (it deletes itself when dismissed); the panel deletes one that is
    // still up when the panel goes.
    juce::Component::SafePointer<TarnikPopupWindow> errorPopup;
    bool listCloseClick = false;

private:
    void loadButtonInit();
    void saveButtonInit();
    void prevButtonInit();
    void nextButtonInit();
    void labelButtonInit();
    void directoryButtonInit();
    void tarnikDirectoryChooserInit();
    void tarnikFileChooserInit();

    void toggleLists();
    void fileChosen();
    void stepPreset (bool forward);

    void launchDialog (int dialogFlags,
                       std::function<void (const juce::File&)> onChosen);
    void openPresetFile (const juce::File& file);
    void savePresetFile (juce::File file);
    bool writePreset (const juce::File& file) const;
    void showAsCurrent (const juce::File& file);

    static bool isFactoryName (const juce::String& name);
    static bool isOnButton (const juce::MouseEvent& e,
                            const juce::Component& button);

    std::unique_ptr<juce::FileChooser> dialog;
    bool dialogPending = false;
    juce::Component::SafePointer<juce::Component> watchedPanel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UserPresetPanelComponent)
};
