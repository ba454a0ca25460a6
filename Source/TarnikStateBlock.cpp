/*
 * Recovers the XML text that a host stored in a project and vets it before juce::parseXML sees it.
 * extractText reads the envelope, an identifying number and a little-endian length in the first
 * eight bytes. It trims trailing zeros and passes the text to isSafeStateText. That function is a
 * single forward scan allowing an optional declaration, one element with at most one closing tag,
 * and only known entities. readNumber and readInteger then read attributes of the parsed element
 * strictly, treating any malformed value as absent.
 */
#include "TarnikStateBlock.h"
#include "TarnikTextChecks.h"

#include <cstring>
#include <limits>

namespace tarnikStateBlock
{
namespace
{
    constexpr juce::uint32 magicXmlNumber = 0x21324356; // what copyXmlToBinary writes first

    // Each byte is bounds-checked before it is compared, so a prefix running past `end` fails
    // instead of being read beyond it.
    bool startsWith (const char* p, const char* end, const char* prefix) noexcept
    {
        for (; *prefix != 0; ++p, ++prefix)
            if (p >= end || *p != *prefix)
                return false;

        return true;
    }

    bool isNameStart (char c) noexcept
    {
        // Only these may follow '<', which shuts out the '<!' and '<?' forms such as comments,
        // CDATA and a DTD.
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
    }

    bool isSpace (char c) noexcept { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    bool isCharacter (juce::int64 codePoint) noexcept
    {
        return codePoint > 0 && codePoint <= 0x10ffff && ! (codePoint >= 0xd800 && codePoint <= 0xdfff);
    }

    // Length of the entity or character reference at `p` (which points at '&'); 0 when it
    // is none that may appear here.
    size_t entityLength (const char* p, const char* end) noexcept
    {
        for (auto* name : { "&amp;", "&quot;", "&apos;", "&lt;", "&gt;" })
            if (startsWith (p, end, name))
                return std::strlen (name);

        if (! startsWith (p, end, "&#"))
            return 0;

        const auto hex = p + 2 < end && (p[2] == 'x' || p[2] == 'X');
        auto* digits = p + (hex ? 3 : 2);
        juce::int64 codePoint = 0;
        size_t count = 0;

        // For "&#x41;" the loop reads 4 and 1, giving 0x41, and stops at ';' with count 2, so the
        // length is 6. Up to 8 digits are read so that an overlong run is seen and refused rather
        // than cut short.
        for (; digits + count < end && count <= 7; ++count)
        {
            const auto value = juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char) digits[count]);

            if (value < 0 || (! hex && value > 9))
                break;

            codePoint = codePoint * (hex ? 16 : 10) + value;
        }

        // Six hex or seven decimal digits reach U+10FFFF (1114111). The reference must also end in
        // ';' and name a real character, so "&#0;" fails.
        if (count == 0 || count > (hex ? 6u : 7u) || digits + count >= end || digits[count] != ';' || ! isCharacter (codePoint))
            return 0;

        return (size_t) (digits + count + 1 - p);
    }
} // namespace

bool isSafeStateText (const char* text, size_t numBytes) noexcept
{
    if (numBytes == 0 || numBytes > (size_t) maxTextBytes || ! tarnikText::isValidUtf8 (text, numBytes))
        return false;

    auto* p = text;
    auto* const end = text + numBytes;

    while (p < end && isSpace (*p))
        ++p;

    if (startsWith (p, end, "<?xml"))
    {
        p += 5;

        // The declaration runs to the first "?>"; a '<' inside it, or no "?>" before the end,
        // fails.
        while (! startsWith (p, end, "?>"))
            if (p >= end || *p++ == '<')
                return false;

        p += 2;
    }

    auto elementOpened = false, elementClosed = false;

    while (p < end)
    {
        if (*p == '<')
        {
            const auto next = p + 1 < end ? p[1] : '\0';

            // The closing tag is allowed once and only after the opening one, so "<a/><b/>" or
            // "<a></a></a>" fails.
            if (next == '/' && elementOpened && ! elementClosed)
                elementClosed = true;
            else if (isNameStart (next) && ! elementOpened)
                elementOpened = true;
            else
                return false;

            ++p;
        }
        else if (*p == '&')
        {
            const auto length = entityLength (p, end);

            if (length == 0)
                return false;

            p += length;
        }
        else
        {
            ++p;
        }
    }

    // A cut-off text would otherwise still give an element.
    auto* last = end - 1;

    while (last > text && isSpace (*last))
        --last;

    // For a text cut to "<a x="1"" the element is open but the last byte is '"', so it fails.
    return elementOpened && *last == '>';
}

std::optional<juce::String> extractText (const void* data, int sizeInBytes)
{
    // The envelope as AudioProcessor::getXmlFromBinary reads it.
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != magicXmlNumber)
        return std::nullopt;

    // Widened to int64 so that values above the int range can be tested and refused.
    const auto storedLength = (juce::int64) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));

    if (storedLength <= 0 || storedLength > std::numeric_limits<int>::max())
        return std::nullopt;

    // As in JUCE's reader, the text ends at the stated length or the end of the block, which
    // may take in the terminating zero; a zero anywhere else fails the checks.
    const auto* text = static_cast<const char*> (data) + 8;
    // A stated length beyond the block is capped: a 100-byte block stating 200 gives 92 bytes.
    auto length = (size_t) juce::jmin ((juce::int64) sizeInBytes - 8, storedLength);

    while (length > 0 && text[length - 1] == 0)
        --length;

    // A block of only zeros trims to length 0, which isSafeStateText refuses.
    if (! isSafeStateText (text, length))
        return std::nullopt;

    // isSafeStateText bounded the length by maxTextBytes, so the int cast cannot overflow.
    return juce::String::fromUTF8 (text, (int) length);
}

std::unique_ptr<juce::XmlElement> parse (const void* data, int sizeInBytes)
{
    if (const auto text = extractText (data, sizeInBytes))
        return juce::parseXML (*text);

    return nullptr;
}

std::optional<double> readNumber (const juce::XmlElement& xml, const juce::Identifier& name, double minimum, double maximum)
{
    if (! xml.hasAttribute (name.toString()))
        return std::nullopt;

    return tarnikText::readNumber (xml.getStringAttribute (name), minimum, maximum);
}

std::optional<int> readInteger (const juce::XmlElement& xml, const juce::Identifier& name)
{
    if (! xml.hasAttribute (name.toString()))
        return std::nullopt;

    const auto text = xml.getStringAttribute (name);
    // The sign is stripped only for the digit check; "-", "+5" and "1.0" fail here.
    const auto digits = text.startsWithChar ('-') ? text.substring (1) : text;

    if (digits.isEmpty() || digits.length() > 10 || ! digits.containsOnly ("0123456789"))
        return std::nullopt;

    const auto value = text.getLargeIntValue();

    // Ten digits fit in int64, so "9999999999" or "-2147483649" parse exactly and are refused
    // here.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;

    return (int) value;
}
} // namespace tarnikStateBlock
