/*
 * Builds the knob strip under the display. One factory makes the four main knobs from a table of
 * parameter IDs, each knob with its own freshly decoded pointer pictures, and a shared finishing
 * step gives them the same base picture and scales. The mix knob is built separately from the mix
 * and bypass parameters. paint draws the strip picture or copies it from the BackdropCache, and
 * the strip is opaque only when that cache can be used. resized lays the five knobs in one row
 * with equal gaps.
 */
#include "MixingComponent.h"

#include "BinaryData.h"
#include "MixKnob.h"
#include "PluginProcessor.h"
#include "ScrollKnobWithAutoComponent.h"
#include "TarnikClickableLabelComponent.h"
#include "TarnikResources.h"

using namespace tarnikParameter;

namespace
{
// Each call decodes a new Drawable from the embedded PNG, so no two knobs share a picture.
// createFromImageData gives null if decoding fails.
std::unique_ptr<juce::Drawable> manualPointerPicture()
{
    return juce::Drawable::createFromImageData (BinaryData::knob_pointer_png, (size_t) BinaryData::knob_pointer_pngSize);
}

std::unique_ptr<juce::Drawable> autoPointerPicture()
{
    return juce::Drawable::createFromImageData (BinaryData::knob_pointer_auto_png, (size_t) BinaryData::knob_pointer_auto_pngSize);
}

// The parameters of one main knob, named by the value parameter; the table's order fixes the rest.
struct MainKnobParameters
{
    // The field order here must match the positional order of the four tables below.
    ParameterID value, force, visible, isAuto, min, max, sideChain;
};

// The table is aggregate-initialised by position, so swapping two IDs silently binds a knob to the
// wrong parameter.
constexpr MainKnobParameters tresholdParameters { Treshold, TresoldForce, IsAutoTresholdVisible, IsAutoTreshold, MinAutoTreshold, MaxAutoTreshold, IsTresholdSideChainOn };
constexpr MainKnobParameters ratioParameters { Ratio, RatioForce, IsAutoRatioVisible, IsAutoRatio, MinAutoRatio, MaxAutoRatio, IsRatioSideChainOn };
constexpr MainKnobParameters attackParameters { Attack, AttackForce, IsAutonAttackVisible, IsAutonAttack, MinAutonAttack, MaxAutonAttack, IsAttackSideChainOn };
constexpr MainKnobParameters releaseParameters { Release, ReleaseForce, IsAutoReleaseVisible, IsAutoRelease, MinAutoRelease, MaxAutoRelease, IsReleaseSideChainOn };

// The parameters are looked up by index in the processor's array. manualValue is one of the
// processor's atomics, passed by reference.
std::unique_ptr<ScrollKnobWithAutoComponent> makeMainKnob (TarnikCompressorAudioProcessor& processor,
                                                           const MainKnobParameters& ids,
                                                           const juce::Colour& colour,
                                                           juce::Drawable* manualPointer,
                                                           juce::Drawable* autoPointer,
                                                           std::atomic<float>& manualValue)
{
    auto& p = processor.parameters;
    return std::make_unique<ScrollKnobWithAutoComponent> (getName (ids.value).toStdString(),
                                                          manualPointer,
                                                          autoPointer,
                                                          p[(size_t) ids.value],
                                                          colour,
                                                          p[(size_t) ids.force],
                                                          p[(size_t) ids.visible],
                                                          p[(size_t) ids.isAuto],
                                                          p[(size_t) ids.min],
                                                          p[(size_t) ids.max],
                                                          p[(size_t) ids.sideChain],
                                                          manualValue);
}

// The same base picture, offset and path scales apply to all four main knobs. The knob becomes
// visible only after it is styled.
void finishMainKnob (juce::Component& parent, ScrollKnobWithAutoComponent& knob)
{
    knob.knobBase = TarnikPics::PARAM_KNOB_PIC.get();
    knob.baseOffsetX = 0.11f;
    knob.baseY = 0.22f;
    knob.pathScaleX = 1.03f;
    knob.pathScaleY = 1.03f;
    parent.addAndMakeVisible (knob);
}
} // namespace

MixingComponent::MixingComponent (TarnikCompressorAudioProcessor& processor)
    : audioProcessor (&processor)
{
    tresholdKnobInit();
    ratioKnobInit();
    attackKnobInit();
    releaseKnobInit();
    mixKnobInit();
}

MixingComponent::~MixingComponent() = default;

void MixingComponent::tresholdKnobInit()
{
    tresholdPointer = manualPointerPicture();
    tresholdAutoPointer = autoPointerPicture();
    // The pictures are members declared before the knobs, so the knobs are destroyed before the
    // pictures they point to.
    tresholdKnob = makeMainKnob (*audioProcessor, tresholdParameters, TarnikColours::TRESHOLD_MAIN_COLOUR, tresholdPointer.get(), tresholdAutoPointer.get(), audioProcessor->tresholdVal);
    tresholdKnob->setExtraLabel (" dB");
    // Only the threshold arc starts at 145° and runs reversed. The other three start at 218° with
    // a 294° span.
    tresholdKnob->pathPaint->setStartDegrees (145.0f);
    tresholdKnob->pathPaint->reverse = true;
    finishMainKnob (*this, *tresholdKnob);
}

void MixingComponent::ratioKnobInit()
{
    ratioPointer = manualPointerPicture();
    ratioAutoPointer = autoPointerPicture();
    ratioKnob = makeMainKnob (*audioProcessor, ratioParameters, TarnikColours::RATIO_MAIN_COLOUR, ratioPointer.get(), ratioAutoPointer.get(), audioProcessor->ratioVal);
    // The prefix is set before the refresh, so the first text shown already carries it.
    ratioKnob->valueLabel->prefix = "1:";
    ratioKnob->valueLabel->refreshText();
    ratioKnob->pathPaint->setStartDegrees (218.0f);
    ratioKnob->pathPaint->spanDegrees = 294.0f;
    finishMainKnob (*this, *ratioKnob);
}

void MixingComponent::attackKnobInit()
{
    attackPointer = manualPointerPicture();
    attackAutoPointer = autoPointerPicture();
    attackKnob = makeMainKnob (*audioProcessor, attackParameters, TarnikColours::ATTACK_MAIN_COLOUR, attackPointer.get(), attackAutoPointer.get(), audioProcessor->attackVal);
    attackKnob->setExtraLabel (" ms");
    attackKnob->pathPaint->setStartDegrees (218.0f);
    attackKnob->pathPaint->spanDegrees = 294.0f;
    finishMainKnob (*this, *attackKnob);
}

void MixingComponent::releaseKnobInit()
{
    releasePointer = manualPointerPicture();
    releaseAutoPointer = autoPointerPicture();
    releaseKnob = makeMainKnob (*audioProcessor, releaseParameters, TarnikColours::RELEASE_MAIN_COLOUR, releasePointer.get(), releaseAutoPointer.get(), audioProcessor->releaseVal);
    releaseKnob->setExtraLabel (" ms");
    releaseKnob->pathPaint->setStartDegrees (218.0f);
    releaseKnob->pathPaint->spanDegrees = 294.0f;
    finishMainKnob (*this, *releaseKnob);
}

void MixingComponent::mixKnobInit()
{
    mixPointer = manualPointerPicture();
    auto& p = audioProcessor->parameters;
    // The mix knob gets only a manual pointer picture and has no auto mode.
    mixKnob = std::make_unique<MixKnob> ("Mix", mixPointer.get(), p[Mix], p[Bypass]);
    // These settings replace the radiusFactor, widthFactor, baseSize and baseY set by the MixKnob
    // constructor (0.9, 0.05, 0.62, 0.215). Its start angle, span and pathScaleY are set to the
    // same values again.
    mixKnob->pathPaint->setStartDegrees (217.0f);
    mixKnob->pathPaint->radiusFactor = 0.5f;
    mixKnob->pathPaint->widthFactor = 0.055f;
    mixKnob->pathPaint->spanDegrees = 296.0f;
    mixKnob->pathScaleY = 1.1f;
    mixKnob->baseSize = 0.475f;
    mixKnob->baseY = 0.275f;
    addAndMakeVisible (*mixKnob);
}

void MixingComponent::paint (juce::Graphics& g)
{
    if (plainDrawing)
        paintPicture (g);
    else
        backdrop.draw (g);
}

void MixingComponent::paintPicture (juce::Graphics& g)
{
    TarnikPics::MIX_BACKGROUND->drawWithin (g, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit, 1.0f);
}

void MixingComponent::parentHierarchyChanged() { updateOpaque(); }

// The strip is opaque only when it can draw its own backdrop from the cache. In plain mode the
// panels behind it draw first.
void MixingComponent::updateOpaque() { setOpaque (! plainDrawing && backdrop.isPossible()); }

void MixingComponent::resized()
{
    // Opacity is re-checked on every resize as well as on hierarchy changes.
    updateOpaque();

    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    // The width left after five knob slots, each h wide, is split into six equal gaps. For w =
    // 1400 and h = 200 the gap is about 66.7 and b = 51.8, giving knob x positions 118, 385, 651,
    // 918 and 1143.
    const auto g = (w - 5.0f * h) / 6.0f;
    const auto b = 0.037f * w;
    const auto side = (int) (0.8193f * h);
    // Knobs are 81.93% of the height and centred vertically. For h = 200 that is a side of 163 at
    // y = 18.
    const auto y = (int) ((h - 0.8193f * h) * 0.5f);

    tresholdKnob->setBounds ((int) (b + g), y, side, side);
    ratioKnob->setBounds ((int) (2.0f * g + b + h), y, side, side);
    attackKnob->setBounds ((int) (3.0f * g + b + 2.0f * h), y, side, side);
    releaseKnob->setBounds ((int) (4.0f * g + b + 3.0f * h), y, side, side);
    // The mix knob's offset uses 0.007 w in place of b, so it shifts left relative to the others'
    // spacing.
    mixKnob->setBounds ((int) ((double) w * 0.007 + 5.0 * (double) g + 4.0 * (double) h), y, side, side);
}
