/*
 * Treats any non-zero normalised value as on, and flips parameters between 0 and 1 as complete
 * change gestures.
 */
#include "SwitchParameter.h"

#include "TarnikToggleButton.h"

namespace switchParameter
{
bool isOn (const juce::RangedAudioParameter& parameter)
{
    return parameter.getValue() != 0.0f;
}

void toggle (juce::RangedAudioParameter& parameter)
{
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (isOn (parameter) ? 0.0f : 1.0f);
    parameter.endChangeGesture();
}

void toggleFromButton (juce::RangedAudioParameter& parameter, TarnikToggleButton& button)
{
    toggle (parameter);
    // Read back from the parameter, so the button shows what it now holds.
    button.isOn = isOn (parameter);
    button.repaint();
}
} // namespace switchParameter
