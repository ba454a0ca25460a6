#pragma once

// The screenshot tool's shared part. A sheet is a function that builds components at the sizes
// the editor gives them, renders them and returns labelled pictures in groups; the tool paints
// each sheet as a contact sheet. Sheets register themselves from their own source files:
//
//     static const screens::SheetRegistration sheet { "knobs", "Knobs", [] (screens::Session& s) { ... } };

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

#include "PluginProcessor.h"

namespace screens
{
//==============================================================================
// The editor's two sizes.
struct EditorSize
{
    juce::String name;
    int width, height;

    juce::String describe() const { return name + " " + juce::String (width) + " x " + juce::String (height); }
};

const std::vector<EditorSize>& editorSizes();

// Where the editor puts its sections at one size, by its own proportions and truncated to whole
// pixels as setBounds truncates.
struct EditorGeometry
{
    explicit EditorGeometry (const EditorSize&);

    juce::Rectangle<int> header, display, mixing, inColumn, outColumn, inCorner, outCorner;
    int mainKnob; // side of each knob of the mixing strip
};

//==============================================================================
struct Cell
{
    juce::String caption;
    juce::Image image;

    // When set, the picture is also written on its own as <fileName>.png (fileImage when that
    // is valid, such as a bigger rendering than the sheet can hold).
    juce::String fileName {};
    juce::Image fileImage {};
};

// Cells under one heading; `zoom` enlarges every picture pixel for pixel, so that small
// controls can be judged without hiding what the editor really draws.
struct Group
{
    juce::String title;
    int zoom = 1;
    std::vector<Cell> cells;
};

// What a sheet builds from: a fresh processor for its components to bind to.
struct Session
{
    TarnikCompressorAudioProcessor processor;
};

using SheetBuilder = std::function<std::vector<Group> (Session&)>;

struct Sheet
{
    juce::String name; // file name without extension
    juce::String title;
    SheetBuilder build;
};

struct SheetRegistration
{
    SheetRegistration (juce::String name, juce::String title, SheetBuilder build);
};

const std::vector<Sheet>& registeredSheets();

//==============================================================================
// Renders a component that has no parent at `bounds` inside a parent of `parentSize` whose
// background is `backdrop` stretched over it (nothing when null): transparent parts of the
// component show what lies beneath it in the editor.
juce::Image renderInPlace (juce::Component& component, juce::Rectangle<int> bounds, juce::Point<int> parentSize, juce::Drawable* backdrop);

// Renders `component` alone at its current size.
juce::Image render (juce::Component& component);

// The labelled contact sheet of one sheet's groups.
juce::Image paintContactSheet (const Sheet& sheet, const std::vector<Group>& groups);
} // namespace screens
