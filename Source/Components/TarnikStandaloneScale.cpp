/*
 * Loads libX11 at run time to read the X resource database, then turns its Xft.dpi entry into a
 * global scale factor. apply() runs readResources, then fromResources, then compares the result
 * with the primary display's scale, once per process.
 */
#include "TarnikStandaloneScale.h"

#include <utility>

float TarnikStandaloneScale::fromResources (const juce::String& resources)
{
    for (const auto& line : juce::StringArray::fromLines (resources))
    {
        const auto trimmed = line.trim();

        // Only lines that start with the key count, and the first one in range wins.
        if (! trimmed.startsWith ("Xft.dpi:"))
            continue;

        // For example, "Xft.dpi: 144" gives 144 / 96 = 1.5.
        const auto dpi = trimmed.fromFirstOccurrenceOf (":", false, false).trim().getDoubleValue();

        // Anything outside a sane range is a broken resource, not a request.
        if (dpi >= 48.0 && dpi <= 960.0)
            return (float) (dpi / 96.0);
    }

    return 1.0f;
}

juce::String TarnikStandaloneScale::readResources()
{
#if JUCE_LINUX || JUCE_BSD
    // A connection of its own: JUCE's is not public, and this runs once.
    juce::DynamicLibrary x11;

    if (! x11.open ("libX11.so.6"))
        return {};

    using OpenDisplay = void* (*) (const char*);
    using ResourceManagerString = char* (*) (void*);
    using CloseDisplay = int (*) (void*);

    const auto open = (OpenDisplay) x11.getFunction ("XOpenDisplay");
    const auto read = (ResourceManagerString) x11.getFunction ("XResourceManagerString");
    const auto close = (CloseDisplay) x11.getFunction ("XCloseDisplay");

    if (open == nullptr || read == nullptr || close == nullptr)
        return {};

    auto* display = open (nullptr);

    if (display == nullptr)
        return {};

    // The returned text belongs to the display, so it is copied into a juce::String before
    // XCloseDisplay.
    const auto* text = read (display);
    const auto result = text != nullptr ? juce::String::fromUTF8 (text) : juce::String();
    close (display);
    return result;
#else
    return {};
#endif
}

void TarnikStandaloneScale::apply()
{
    static bool applied = false;

    // std::exchange returns the previous flag, so every call after the first returns here.
    if (std::exchange (applied, true))
        return;

    const auto wanted = fromResources (readResources());
    auto& desktop = juce::Desktop::getInstance();
    const auto* display = desktop.getDisplays().getPrimaryDisplay();

    if (display == nullptr)
        return;

    // The display's scale already includes the global factor; only the missing part is added.
    const auto platformScale = (float) display->scale / desktop.getGlobalScaleFactor();

    // This step only ever raises the scale. With a display scale of 1 and Xft.dpi at 1.5 the
    // factor becomes 1.5; a display already at 2 is left alone. The 0.01 margin absorbs rounding.
    if (wanted > platformScale + 0.01f)
        desktop.setGlobalScaleFactor (wanted / platformScale);
}
