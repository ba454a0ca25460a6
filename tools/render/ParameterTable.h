#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <optional>

namespace veldrin
{
// What the render tool knows about the compressor's parameters: names as the plug-in
// shows them, in the plug-in's own numbering (the order of preset files), and plain ranges.
struct ParameterInfo
{
    const char* name;
    float minimum;
    float maximum;
    bool isSwitch;
    const char* unit;

    // Lower-case name without spaces, as used in automation and saved states.
    juce::String getIdentifier() const;
    float toNormalised (float plainValue) const;
    float toPlain (float normalisedValue) const;
    juce::String describeRange() const;
};

constexpr int numParameters = 36;

const std::array<ParameterInfo, numParameters>& getParameterTable();

// Accepts the name ("Output Gain") or the identifier ("outputgain"); -1 when unknown.
int findParameter (const juce::String& nameOrIdentifier);

// Parses a plain value for a parameter: a number (an optional unit suffix matching the
// parameter's unit is allowed), or on/off/true/false for switches. Returns the error.
std::optional<juce::String> parsePlainValue (const ParameterInfo& info, const juce::String& text, float& plainValue);
} // namespace veldrin
