// The editor sheet: the whole editor as a user sees it, with a drum-and-bass loop run through it
// so that the display and the meters show something, in a few states and at both sizes. Single
// pictures of it go to docs/ as well (the README shows the base size).

#include "Screens.h"

#include "PluginEditor.h"
#include "TarnikPresetDirectory.h"

namespace juce
{
// JUCE's Linux message loop step: the meters take their levels on their own timer.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

using namespace screens;
using namespace tarnikParameter;

namespace
{
constexpr double sampleRate = 48000.0;

void setPlain (TarnikCompressorAudioProcessor& p, ParameterID id, float plain)
{
    auto& parameter = *p.parameters[(size_t) id];
    parameter.setValueNotifyingHost (parameter.convertTo0to1 (plain));
}

// A short loop, the same every time: a kick on each beat, a snare on two and four, hats, and a
// bass line that follows the kick.
juce::AudioBuffer<float> loop (double seconds)
{
    const auto length = (int) (seconds * sampleRate);
    juce::AudioBuffer<float> audio (2, length);
    juce::Random noise (20261213);
    const auto beat = 0.5;

    for (int i = 0; i < length; ++i)
    {
        const auto t = i / sampleRate;
        const auto inBeat = std::fmod (t, beat);
        const auto beatIndex = (int) (t / beat);
        const auto kick = 0.9 * std::exp (-inBeat * 18.0) * std::sin (juce::MathConstants<double>::twoPi * (45.0 + 90.0 * std::exp (-inBeat * 30.0)) * inBeat);
        const auto snare = (beatIndex % 2 == 1) ? 0.45 * std::exp (-inBeat * 25.0) * (noise.nextDouble() * 2.0 - 1.0) : 0.0;
        const auto inHat = std::fmod (t, beat * 0.5);
        const auto hat = 0.12 * std::exp (-inHat * 60.0) * (noise.nextDouble() * 2.0 - 1.0);
        const auto bass = 0.25 * (0.6 + 0.4 * std::exp (-inBeat * 4.0)) * std::sin (juce::MathConstants<double>::twoPi * 55.0 * t);
        const auto v = (float) (kick + snare + hat + bass);
        audio.setSample (0, i, v);
        audio.setSample (1, i, v * 0.95f);
    }

    return audio;
}

// Runs enough of the loop through the processor to fill the display's whole history.
void play (TarnikCompressorAudioProcessor& p)
{
    p.prepareToPlay (sampleRate, 512);
    const auto points = p.dbViewer->historyLength.load() + 16;
    auto audio = loop (points * TarnikDbViewerComponent::samplesPerPoint / sampleRate);
    juce::MidiBuffer midi;

    for (int start = 0; start + 512 <= audio.getNumSamples(); start += 512)
    {
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, start, 512);
        p.processBlock (block, midi);
    }
}

// Every auto mode on inside a range of its own, every curve shown.
void autoWithRanges (TarnikCompressorAudioProcessor& p)
{
    const std::array<ParameterID, 4> autos { IsAutoTreshold, IsAutoRatio, IsAutonAttack, IsAutoRelease };
    const std::array<ParameterID, 4> visible { IsAutoTresholdVisible, IsAutoRatioVisible, IsAutonAttackVisible, IsAutoReleaseVisible };
    const std::array<ParameterID, 4> forces { TresoldForce, RatioForce, AttackForce, ReleaseForce };
    const std::array<float, 4> minima { 0.35f, 0.15f, 0.05f, 0.2f }, maxima { 0.85f, 0.55f, 0.35f, 0.6f }, forceDb { 3.0f, 6.0f, -3.0f, 9.0f };

    for (size_t i = 0; i < 4; ++i)
    {
        setPlain (p, autos[i], 1.0f);
        setPlain (p, visible[i], 1.0f);
        setPlain (p, forces[i], forceDb[i]);
        setPlain (p, (ParameterID) (forces[i] + 1), minima[i]);
        setPlain (p, (ParameterID) (forces[i] + 2), maxima[i]);
    }
}

// One editor of a fresh processor ("Bass Boss", as a new instance starts) in a given state.
struct EditorShot
{
    explicit EditorShot (int sizeState, const std::function<void (TarnikCompressorAudioProcessor&)>& settings = {})
    {
        processor.sizeState = sizeState;

        if (settings != nullptr)
            settings (processor);

        play (processor);
        editor = std::make_unique<TarnikCompressorAudioProcessorEditor> (processor);
        runTimers (100);
    }

    static void runTimers (int milliseconds)
    {
        const auto end = juce::Time::getMillisecondCounterHiRes() + milliseconds;

        while (juce::Time::getMillisecondCounterHiRes() < end)
        {
            while (juce::dispatchNextMessageOnSystemQueue (true))
            {
            }

            juce::Thread::sleep (1);
        }
    }

    UserPresetPanelComponent& presetPanel() { return *editor->mainComponent->headerComponent->presetPanel; }

    juce::Image picture (float scale = 1.0f) { return editor->createComponentSnapshot (editor->getLocalBounds(), true, scale); }

    TarnikCompressorAudioProcessor processor;
    std::unique_ptr<TarnikCompressorAudioProcessorEditor> editor;
};

std::vector<Group> editorSheet (Session&)
{
    Group base { "The editor at the base size, " + editorSizes()[0].describe(), 1, {} };

    {
        EditorShot shot (0);
        base.cells.push_back ({ "a new instance (\"Bass Boss\") playing a drum-and-bass loop", shot.picture(), "editor-base" });

        shot.presetPanel().nameButton->onClick();
        base.cells.push_back ({ "the preset lists open", shot.picture(), "editor-lists-open" });
    }

    {
        EditorShot shot (0);
        shot.presetPanel().callErrorPopupp (UserPresetPanelComponent::factoryNameMessage);
        base.cells.push_back ({ "saving under a factory name: the pop-up", shot.picture(), "editor-popup" });
    }

    {
        EditorShot shot (0, autoWithRanges);
        base.cells.push_back ({ "every auto mode on with its range, every curve shown", shot.picture(), "editor-auto" });
    }

    Group large { "The editor at the large size, " + editorSizes()[1].describe() + ", drawn here at scale 1 (editor-large-scale-2.png beside this sheet: scale 2)", 1, {} };

    {
        EditorShot shot (1, autoWithRanges);
        large.cells.push_back ({ "large size, auto modes on", shot.picture(), {}, {} });
        large.cells.back().fileName = "editor-large-scale-2";
        large.cells.back().fileImage = shot.picture (2.0f);
    }

    return { base, large };
}

const SheetRegistration sheet { "editor", "the complete editor", editorSheet };
} // namespace
