/*
 * Turns a preset file into a parsed JSON array only after its raw bytes pass structural checks.
 * read accepts only a regular file within maxBytes and passes its bytes to parse. parse drops a
 * byte-order mark and requires valid UTF-8 and a flat number array before juce::JSON::parse runs.
 * isValid then checks the parsed array's length and its elements.
 */
#include "TarnikPresetFile.h"
#include "TarnikParameters.h"
#include "TarnikTextChecks.h"

#include <algorithm>
#include <cmath>

#if ! JUCE_WINDOWS
#include <sys/stat.h>
#endif

namespace tarnikPresetFile
{
namespace
{
    // Opening a FIFO or a device for reading can block forever; only plain files are read.
    bool isRegularFile (const juce::File& file)
    {
#if JUCE_WINDOWS
        return file.existsAsFile();
#else
        struct stat info;
        return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
#endif
    }

    bool isSpace (char c) noexcept { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    bool isFiniteNumber (const juce::var& value)
    {
        // A bool or string element fails here; isfinite also refuses any infinity the conversion
        // may give.
        return (value.isInt() || value.isInt64() || value.isDouble()) && std::isfinite (static_cast<double> (value));
    }

    void skipBom (const char*& text, size_t& numBytes) noexcept
    {
        if (numBytes >= 3 && juce::CharPointer_UTF8::isByteOrderMark (text))
        {
            text += 3;
            numBytes -= 3;
        }
    }
} // namespace

bool isFlatNumberArray (const char* text, size_t numBytes) noexcept
{
    auto* p = text;
    auto* const end = text + numBytes;

    const auto skipSpace = [&p, end]
    {
        while (p < end && isSpace (*p))
            ++p;
    };

    skipSpace();

    if (p == end || *p++ != '[')
        return false;

    skipSpace();

    // An empty array passes this scan; isValid rejects it later, since its size is not 36.
    if (p < end && *p == ']')
    {
        ++p;
    }
    else
    {
        for (;;)
        {
            // For "[0.5, 1]" the scan returns 3 and the comma is taken, then 1 is read and ']'
            // ends the loop; "[1,]" fails because no number starts at ']'.
            const auto length = tarnikText::scanPlainNumber (p, end);

            if (length == 0)
                return false;

            p += length;
            skipSpace();

            if (p == end)
                return false;

            const auto c = *p++;

            if (c == ']')
                break;

            if (c != ',')
                return false;

            skipSpace();
        }
    }

    skipSpace();
    // Trailing text other than whitespace, such as a second array, makes the text fail.
    return p == end;
}

juce::var parse (const void* data, size_t numBytes)
{
    auto* text = static_cast<const char*> (data);

    if (text == nullptr)
        return {};

    skipBom (text, numBytes);

    if (numBytes == 0 || numBytes > (size_t) maxBytes
        || ! tarnikText::isValidUtf8 (text, numBytes)
        || ! isFlatNumberArray (text, numBytes))
        return {};

    return juce::JSON::parse (juce::String::fromUTF8 (text, (int) numBytes));
}

juce::var read (const juce::File& file)
{
    if (! isRegularFile (file) || file.getSize() > maxBytes)
        return {};

    juce::FileInputStream in (file);

    if (! in.openedOk())
        return {};

    // The size is checked again while reading: the file may grow after the check above.
    juce::MemoryBlock data;

    // Asking for maxBytes + 1 bytes shows when a file grew past the limit after the size check.
    if (in.readIntoMemoryBlock (data, (juce::pointer_sized_int) maxBytes + 1) > (size_t) maxBytes)
        return {};

    return parse (data.getData(), data.getSize());
}

bool isValid (const juce::var& preset)
{
    const auto* values = preset.getArray();

    // A void var from a failed read has no array and fails the first test.
    return values != nullptr
           && values->size() == tarnikParameter::numParameters
           && std::all_of (values->begin(), values->end(), isFiniteNumber);
}
} // namespace tarnikPresetFile
