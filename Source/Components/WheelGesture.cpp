#include "WheelGesture.h"

namespace
{
// What one notch of an ordinary wheel reports (JUCE's X11, Windows and macOS peers agree on it).
constexpr float deltaPerNotch = 50.0f / 256.0f;
} // namespace

WheelGesture::WheelGesture (juce::RangedAudioParameter& p)
    : parameter (p)
{
}

WheelGesture::~WheelGesture()
{
    stopTimer();

    // The owner is going away: close the gesture for the host, but call nothing back.
    if (active)
        parameter.endChangeGesture();
}

float WheelGesture::normalisedStep (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // Some systems turn a vertical wheel into a horizontal one while Shift is held.
    auto delta = wheel.deltaY != 0.0f ? wheel.deltaY : -wheel.deltaX;

    if (wheel.isReversed)
        delta = -delta;

    const auto step = delta / deltaPerNotch * notchStep;
    return e.mods.isAnyModifierKeyDown() ? step * fineStepFactor : step;
}

void WheelGesture::touch()
{
    if (! active)
    {
        active = true;
        parameter.beginChangeGesture();
    }

    startTimer (pauseMilliseconds);
}

void WheelGesture::end()
{
    stopTimer();

    if (! active)
        return;

    active = false;
    parameter.endChangeGesture();

    if (onEnd != nullptr)
        onEnd();
}

void WheelGesture::timerCallback()
{
    end();
}
