#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "LoadSaveButtonComponent.h"
#include "TarnikResources.h"

// What the two drop-down lists of the preset panel share: row height, row layout, outline, and
// which row a press inside the list falls on.
namespace presetList
{
// Rows are 0.0395 of the main panel's height; the list takes the height of its rows.
inline void layOut (juce::Component& list, juce::OwnedArray<LoadSaveButtonComponent>& rows)
{
    const auto* parent = list.getParentComponent();
    const auto rowHeight = parent != nullptr ? 0.0395f * (float) parent->getHeight() : 0.0f;
    const auto count = rows.size();

    list.setBounds (list.getX(), list.getY(), list.getWidth(), (int) ((float) count * rowHeight));

    for (int i = 0; i < count; ++i)
    {
        if (i < count - 1)
            rows[i]->setBounds (0, juce::roundToInt ((float) i * rowHeight), list.getWidth(), juce::roundToInt (rowHeight));
        else
            rows[i]->setBounds (0, (int) ((float) i * rowHeight), list.getWidth(), (int) rowHeight);
    }
}

inline void paintOutline (juce::Graphics& g, const juce::Component& list)
{
    g.setColour (TarnikColours::ACTIVE_COLOUR);
    g.drawRect (list.getLocalBounds(), 1);
}

inline void markSelected (juce::OwnedArray<LoadSaveButtonComponent>& rows, int selected)
{
    for (int i = 0; i < rows.size(); ++i)
    {
        rows[i]->isSelected = i == selected;
        rows[i]->repaint();
    }
}

inline LoadSaveButtonComponent* addRow (juce::Component& list, juce::OwnedArray<LoadSaveButtonComponent>& rows,
                                        const juce::String& text, std::function<void()> onClick)
{
    auto* row = rows.add (new LoadSaveButtonComponent (text, std::move (onClick)));
    row->showHoverShade = true;
    row->addMouseListener (&list, true);
    list.addAndMakeVisible (row);
    return row;
}
} // namespace presetList
