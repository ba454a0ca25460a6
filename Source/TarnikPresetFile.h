#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

// The preset file format, read by the plug-in and by veldrin-render: UTF-8 text (a byte-order
// mark is allowed) holding one JSON array of 36 numbers, the normalised parameter values in
// parameter order. Preset files are shared between users, so the text is checked before JUCE's
// JSON parser sees it.
namespace tarnikPresetFile
{
constexpr juce::int64 maxBytes = 1 << 20;

// Whitespace, one flat array and plain numbers (tarnikText::isPlainNumber) only: nothing
// nested, no strings, no literals, no overlong digit runs.
bool isFlatNumberArray (const char* text, size_t numBytes) noexcept;

// The parsed array, or a void var when the text is not valid UTF-8 or not a flat number array.
juce::var parse (const void* data, size_t numBytes);

// Reads and parses a preset file; a void var when it is missing, not a regular file, larger
// than maxBytes or not a flat number array. The result still needs isValid.
juce::var read (const juce::File& file);

// An array of exactly 36 finite numbers; values are not range-checked (parameters clamp).
bool isValid (const juce::var& preset);
} // namespace tarnikPresetFile
