#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class TarnikToggleButton;

// On/off parameters as the picture buttons use them.
namespace switchParameter
{
bool isOn (const juce::RangedAudioParameter& parameter);

// Flips the switch as one complete change gesture, so hosts record it like any other edit.
void toggle (juce::RangedAudioParameter& parameter);

// A button's click: flips the switch and shows the state it now has.
void toggleFromButton (juce::RangedAudioParameter& parameter, TarnikToggleButton& button);
} // namespace switchParameter
