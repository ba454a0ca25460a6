#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <functional>
#include <string>
#include <vector>

#include "FactoryPresets.h"
#include "TarnikPresetFile.h"

class TarnikCompressor;

// Preset files on disk: the factory folders and files, the preset file format, validation and
// applying a preset to the processor's parameters.
//
// A preset file is UTF-8 text holding one JSON array of 36 numbers, the normalised values of the
// parameters in their index order.
class TarnikPresetDirectory
{
public:
    // Creates the preset folders, rewrites the factory files and applies the preset named
    // *savedTargetFile if a factory folder holds it. Nothing here ever fails loudly.
    // `stringLock` guards the three strings, which the processor's state functions read and write
    // from host threads; without one the store guards them itself.
    TarnikPresetDirectory (const juce::String& presetFolderName,
                           std::vector<juce::RangedAudioParameter*>& parameters,
                           juce::String* targetFolder,
                           juce::String* openSaveDir,
                           juce::String* savedTargetFile,
                           const juce::CriticalSection* stringLock = nullptr);

    // The preset folder name, the preset name and the file dialogs' folder, copied in or out
    // under the lock (never held across file work or parameter writes).
    juce::String getTargetFolder() const;
    juce::String getSavedTargetFile() const;
    juce::String getOpenSaveDir() const;
    void setTargetFolder (const juce::String& name);
    void setSavedTargetFile (const juce::String& name);
    void setOpenSaveDir (const juce::String& path);

    // True for an array of exactly 36 finite numbers; values are not range-checked.
    bool isPresetValid (juce::var preset);

    // Applies the first 36 values in parameter order; callers validate first.
    void loadPreset (juce::Array<juce::var>* values);

    void loadTargetFileAsPreset();
    void makeTargetFiles();
    juce::String getTargetDirName();
    bool checkIfTargetFileMainFile (juce::File& file);

    // Names that come from a saved project may only ever address a direct child of a folder:
    // not empty, no path separator, not "." or "..".
    static bool isPlainName (const juce::String& name);

    // The child `folderName` of the preset root, or an invalid File when the name is not plain.
    juce::File getPresetFolder (const juce::String& folderName) const;

    // The preset files directly inside `folder`, in listing order; empty for an invalid File.
    juce::Array<juce::File> getPresetFiles (const juce::File& folder) const;

    // Reads and parses a preset file (tarnikPresetFile::read); the result still needs isPresetValid.
    static juce::var readPresetFile (const juce::File& file);

    static constexpr juce::int64 maxPresetFileBytes = tarnikPresetFile::maxBytes;

    TarnikCompressor* compressor = nullptr;
    std::function<void (juce::String)> onTargetNameChanged;
    int targetIndex = 0;
    juce::File mainDirectory;
    juce::File targetFile;
    juce::Array<juce::File> targetFiles;
    std::vector<juce::RangedAudioParameter*>* parameters = nullptr;
    std::string extension { ".trkco" };
    juce::String* targetFolder = nullptr;
    juce::String* openSaveDir = nullptr;
    juce::String* savedTargetFile = nullptr;

private:
    juce::String readString (const juce::String* source) const;
    void writeString (juce::String* destination, const juce::String& value);

    juce::CriticalSection ownLock;
    const juce::CriticalSection& lock;

    juce::String getWildcard() const;
    void writeFactoryPresets();
    void findSavedPreset();
    bool applyPresetFile (const juce::File& file);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarnikPresetDirectory)
};
