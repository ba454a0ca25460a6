// The built Standalone app, run as its own process on the virtual display and driven with real
// X events: its window follows the editor's size toggle, the preset panel's Save goes through
// the system's file dialog, and Xft.dpi 192 draws the whole window at twice the pixels.

#include "../Source/FactoryPresets.h"
#include "../Source/TarnikParameters.h"
#include "EditorLayout.h"
#include "EditorTestKit.h"
#include "XDisplayTools.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

using namespace editorkit;

namespace
{
// One run of the Standalone; stopped (by its process id) when this goes.
class Standalone
{
public:
    Standalone()
    {
        const auto path = juce::String (VELDRIN_STANDALONE_PATH);
        char* const argv[] = { const_cast<char*> (path.toRawUTF8()), nullptr };

        if (posix_spawn (&pid, path.toRawUTF8(), nullptr, nullptr, argv, environ) != 0)
            pid = 0;
    }

    ~Standalone()
    {
        if (pid <= 0)
            return;

        ::kill (pid, SIGTERM);

        for (int i = 0; i < 200 && ::waitpid (pid, nullptr, WNOHANG) == 0; ++i)
            juce::Thread::sleep (10);

        if (::waitpid (pid, nullptr, WNOHANG) == 0)
        {
            ::kill (pid, SIGKILL);
            ::waitpid (pid, nullptr, 0);
        }
    }

    // Waits for the app's main window to show and settle.
    bool waitForWindow()
    {
        const auto found = pumpUntil ([this]
                                      {
                                          const auto windows = xdisplay::windowsOfProcess (pid);
                                          window = windows.isEmpty() ? 0 : windows.getFirst();
                                          return window != 0 && xdisplay::geometry (window).getWidth() > 900; },
                                      20000);
        pump (1500);
        return found;
    }

    juce::Rectangle<int> size() const { return xdisplay::geometry (window).withZeroOrigin(); }

    bool waitForSize (juce::Rectangle<int> expected) const
    {
        return pumpUntil ([&]
                          { return size() == expected; },
                          5000);
    }

    // The editor fills the bottom of the window between equal side borders.
    juce::Point<int> editorOrigin (juce::Rectangle<int> editorSize) const
    {
        const auto border = (size().getWidth() - editorSize.getWidth()) / 2;
        return { border, size().getHeight() - border - editorSize.getHeight() };
    }

    pid_t pid = 0;
    juce::uint64 window = 0;
};

// Scale and sharpness need the whole window on screen, and every window reads the X resources
// when it starts: each test restores what it changed.
struct ScopedXResources
{
    explicit ScopedXResources (const juce::String& text)
        : previous (xdisplay::resources())
    {
        xdisplay::setResources (text);
    }

    ~ScopedXResources() { xdisplay::setResources (previous); }

    juce::String previous;
};

struct StandaloneApp : public ::testing::Test
{
    void SetUp() override
    {
        if (! XInput::available())
            GTEST_SKIP() << "no X display or xdotool";
    }

    DialogStub dialogs;
};
} // namespace

TEST_F (StandaloneApp, TheWindowFollowsTheSizeToggle)
{
    Standalone app;
    ASSERT_TRUE (app.waitForWindow());

    const auto base = app.size();
    const juce::Rectangle<int> editor (960, 558);
    const auto toggle = app.editorOrigin (editor) + editorlayout::sizeToggle (960, 558).getCentre();

    XInput x (app.window);
    x.click (toggle);
    EXPECT_TRUE (app.waitForSize ({ base.getWidth() + 1248 - 960, base.getHeight() + 725 - 558 })) << app.size().toString();

    // The toggle sits elsewhere in the large editor.
    x.click (app.editorOrigin ({ 1248, 725 }) + editorlayout::sizeToggle (1248, 725).getCentre());
    EXPECT_TRUE (app.waitForSize (base)) << app.size().toString();
}

TEST_F (StandaloneApp, ChoosesAFactoryPresetFromTheListsAndSavesIt)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("veldrin-standalone-save");
    folder.deleteRecursively();
    folder.createDirectory();

    Standalone app;
    ASSERT_TRUE (app.waitForWindow());
    const auto origin = app.editorOrigin ({ 960, 558 });
    XInput x (app.window);

    // Folder "Other" (the third row), then its first file, in the order the folder lists them.
    x.click (origin + editorlayout::nameField (960, 558).getCentre());
    x.click (origin + editorlayout::listRow (960, 558, false, 2).getCentre());
    x.click (origin + editorlayout::listRow (960, 558, true, 0).getCentre());

    const auto other = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
                           .getChildFile ("TarnikStudio_VeldrinCompressor")
                           .getChildFile ("Other");
    const auto listed = other.findChildFiles (juce::File::findFiles, false, "*.trkco");
    ASSERT_FALSE (listed.isEmpty());
    const auto chosen = factoryPresetParameter::FILE_TYPES_2.indexOf (listed[0].getFileNameWithoutExtension());
    ASSERT_GE (chosen, 0);

    dialogs.answer (folder.getChildFile ("standalone take"));
    x.click (origin + editorlayout::presetButton (960, 558, true).getCentre());
    const auto file = folder.getChildFile ("standalone take.trkco");
    ASSERT_TRUE (pumpUntil ([&]
                            { return file.existsAsFile(); },
                            10000));

    const auto saved = juce::JSON::parse (file.loadFileAsString());
    const auto& expected = factoryPresetParameter::getFactoryTable (2, chosen);
    ASSERT_EQ (saved.size(), tarnikParameter::numParameters);

    for (int i = 0; i < tarnikParameter::numParameters; ++i)
        EXPECT_NEAR ((float) (double) saved[i], juce::jlimit (0.0f, 1.0f, (float) (double) expected[i]), 1.0e-5f)
            << tarnikParameter::getName ((tarnikParameter::ParameterID) i);
}

TEST_F (StandaloneApp, XftDpi192DrawsTheWindowAtTwiceThePixels)
{
    juce::Rectangle<int> plain;
    juce::Image plainEditor;

    {
        Standalone app;
        ASSERT_TRUE (app.waitForWindow());
        plain = app.size();
        plainEditor = xdisplay::capture (app.window).getClippedImage (juce::Rectangle<int> (960, 558) + app.editorOrigin ({ 960, 558 }));
    }

    const ScopedXResources dpi ("Xft.dpi:\t192\n");
    Standalone app;
    ASSERT_TRUE (app.waitForWindow());

    EXPECT_EQ (app.size(), juce::Rectangle<int> (plain.getWidth() * 2, plain.getHeight() * 2));

    const auto sharp = xdisplay::capture (app.window);
    savePng (sharp, outputFolder().getChildFile ("standalone-xft-dpi-192.png"));

    const auto sharpEditor = sharp.getClippedImage (juce::Rectangle<int> (1920, 1116) + app.editorOrigin ({ 1920, 1116 }));
    const auto blownUp = plainEditor.rescaled (1920, 1116, juce::Graphics::highResamplingQuality);
    EXPECT_GT (fineDetail (sharpEditor), 1.3 * fineDetail (blownUp));
}
