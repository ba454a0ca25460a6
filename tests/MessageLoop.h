#pragma once

#include <juce_events/juce_events.h>

namespace juce
{
// JUCE's Linux message loop step. Tests run the message loop with it, so that the plug-in code
// can be built without modal loops.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace messageloop
{
// Dispatches every pending message, timer and X event for at least `milliseconds`.
inline void run (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + milliseconds;

    for (;;)
    {
        while (juce::dispatchNextMessageOnSystemQueue (true))
        {
        }

        if (juce::Time::getMillisecondCounterHiRes() >= end)
            return;

        juce::Thread::sleep (1);
    }
}
} // namespace messageloop
