/*
 * Lists the preset folders as rows and keeps which one is chosen. The constructor adds one row per
 * name in factoryPresetParameter::DIR_TYPES; each row's callback carries its own index into
 * rowClicked. Choosing a different row refills the store's targetFiles from that folder and then
 * runs onChoose. Choosing the row already marked only redraws the marks.
 */
#include "TarnikDirectoryChooser.h"

#include "FactoryPresets.h"
#include "PresetListLayout.h"
#include "TarnikPresetDirectory.h"

TarnikDirectoryChooser::TarnikDirectoryChooser (TarnikPresetDirectory* presetDirectoryToUse)
    : presetDirectory (presetDirectoryToUse)
{
    directoryButtonsInit();
}

TarnikDirectoryChooser::~TarnikDirectoryChooser()
{
    // Detaches this component as a mouse listener from each row before the owned rows are
    // destroyed.
    for (auto* row : buttons)
        row->removeMouseListener (this);
}

void TarnikDirectoryChooser::directoryButtonsInit()
{
    for (const auto& name : factoryPresetParameter::DIR_TYPES)
    {
        const auto index = buttons.size();
        presetList::addRow (*this, buttons, name, [this, index]
                            { rowClicked (index); });
    }

    // The first selection comes from the store's current target folder name. Without a store, the
    // lookup gets an empty name.
    selectFolder (presetDirectory != nullptr ? presetDirectory->getTargetDirName() : juce::String());
}

void TarnikDirectoryChooser::selectFolder (const juce::String& folderName)
{
    selectedIndex = -1;

    // If several rows share the name, the last one wins. If no row has it, selectedIndex stays -1.
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons[i]->getText() == folderName)
            selectedIndex = i;

    presetList::markSelected (buttons, selectedIndex);
}

juce::String TarnikDirectoryChooser::getSelectedFolderName() const
{
    // With no valid selection (-1 or out of range), callers get "UserDir".
    return juce::isPositiveAndBelow (selectedIndex, buttons.size()) ? buttons[selectedIndex]->getText() : juce::String ("UserDir");
}

void TarnikDirectoryChooser::rowClicked (int index)
{
    // Clicking the row that is already chosen leaves selectionChanged false, so the method returns
    // after redrawing. Neither the file list nor onChoose is touched.
    if (index != selectedIndex)
    {
        selectedIndex = index;
        selectionChanged = true;
    }

    presetList::markSelected (buttons, selectedIndex);

    if (! selectionChanged)
        return;

    selectionChanged = false;

    // The store's listing is replaced before onChoose runs, so the owner sees the new folder's
    // files.
    if (presetDirectory != nullptr)
        presetDirectory->targetFiles = presetDirectory->getPresetFiles (presetDirectory->getPresetFolder (getSelectedFolderName()));

    if (onChoose != nullptr)
        onChoose();
}

void TarnikDirectoryChooser::paint (juce::Graphics& g)
{
    presetList::paintOutline (g, *this);
}

void TarnikDirectoryChooser::resized()
{
    presetList::layOut (*this, buttons);
}

void TarnikDirectoryChooser::mouseEnter (const juce::MouseEvent&)
{
    isHovered = true;
}

void TarnikDirectoryChooser::mouseExit (const juce::MouseEvent&)
{
    isHovered = false;
}
