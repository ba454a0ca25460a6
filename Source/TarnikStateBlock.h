#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>

// Reading the saved state block that hosts store in their projects: JUCE's binary wrapping of
// one flat XML element of numbers and texts. Project files are shared between users, so every
// byte is checked before JUCE's XML parser sees it, and numbers are read strictly.
namespace tarnikStateBlock
{
// Our state is about 2 kB; paths may make it a few times larger.
constexpr int maxTextBytes = 256 * 1024;

// The XML text of a block (the envelope of AudioProcessor::copyXmlToBinary), when the block
// has the envelope and its text passes isSafeStateText.
std::optional<juce::String> extractText (const void* data, int sizeInBytes);

// Valid UTF-8 of bounded size holding at most an XML declaration and one complete element:
// no DTD, comment, CDATA, processing instruction or nested element, and only the five
// predefined entities and character references to real characters.
bool isSafeStateText (const char* text, size_t numBytes) noexcept;

// The element of a block, or nullptr when the block is not a safe, well-formed state.
std::unique_ptr<juce::XmlElement> parse (const void* data, int sizeInBytes);

// A number attribute within minimum … maximum; nullopt when missing or not a plain finite
// number in that range (a bad attribute counts as missing).
std::optional<double> readNumber (const juce::XmlElement& xml, const juce::Identifier& name, double minimum, double maximum);

// An integer attribute within the range of int, under the same rule.
std::optional<int> readInteger (const juce::XmlElement& xml, const juce::Identifier& name);
} // namespace tarnikStateBlock
