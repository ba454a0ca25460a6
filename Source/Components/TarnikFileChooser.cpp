/*
 * Shows one row per preset file and loads a file when its row is clicked. fileButtonsInit copies
 * the store's targetFiles into `files` and rebuilds the rows. Each row's index points into that
 * copy, so a later change to the store's listing does not change what a row loads.
 * showsTargetFiles lets the owner see whether the copy still matches the store, which tells it
 * when a rebuild is needed.
 */
#include "TarnikFileChooser.h"

#include "PresetListLayout.h"
#include "TarnikPresetDirectory.h"

TarnikFileChooser::TarnikFileChooser (TarnikPresetDirectory* presetDirectoryToUse)
    : presetDirectory (presetDirectoryToUse)
{
}

TarnikFileChooser::~TarnikFileChooser()
{
    for (auto* row : buttons)
        row->removeMouseListener (this);
}

void TarnikFileChooser::fileButtonsInit()
{
    // Listeners are removed before clear() deletes the rows.
    for (auto* row : buttons)
        row->removeMouseListener (this);

    buttons.clear();
    files = presetDirectory != nullptr ? presetDirectory->targetFiles : juce::Array<juce::File>();

    for (int i = 0; i < files.size(); ++i)
        presetList::addRow (*this, buttons, files[i].getFileNameWithoutExtension(), [this, i]
                            { rowClicked (i); });

    // Keeps an old selection within the new list. For example, 5 with three rows becomes 2; with
    // no rows it becomes -1.
    selectedIndex = juce::jmin (selectedIndex, buttons.size() - 1);
    // After a rebuild, no row is drawn as selected, even though selectedIndex may still hold a
    // value.
    presetList::markSelected (buttons, -1);
}

bool TarnikFileChooser::showsTargetFiles() const
{
    return presetDirectory != nullptr && files == presetDirectory->targetFiles;
}

juce::String TarnikFileChooser::getSelectedName() const
{
    return juce::isPositiveAndBelow (selectedIndex, buttons.size()) ? buttons[selectedIndex]->getText() : juce::String();
}

// Loads the file the chosen row shows, whatever the store's listing has become since.
void TarnikFileChooser::rowClicked (int index)
{
    selectedIndex = index;
    presetList::markSelected (buttons, selectedIndex);

    // The index is checked against the copied list, not the store's current one.
    if (presetDirectory == nullptr || ! juce::isPositiveAndBelow (index, files.size()))
        return;

    const auto file = files[index];
    presetDirectory->targetFile = file;
    // The store's folder follows the loaded file's parent directory. For example, a file in
    // ".../Drums/" sets the folder to "Drums".
    presetDirectory->setTargetFolder (file.getParentDirectory().getFileName());
    presetDirectory->loadTargetFileAsPreset();
}

void TarnikFileChooser::paint (juce::Graphics& g)
{
    presetList::paintOutline (g, *this);
}

void TarnikFileChooser::resized()
{
    presetList::layOut (*this, buttons);
}

void TarnikFileChooser::mouseEnter (const juce::MouseEvent&)
{
    isHovered = true;
}

void TarnikFileChooser::mouseExit (const juce::MouseEvent&)
{
    isHovered = false;
}

// Runs onChoose on every release over this component, whether or not a row was loaded.
void TarnikFileChooser::mouseUp (const juce::MouseEvent&)
{
    if (onChoose != nullptr)
        onChoose();
}
