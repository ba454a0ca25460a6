// Our cheap editor draws the same frames as the plain one (every part drawn from scratch on every
// tick, no cached layers, nothing opaque that was not): two processors fed the same audio, one
// editor of each kind, compared pixel for pixel (within one step) in recorded states, at both
// sizes, at twice the pixels, and after resizes that must throw cached layers away.

#include "DemoProgramme.h"
#include "EditorTestKit.h"
#include "FullRepaintMode.h"
#include "MeterBand.h"
#include "MixingComponent.h"
#include "TestHelpers.h"

using namespace editorkit;
using namespace tarnikParameter;

namespace
{
std::unique_ptr<TarnikCompressorAudioProcessor> makeProcessor (bool plain)
{
    FullRepaintMode::set (plain);
    auto p = std::make_unique<TarnikCompressorAudioProcessor>();
    FullRepaintMode::set (false);

    for (auto id : { IsAutoTresholdVisible, IsAutoRatioVisible, IsAutonAttackVisible, IsAutoReleaseVisible })
        setPlainValue (*p, id, 1.0f);

    setPlainValue (*p, ScreenSpeed, 400.0f);
    p->prepareToPlay (48000.0, 512);
    return p;
}

const juce::AudioBuffer<float>& programme()
{
    static const auto demo = veldrin::DemoProgramme::render();
    return demo;
}

// Where two frames differ and by how much, for the failure message.
juce::String whereTheyDiffer (const juce::Image& a, const juce::Image& b)
{
    juce::Rectangle<int> area;
    int largest = 0;

    for (int y = 0; y < juce::jmin (a.getHeight(), b.getHeight()); ++y)
    {
        for (int x = 0; x < juce::jmin (a.getWidth(), b.getWidth()); ++x)
        {
            const auto pa = a.getPixelAt (x, y), pb = b.getPixelAt (x, y);
            const auto step = juce::jmax (std::abs (pa.getRed() - pb.getRed()), std::abs (pa.getGreen() - pb.getGreen()),
                                          std::abs (pa.getBlue() - pb.getBlue()), std::abs (pa.getAlpha() - pb.getAlpha()));

            if (step > 0)
            {
                area = area.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : area.getUnion ({ x, y, 1, 1 });
                largest = juce::jmax (largest, step);
            }
        }
    }

    return "within " + area.toString() + ", largest step " + juce::String (largest);
}

template <typename Kind>
int countOpaque (juce::Component& c)
{
    auto count = dynamic_cast<Kind*> (&c) != nullptr && c.isOpaque() ? 1 : 0;

    for (auto* child : c.getChildren())
        count += countOpaque<Kind> (*child);

    return count;
}

struct EditorPixels : public ::testing::Test
{
    void SetUp() override { pump (5); }

    void forBoth (const std::function<void (TarnikCompressorAudioProcessor&)>& f)
    {
        f (*ours);
        f (*plain);
    }

    void play (double seconds, double fromSecond = 0.0)
    {
        const auto offset = (int) (fromSecond * 48000.0);
        const auto samples = juce::jmin (programme().getNumSamples() - offset, (int) (seconds * 48000.0));
        juce::AudioBuffer<float> part (2, samples);

        for (int c = 0; c < 2; ++c)
            part.copyFrom (c, 0, programme(), c, offset, samples);

        forBoth ([&part] (TarnikCompressorAudioProcessor& p)
                 { testhelpers::render (p, part, 512); });
    }

    void silence (double seconds)
    {
        juce::AudioBuffer<float> zeros (2, (int) (seconds * 48000.0));
        zeros.clear();
        forBoth ([&zeros] (TarnikCompressorAudioProcessor& p)
                 { testhelpers::render (p, zeros, 512); });
    }

    // Both editors open, each in a window of its own, with their meters on the current feeds.
    struct Editors
    {
        explicit Editors (EditorPixels& t)
            : ours (t.ours->createEditorIfNeeded())
            , plain (plainEditor (*t.plain))
            , oursWindow (*ours, ours->getWidth(), ours->getHeight(), { 20, 20 })
            , plainWindow (*plain, plain->getWidth(), plain->getHeight(), { 20, 800 })
        {
            pump (100);
        }

        static juce::AudioProcessorEditor* plainEditor (TarnikCompressorAudioProcessor& p)
        {
            FullRepaintMode::set (true);
            auto* editor = p.createEditorIfNeeded();
            FullRepaintMode::set (false);
            return editor;
        }

        void setSize (int w, int h)
        {
            ours->setSize (w, h);
            plain->setSize (w, h);
            pump (50);
        }

        std::unique_ptr<juce::AudioProcessorEditor> ours, plain;
        TestWindow oursWindow, plainWindow;
    };

    void expectSameFrames (Editors& editors, const juce::String& what, float scale = 1.0f)
    {
        snapshot (*editors.ours, scale); // builds any cached layer
        const auto a = snapshot (*editors.ours, scale);
        const auto b = snapshot (*editors.plain, scale);
        // JUCE resamples a stretched picture along each run of pixels the clip leaves, so even
        // the plain frames differ by one step from one repainted area to another: that much is
        // the same picture.
        const auto differing = countDifferentPixels (a, b, 1);
        EXPECT_EQ (differing, 0) << what << ": " << whereTheyDiffer (a, b);

        if (differing != 0)
        {
            savePng (a, outputFolder().getChildFile ("pixels-" + what + "-ours.png"));
            savePng (b, outputFolder().getChildFile ("pixels-" + what + "-plain.png"));
        }
    }

    std::unique_ptr<TarnikCompressorAudioProcessor> ours = makeProcessor (false), plain = makeProcessor (true);
};
} // namespace

TEST_F (EditorPixels, TheTwoKindsOfEditorAreBuiltAsTheyShouldBe)
{
    Editors editors (*this);

    EXPECT_TRUE (ours->dbViewer->isRefreshing());
    EXPECT_TRUE (plain->dbViewer->isRefreshing());

    // Our meter bands and the mixing strip are opaque over their cached backdrops, the plain ones
    // are not.
    EXPECT_EQ (countOpaque<MeterBand> (*editors.ours), 4);
    EXPECT_EQ (countOpaque<MeterBand> (*editors.plain), 0);
    EXPECT_EQ (countOpaque<MixingComponent> (*editors.ours), 1);
    EXPECT_EQ (countOpaque<MixingComponent> (*editors.plain), 0);
}

TEST_F (EditorPixels, SameFramesWhilePlayingAndInSilence)
{
    play (8.0);
    {
        Editors editors (*this);
        expectSameFrames (editors, "playing");
        expectSameFrames (editors, "playing-scale-2", 2.0f);
    }

    // A loud passage: bars high, peaks near the top.
    play (2.0, 12.0);
    {
        Editors editors (*this);
        expectSameFrames (editors, "loud");
    }

    // The ring all silence: a flat picture that no longer scrolls.
    silence (20.0);
    {
        Editors editors (*this);
        expectSameFrames (editors, "silence");
    }
}

TEST_F (EditorPixels, SameFramesAtBothSizesAndAfterResizes)
{
    play (6.0);
    Editors editors (*this);

    editors.setSize (1248, 725);
    expectSameFrames (editors, "large");

    // Back at the base size: nothing of the large frames may be left in a cache.
    editors.setSize (960, 558);
    expectSameFrames (editors, "resized-back");

    expectSameFrames (editors, "scale-2", 2.0f);
    expectSameFrames (editors, "after-scale-2");
}

TEST_F (EditorPixels, SameFramesWithAShorterRingAndHiddenCurves)
{
    play (4.0);
    Editors editors (*this);

    forBoth ([] (TarnikCompressorAudioProcessor& p)
             { setPlainValue (p, ScreenSpeed, 325.0f); });
    pump (50);
    expectSameFrames (editors, "ring-325");

    forBoth ([] (TarnikCompressorAudioProcessor& p)
             {
                 setPlainValue (p, IsAutoRatioVisible, 0.0f);
                 setPlainValue (p, IsAutonAttackVisible, 0.0f); });
    pump (50);
    expectSameFrames (editors, "two-curves");
}
