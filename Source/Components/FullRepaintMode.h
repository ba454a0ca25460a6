#pragma once

#include <atomic>

// The plain way of drawing the editor: every timer tick repaints its whole component from
// scratch, with no cached layers and no change checks, and the display's frame timer runs even
// while nothing shows it. Off in the product; the editor benchmark measures it beside ours and
// the pixel tests compare our frames with its frames. Each part reads it once, when it is
// created: switch it before creating the processor (the display) and the editor.
class FullRepaintMode
{
public:
    static bool isOn() noexcept { return on.load (std::memory_order_relaxed); }
    static void set (bool shouldBeOn) noexcept { on.store (shouldBeOn, std::memory_order_relaxed); }

private:
    static inline std::atomic<bool> on { false };
};
