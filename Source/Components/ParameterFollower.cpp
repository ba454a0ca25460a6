/*
 * Forwards parameter changes to a callback in denormalised form, by two routes that both end in
 * deliver. One is the listener call when it arrives on the message thread; the other is a
 * per-frame poll that compares the parameter with the last delivered value. The gesture methods
 * write the other way, to the host, and skip writes that would leave the value unchanged.
 */
#include "ParameterFollower.h"

ParameterFollower::ParameterFollower (juce::Component& owner, juce::RangedAudioParameter& p, std::function<void (float)> callback)
    : parameter (p)
    , onChange (std::move (callback))
    , shownValue (p.getValue())
    , frameClock (&owner, [this]
                  { pollOncePerFrame(); })
{
    parameter.addListener (this);
}

ParameterFollower::~ParameterFollower()
{
    parameter.removeListener (this);
}

void ParameterFollower::sendInitialUpdate()
{
    deliver (parameter.getValue());
}

void ParameterFollower::parameterValueChanged (int, float newValue)
{
    // Other threads are left to the frame poll: no message, no lock, no allocation here.
    if (juce::MessageManager::existsAndIsCurrentThread())
        deliver (newValue);
}

void ParameterFollower::pollOncePerFrame()
{
    const auto value = parameter.getValue();

    // The comparison is exact, so any change is delivered once and an unchanged value costs only
    // this read.
    if (value != shownValue)
        deliver (value);
}

void ParameterFollower::deliver (float normalisedValue)
{
    // Recording the value before the callback keeps the next poll from delivering the same value
    // again.
    shownValue = normalisedValue;

    if (onChange != nullptr)
        onChange (parameter.convertFrom0to1 (normalisedValue));
}

void ParameterFollower::setValueAsCompleteGesture (float newDenormalisedValue)
{
    // Setting the value it already has opens no gesture, so the host never sees an empty begin/end
    // pair.
    if (parameter.getValue() == parameter.convertTo0to1 (newDenormalisedValue))
        return;

    beginGesture();
    setValueAsPartOfGesture (newDenormalisedValue);
    endGesture();
}

void ParameterFollower::beginGesture()
{
    parameter.beginChangeGesture();
}

void ParameterFollower::setValueAsPartOfGesture (float newDenormalisedValue)
{
    const auto normalised = parameter.convertTo0to1 (newDenormalisedValue);

    if (parameter.getValue() != normalised)
        parameter.setValueNotifyingHost (normalised);
}

void ParameterFollower::endGesture()
{
    parameter.endChangeGesture();
}
