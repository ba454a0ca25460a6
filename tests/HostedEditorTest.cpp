// Our VST3 and LV2 editors as a host shows them: loaded through JUCE's plug-in hosting, embedded
// in a window of a small host, driven with real X events while an audio thread runs blocks.

#include "../Source/TarnikParameters.h"
#include "EditorLayout.h"
#include "HostedEditor.h"

using namespace editorkit;

namespace
{
// Each test gets its own instance of the format under test, loaded and prepared in SetUp, with an
// audio thread processing blocks on it from then until TearDown.
struct HostedEditorTest : public ::testing::TestWithParam<hosted::Format>
{
    void SetUp() override
    {
        // The tests drive the editor with real X events, so they need both an X display and
        // xdotool.
        if (! XInput::available())
            GTEST_SKIP() << "no X display or xdotool";

        instance = load();
        ASSERT_NE (instance, nullptr);
        audio = std::make_unique<hosted::AudioThread> (*instance);
    }

    void TearDown() override
    {
        // The audio thread holds a reference to the instance and calls processBlock on it, so it
        // is joined before the instance is destroyed.
        audio.reset();
        instance.reset();
    }

    std::unique_ptr<juce::AudioPluginInstance> load()
    {
        auto plugin = hosted::load (GetParam());

        if (plugin != nullptr)
        {
            plugin->enableAllBuses();
            // The same rate and block size that AudioThread uses by default.
            plugin->prepareToPlay (48000.0, 512);
        }

        return plugin;
    }

    void clickAt (hosted::OpenEditor& open, juce::Point<int> p)
    {
        // Each click builds a fresh XInput on the test window; the 50 ms pump lets the event reach
        // the editor before the caller checks anything.
        XInput x (open.testWindow());
        x.click (p);
        pump (50);
    }

    void clickSizeToggle (hosted::OpenEditor& open, float scale = 1.0f)
    {
        // Divides the shown size by the scale to get the layout size the toggle's position is
        // computed for, then scales its centre back up; for instance, 1920 x 1116 at scale 2
        // places the toggle within a 960 x 558 layout.
        const auto size = open.size() / scale;
        clickAt (open, editorlayout::scaled (editorlayout::sizeToggle (size.getWidth(), size.getHeight()).getCentre(), scale));
    }

    DialogStub dialogs;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    std::unique_ptr<hosted::AudioThread> audio;
};
} // namespace

TEST_P (HostedEditorTest, OpensAtTheBaseSizeAndTheToggleSwitchesSizesThatAReopenedEditorKeeps)
{
    {
        hosted::OpenEditor open (*instance);
        EXPECT_EQ (open.size(), juce::Rectangle<int> (960, 558));
        EXPECT_EQ (open.physicalSize(), juce::Rectangle<int> (960, 558));

        clickSizeToggle (open);
        EXPECT_TRUE (open.waitForSize (1248, 725)) << open.size().toString();
        EXPECT_EQ (open.physicalSize(), juce::Rectangle<int> (1248, 725));
    }

    {
        // The second editor opens on the same instance after the first one has closed, so the
        // large size must live in the plug-in, not in the editor.
        hosted::OpenEditor open (*instance);
        EXPECT_EQ (open.size(), juce::Rectangle<int> (1248, 725)) << "reopened";

        clickSizeToggle (open);
        EXPECT_TRUE (open.waitForSize (960, 558)) << open.size().toString();
    }

    // Each 512-sample block at 48 kHz sleeps 10 ms (1000 * 512 / 48000 = 10.67, truncated), so a
    // test lasting seconds should pass 10 blocks easily.
    EXPECT_GT (audio->blocks.load(), 10);
}

TEST_P (HostedEditorTest, ASavedLargeSizeOpensLarge)
{
    {
        hosted::OpenEditor open (*instance);
        clickSizeToggle (open);
        ASSERT_TRUE (open.waitForSize (1248, 725));
    }

    juce::MemoryBlock state;
    // The size is saved through the host's state call, as a DAW would save a session.
    instance->getStateInformation (state);

    // Stopped before load() replaces the instance, because the reassignment destroys the instance
    // the thread is using.
    audio.reset();
    instance = load();
    ASSERT_NE (instance, nullptr);
    instance->setStateInformation (state.getData(), (int) state.getSize());
    audio = std::make_unique<hosted::AudioThread> (*instance);

    hosted::OpenEditor open (*instance);
    EXPECT_EQ (open.size(), juce::Rectangle<int> (1248, 725));
}

// At a host scale of 2 the editor keeps its logical layout and draws every physical pixel:
// more fine detail than the base picture blown up to the same size.
TEST_P (HostedEditorTest, AtScaleTwoTheEditorIsDrawnSharpAtTwiceThePixels)
{
    // A still picture: silence and no curves.
    hosted::setPlain (*instance, "IsAutoTresholdVisible", 0.0f, 0.0f, 1.0f);
    // The editor starts at the base size, so the first capture is 960 wide.
    hosted::OpenEditor open (*instance);
    const auto base = hosted::captureWhenDrawn (open.xWindow());
    ASSERT_EQ (base.getWidth(), 960);

    open.editor().setScaleFactor (2.0f);
    ASSERT_TRUE (pumpUntil ([&]
                            { return open.physicalSize() == juce::Rectangle<int> (1920, 1116); }))
        << open.physicalSize().toString();
    const auto sharp = hosted::captureWhenDrawn (open.xWindow());
    ASSERT_EQ (sharp.getWidth(), 1920);
    savePng (sharp, outputFolder().getChildFile (juce::String ("hosted-scale-2-") + hosted::toString (GetParam()) + ".png"));

    // The base picture upscaled to 1920 x 1116; a sharp editor must show more than 1.3 times its
    // fine detail.
    const auto blownUp = base.rescaled (1920, 1116, juce::Graphics::highResamplingQuality);
    EXPECT_GT (fineDetail (sharp), 1.3 * fineDetail (blownUp));

    // The size toggle works at this scale too, in logical steps.
    clickSizeToggle (open, 2.0f);
    // The large size, 1248 x 725, doubled.
    EXPECT_TRUE (pumpUntil ([&]
                            { return open.physicalSize() == juce::Rectangle<int> (2496, 1450); }))
        << open.physicalSize().toString();
}

TEST_P (HostedEditorTest, AKnobDragATypedValueAndASwitchReachTheHost)
{
    hosted::setNeutral (*instance);
    pump (200);

    hosted::OpenEditor open (*instance);
    XInput x (open.xWindow());
    // Records the changes and gestures the host sees for each parameter from here on.
    HostRecorder host (*instance);
    auto& threshold = *hosted::findParameter (*instance, "Treshold");
    auto& inputGain = *hosted::findParameter (*instance, "InputGain");
    auto& preamp = *hosted::findParameter (*instance, "Preamp");
    pump (500); // the window mapped and laid out before the first real X input

    // VST3 hosts hear a drag as one gesture; JUCE's LV2 client sends values only.
    const auto before = threshold.getValue();
    // Dragging up 40 pixels should raise the normalized threshold by more than 0.05.
    x.drag (editorlayout::base::thresholdDial, editorlayout::base::thresholdDial - juce::Point<int> (0, 40));
    EXPECT_TRUE (pumpUntil ([&]
                            { return threshold.getValue() > before + 0.05f; }))
        << threshold.getValue();
    EXPECT_GE (host.get (threshold).changes, 1);

    // Gesture begin and end are checked only for VST3; LV2 sends values without gestures.
    if (GetParam() == hosted::Format::vst3)
    {
        EXPECT_TRUE (pumpUntil ([&]
                                { return host.get (threshold).gestureEnds == 1; }));
        EXPECT_EQ (host.get (threshold).gestureBegins, 1);
    }

    // -12 dB in the -24 to 24 dB range normalizes to (-12 + 24) / 48 = 0.25.
    x.click (editorlayout::base::inputGainValue);
    pump (200);
    x.type ("-12");
    x.key ("Return");
    EXPECT_TRUE (pumpUntil ([&]
                            { return std::abs (inputGain.getValue() - 0.25f) < 1.0e-4f; }))
        << inputGain.getValue();

    // setNeutral left the preamp at 0, so one click must turn it to 1.
    x.click (editorlayout::base::preampSwitch);
    EXPECT_TRUE (pumpUntil ([&]
                            { return preamp.getValue() == 1.0f; }));
    EXPECT_GE (host.get (preamp).changes, 1);
}

TEST_P (HostedEditorTest, FiftyEditorsOpenAndCloseWhileAudioRuns)
{
    // After 50 editors have opened and closed, the desktop must hold the same number of components
    // as before, so none is left behind.
    const auto windows = juce::Desktop::getInstance().getNumComponents();
    const auto blocks = audio->blocks.load();

    for (int i = 0; i < 50; ++i)
    {
        hosted::OpenEditor open (*instance);
        ASSERT_GT (open.size().getWidth(), 900) << i;
    }

    pump (100);
    // More than 50 blocks during the loop shows that the audio thread kept running while editors
    // came and went.
    EXPECT_GT (audio->blocks.load(), blocks + 50);
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), windows);

    hosted::OpenEditor last (*instance);
    // After the churn, a new editor must still paint real content.
    EXPECT_GT (fineDetail (hosted::captureWhenDrawn (last.xWindow())), 1000.0) << "still draws";
}

TEST_P (HostedEditorTest, SaveWritesThePresetTheHostSees)
{
    // A fresh, empty folder on each run, so the file check below cannot pass on an earlier run's
    // file.
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("veldrin-hosted-save");
    folder.deleteRecursively();
    folder.createDirectory();

    // Manual threshold first, so that the engine's automatic control does not move it back.
    hosted::setPlain (*instance, "IsAutoTreshold", 0.0f, 0.0f, 1.0f);
    pump (100);
    // -31 dB in the -50 to 0 range normalizes to 19 / 50 = 0.38.
    hosted::setPlain (*instance, "Treshold", -31.0f, -50.0f, 0.0f);
    pump (100);

    hosted::OpenEditor open (*instance);
    // The stubbed dialog answers with this path; the saved file gets the .trkco extension.
    dialogs.answer (folder.getChildFile ("from the host"));
    clickAt (open, editorlayout::presetButton (960, 558, true).getCentre());
    ASSERT_TRUE (pumpUntil ([&]
                            { return folder.getChildFile ("from the host.trkco").existsAsFile(); },
                            5000));

    // The preset is a JSON array with one value per parameter, in parameter-ID order; each value
    // must match the normalized value the host reads.
    const auto values = juce::JSON::parse (folder.getChildFile ("from the host.trkco").loadFileAsString());
    ASSERT_EQ (values.size(), tarnikParameter::numParameters);

    for (int i = 0; i < tarnikParameter::numParameters; ++i)
    {
        auto* parameter = hosted::findParameter (*instance, tarnikParameter::getName ((tarnikParameter::ParameterID) i));
        ASSERT_NE (parameter, nullptr) << i;
        EXPECT_NEAR ((float) (double) values[i], parameter->getValue(), 1.0e-4f) << parameter->getName (100);
    }

    // Saving must have asked for a file exactly once.
    EXPECT_EQ (dialogs.numCalls(), 1);
}

namespace
{
// Gives each parameterized test the suffix VST3 or LV2.
std::string formatName (const ::testing::TestParamInfo<hosted::Format>& format)
{
    return hosted::toString (format.param);
}
} // namespace

// Every TEST_P above runs once for each format.
INSTANTIATE_TEST_SUITE_P (Formats, HostedEditorTest, ::testing::Values (hosted::Format::vst3, hosted::Format::lv2), formatName);

// The size toggle resizes the editor through the host's ui:resize feature; an LV2 UI that does
// not list it may not get it.
TEST (LV2Description, TheEditorAsksForTheHostsResizeFeature)
{
    const auto ttl = juce::File (VELDRIN_LV2_PATH).getChildFile ("ui.ttl").loadFileAsString();
    // Only the text after the first lv2:optionalFeature, up to the next ';', is searched, so both
    // features must be listed in that one statement.
    const auto optional = ttl.fromFirstOccurrenceOf ("lv2:optionalFeature", false, false).upToFirstOccurrenceOf (";", false, false);

    EXPECT_TRUE (optional.contains ("ui:resize")) << ttl;
    EXPECT_TRUE (optional.contains ("ui:noUserResize")) << "the user cannot drag the window to other sizes";
}
