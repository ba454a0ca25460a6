#include "ScrollKnobComponent.h"

ScrollKnobComponent::ScrollKnobComponent (juce::Drawable* pointerPicture, juce::RangedAudioParameter* p, float doubleClick, float travelDegrees)
    : maxAngle (travelDegrees / 180.0f * juce::MathConstants<float>::pi)
    , angleOffset (-0.5f * maxAngle)
    , doubleClickValue (doubleClick)
    , pointer (pointerPicture)
    , parameter (p)
    , attachment (*this, *p, [this] (float)
                  { parameterChanged(); })
    , wheelGesture (*p)
{
    angle = parameter->getValue() * maxAngle;
    rotatePointer();
}

ScrollKnobComponent::~ScrollKnobComponent()
{
    // Closed mid-drag (the editor went away): the host must not be left with an open gesture.
    if (isDragging)
        attachment.endGesture();
}

void ScrollKnobComponent::paint (juce::Graphics& g)
{
    if (pointer != nullptr)
        pointer->drawWithin (g, getLocalBounds().toFloat(), juce::RectanglePlacement::fillDestination, 1.0f);
}

void ScrollKnobComponent::swapPicture (juce::Drawable* newPointer)
{
    pointer = newPointer;
    rotatePointer();
}

void ScrollKnobComponent::rotatePointer()
{
    if (pointer != nullptr)
    {
        const auto bounds = pointer->getDrawableBounds();
        pointer->setTransform (juce::AffineTransform::rotation (angle + angleOffset, bounds.getWidth() * 0.5f, bounds.getHeight() * 0.5f));
    }

    repaint();
}

void ScrollKnobComponent::writeAngle()
{
    parameter->setValueNotifyingHost (angle / maxAngle);
}

void ScrollKnobComponent::parameterChanged()
{
    // A change from elsewhere during a drag shows at the next drag event (or the release).
    if (isDragging)
        return;

    // Auto mode rewrites the value every audio block, mostly unchanged.
    const auto newAngle = parameter->getValue() * maxAngle;

    if (newAngle == angle)
        return;

    angle = newAngle;
    rotatePointer();
}

void ScrollKnobComponent::mouseDown (const juce::MouseEvent& e)
{
    if (! isAccessible())
        return;

    wheelGesture.end();
    isDragging = true;
    attachment.beginGesture();
    lastY = e.position.y;

    if (e.mods.isRightButtonDown())
        sensitivity = rightButtonSensitivity;
    else if (e.mods.isLeftButtonDown())
        sensitivity = leftButtonSensitivity;

    // JUCE counts a click shortly before a double-click in, so a double-click may arrive as three.
    if (e.getNumberOfClicks() >= 2)
    {
        angle = doubleClickValue * maxAngle;
        writeAngle();
        rotatePointer();
    }
}

void ScrollKnobComponent::mouseDrag (const juce::MouseEvent& e)
{
    if (! isAccessible() || ! isDragging)
        return;

    const auto y = e.position.y;

    if (y == lastY)
        return;

    // Up turns clockwise.
    angle = juce::jlimit (0.0f, maxAngle, angle + (lastY - y) * sensitivity);
    writeAngle();
    rotatePointer();
    lastY = y;
}

void ScrollKnobComponent::mouseUp (const juce::MouseEvent&)
{
    // Ends what the press began even if auto mode took the knob over meanwhile.
    if (! isDragging)
        return;

    attachment.endGesture();
    isDragging = false;
    parameterChanged();
}

void ScrollKnobComponent::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (! isAccessible() || isDragging)
        return;

    const auto step = WheelGesture::normalisedStep (e, wheel);

    if (step == 0.0f)
        return;

    wheelGesture.touch();
    angle = juce::jlimit (0.0f, 1.0f, parameter->getValue() + step) * maxAngle;
    writeAngle();
    rotatePointer();
}
