#pragma once

#include <juce_core/juce_core.h>

// The ten factory presets: their folders, names and normalised values (parameter order 0 … 35).
namespace factoryPresetParameter
{
extern const juce::Array<juce::String> DIR_TYPES;

extern const juce::Array<juce::String> FILE_TYPES_0;
extern const juce::Array<juce::String> FILE_TYPES_1;
extern const juce::Array<juce::String> FILE_TYPES_2;

extern const juce::Array<juce::var> AC_Guitar_Maker;
extern const juce::Array<juce::var> Analog_Level;
extern const juce::Array<juce::var> Bass_Boss;
extern const juce::Array<juce::var> Cymbal_Tamer;
extern const juce::Array<juce::var> Guitar_Helper;
extern const juce::Array<juce::var> Kick_Knocker;
extern const juce::Array<juce::var> Paralell_Drummer;
extern const juce::Array<juce::var> Snare_Snorer;
extern const juce::Array<juce::var> Vocal_Pressure;
extern const juce::Array<juce::var> Yes_Master;

// The names of folder `dirIndex` of DIR_TYPES; empty for any other index.
const juce::Array<juce::String>& getFileTypes (int dirIndex);

// The table written into position `fileIndex` of folder `dirIndex`. Positions past the end of
// a folder's list get that folder's last table.
const juce::Array<juce::var>& getFactoryTable (int dirIndex, int fileIndex);
} // namespace factoryPresetParameter
