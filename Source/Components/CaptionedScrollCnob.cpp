/*
 * Builds a knob from children stacked in this order: hidden range-end labels, the value label, the
 * arc painter and the rotating knob on top. paint draws the base picture and caption beneath all
 * of them. resized places every child by fractions of the width and height. Callers can set the
 * public fields (pathScaleX/Y, baseSize, baseY) before layout to shift parts.
 */
#include "CaptionedScrollCnob.h"

#include "TarnikClickableLabelComponent.h"
#include "TarnikResources.h"

CaptionedScrollCnob::CaptionedScrollCnob (std::string name,
                                          juce::Drawable* pointer,
                                          juce::RangedAudioParameter* parameter,
                                          float,
                                          float,
                                          float doubleClickValue,
                                          float,
                                          float travelDegrees)
{
    setName (name);

    const auto& range = parameter->getNormalisableRange();
    // The range ends come from the parameter's range in real units, so a range of -24 to 24 would
    // read "-24 dB" and "24 dB".
    minLabel.setText (juce::String ((double) range.start) + " dB", juce::dontSendNotification);
    maxLabel.setText (juce::String ((double) range.end) + " dB", juce::dontSendNotification);

    for (auto* label : { &minLabel, &maxLabel })
    {
        label->setColour (juce::Label::textColourId, TarnikColours::LABEL_COLOUR.brighter (0.8f));
        label->setFont (TarnikFonts::MONTSERRAT);
        label->setJustificationType (juce::Justification::centred);
        label->setInterceptsMouseClicks (false, false);
        // Added hidden: only callers that want the range ends, such as the gain knob maker, make
        // them visible.
        addChildComponent (*label);
    }

    valueLabel = std::make_unique<TarnikClickableLabelComponent> (parameter);
    addAndMakeVisible (*valueLabel);

    pathPaint = std::make_unique<RoundedPathPaint> (parameter);
    addAndMakeVisible (*pathPaint);

    // Added last, so it lies above the arc painter and takes presses over the pointer.
    knob = std::make_unique<ScrollKnobComponent> (pointer, parameter, doubleClickValue, travelDegrees);
    addAndMakeVisible (*knob);
}

CaptionedScrollCnob::~CaptionedScrollCnob() = default;

void CaptionedScrollCnob::setExtraLabel (juce::String suffix)
{
    valueLabel->suffix = suffix;
    valueLabel->refreshText();
}

juce::Rectangle<int> CaptionedScrollCnob::getDialBounds() const
{
    return pathPaint->getBounds();
}

void CaptionedScrollCnob::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    const auto dial = getDialBounds().toFloat();

    // A point is on the dial when its distance from the dial's centre is at most half the dial's
    // width, so the corners of the square bounds don't turn the knob.
    if (dial.getCentre().getDistanceFrom (e.position) <= dial.getWidth() * 0.5f)
        knob->mouseWheelMove (e.getEventRelativeTo (knob.get()), wheel);
    else
        juce::Component::mouseWheelMove (e, wheel);
}

void CaptionedScrollCnob::resized()
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    const auto fh = (float) (h * 0.1);
    minLabel.setFont (TarnikFonts::MONTSERRAT.withHeight (fh));
    maxLabel.setFont (TarnikFonts::MONTSERRAT.withHeight (fh));
    minLabel.setBounds (0, (int) (0.78f * h), (int) (0.5f * w), (int) fh);
    maxLabel.setBounds ((int) (w - 0.5f * w), (int) (0.78f * h), (int) (0.5f * w), (int) fh);

    const auto g = (float) (w * 0.15);
    const auto arcSide = (float) (w * 0.5263);
    // With w = 200 and both scales at 1, the side is 16.8 + 105.26 = 122, x is (200 - 105.26 -
    // 16.8) / 2 = 38 and y is 8 + 30 = 38. pathScaleX moves only the left edge; pathScaleY only
    // the top gap.
    pathPaint->setBounds ((int) ((w - arcSide - 0.084f * w) * 0.5f * pathScaleX),
                          (int) (0.04f * w + pathScaleY * g),
                          (int) (0.084f * w + arcSide),
                          (int) (0.084f * w + arcSide));

    const auto t = 0.6f * arcSide;
    // The knob is 0.6 of the arc's side and centred horizontally: for w = 200 the side is 63, x is
    // 68 and y is 28 + 11.58 + 30 = 69.
    knob->setBounds ((int) ((w - t) * 0.5f), (int) (0.14f * w + 0.11f * arcSide + g), (int) t, (int) t);

    const auto lw = (float) (w * 0.35);
    const auto* pattern = TarnikPics::BYPASS_BUTTON_CLICK_OFF.get();
    const auto lh = lw * pattern->getDrawableBounds().getHeight() / pattern->getDrawableBounds().getWidth();
    valueLabel->setBounds ((int) ((w - lw) * 0.5f), (int) (h - lh), (int) lw, (int) lh);
}

void CaptionedScrollCnob::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto s = baseSize * w;
    const auto top = baseY * h;

    // knobBase wins over alternateBase. It is drawn square, baseSize of the width across, centred,
    // with edges rounded to whole pixels.
    if (knobBase != nullptr)
    {
        knobBase->drawWithin (g, { std::round ((w - s) * 0.5f), std::round (top), std::round (s), std::round (s) }, juce::RectanglePlacement::fillDestination, 1.0f);
    }
    else if (alternateBase != nullptr)
    {
        const auto a = 1.2f * s;
        alternateBase->drawWithin (g, { (w - a) * 0.46f, (h - 3.5f * top) * 0.5f, a, a }, juce::RectanglePlacement::fillDestination, 1.0f);
    }

    if (showCaption)
    {
        g.setColour (TarnikColours::LABEL_COLOUR);
        g.setFont (TarnikFonts::MONTSERRAT.withHeight (0.1f * h));
        g.drawText (getName(), juce::Rectangle<float> (0.25f * w, 0.74f * h, 0.5f * w, 0.1f * h), juce::Justification::centred, false);
    }
}
