// The cheap editor draws the same frames as the plain one (every part drawn from scratch, no
// cached layers): whole editors in recorded states, compared pixel for pixel, at both sizes, at
// twice the pixels, and after a resize that must throw cached layers away.

#include "DemoProgramme.h"
#include "EditorTestKit.h"
#include "FullRepaintMode.h"
#include "TestHelpers.h"

using namespace editorkit;
using namespace tarnikParameter;

namespace
{
struct EditorPixels : public ::testing::Test
{
    void SetUp() override
    {
        FullRepaintMode::set (false);

        for (auto id : { IsAutoTresholdVisible, IsAutoRatioVisible, IsAutonAttackVisible, IsAutoReleaseVisible })
            setPlainValue (p, id, 1.0f);

        setPlainValue (p, ScreenSpeed, 400.0f);
        p.prepareToPlay (48000.0, 512);
        pump (5);
    }

    void TearDown() override { FullRepaintMode::set (false); }

    void play (double seconds, int offsetSamples = 0)
    {
        const auto& demo = programme();
        const auto samples = juce::jmin (demo.getNumSamples() - offsetSamples, (int) (seconds * 48000.0));
        juce::AudioBuffer<float> part (2, samples);

        for (int c = 0; c < 2; ++c)
            part.copyFrom (c, 0, demo, c, offsetSamples, samples);

        testhelpers::render (p, part, 512);
    }

    void silence (double seconds) { testhelpers::render (p, juce::AudioBuffer<float> (2, (int) (seconds * 48000.0)), 512); }

    // Lets the meters take up the feeds, then draws the editor both ways with nothing in between.
    void expectSameFrames (juce::Component& editor, const juce::String& what, float scale = 1.0f)
    {
        pump (60);

        FullRepaintMode::set (false);
        snapshot (editor, scale); // builds any cached layer
        const auto ours = snapshot (editor, scale);
        FullRepaintMode::set (true);
        const auto plain = snapshot (editor, scale);
        FullRepaintMode::set (false);

        const auto differing = countDifferentPixels (ours, plain);
        EXPECT_EQ (differing, 0) << what;

        if (differing != 0)
        {
            savePng (ours, outputFolder().getChildFile ("pixels-" + what + "-ours.png"));
            savePng (plain, outputFolder().getChildFile ("pixels-" + what + "-plain.png"));
        }
    }

    static const juce::AudioBuffer<float>& programme()
    {
        static const auto demo = veldrin::DemoProgramme::render();
        return demo;
    }

    TarnikCompressorAudioProcessor p;
};
} // namespace

TEST_F (EditorPixels, SameFramesWhilePlayingAndInSilenceAtBothSizes)
{
    std::unique_ptr<juce::AudioProcessorEditor> editor (p.createEditorIfNeeded());
    TestWindow window (*editor, editor->getWidth(), editor->getHeight());

    play (8.0);
    expectSameFrames (*editor, "playing");

    // A loud passage: bars high, peaks near the top.
    play (2.0, 48000 * 12);
    expectSameFrames (*editor, "loud");

    // The ring all silence: a flat picture that no longer scrolls.
    silence (20.0);
    expectSameFrames (*editor, "silence");

    play (3.0);
    editor->setSize (1248, 725);
    expectSameFrames (*editor, "large");

    // Back at the base size: nothing of the large frames may be left in a cache.
    play (1.0);
    editor->setSize (960, 558);
    expectSameFrames (*editor, "resized-back");

    // At twice the pixels, as on a high-density screen.
    expectSameFrames (*editor, "scale-2", 2.0f);
    expectSameFrames (*editor, "after-scale-2");
}

TEST_F (EditorPixels, ShorterRingAndHiddenCurvesDrawTheSame)
{
    std::unique_ptr<juce::AudioProcessorEditor> editor (p.createEditorIfNeeded());
    TestWindow window (*editor, editor->getWidth(), editor->getHeight());
    play (4.0);

    automate (p, ScreenSpeed, 325.0f);
    expectSameFrames (*editor, "ring-325");

    for (auto id : { IsAutoRatioVisible, IsAutonAttackVisible })
        automate (p, id, 0.0f);

    play (1.0);
    expectSameFrames (*editor, "two-curves");
}
