/*
 * Keeps one range slot per display column, 420 by default. Resizing trims the array or pads it
 * with empty ranges, and a write position past the new end restarts at 0.
 */
#include "ParameterDrawer.h"

ParameterDrawer::ParameterDrawer()
{
    setSize (420);
}

void ParameterDrawer::setSize (int size)
{
    size = juce::jmax (0, size);

    if (ranges.size() > size)
        ranges.removeRange (size, ranges.size() - size);
    else
        ranges.insertMultiple (ranges.size(), {}, size - ranges.size());

    if (writeIndex.load() >= size)
        writeIndex.store (0);
}
