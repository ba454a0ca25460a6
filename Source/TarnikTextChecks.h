#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <optional>

// Checks on untrusted text (saved states, preset files) made before any JUCE parser sees it.
// JUCE's XML and JSON parsers and its number reader assume sane input: they read past the end
// of invalid UTF-8, recurse without bound, and overflow on long digit runs.
namespace tarnikText
{
// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF, no zero byte.
bool isValidUtf8 (const char* text, size_t numBytes) noexcept;

// A plain decimal number as JSON writes it, with digit runs short enough for JUCE's readers:
// -?D(.D)?([eE][+-]?D)? with at most 18 integer digits, 40 fraction digits and 4 exponent
// digits. No "nan", "inf", hex, spaces or a leading '+'.
bool isPlainNumber (const char* begin, const char* end) noexcept;

// Length of the plain number starting at `begin` (0 when none starts there).
size_t scanPlainNumber (const char* begin, const char* end) noexcept;

// The value of `text` when it is a plain number, finite and within minimum … maximum.
std::optional<double> readNumber (const juce::String& text, double minimum, double maximum);
} // namespace tarnikText
