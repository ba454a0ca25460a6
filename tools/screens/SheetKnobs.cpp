// The knobs sheet: the mixing strip and the two gain corners as the editor places them, a main
// knob in its states, the mix knob and the value arcs, at both editor sizes.

#include "Screens.h"

#include "CaptionedScrollCnob.h"
#include "InGainComponent.h"
#include "MixKnob.h"
#include "MixingComponent.h"
#include "OutGainComponent.h"
#include "RoundedPathValueSetter.h"
#include "ScrollKnobWithAutoComponent.h"
#include "TarnikClickableLabelComponent.h"
#include "TarnikResources.h"

using namespace screens;
using namespace tarnikParameter;

namespace
{
void setPlain (Session& s, ParameterID id, float plain)
{
    // Parameters are indexed by the ParameterID's numeric value. The plain value is converted into
    // the parameter's 0..1 range before it is set, so callers pass dB, ms or percent as the knob
    // shows them: setPlain (s, Treshold, -20.0f) sets the threshold to -20 dB.
    auto& p = *s.processor.parameters[(size_t) id];
    p.setValueNotifyingHost (p.convertTo0to1 (plain));
}

// Every auto mode, side-chain and switch off; middle-of-the-road values.
void plainSettings (Session& s)
{
    // Each group function calls this first, so every group starts from the same state whatever the
    // previous group left behind; the switches are set to plain 0, which is their off end.
    for (auto id : { IsAutoTreshold, IsAutoRatio, IsAutonAttack, IsAutoRelease, IsTresholdSideChainOn, IsRatioSideChainOn,
                     IsAttackSideChainOn, IsReleaseSideChainOn, Bypass, Preamp, Limiter, AutoMakeup })
        setPlain (s, id, 0.0f);

    for (auto id : { TresoldForce, RatioForce, AttackForce, ReleaseForce })
        setPlain (s, id, 0.0f);

    // With every minimum at 0 and, below, every maximum at 1, each auto range covers its whole
    // span.
    for (auto id : { MinAutoTreshold, MinAutoRatio, MinAutonAttack, MinAutoRelease })
        setPlain (s, id, 0.0f);

    for (auto id : { MaxAutoTreshold, MaxAutoRatio, MaxAutonAttack, MaxAutoRelease })
        setPlain (s, id, 1.0f);

    // Only the threshold curve's visibility is set here; the other visibility flags are left as
    // they are.
    setPlain (s, IsAutoTresholdVisible, 1.0f);
    setPlain (s, Treshold, -20.0f);
    setPlain (s, Ratio, 4.0f);
    setPlain (s, Attack, 10.0f);
    setPlain (s, Release, 120.0f);
    setPlain (s, Mix, 100.0f);
    setPlain (s, InputGain, 0.0f);
    setPlain (s, OutputGain, 0.0f);
}

// Auto modes on with ranges and forces, as a user might leave them.
void autoSettings (Session& s)
{
    const std::array<ParameterID, 4> autos { IsAutoTreshold, IsAutoRatio, IsAutonAttack, IsAutoRelease };
    const std::array<ParameterID, 4> forces { TresoldForce, RatioForce, AttackForce, ReleaseForce };
    const std::array<float, 4> minima { 0.3f, 0.1f, 0.05f, 0.2f }, maxima { 0.8f, 0.5f, 0.4f, 0.6f }, forceDb { 0.0f, 6.0f, -3.0f, 12.0f };

    for (size_t i = 0; i < 4; ++i)
    {
        setPlain (s, autos[i], 1.0f);
        setPlain (s, forces[i], forceDb[i]);
        // Each minimum and maximum is reached as the force's id plus 1 and plus 2, which depends
        // on that order in ParameterID: TresoldForce + 1 gets 0.3 and TresoldForce + 2 gets 0.8.
        setPlain (s, (ParameterID) (forces[i] + 1), minima[i]);
        setPlain (s, (ParameterID) (forces[i] + 2), maxima[i]);
    }

    setPlain (s, IsRatioSideChainOn, 1.0f);
    setPlain (s, IsAutoRatioVisible, 1.0f);
}

// The part of a laid-out parent that one of its children covers, with everything beneath it.
juce::Image renderChild (juce::Component& parent, juce::Component& child)
{
    // The snapshot is taken from the parent, cropped to the child's bounds and drawn with
    // children, so the strip's own painting under the knob appears too; the callers size the strip
    // first so its children have bounds.
    return parent.createComponentSnapshot (child.getBounds(), true);
}

Group strips (Session& s, const EditorSize& size)
{
    // editor.mixing, inCorner and outCorner are the rectangles handed to renderInPlace, along with
    // the full editor size and the main background image.
    const EditorGeometry editor (size);
    Group group { "Mixing strip and gain corners (MixingComponent, InGainComponent, OutGainComponent) - " + size.describe(), 1, {} };
    const juce::Point<int> editorSize { size.width, size.height };
    const auto background = TarnikPics::MAIN_BACKGROUND.get();

    plainSettings (s);

    {
        // Each component is built in its own block after the settings are made, so it is created
        // from the state at that moment and destroyed before the next change.
        MixingComponent strip (s.processor);
        group.cells.push_back ({ "manual", renderInPlace (strip, editor.mixing, editorSize, background) });
    }

    // autoSettings only adds to the plain state: auto modes, forces, ranges and the ratio
    // side-chain.
    autoSettings (s);
    setPlain (s, Mix, 60.0f);
    setPlain (s, Bypass, 1.0f);

    {
        MixingComponent strip (s.processor);
        group.cells.push_back ({ "auto modes with ranges and forces, mix 60 %, bypass on", renderInPlace (strip, editor.mixing, editorSize, background) });
    }

    // The reset keeps the auto modes, mix and bypass above out of the gain-corner pictures.
    plainSettings (s);

    {
        InGainComponent in (s.processor);
        OutGainComponent out (s.processor);
        group.cells.push_back ({ "input, 0 dB", renderInPlace (in, editor.inCorner, editorSize, background) });
        group.cells.push_back ({ "output, 0 dB", renderInPlace (out, editor.outCorner, editorSize, background) });
    }

    setPlain (s, InputGain, -12.0f);
    setPlain (s, Preamp, 1.0f);
    setPlain (s, OutputGain, 18.0f);
    setPlain (s, Limiter, 1.0f);
    setPlain (s, AutoMakeup, 1.0f);

    {
        InGainComponent in (s.processor);
        OutGainComponent out (s.processor);
        group.cells.push_back ({ "input -12 dB, preamp on", renderInPlace (in, editor.inCorner, editorSize, background) });
        group.cells.push_back ({ "output +18 dB, auto make-up and limiter on", renderInPlace (out, editor.outCorner, editorSize, background) });
    }

    return group;
}

Group mainKnobStates (Session& s, const EditorSize& size)
{
    const EditorGeometry editor (size);
    // Three cells per row here, against one in the strip groups.
    Group group { "Main knob (ScrollKnobWithAutoComponent, RoundedPathValueSetter, ForceComponent) - " + size.describe(), 3, {} };

    plainSettings (s);
    // One strip serves every cell: parameters change after it is built and it is rendered again
    // each time, so the pictures show the knobs following live values.
    MixingComponent strip (s.processor);
    strip.setSize (editor.mixing.getWidth(), editor.mixing.getHeight());
    auto& ratio = *strip.ratioKnob;
    auto& threshold = *strip.tresholdKnob;
    const auto add = [&] (const juce::String& caption, juce::Component& knob)
    { group.cells.push_back ({ caption, renderChild (strip, knob) }); };

    add ("threshold, manual: its SC stays usable", threshold);
    add ("ratio, manual: range, force and SC disabled", ratio);

    setPlain (s, IsAutoRatio, 1.0f);
    setPlain (s, MinAutoRatio, 0.2f);
    setPlain (s, MaxAutoRatio, 0.8f);
    setPlain (s, RatioForce, 6.0f);
    add ("ratio, auto with handles at 20 % and 80 %", ratio);

    // The label is made to hold "MIN: 20%", as while dragging the handle; releaseHeldText is
    // called right after this one capture.
    ratio.valueLabel->parameterClickOnSet ("MIN: 20%");
    add ("ratio, the MIN handle dragged", ratio);
    ratio.valueLabel->releaseHeldText();

    // A minimum of 0.75 above a maximum of 0.35 puts the handles crossed.
    setPlain (s, MinAutoRatio, 0.75f);
    setPlain (s, MaxAutoRatio, 0.35f);
    add ("ratio, crossed handles", ratio);

    setPlain (s, IsAutoRatio, 0.0f);
    add ("ratio, crossed, auto off", ratio);
    return group;
}

Group arcs (Session& s, const EditorSize& size)
{
    const EditorGeometry editor (size);
    Group group { "Value arcs (RoundedPathPaint) and the mix knob (MixKnob) - " + size.describe(), 3, {} };

    plainSettings (s);
    MixingComponent strip (s.processor);
    strip.setSize (editor.mixing.getWidth(), editor.mixing.getHeight());
    const auto add = [&] (const juce::String& caption, juce::Component& knob)
    { group.cells.push_back ({ caption, renderChild (strip, knob) }); };

    for (const auto db : { -50.0f, -25.0f, 0.0f })
    {
        setPlain (s, Treshold, db);
        // juce::String (db, 0) writes no decimals, so -25.0f gives "threshold -25 dB".
        add ("threshold " + juce::String (db, 0) + " dB", *strip.tresholdKnob);
    }

    for (const auto ms : { 1.0f, 3000.0f })
    {
        setPlain (s, Release, ms);
        add ("release " + juce::String (ms, 0) + " ms", *strip.releaseKnob);
    }

    for (const auto mix : { 100.0f, 2.0f })
    {
        setPlain (s, Mix, mix);
        add ("mix " + juce::String (mix, 0) + " %", *strip.mixKnob);
    }

    setPlain (s, Bypass, 1.0f);
    add ("mix, bypass on", *strip.mixKnob);
    return group;
}

std::vector<Group> knobsSheet (Session& s)
{
    std::vector<Group> groups;

    // Three groups are added for each editor size, in the order strips, main knob, arcs, all
    // sharing the one session's processor.
    for (const auto& size : editorSizes())
    {
        groups.push_back (strips (s, size));
        groups.push_back (mainKnobStates (s, size));
        groups.push_back (arcs (s, size));
    }

    return groups;
}

// Registers the sheet under the name "knobs", with knobsSheet building its groups.
const SheetRegistration sheet { "knobs", "knobs and panel sections", knobsSheet };
} // namespace
