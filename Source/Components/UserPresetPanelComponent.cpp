#include "UserPresetPanelComponent.h"

#include "FactoryPresets.h"
#include "TarnikPresetDirectory.h"
#include "TarnikResources.h"

const juce::String UserPresetPanelComponent::dialogTitle ("Choose a file to open...");

const juce::String UserPresetPanelComponent::factoryNameMessage (
    "Cannot Save File: \n\nYou attempted to save your file with the\n name of  a factory preset,\n which is not allowed.\n Please choose a different name to avoid overwriting essential default settings.");

const juce::String UserPresetPanelComponent::writeFailedMessage (
    "Cannot Save File: \n\nThe preset could not be written there.\n Please choose another folder.");

//==============================================================================
UserPresetPanelComponent::UserPresetPanelComponent (TarnikPresetDirectory* presetDirectoryToUse)
    : presetDirectory (presetDirectoryToUse)
{
    jassert (presetDirectory != nullptr);

    setName ("PresetComponent");
    presetDirectory->onTargetNameChanged = [this] (juce::String name)
    { setNameLabel (name); };

    tarnikDirectoryChooserInit();
    loadButtonInit();
    saveButtonInit();
    prevButtonInit();
    labelButtonInit();
    directoryButtonInit();
    nextButtonInit();
    tarnikFileChooserInit();

    presetsLabel.setText ("Presets", juce::dontSendNotification);
    presetsLabel.setJustificationType (juce::Justification::centred);
    presetsLabel.setFont (TarnikFonts::MONTSERRAT);
    presetsLabel.setColour (juce::Label::textColourId, TarnikColours::LABEL_COLOUR.brighter (0.8f).withAlpha ((juce::uint8) 0x4C));
    presetsLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (presetsLabel);
}

UserPresetPanelComponent::~UserPresetPanelComponent()
{
    // A dialog still open is closed, and its answer dropped.
    dialog.reset();

    if (auto* panel = watchedPanel.getComponent())
        panel->removeMouseListener (this);

    presetDirectory->onTargetNameChanged = nullptr;

    // Until its button is clicked the pop-up may be deleted by whoever showed it.
    delete errorPopup.getComponent();
}

//==============================================================================
namespace
{
std::unique_ptr<LoadSaveButtonComponent> makeButton (juce::Component& owner, const juce::String& text, juce::Drawable* normal,
                                                     juce::Drawable* pressed, float fontRatio, std::function<void()> onClick)
{
    auto button = std::make_unique<LoadSaveButtonComponent> (text, std::move (onClick));
    button->normalImage = normal;
    button->pressedImage = pressed;
    button->fontRatio = fontRatio;
    owner.addAndMakeVisible (*button);
    return button;
}
} // namespace

void UserPresetPanelComponent::loadButtonInit()
{
    openButton = makeButton (*this, "Open", TarnikPics::SAVE_OPEN_BUTTON_CLICK_ON.get(), TarnikPics::SAVE_OPEN_BUTTON_CLICK_OFF.get(), 0.7f, [this]
                             { launchDialog (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                                             [this] (const juce::File& file)
                                             { openPresetFile (file); }); });
}

void UserPresetPanelComponent::saveButtonInit()
{
    saveButton = makeButton (*this, "Save", TarnikPics::SAVE_OPEN_BUTTON_CLICK_ON.get(), TarnikPics::SAVE_OPEN_BUTTON_CLICK_OFF.get(), 0.7f, [this]
                             { launchDialog (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles | juce::FileBrowserComponent::warnAboutOverwriting,
                                             [this] (const juce::File& file)
                                             { savePresetFile (file); }); });
}

void UserPresetPanelComponent::prevButtonInit()
{
    prevButton = makeButton (*this, {}, TarnikPics::LEFT_ARROW_CLICK_ON.get(), TarnikPics::LEFT_ARROW_CLICK_OFF.get(), 0.5f, [this]
                             { stepPreset (false); });
}

void UserPresetPanelComponent::nextButtonInit()
{
    nextButton = makeButton (*this, {}, TarnikPics::RIGHT_ARROW_CLICK_ON.get(), TarnikPics::RIGHT_ARROW_CLICK_OFF.get(), 0.5f, [this]
                             { stepPreset (true); });
}

void UserPresetPanelComponent::labelButtonInit()
{
    nameButton = makeButton (*this, presetDirectory->getSavedTargetFile(), TarnikPics::USER_PRESET_TEXT_PIC.get(), TarnikPics::USER_PRESET_TEXT_PIC.get(), 0.5f, [this]
                             { toggleLists(); });
}

void UserPresetPanelComponent::directoryButtonInit()
{
    directoryButton = makeButton (*this, presetDirectory->getTargetDirName(), TarnikPics::USER_PRESET_TEXT_PIC.get(), TarnikPics::USER_PRESET_TEXT_PIC.get(), 0.5f, [this]
                                  { toggleLists(); });
}

void UserPresetPanelComponent::tarnikDirectoryChooserInit()
{
    directoryChooser = std::make_unique<TarnikDirectoryChooser> (presetDirectory);
    directoryChooser->onChoose = [this]
    {
        fileChooser->fileButtonsInit();
        fileChooser->resized();
    };
}

// The file list starts with the listing of the store's folder; the store's position in it
// (targetIndex) is left as it was.
void UserPresetPanelComponent::tarnikFileChooserInit()
{
    const auto folder = presetDirectory->getPresetFolder (presetDirectory->getTargetFolder());
    presetDirectory->targetFiles = presetDirectory->getPresetFiles (folder);
    presetDirectory->targetFile = folder != juce::File() ? folder.getChildFile (factoryPresetParameter::FILE_TYPES_0[0] + juce::String (presetDirectory->extension))
                                                         : juce::File();

    fileChooser = std::make_unique<TarnikFileChooser> (presetDirectory);
    fileChooser->fileButtonsInit();
    fileChooser->onChoose = [this]
    { fileChosen(); };
}

//==============================================================================
void UserPresetPanelComponent::setNameLabel (juce::String name)
{
    nameButton->setNameLabel (name);
}

void UserPresetPanelComponent::watchPressesOn (juce::Component& mainPanel)
{
    if (watchedPanel.getComponent() == &mainPanel)
        return;

    if (auto* previous = watchedPanel.getComponent())
        previous->removeMouseListener (this);

    watchedPanel = &mainPanel;
    mainPanel.addMouseListener (this, true);
}

void UserPresetPanelComponent::resized()
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto* header = getParentComponent();
    const auto W = header != nullptr ? (float) header->getWidth() : 0.0f;
    const auto H = header != nullptr ? (float) header->getHeight() : 0.0f;

    presetsLabel.setFont (TarnikFonts::MONTSERRAT.withHeight (0.35f * h));
    presetsLabel.setBounds ((int) ((w - 0.2f * w) * 0.5f), 0, (int) (0.2f * w), (int) (0.35f * h));

    const auto y = (int) (h - 0.5375f * h);
    const auto bh = (int) (0.5375f * h);
    const auto tall = (int) (0.5375f * h * 1.01f);

    openButton->setBounds ((int) (0.6648f * w), y, (int) (0.156f * w), bh);
    saveButton->setBounds ((int) (0.8386f * w), y, (int) (0.156f * w), bh);
    nameButton->setBounds ((int) (0.2f * w), y, (int) (0.394f * w), tall);
    directoryButton->setBounds ((int) (0.047f * w), y, (int) (0.1505f * w), tall);

    const auto arrow = (int) (0.225f * h);
    prevButton->setBounds ((int) (0.0041f * w), (int) (0.6125f * h), arrow, arrow);
    nextButton->setBounds ((int) (0.6101f * w), (int) (0.6125f * h), arrow, arrow);

    // The lists hang below the name and folder fields, on the main panel.
    fileChooser->setBounds ((int) (0.1505f * w + 0.381f * W), (int) (0.6579f * H), (int) (0.394f * w), (int) (0.3845f * h * 4.0f));
    directoryChooser->setBounds ((int) (0.381f * W), (int) (0.6579f * H), (int) (0.1505f * w), (int) (2.82f * h));
    fileChooser->resized();
    directoryChooser->resized();
}

//==============================================================================
bool UserPresetPanelComponent::isOnButton (const juce::MouseEvent& e, const juce::Component& button)
{
    return e.eventComponent == &button || button.isParentOf (e.eventComponent);
}

// Every press on the main panel arrives here. Presses inside an open list leave it open; any
// other press closes it, and a press on the field that opened it must not reopen it on release.
void UserPresetPanelComponent::mouseDown (const juce::MouseEvent& e)
{
    if (fileChooser->isHovered || directoryChooser->isHovered)
        return;

    if (fileChooser->isVisible())
    {
        fileChooser->setVisible (false);

        if (isOnButton (e, *nameButton))
            listCloseClick = true;
    }

    if (directoryChooser->isVisible())
    {
        directoryChooser->setVisible (false);

        if (isOnButton (e, *directoryButton))
            listCloseClick = true;
    }
}

void UserPresetPanelComponent::toggleLists()
{
    if (! listCloseClick)
    {
        const auto show = ! fileChooser->isVisible();
        fileChooser->setVisible (show);
        directoryChooser->setVisible (show);
    }

    listCloseClick = false;
}

void UserPresetPanelComponent::fileChosen()
{
    directoryButton->setNameLabel (directoryChooser->getSelectedFolderName());
    nameButton->setNameLabel (fileChooser->getSelectedName());
    toggleLists();
}

// Wraps around the store's listing; an empty listing does nothing. The store's position may
// point past a listing that has shrunk since, so every index is kept inside it.
void UserPresetPanelComponent::stepPreset (bool forward)
{
    const auto& files = presetDirectory->targetFiles;
    const auto n = files.size();

    if (n == 0)
        return;

    const auto current = presetDirectory->targetIndex;
    auto index = forward ? current + 1 : current - 1;

    if (forward && (index >= n || index < 0))
        index = 0;
    else if (! forward && (current < 1 || index >= n))
        index = n - 1;

    presetDirectory->targetIndex = index;
    presetDirectory->targetFile = files[index];

    if (presetDirectory->onTargetNameChanged != nullptr)
        presetDirectory->onTargetNameChanged (files[index].getFileNameWithoutExtension());

    presetDirectory->loadTargetFileAsPreset();
}

//==============================================================================
void UserPresetPanelComponent::launchDialog (int dialogFlags, std::function<void (const juce::File&)> onChosen)
{
    if (dialogPending)
        return;

    const auto startFolder = presetDirectory->getOpenSaveDir();
    const auto workingDirectory = juce::File::getCurrentWorkingDirectory();

    dialog = std::make_unique<juce::FileChooser> (dialogTitle,
                                                  juce::File::isAbsolutePath (startFolder) ? juce::File (startFolder) : juce::File(),
                                                  "*" + juce::String (presetDirectory->extension),
                                                  true);
    dialogPending = true;

    // The chooser is owned here, so the answer never arrives after the panel has gone.
    dialog->launchAsync (dialogFlags, [this, onChosen = std::move (onChosen)] (const juce::FileChooser& chooser)
                         {
                             dialogPending = false;
                             const auto result = chooser.getResult();

                             if (result != juce::File())
                                 onChosen (result); });

    // JUCE's Linux dialog moves the whole process into the starting folder; the host's working
    // directory is not ours to change.
    if (juce::File::getCurrentWorkingDirectory() != workingDirectory)
        workingDirectory.setAsCurrentWorkingDirectory();
}

// Read through the store's reader: only regular files of bounded size, so a FIFO or a huge file
// cannot stall the host. Anything that is not a valid preset changes nothing but the folder the
// next dialog starts in.
void UserPresetPanelComponent::openPresetFile (const juce::File& file)
{
    if (! file.existsAsFile())
        return;

    presetDirectory->setOpenSaveDir (file.getParentDirectory().getFullPathName());

    auto preset = TarnikPresetDirectory::readPresetFile (file);

    if (! presetDirectory->isPresetValid (preset))
        return;

    presetDirectory->loadPreset (preset.getArray());
    showAsCurrent (file);
}

// The name gets the preset extension when it lacks it, and the factory names are refused for
// the name that is finally written. A write that fails changes nothing and says so.
void UserPresetPanelComponent::savePresetFile (juce::File file)
{
    const juce::String extension (presetDirectory->extension);

    if (! file.getFileName().endsWith (extension))
        file = file.getSiblingFile (file.getFileName() + extension);

    if (isFactoryName (file.getFileNameWithoutExtension()))
    {
        callErrorPopupp (factoryNameMessage);
        return;
    }

    if (! writePreset (file))
    {
        callErrorPopupp (writeFailedMessage);
        return;
    }

    presetDirectory->setOpenSaveDir (file.getParentDirectory().getFullPathName());
    showAsCurrent (file);
}

bool UserPresetPanelComponent::writePreset (const juce::File& file) const
{
    juce::Array<juce::var> values;

    if (presetDirectory->parameters != nullptr)
        for (auto* parameter : *presetDirectory->parameters)
            values.add ((double) parameter->getValue());

    return file.replaceWithText (juce::JSON::toString (juce::var (values)));
}

bool UserPresetPanelComponent::isFactoryName (const juce::String& name)
{
    for (const auto* names : { &factoryPresetParameter::FILE_TYPES_0, &factoryPresetParameter::FILE_TYPES_1, &factoryPresetParameter::FILE_TYPES_2 })
        if (names->contains (name))
            return true;

    return false;
}

// After a successful open or save the file is the current preset: its name and folder show, the
// store lists its folder, and the file list shows that listing.
void UserPresetPanelComponent::showAsCurrent (const juce::File& file)
{
    const auto name = file.getFileNameWithoutExtension();
    auto fileCopy = file;

    presetDirectory->targetFile = file;
    presetDirectory->setSavedTargetFile (name);
    nameButton->setNameLabel (name);

    if (presetDirectory->checkIfTargetFileMainFile (fileCopy))
    {
        const auto folderName = file.getParentDirectory().getFileName();
        presetDirectory->setTargetFolder (folderName);
        directoryButton->setNameLabel (folderName);
    }
    else
    {
        directoryButton->setNameLabel ({});
    }

    presetDirectory->makeTargetFiles();
    directoryChooser->selectFolder (directoryButton->getText());

    if (! fileChooser->showsTargetFiles())
    {
        fileChooser->fileButtonsInit();
        fileChooser->resized();
    }
}

void UserPresetPanelComponent::styleErrorPopup (TarnikPopupWindow& popup)
{
    popup.background = TarnikPics::POPWIN_BACKGROUND.get();
    popup.okButton.downImage = TarnikPics::POPWIN_BUTTON_ON.get();
    popup.okButton.upImage = TarnikPics::POPWIN_BUTTON_OFF.get();
    popup.okButton.widthFill = 0.7f;
    popup.okButton.heightFill = 0.5f;
    popup.okButton.textColour = TarnikColours::ACTIVE_COLOUR;
    popup.okButton.downTextColour = TarnikColours::IN_ACTIVE_COLOUR;
    popup.textHeightRatio = 0.06f;
    popup.iconYRatio = 0.27f;
    popup.textColour = TarnikColours::ACTIVE_COLOUR;
    popup.setFont (TarnikFonts::TEXT_SOMETYPE);
}

// Centred on the main panel, 35 % of its size.
juce::Rectangle<int> UserPresetPanelComponent::errorPopupBounds (int panelWidth, int panelHeight)
{
    const auto W = (float) panelWidth;
    const auto H = (float) panelHeight;
    return { (int) ((W - 0.35f * W) * 0.5f), (int) ((H - 0.35f * H) * 0.5f), (int) (0.35f * W), (int) (0.35f * H) };
}

// One pop-up at a time: a second refusal brings the one on screen to the front with the new text.
void UserPresetPanelComponent::callErrorPopupp (const juce::String& message)
{
    auto* mainPanel = getParentComponent() != nullptr ? getParentComponent()->getParentComponent() : nullptr;

    if (mainPanel == nullptr)
        return;

    if (auto* shown = errorPopup.getComponent())
    {
        shown->message = message;
        shown->repaint();
        shown->toFront (false);
        return;
    }

    auto popup = std::make_unique<TarnikPopupWindow> ("OK", message, [this]
                                                      { errorPopup = nullptr; });
    styleErrorPopup (*popup);
    mainPanel->addAndMakeVisible (*popup);
    popup->setBounds (errorPopupBounds (mainPanel->getWidth(), mainPanel->getHeight()));

    // From here on the pop-up deletes itself when dismissed.
    errorPopup = popup.release();
}
