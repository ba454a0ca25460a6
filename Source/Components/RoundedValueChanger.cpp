/*
 * Turns mouse drags and wheel steps on a small rotated triangle into writes of one parameter. The
 * value goes to onDrag as a whole percent, and onRelease marks the end of a change. A press opens
 * a host gesture through the attachment, which has no callback; drags write relative to the last
 * pointer position, and the release closes the gesture. Wheel steps are grouped by a WheelGesture
 * whose end also calls onRelease. Input handling and drawing both depend on isEnabled.
 */
#include "RoundedValueChanger.h"

RoundedValueChanger::RoundedValueChanger (juce::RangedAudioParameter* p, std::function<void (float)> dragCallback, std::function<void (float)> releaseCallback)
    : onDrag (std::move (dragCallback))
    , onRelease (std::move (releaseCallback))
    , parameter (p)
    , attachment (*p, nullptr)
    , wheelGesture (*p)
{
    wheelGesture.onEnd = [this]
    { release(); };
}

RoundedValueChanger::~RoundedValueChanger()
{
    // Closed mid-drag (the editor went away): the host must not be left with an open gesture.
    if (isDragging)
        attachment.endGesture();
}

void RoundedValueChanger::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    // The triangle's apex is the top-left corner of a centred square of side 0.28w. Its other two
    // points lie on the bottom and right edges, each 15 degrees off the square's sides, so the
    // shape is symmetric about the diagonal before rotation.
    constexpr auto tan15 = 0.2679491924311228f;

    g.addTransform (juce::AffineTransform::rotation (rotation + angleOffset, w * 0.5f, h * 0.5f));

    const auto side = 0.28f * w;
    const auto inset = (w - side) * 0.5f;
    juce::Path triangle;
    triangle.addTriangle (inset, inset, inset + side * tan15, inset + side, inset + side, inset + side * tan15);

    const auto enabled = isEnabled();
    g.setColour (enabled ? fillColour : disabledColour);
    g.fillPath (triangle);
    g.setColour (enabled ? strokeColour : disabledColour);
    g.strokePath (triangle, juce::PathStrokeType (2.0f));
}

float RoundedValueChanger::percent() const
{
    // Example: a normalised value of 0.374 reports 37.
    return std::round (parameter->getValue() * 100.0f);
}

void RoundedValueChanger::write (float normalised)
{
    const auto& range = parameter->getNormalisableRange();
    // The value is clamped to 0..1, snapped to a legal plain value of the range, then normalised
    // again, so drag and wheel writes land only on values the range allows.
    const auto plain = range.snapToLegalValue (range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, normalised)));
    parameter->setValueNotifyingHost (range.convertTo0to1 (plain));
}

void RoundedValueChanger::release()
{
    if (onRelease != nullptr)
        onRelease (0.0f);
}

void RoundedValueChanger::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    // A press first ends any running wheel gesture, so a wheel gesture and a drag gesture never
    // overlap.
    wheelGesture.end();
    isDragging = true;
    attachment.beginGesture();
    // Screen coordinates keep the delta steady even though the handle moves under the pointer as
    // the value changes.
    lastScreenY = e.getScreenPosition().toFloat().y;

    if (onDrag != nullptr)
        onDrag (percent());

    parameter->setValueNotifyingHost (parameter->getValue());
}

void RoundedValueChanger::mouseDrag (const juce::MouseEvent& e)
{
    if (! isEnabled() || ! isDragging)
        return;

    const auto y = e.getScreenPosition().toFloat().y;
    const auto dy = y - lastScreenY;
    lastScreenY = y;

    const auto previousPercent = percent();
    // Moving up (negative dy) raises the value; 10 px up adds 10 * valuePerPixel before clamping.
    const auto value = parameter->getValue() - dy * valuePerPixel;

    // onDrag receives the percent from before this write; the written value shows on the next
    // event.
    if (onDrag != nullptr)
        onDrag (previousPercent);

    write (value);
}

void RoundedValueChanger::mouseUp (const juce::MouseEvent&)
{
    // Ends what the press began even if auto mode was switched off (and the handle disabled) meanwhile.
    if (! isDragging)
        return;

    release();
    attachment.endGesture();
    isDragging = false;
}

void RoundedValueChanger::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // The wheel is ignored during a drag, so it never writes inside the drag's gesture.
    if (! isEnabled() || isDragging)
        return;

    const auto step = WheelGesture::normalisedStep (e, wheel);

    // A zero step neither writes nor touches the wheel gesture.
    if (step == 0.0f)
        return;

    wheelGesture.touch();
    write (parameter->getValue() + step);

    // Unlike a drag, the wheel reports the percent after its write.
    if (onDrag != nullptr)
        onDrag (percent());
}
