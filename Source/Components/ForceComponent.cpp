/*
 * Ties a force parameter and an auto-mode parameter to a bar slider and three scale labels. Two
 * ParameterAttachments feed onForceChanged, which lights the label matching the force, and
 * onAutoChanged, which recolours, enables or disables everything. Clicking a scale label writes
 * the top, middle or bottom of the normalised range. The first updates go out only after all
 * children exist: value first, then auto, so the auto-off dimming overrides any highlight.
 */
#include "ForceComponent.h"

#include "TarnikClickableLabelComponent.h"
#include "TarnikResources.h"
#include "TarnikSimpleHorizontalSlider.h"

ForceComponent::ForceComponent (const juce::Colour& colour,
                                juce::RangedAudioParameter* force,
                                juce::RangedAudioParameter* isAuto,
                                TarnikClickableLabelComponent* label)
    : mainColour (colour)
    , range (force->getNormalisableRange())
    , parameter (force)
    , dimColour (TarnikColours::FORCE_LABEL_COLOUR)
    , valueLabel (label)
{
    forceLabel.setText ("FORCE", juce::dontSendNotification);
    forceLabel.setColour (juce::Label::textColourId, TarnikColours::FORCE_LABEL_COLOUR);
    forceLabel.setJustificationType (juce::Justification::centred);
    forceLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (forceLabel);

    sliderInit (force, mainColour);
    valueLabelsInit (force, TarnikColours::FORCE_LABEL_COLOUR);
    autoParameterAttachmentInit (isAuto);

    // Everything the callbacks touch exists by now.
    valueAttachment->sendInitialUpdate();
    autoAttachment->sendInitialUpdate();
}

ForceComponent::~ForceComponent()
{
    for (auto* label : { &middleLabel, &topLabel, &bottomLabel })
        label->removeMouseListener (this);
}

void ForceComponent::sliderInit (juce::RangedAudioParameter* force, const juce::Colour& colour)
{
    slider = std::make_unique<TarnikSimpleHorizontalSlider> (
        force,
        colour,
        TarnikPics::FORCE_SLIDER_BG.get(),
        [this] (float value)
        { onSliderValue (value); },
        [this] (float)
        { onSliderRelease(); });
    addAndMakeVisible (*slider);
}

void ForceComponent::valueLabelsInit (juce::RangedAudioParameter* force, const juce::Colour& textColour)
{
    valueAttachment = std::make_unique<juce::ParameterAttachment> (*force, [this] (float value)
                                                                   { onForceChanged (value); });

    middleLabel.setText ("0", juce::dontSendNotification);
    topLabel.setText (juce::String ((double) range.end), juce::dontSendNotification);
    bottomLabel.setText (juce::String ((double) range.start), juce::dontSendNotification);

    for (auto* label : { &middleLabel, &topLabel, &bottomLabel })
    {
        label->setJustificationType (juce::Justification::centredRight);
        label->setColour (juce::Label::textColourId, textColour);
        // With this component as listener, releases on the labels reach mouseUp, where
        // eventComponent tells which label was pressed.
        label->addMouseListener (this, false);
        addAndMakeVisible (*label);
    }
}

void ForceComponent::autoParameterAttachmentInit (juce::RangedAudioParameter* isAuto)
{
    autoAttachment = std::make_unique<juce::ParameterAttachment> (*isAuto, [this] (float value)
                                                                  { onAutoChanged (value); });
}

void ForceComponent::onSliderValue (float force)
{
    if (valueLabel == nullptr)
        return;

    // One decimal place, so 4 shows as "4.0 dB". With no value label the drag shows nothing.
    valueLabel->parameterClickOnSet (juce::String (force, 1) + " dB");
}

void ForceComponent::onSliderRelease()
{
    if (valueLabel == nullptr)
        return;

    valueLabel->releaseHeldText();
}

void ForceComponent::onForceChanged (float force)
{
    // All three labels are dimmed first, so at most one is lit. The comparisons are exact, so a
    // force between marks leaves all three dim. Zero is tested first and wins if a range end is
    // also 0.
    for (auto* label : { &middleLabel, &topLabel, &bottomLabel })
        label->setColour (juce::Label::textColourId, dimColour);

    if (force == 0.0f)
        middleLabel.setColour (juce::Label::textColourId, mainColour);
    else if (force == range.start)
        bottomLabel.setColour (juce::Label::textColourId, mainColour);
    else if (force == range.end)
        topLabel.setColour (juce::Label::textColourId, mainColour);
}

void ForceComponent::onAutoChanged (float isAuto)
{
    const auto on = isAuto != 0.0f;

    if (on)
    {
        slider->fillColour = mainColour;
        // getValue is normalised 0 to 1, so it is mapped back to real units to match what
        // onForceChanged compares with.
        onForceChanged (range.convertFrom0to1 (parameter->getValue()));
    }
    else
    {
        slider->fillColour = dimColour;

        for (auto* label : { &middleLabel, &topLabel, &bottomLabel })
            label->setColour (juce::Label::textColourId, dimColour);
    }

    // Disabling the whole component also makes mouseUp ignore label clicks while auto is off.
    setEnabled (on);
    slider->setEnabled (on);
    slider->repaint();
}

void ForceComponent::writeForce (float normalised)
{
    // Wrapping one notifying set in a gesture lets the host record the click as a single change.
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (normalised);
    parameter->endChangeGesture();
}

void ForceComponent::mouseUp (const juce::MouseEvent& e)
{
    // A scale label acts like a button: only a release over the label it was pressed on counts.
    if (! isEnabled() || e.eventComponent == this || ! e.eventComponent->getLocalBounds().contains (e.getPosition()))
        return;

    if (e.eventComponent == &topLabel)
        writeForce (1.0f);
    else if (e.eventComponent == &middleLabel)
        writeForce (0.5f);
    else if (e.eventComponent == &bottomLabel)
        writeForce (0.0f);
}

void ForceComponent::resized()
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto font = TarnikFonts::MONTSERRAT;

    forceLabel.setFont (font.withHeight (captionScale * 0.5f * w));
    // The caption is laid out as a horizontal box, then turned a quarter turn about the
    // component's centre. With w = 40 and h = 200 its box is (-80, 80, 94, 30) before the turn.
    forceLabel.setTransform (juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi, w * 0.5f, h * 0.5f));
    forceLabel.setBounds ((int) (0.5f * w - 0.5f * h), (int) (0.5f * h - 0.5f * w), (int) (0.47f * h), (int) (0.75f * w));

    for (auto* label : { &middleLabel, &topLabel, &bottomLabel })
        label->setFont (font.withHeight (0.5f * w));

    topLabel.setBounds (0, 0, getWidth(), (int) (0.5f * w));
    middleLabel.setBounds ((int) (-0.3f * w), (int) (0.5f * (h - 0.5f * w)), (int) w, (int) (0.5f * w));
    bottomLabel.setBounds (0, (int) (h - 0.5f * w), getWidth(), (int) (0.5f * w));
    // The bar takes a quarter of the width at 0.625w, starts 0.5w down and is half the height
    // tall: for w = 40 and h = 200 it is (25, 20, 10, 100).
    slider->setBounds ((int) (0.625f * w), (int) (0.5f * w), (int) (0.25f * w), (int) (h - 0.5f * h));
}
