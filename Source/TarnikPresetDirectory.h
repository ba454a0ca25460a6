#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <functional>
#include <string>
#include <vector>

class TarnikCompressor;

// Preset files on disk: the factory folders and files, the preset file format, validation and
// applying a preset to the processor's parameters.
class TarnikPresetDirectory
{
public:
    TarnikPresetDirectory (const juce::String& presetFolderName,
                           std::vector<juce::RangedAudioParameter*>& parameters,
                           juce::String* targetFolder,
                           juce::String* openSaveDir,
                           juce::String* savedTargetFile);

    bool isPresetValid (juce::var preset);
    void loadPreset (juce::Array<juce::var>* values);
    void loadTargetFileAsPreset();
    void makeTargetFiles();
    juce::String getTargetDirName();
    bool checkIfTargetFileMainFile (juce::File& file);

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
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarnikPresetDirectory)
};
