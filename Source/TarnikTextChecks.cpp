/*
 * Byte-level checks on untrusted text, run before JUCE's parsers touch it. isValidUtf8 decodes
 * every multi-byte sequence and refuses any that is not canonical. scanPlainNumber measures one
 * number with capped digit runs. It underlies isPlainNumber, which needs the number to fill the
 * whole range, and readNumber, which converts only text that passed and then range-checks the
 * result.
 */
#include "TarnikTextChecks.h"

#include <cmath>

namespace tarnikText
{
namespace
{
    constexpr size_t maxIntegerDigits = 18; // JUCE's JSON reader sums them in an int64
    constexpr size_t maxFractionDigits = 40;
    constexpr size_t maxExponentDigits = 4; // JUCE's number reader sums them in an int

    bool isDigit (char c) noexcept { return c >= '0' && c <= '9'; }

    size_t countDigits (const char* p, const char* end) noexcept
    {
        size_t n = 0;

        while (p + n < end && isDigit (p[n]))
            ++n;

        return n;
    }
} // namespace

bool isValidUtf8 (const char* text, size_t numBytes) noexcept
{
    const auto* p = reinterpret_cast<const unsigned char*> (text);
    const auto* const end = p + numBytes;

    while (p < end)
    {
        const auto lead = *p++;

        if (lead == 0)
            return false;

        if (lead < 0x80)
            continue;

        int extra = 0;
        juce::uint32 codePoint = 0, smallest = 0;

        // The lead byte gives the sequence length and its payload bits; a stray continuation byte,
        // or a lead of 0xF8 or above, falls to the else branch.
        if ((lead & 0xe0) == 0xc0)
        {
            extra = 1;
            codePoint = lead & 0x1fu;
            smallest = 0x80;
        }
        else if ((lead & 0xf0) == 0xe0)
        {
            extra = 2;
            codePoint = lead & 0x0fu;
            smallest = 0x800;
        }
        else if ((lead & 0xf8) == 0xf0)
        {
            extra = 3;
            codePoint = lead & 0x07u;
            smallest = 0x10000;
        }
        else
        {
            return false;
        }

        if (end - p < extra)
            return false;

        for (int i = 0; i < extra; ++i)
        {
            const auto next = *p++;

            if ((next & 0xc0) != 0x80)
                return false;

            codePoint = (codePoint << 6) | (next & 0x3fu);
        }

        // smallest refuses overlong forms: 0xC0 0x80 decodes to 0, which is below 0x80. 0xED 0xA0
        // 0x80 decodes to the surrogate 0xD800 and also fails.
        if (codePoint < smallest || codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff))
            return false;
    }

    return true;
}

size_t scanPlainNumber (const char* begin, const char* end) noexcept
{
    auto* p = begin;

    if (p < end && *p == '-')
        ++p;

    const auto integerDigits = countDigits (p, end);

    // At least one integer digit is required, so ".5" and "-" fail.
    if (integerDigits == 0 || integerDigits > maxIntegerDigits)
        return 0;

    p += integerDigits;

    if (p < end && *p == '.')
    {
        // The '.' is consumed first, so "1." fails for want of fraction digits.
        const auto fractionDigits = countDigits (++p, end);

        if (fractionDigits == 0 || fractionDigits > maxFractionDigits)
            return 0;

        p += fractionDigits;
    }

    if (p < end && (*p == 'e' || *p == 'E'))
    {
        ++p;

        if (p < end && (*p == '+' || *p == '-'))
            ++p;

        const auto exponentDigits = countDigits (p, end);

        if (exponentDigits == 0 || exponentDigits > maxExponentDigits)
            return 0;

        p += exponentDigits;
    }

    // A longer digit run than allowed must not pass as a shorter number.
    if (p < end && (isDigit (*p) || *p == '.' || *p == 'e' || *p == 'E'))
        return 0;

    // For "0.25," the length is 4 and the comma is left to the caller; "1.2.3" or "1e5.0" returned
    // 0 above.
    return (size_t) (p - begin);
}

bool isPlainNumber (const char* begin, const char* end) noexcept
{
    // begin < end makes an empty range fail, since its zero-length scan would otherwise match.
    return begin < end && scanPlainNumber (begin, end) == (size_t) (end - begin);
}

std::optional<double> readNumber (const juce::String& text, double minimum, double maximum)
{
    const auto* begin = text.toRawUTF8();
    const auto* end = begin + text.getNumBytesAsUTF8();

    // The whole text must be one number, so surrounding spaces, as in " 1", make it fail.
    if (! isPlainNumber (begin, end))
        return std::nullopt;

    const auto value = text.getDoubleValue();

    // Bounds are inclusive; "1e9999" fits the digit limits and is refused if it converts to
    // infinity.
    if (! std::isfinite (value) || value < minimum || value > maximum)
        return std::nullopt;

    return value;
}
} // namespace tarnikText
