#pragma once

#include <juce_core/juce_core.h>

#if defined(__SANITIZE_ADDRESS__)
 #define VELDRIN_LEAK_CHECKED 1
#elif defined(__has_feature)
 #if __has_feature(address_sanitizer)
  #define VELDRIN_LEAK_CHECKED 1
 #endif
#endif

#if VELDRIN_LEAK_CHECKED
 #include <sanitizer/lsan_interface.h>
#endif

// A bare X server (Xvfb without a window manager) has never seen the window-manager atoms, and
// JUCE looks some of them up "only if they exist" and then uses them unchecked (X error, abort).
// Intern them once on a connection kept open for the process's life: the server forgets its
// atoms when its last client leaves. Child processes (the Standalone) then find them too.
inline void prepareBareXServer()
{
    static const bool prepared = []
    {
#if VELDRIN_LEAK_CHECKED
        // The connection is left open on purpose: not a leak for LeakSanitizer to report.
        const __lsan::ScopedDisabler openForTheProcessLife;
#endif
        // Never closed either: libX11 then stays loaded until the process ends, so that leak
        // reports from it (JUCE's windowing) can name it.
        static auto& x11 = *new juce::DynamicLibrary();

        if (! x11.open ("libX11.so.6"))
            return false;

        using OpenDisplay = void* (*) (const char*);
        using InternAtom = unsigned long (*) (void*, const char*, int);
        using Flush = int (*) (void*);

        const auto open = (OpenDisplay) x11.getFunction ("XOpenDisplay");
        const auto intern = (InternAtom) x11.getFunction ("XInternAtom");
        const auto flush = (Flush) x11.getFunction ("XFlush");

        if (open == nullptr || intern == nullptr || flush == nullptr)
            return false;

        auto* display = open (nullptr);

        if (display == nullptr)
            return false;

        for (auto* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_CHANGE_STATE", "WM_STATE",
                            "_NET_WM_PING", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_STATE",
                            "_NET_WM_STATE_HIDDEN", "_NET_WM_ALLOWED_ACTIONS", "_MOTIF_WM_HINTS" })
            intern (display, name, 0);

        flush (display);
        return true;
    }();

    juce::ignoreUnused (prepared);
}
