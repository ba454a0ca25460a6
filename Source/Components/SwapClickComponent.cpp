/*
 * Turns mouse input into writes of an on/off parameter. mouseDown opens a change gesture only when
 * the component is enabled, and mouseDrag writes 1 or 0 for every 5 pixels of horizontal travel.
 * mouseUp toggles the switch if nothing was dragged, then closes the gesture. The pressed flag
 * pairs each begin with exactly one end, even when the component is destroyed during a press. isOn
 * starts from the parameter and is refreshed by the attachment's callback, so paint draws the
 * thumb where the parameter really is.
 */
#include "SwapClickComponent.h"

namespace
{
constexpr int dragStep = 5;
}

SwapClickComponent::SwapClickComponent (juce::RangedAudioParameter* p)
    : parameter (p)
    , isOn (p->getValue() != 0.0f)
{
    parameterAttachmentInit();
}

SwapClickComponent::~SwapClickComponent()
{
    if (pressed)
        attachment->endGesture();
}

void SwapClickComponent::parameterAttachmentInit()
{
    attachment = std::make_unique<juce::ParameterAttachment> (*parameter, [this] (float value)
                                                              {
                                                                  isOn = value != 0.0f;
                                                                  repaint(); });
}

void SwapClickComponent::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();

    if (background != nullptr)
        background->drawWithin (g, bounds, juce::RectanglePlacement::stretchToFit, 1.0f);

    if (knob != nullptr)
    {
        const auto w = bounds.getWidth();
        knob->drawWithin (g, { isOn ? 0.6f * w : 0.0f, 0.0f, 0.4f * w, bounds.getHeight() }, juce::RectanglePlacement::stretchToFit, 1.0f);
    }
}

void SwapClickComponent::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    pressed = true;
    attachment->beginGesture();
    wasDragged = false;
    dragDistance = 0;
    lastX = e.x;
}

void SwapClickComponent::mouseDrag (const juce::MouseEvent& e)
{
    if (! pressed || ! isEnabled())
        return;

    // Travel adds up across events. Moves of +3 then +4 reach 7 and write 1, and the count then
    // restarts at zero, so the extra 2 pixels are dropped. Reversing direction first has to cancel
    // what was gathered.
    dragDistance += e.x - lastX;

    if (dragDistance >= dragStep || dragDistance <= -dragStep)
    {
        parameter->setValueNotifyingHost (dragDistance > 0 ? 1.0f : 0.0f);
        wasDragged = true;
        dragDistance = 0;
    }

    lastX = e.x;
}

void SwapClickComponent::mouseUp (const juce::MouseEvent&)
{
    if (! pressed)
        return;

    pressed = false;

    // A press that was not dragged is a click; one disabled in between changes nothing more.
    if (! wasDragged && isEnabled())
        parameter->setValueNotifyingHost (isOn ? 0.0f : 1.0f);

    attachment->endGesture();
}
