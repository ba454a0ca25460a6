#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class CaptionedScrollCnob;
class TarnikSwapButton;

// What the input and output corner sections share: the gain knob and the look of their switches.
namespace gainSectionParts
{
// A gain knob without caption or value label, showing its range ends below; a double-click
// gives 0 dB.
std::unique_ptr<CaptionedScrollCnob> makeGainKnob (juce::Drawable* pointer, juce::RangedAudioParameter* gain, float travelDegrees);

std::unique_ptr<TarnikSwapButton> makeSwitch (const juce::String& caption, juce::RangedAudioParameter* parameter);

std::unique_ptr<juce::Drawable> makePointer();
} // namespace gainSectionParts
