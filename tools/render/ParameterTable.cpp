/*
 * Holds a fixed, ordered table of the compressor's parameters, each with its plain range, a switch
 * flag and a unit, and converts between plain values and the clamped 0..1 normalised values.
 * findParameter maps loosely written names to table indices, and parsePlainValue turns user text
 * into a plain value checked against one entry.
 */
#include "ParameterTable.h"

#include <cmath>
#include <cstdlib>

namespace veldrin
{
namespace
{
    constexpr ParameterInfo lin (const char* name, float minimum, float maximum, const char* unit = "")
    {
        return { name, minimum, maximum, false, unit };
    }

    // Switches always span 0..1, so toPlain can snap them at 0.5.
    constexpr ParameterInfo toggle (const char* name) { return { name, 0.0f, 1.0f, true, "" }; }

    // An entry's position is its parameter number, and its name must equal the plug-in's reported
    // name character for character, because mapParameters compares them with ==.
    const std::array<ParameterInfo, numParameters> table {
        lin ("Treshold", -50.0f, 0.0f, "dB"),
        lin ("Ratio", 1.0f, 16.0f),
        lin ("Attack", 0.5f, 300.0f, "ms"),
        lin ("Release", 1.0f, 3000.0f, "ms"),
        lin ("Output Gain", -24.0f, 24.0f, "dB"),
        lin ("InputGain", -24.0f, 24.0f, "dB"),
        toggle ("Bypass"),
        lin ("Mix", 0.0f, 100.0f, "%"),
        lin ("ScreenSpeed", 325.0f, 1024.0f),
        lin ("TresoldForce", -12.0f, 12.0f),
        lin ("MinAutoTreshold", 0.0f, 1.0f),
        lin ("MaxAutoTreshold", 0.0f, 1.0f),
        toggle ("IsAutoTreshold"),
        toggle ("IsAutoTresholdVisible"),
        toggle ("IsTresholdSideChainOn"),
        lin ("RatioForce", -12.0f, 12.0f),
        lin ("MinAutoRatio", 0.0f, 1.0f),
        lin ("MaxAutoRatio", 0.0f, 1.0f),
        toggle ("IsAutoRatio"),
        toggle ("IsAutoRatioVisible"),
        toggle ("IsRatioSideChainOn"),
        lin ("AttackForce", -12.0f, 12.0f),
        lin ("MinAutonAttack", 0.0f, 1.0f),
        lin ("MaxAutonAttack", 0.0f, 1.0f),
        toggle ("IsAutonAttack"),
        toggle ("IsAutonAttackVisible"),
        toggle ("IsAttackSideChainOn"),
        lin ("ReleaseForce", -12.0f, 12.0f),
        lin ("MinAutoRelease", 0.0f, 1.0f),
        lin ("MaxAutoRelease", 0.0f, 1.0f),
        toggle ("IsAutoRelease"),
        toggle ("IsAutoReleaseVisible"),
        toggle ("IsReleaseSideChainOn"),
        toggle ("Preamp"),
        toggle ("Limiter"),
        toggle ("Auto Makeup"),
    };

    // Lower-cases and drops spaces, underscores and hyphens, so "output-gain", "Output_Gain" and
    // "outputgain" all equal "Output Gain".
    juce::String squashed (const juce::String& s) { return s.toLowerCase().removeCharacters (" _-"); }
} // namespace

juce::String ParameterInfo::getIdentifier() const { return juce::String (name).toLowerCase().removeCharacters (" "); }

// Example: Ratio 1..16 with plain 8.5 gives 7.5 / 15 = 0.5; values outside the range clamp to 0 or
// 1.
float ParameterInfo::toNormalised (float plainValue) const
{
    return juce::jlimit (0.0f, 1.0f, (plainValue - minimum) / (maximum - minimum));
}

// Example: Ratio at 0.5 gives 1 + 0.5 * 15 = 8.5; a switch at 0.4 gives 0 and at 0.5 gives 1.
float ParameterInfo::toPlain (float normalisedValue) const
{
    const auto plain = minimum + juce::jlimit (0.0f, 1.0f, normalisedValue) * (maximum - minimum);
    return isSwitch ? (plain >= 0.5f ? 1.0f : 0.0f) : plain;
}

juce::String ParameterInfo::describeRange() const
{
    if (isSwitch)
        return "0 or 1";

    auto text = juce::String (minimum, 0) + " .. " + juce::String (maximum, 0);

    // Ranges at most one unit wide, such as MinAutoRatio's 0..1, are written with one decimal
    // place instead.
    if (maximum - minimum <= 1.0f)
        text = juce::String (minimum, 1) + " .. " + juce::String (maximum, 1);

    return juce::String (unit).isEmpty() ? text : text + " " + unit;
}

const std::array<ParameterInfo, numParameters>& getParameterTable() { return table; }

// Both sides are squashed and trimmed, and the first matching entry wins.
int findParameter (const juce::String& nameOrIdentifier)
{
    const auto wanted = squashed (nameOrIdentifier.trim());

    for (int i = 0; i < numParameters; ++i)
        if (squashed (table[(size_t) i].name) == wanted)
            return i;

    return -1;
}

std::optional<juce::String> parsePlainValue (const ParameterInfo& info, const juce::String& text, float& plainValue)
{
    auto value = text.trim();

    if (info.isSwitch)
    {
        const auto lower = value.toLowerCase();

        if (lower == "on" || lower == "true")
            value = "1";
        else if (lower == "off" || lower == "false")
            value = "0";
    }

    // Example: "-6 dB" for a dB parameter leaves "-6", and "50%" for Mix leaves "50"; case is
    // ignored.
    if (const juce::String unit (info.unit); unit.isNotEmpty() && value.endsWithIgnoreCase (unit))
        value = value.dropLastCharacters (unit.length()).trimEnd();

    const auto* start = value.toRawUTF8();
    char* end = nullptr;
    const auto parsed = std::strtod (start, &end);

    // strtod must consume all the remaining text, so "6x" fails, and infinities and NaN are
    // refused.
    if (value.isEmpty() || end == start || *end != 0 || ! std::isfinite (parsed))
        return "\"" + text + "\" is not a number for " + info.name;

    // Written before the range check, so after an out-of-range error it still holds the parsed
    // number.
    plainValue = (float) parsed;

    // Switches take exactly 0 or 1, so "0.5" is out of range for them; other parameters take their
    // inclusive range.
    const auto outOfRange = info.isSwitch ? (parsed != 0.0 && parsed != 1.0)
                                          : (parsed < info.minimum || parsed > info.maximum);

    if (outOfRange)
        return juce::String (info.name) + "=" + text.trim() + " is out of range (" + info.describeRange() + ")";

    return std::nullopt;
}
} // namespace veldrin
