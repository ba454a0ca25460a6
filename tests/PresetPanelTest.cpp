// The preset panel inside a complete editor in a real window: the drop-down lists driven by real
// X clicks, previous/next, and Open/Save through the system's file dialog (the stub zenity),
// with the refusal and failure pop-ups.

#include "EditorTestKit.h"
#include "PluginEditor.h"
#include "TarnikPresetDirectory.h"

#if ! JUCE_WINDOWS
#include <sys/stat.h>
#endif

using namespace editorkit;
using namespace tarnikParameter;

namespace
{
// Each test builds one processor and then an editor in a real window, with two ways to click.
// XInput sends real X events at window positions, and PeerInput injects mouse events through the
// window's peer. The whole fixture is skipped when X or xdotool is missing.
struct PresetPanel : public ::testing::Test
{
    void SetUp() override
    {
        if (! XInput::available())
            GTEST_SKIP() << "no X display or xdotool";

        openEditor();
    }

    void TearDown() override { closeEditor(); }

    // Can be called again after closeEditor, to show that a second editor on the same processor
    // works.
    void openEditor()
    {
        editor = std::make_unique<TarnikCompressorAudioProcessorEditor> (p);
        window = std::make_unique<TestWindow> (*editor, editor->getWidth(), editor->getHeight());
        x = std::make_unique<XInput> (*window);
        peer = std::make_unique<PeerInput> (*window);
    }

    // Teardown runs in reverse order of construction. Both input helpers refer to the window and
    // the window shows the editor, so the editor goes last. The short pump lets messages already
    // queued for the destroyed components run out.
    void closeEditor()
    {
        peer.reset();
        x.reset();
        window.reset();
        editor.reset();
        pump (10);
    }

    UserPresetPanelComponent& panel() { return *editor->mainComponent->headerComponent->presetPanel; }
    TarnikPresetDirectory& store() { return *p.presetDirectory; }
    juce::Component& mainPanel() { return *editor->mainComponent; }

    // Centre of a component in window coordinates, for xdotool.
    juce::Point<int> centreOf (juce::Component& c) { return peer->centreOf (c).roundToInt(); }

    // A real X click followed by a short pump, so the press and release are delivered before the
    // test checks the result.
    void click (juce::Component& c)
    {
        x->click (centreOf (c));
        pump (30);
    }

    // listsOpen and listsClosed are not opposites: when only one list is visible, both return
    // false.
    bool listsOpen() { return panel().fileChooser->isVisible() && panel().directoryChooser->isVisible(); }
    bool listsClosed() { return ! panel().fileChooser->isVisible() && ! panel().directoryChooser->isVisible(); }

    // Returns null when no row shows that text. Callers dereference the result directly, so a
    // missing row crashes the test.
    LoadSaveButtonComponent* row (juce::OwnedArray<LoadSaveButtonComponent>& rows, const juce::String& text)
    {
        for (auto* r : rows)
            if (r->getText() == text)
                return r;

        return nullptr;
    }

    juce::StringArray rowTexts (juce::OwnedArray<LoadSaveButtonComponent>& rows)
    {
        juce::StringArray texts;

        for (auto* r : rows)
            texts.add (r->getText());

        return texts;
    }

    // The normalised values of all parameters, in table order.
    std::vector<float> values()
    {
        std::vector<float> v;

        for (auto* parameter : p.parameters)
            v.push_back (parameter->getValue());

        return v;
    }

    // Expected normalised values for a factory preset, clamped to 0..1 so they can be compared
    // with getValue, which reports in that range.
    static std::vector<float> factoryValues (int folder, int file)
    {
        std::vector<float> v;

        for (const auto& value : factoryPresetParameter::getFactoryTable (folder, file))
            v.push_back (juce::jlimit (0.0f, 1.0f, (float) (double) value));

        return v;
    }

    static void expectValues (const std::vector<float>& actual, const std::vector<float>& expected)
    {
        ASSERT_EQ (actual.size(), expected.size());

        for (size_t i = 0; i < actual.size(); ++i)
            EXPECT_NEAR (actual[i], expected[i], 1.0e-5f) << "parameter " << i;
    }

    // Only direct children of the main panel are searched, because that is where the panel's
    // pop-ups are expected.
    juce::Array<TarnikPopupWindow*> popups()
    {
        juce::Array<TarnikPopupWindow*> found;

        for (auto* child : mainPanel().getChildren())
            if (auto* popup = dynamic_cast<TarnikPopupWindow*> (child))
                found.add (popup);

        return found;
    }

    // A fresh, empty folder in the temp directory, wiped first so that files left from an earlier
    // run cannot affect the checks.
    juce::File userFolder (const juce::String& name)
    {
        auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("veldrin-presets-" + name);
        folder.deleteRecursively();
        folder.createDirectory();
        return folder;
    }

    // Clicks Open or Save and waits until the stub has answered and the panel has heard it.
    void runDialog (LoadSaveButtonComponent& button)
    {
        // The call count before the click tells a new dialog apart from earlier ones. The first
        // wait fails if the click never started a dialog, and the second, after up to 5000 ms, if
        // the panel never took in the stub's answer.
        const auto before = dialogs.numCalls();
        peer->click (peer->centreOf (button));
        ASSERT_TRUE (pumpUntil ([&]
                                { return dialogs.numCalls() > before; }))
            << "no dialog was started";
        ASSERT_TRUE (pumpUntil ([&]
                                { return ! panel().isDialogPending(); },
                                5000))
            << "the dialog never finished";
        pump (20);
    }

    DialogStub dialogs; // before the processor: JUCE looks for zenity once
    TarnikCompressorAudioProcessor p;
    std::unique_ptr<TarnikCompressorAudioProcessorEditor> editor;
    std::unique_ptr<TestWindow> window;
    std::unique_ptr<XInput> x;
    std::unique_ptr<PeerInput> peer;
};
} // namespace

TEST_F (PresetPanel, NewInstanceShowsBassBossWithListsClosed)
{
    // A fresh processor starts on Bass Boss in the Drum folder, and the folder list shows the
    // three factory folders.
    EXPECT_EQ (panel().nameButton->getText(), juce::String ("Bass Boss"));
    EXPECT_EQ (panel().directoryButton->getText(), juce::String ("Drum"));
    EXPECT_TRUE (listsClosed());
    EXPECT_EQ (rowTexts (panel().directoryChooser->buttons), juce::StringArray ({ "Bass", "Drum", "Other" }));
    EXPECT_EQ (panel().directoryChooser->getSelectedFolderName(), juce::String ("Drum"));
}

TEST_F (PresetPanel, NameAndFolderFieldsOpenTheListsAndASecondPressClosesThemForGood)
{
    for (auto* field : { panel().nameButton.get(), panel().directoryButton.get() })
    {
        click (*field);
        EXPECT_TRUE (listsOpen()) << field->getText();

        // The pump after the second click gives the lists time to reopen on release, if they
        // would, before they are checked.
        click (*field);
        pump (100);
        EXPECT_TRUE (listsClosed()) << "reopened on release: " << field->getText();
    }
}

TEST_F (PresetPanel, PressesElsewhereCloseTheListsAndPressesInsideDoNot)
{
    click (*panel().nameButton);
    ASSERT_TRUE (listsOpen());

    // The chosen folder's row again: a press inside the lists leaves them open.
    click (*row (panel().directoryChooser->buttons, "Drum"));
    EXPECT_TRUE (listsOpen());

    // A press on the level display, outside the panel, must close the lists.
    click (*p.dbViewer);
    EXPECT_TRUE (listsClosed()) << "press on the display";

    // A press on another button closes the lists, and that button still does its job.
    click (*panel().nameButton);
    ASSERT_TRUE (listsOpen());
    // Press and release are split so the lists can be checked between them. They must close on the
    // press, and the release must still start the Open dialog, the first dialog of this test.
    x->press (centreOf (*panel().openButton));
    EXPECT_TRUE (listsClosed()) << "press on the Open button";
    x->release (centreOf (*panel().openButton));
    EXPECT_TRUE (pumpUntil ([&]
                            { return dialogs.numCalls() == 1; }));
    EXPECT_TRUE (pumpUntil ([&]
                            { return ! panel().isDialogPending(); },
                            5000));
}

TEST_F (PresetPanel, FolderRowListsItsFilesAndKeepsTheListsOpen)
{
    click (*panel().nameButton);
    click (*row (panel().directoryChooser->buttons, "Other"));

    // The folder row leaves the lists open and refills the file list. The list's height is checked
    // below against its row count: for example, 2 rows in a 700-pixel panel give (int) (2 × 0.0395
    // × 700) = 55.
    EXPECT_TRUE (listsOpen());
    auto names = rowTexts (panel().fileChooser->buttons);
    names.sort (false);
    EXPECT_EQ (names, juce::StringArray ({ "Vocal Pressure", "Yes Master" }));

    // The list takes the height of its rows: 0.0395 of the main panel each.
    EXPECT_EQ (panel().fileChooser->getHeight(), (int) (2.0f * 0.0395f * (float) mainPanel().getHeight()));
}

TEST_F (PresetPanel, FileRowAppliesThatPresetAndClosesTheLists)
{
    click (*panel().nameButton);
    click (*row (panel().directoryChooser->buttons, "Bass"));
    click (*row (panel().fileChooser->buttons, "Analog Level"));

    EXPECT_TRUE (listsClosed());
    EXPECT_EQ (panel().nameButton->getText(), juce::String ("Analog Level"));
    EXPECT_EQ (panel().directoryButton->getText(), juce::String ("Bass"));
    EXPECT_EQ (store().getSavedTargetFile(), juce::String ("Analog Level"));
    EXPECT_EQ (store().getTargetFolder(), juce::String ("Bass"));
    // Folder index 0 with the Bass file list: the parameters must equal that factory preset's
    // table entry.
    expectValues (values(), factoryValues (0, factoryPresetParameter::FILE_TYPES_0.indexOf ("Analog Level")));
}

TEST_F (PresetPanel, NextAndPreviousWrapAroundTheListing)
{
    // A copy of the listing taken before any clicks, so each case's expected name comes from the
    // same list.
    const auto files = store().targetFiles;
    const auto n = files.size();
    ASSERT_GT (n, 1);

    struct Case
    {
        int from;
        bool forward;
        int to;
    };

    // The last case: a position left beyond a listing that has shrunk since.
    for (const auto& c : { Case { n - 1, true, 0 }, Case { 0, false, n - 1 }, Case { 1, true, 2 % n }, Case { n + 3, false, n - 1 }, Case { n + 3, true, 0 } })
    {
        // Next from the last index wraps to 0, and previous from 0 wraps to n - 1. Next from 1
        // goes to 2, or to 0 when n is 2. A stale index of n + 3 goes to n - 1 backwards and to 0
        // forwards.
        store().targetIndex = c.from;
        click (c.forward ? *panel().nextButton : *panel().prevButton);

        EXPECT_EQ (store().targetIndex, c.to) << c.from << (c.forward ? " next" : " previous");
        const auto name = files[c.to].getFileNameWithoutExtension();
        EXPECT_EQ (panel().nameButton->getText(), name);
        // The listing is the Drum folder, factory folder 1, so each step must load the matching
        // factory table.
        expectValues (values(), factoryValues (1, factoryPresetParameter::FILE_TYPES_1.indexOf (name)));
    }

    // An empty folder: nothing moves.
    store().targetFiles.clear();
    // The index of 2 is left stale on purpose: with no files, neither button may clamp or reset
    // it.
    store().targetIndex = 2;
    const auto before = values();
    const auto shown = panel().nameButton->getText();

    for (auto* button : { panel().nextButton.get(), panel().prevButton.get() })
        click (*button);

    EXPECT_EQ (store().targetIndex, 2);
    EXPECT_EQ (panel().nameButton->getText(), shown);
    expectValues (values(), before);
}

TEST_F (PresetPanel, SaveWritesAPresetThatOpenLoadsBack)
{
    const auto folder = userFolder ("save");
    // The starting folder is recorded before saving, because the stub's call must show it as its
    // working directory.
    const auto startFolder = store().getOpenSaveDir();
    automate (p, Treshold, -31.0f);
    automate (p, Limiter, 1.0f);
    const auto saved = values();

    dialogs.answer (folder.getChildFile ("my take")); // no extension: it is added
    runDialog (*panel().saveButton);

    const auto file = folder.getChildFile ("my take.trkco");
    ASSERT_TRUE (file.existsAsFile());
    // The file is read back through the preset reader and must pass the store's validity check
    // before its numbers are compared with the values at save time.
    const auto preset = TarnikPresetDirectory::readPresetFile (file);
    ASSERT_TRUE (store().isPresetValid (preset));

    for (int i = 0; i < numParameters; ++i)
        EXPECT_NEAR ((float) (double) preset[i], saved[(size_t) i], 1.0e-6f) << i;

    const auto call = dialogs.calls().getLast();
    // The stub records the options passed to zenity, so the save mode, overwrite prompt, title and
    // extension filter are all checked on the last call.
    EXPECT_TRUE (call.has ("--save") && call.has ("--confirm-overwrite") && call.has ("--title=Choose a file to open..."));
    EXPECT_TRUE (call.has ("--file-filter=*.trkco"));
    EXPECT_EQ (call.workingDirectory, startFolder);

    EXPECT_EQ (panel().nameButton->getText(), juce::String ("my take"));
    EXPECT_EQ (panel().directoryButton->getText(), juce::String()) << "not a factory folder";
    EXPECT_EQ (store().getOpenSaveDir(), folder.getFullPathName());
    EXPECT_EQ (rowTexts (panel().fileChooser->buttons), juce::StringArray ({ "my take" })) << "rows follow the new listing";

    // Move away, then open the saved file.
    automate (p, Treshold, -5.0f);
    automate (p, Limiter, 0.0f);
    // This guards the round trip: if the values already matched the saved ones, the Open below
    // would prove nothing.
    ASSERT_NE (values(), saved);
    dialogs.answer (file);
    runDialog (*panel().openButton);

    expectValues (values(), saved);
    EXPECT_FALSE (dialogs.calls().getLast().has ("--save"));
    // The Open dialog must start in the folder the save went to.
    EXPECT_EQ (dialogs.calls().getLast().workingDirectory, folder.getFullPathName());
    EXPECT_EQ (panel().nameButton->getText(), juce::String ("my take"));
}

TEST_F (PresetPanel, SavingIntoAFactoryFolderNamesThatFolder)
{
    // Saving a new name into the factory Drum folder is allowed; only factory names are refused.
    const auto drum = store().mainDirectory.getChildFile ("Drum");
    dialogs.answer (drum.getChildFile ("Room Kick.trkco"));
    runDialog (*panel().saveButton);

    EXPECT_TRUE (drum.getChildFile ("Room Kick.trkco").existsAsFile());
    EXPECT_EQ (panel().directoryButton->getText(), juce::String ("Drum"));
    EXPECT_EQ (store().getTargetFolder(), juce::String ("Drum"));
    EXPECT_EQ (panel().directoryChooser->getSelectedFolderName(), juce::String ("Drum"));
    EXPECT_TRUE (rowTexts (panel().fileChooser->buttons).contains ("Room Kick"));

    // The rows follow the listing they show: each loads its own file.
    click (*panel().nameButton);
    // Snare Snorer shares its folder with the new Room Kick file, and its row must still load the
    // Snare Snorer factory table.
    click (*row (panel().fileChooser->buttons, "Snare Snorer"));
    expectValues (values(), factoryValues (1, factoryPresetParameter::FILE_TYPES_1.indexOf ("Snare Snorer")));
}

TEST_F (PresetPanel, FactoryNamesAreRefusedWithOnePopUpThatOkRemoves)
{
    const auto folder = userFolder ("refused");
    const auto before = store().getSavedTargetFile();

    // The check applies to the final name, with the extension added or not, in any folder.
    for (const auto& name : { juce::String ("Bass Boss"), juce::String ("Yes Master.trkco") })
    {
        // 'Bass Boss' is refused once the extension is added, and 'Yes Master.trkco' is refused as
        // given, even though this folder is not a factory folder.
        dialogs.answer (folder.getChildFile (name));
        runDialog (*panel().saveButton);
    }

    // Neither refusal may write anything, and the current preset name must stay as it was.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    EXPECT_EQ (store().getSavedTargetFile(), before);
    ASSERT_EQ (popups().size(), 1) << "a second refusal brings the first pop-up forward";
    auto* popup = popups().getFirst();
    EXPECT_EQ (popup->message, UserPresetPanelComponent::factoryNameMessage);
    // The pop-up must be the main panel's last child, which is the one drawn on top.
    EXPECT_EQ (mainPanel().getIndexOfChildComponent (popup), mainPanel().getNumChildComponents() - 1) << "in front";
    savePng (snapshot (*editor), outputFolder().getChildFile ("preset-refused.png"));

    click (popup->okButton);
    EXPECT_TRUE (pumpUntil ([&]
                            { return popups().isEmpty(); }));
    // After OK, the panel's own pointer to the pop-up must be cleared too, not only the child
    // list.
    EXPECT_EQ (panel().errorPopup.getComponent(), nullptr);

    // The comparison is case-sensitive.
    dialogs.answer (folder.getChildFile ("bass boss"));
    runDialog (*panel().saveButton);
    // 'bass boss' differs from a factory name only in case, so it saves normally with no pop-up.
    EXPECT_TRUE (folder.getChildFile ("bass boss.trkco").existsAsFile());
    EXPECT_TRUE (popups().isEmpty());
}

TEST_F (PresetPanel, AFailedWriteChangesNothingAndSaysSo)
{
    // A folder that is not empty in the way of the file: no write can replace it, whatever the
    // rights of the user running the test.
    const auto folder = userFolder ("blocked");
    // create() makes the parent folder 'cannot.trkco' along the way, which leaves a non-empty
    // directory exactly where the save would write.
    ASSERT_TRUE (folder.getChildFile ("cannot.trkco").getChildFile ("keep").create().wasOk());

    const auto name = store().getSavedTargetFile();
    const auto dialogFolder = store().getOpenSaveDir();
    const auto listing = store().targetFiles;

    dialogs.answer (folder.getChildFile ("cannot"));
    // The answer has no extension, so the panel adds .trkco and aims at that directory.
    runDialog (*panel().saveButton);

    EXPECT_TRUE (folder.getChildFile ("cannot.trkco").isDirectory());
    // A failed write must leave the name, the dialog folder and the listing as they were; the
    // write-failed pop-up is the only sign of it.
    EXPECT_EQ (store().getSavedTargetFile(), name);
    EXPECT_EQ (store().getOpenSaveDir(), dialogFolder);
    EXPECT_EQ (store().targetFiles, listing);
    EXPECT_EQ (panel().nameButton->getText(), name);
    ASSERT_EQ (popups().size(), 1);
    EXPECT_EQ (popups().getFirst()->message, UserPresetPanelComponent::writeFailedMessage);
}

TEST_F (PresetPanel, OpenChangesNothingForFilesThatAreNotPresets)
{
    const auto folder = userFolder ("broken");
    const auto shortPreset = folder.getChildFile ("short.trkco");
    juce::Array<juce::var> numbers;

    // numParameters - 1 numbers: a well-formed JSON array that is one entry too short.
    for (int i = 0; i < numParameters - 1; ++i)
        numbers.add (0.25);

    shortPreset.replaceWithText (juce::JSON::toString (juce::var (numbers)));

    const auto fifo = folder.getChildFile ("pipe.trkco");
    // A named pipe with no writer. The test expects Open on it to finish and change nothing.
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);

    const auto huge = folder.getChildFile ("huge.trkco");
    {
        juce::FileOutputStream out (huge);
        out.writeRepeatedByte ('[', 1);
        // One '[' plus maxPresetFileBytes + 10 spaces puts the file 11 bytes over the size limit,
        // even though it starts like JSON.
        out.writeRepeatedByte (' ', (size_t) TarnikPresetDirectory::maxPresetFileBytes + 10);
    }

    const auto before = values();
    const auto name = panel().nameButton->getText();

    for (const auto& file : { shortPreset, fifo, huge })
    {
        dialogs.answer (file);
        runDialog (*panel().openButton);

        expectValues (values(), before);
        EXPECT_EQ (panel().nameButton->getText(), name) << file.getFileName();
        EXPECT_EQ (store().getOpenSaveDir(), folder.getFullPathName()) << "the next dialog starts there";
    }
}

TEST_F (PresetPanel, OneDialogAtATimeAndTheEditorMayCloseUnderIt)
{
    const auto workingDirectory = juce::File::getCurrentWorkingDirectory();
    // hold() keeps the stub from answering, so the first dialog stays open while further clicks
    // arrive.
    dialogs.hold();
    dialogs.answer (store().mainDirectory.getChildFile ("Drum").getChildFile ("Kick Knocker.trkco"));

    peer->click (peer->centreOf (*panel().openButton));
    ASSERT_TRUE (pumpUntil ([&]
                            { return dialogs.numCalls() == 1; }));
    // Starting the dialog in the preset folder must not move the test process into that folder.
    EXPECT_EQ (juce::File::getCurrentWorkingDirectory(), workingDirectory) << "the dialog moved the process";

    for (auto* button : { panel().openButton.get(), panel().saveButton.get() })
        peer->click (peer->centreOf (*button));

    pump (300);
    // The later Open and Save clicks must neither start a second dialog nor end the pending one.
    EXPECT_EQ (dialogs.numCalls(), 1) << "Open and Save wait for the open dialog";
    EXPECT_TRUE (panel().isDialogPending());

    const auto before = values();
    // The editor is destroyed while the dialog is still open, so the answer arrives with no panel
    // to receive it.
    closeEditor();
    dialogs.release();
    pump (500);

    // The late answer must not load Kick Knocker into the processor. The panel must have cleared
    // the store's name callback, and the shared level display must be detached from the destroyed
    // editor.
    expectValues (values(), before);
    EXPECT_FALSE (static_cast<bool> (p.presetDirectory->onTargetNameChanged)) << "the panel left its callback behind";
    EXPECT_EQ (p.dbViewer->getParentComponent(), nullptr);

    // A new editor works normally.
    openEditor();
    // The stub still gives the same Kick Knocker answer, and with a live editor it now loads.
    runDialog (*panel().openButton);
    expectValues (values(), factoryValues (1, factoryPresetParameter::FILE_TYPES_1.indexOf ("Kick Knocker")));
}

TEST_F (PresetPanel, APopUpDoesNotOutliveItsEditor)
{
    // A factory name in a plain folder, which is refused with a pop-up.
    dialogs.answer (userFolder ("gone").getChildFile ("Bass Boss"));
    runDialog (*panel().saveButton);
    ASSERT_EQ (popups().size(), 1);

    // A SafePointer turns null when its component is deleted, which shows the pop-up was destroyed
    // along with the editor.
    const juce::Component::SafePointer<TarnikPopupWindow> popup (popups().getFirst());
    closeEditor();
    EXPECT_EQ (popup.getComponent(), nullptr);
}
