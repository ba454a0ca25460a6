// Placeholder while the preset store is being written; replaced entirely by the real store.
#include "TarnikPresetDirectory.h"

TarnikPresetDirectory::TarnikPresetDirectory (const juce::String&, std::vector<juce::RangedAudioParameter*>& p,
                                              juce::String* tf, juce::String* osd, juce::String* stf)
    : parameters (&p), targetFolder (tf), openSaveDir (osd), savedTargetFile (stf)
{
}

bool TarnikPresetDirectory::isPresetValid (juce::var) { return false; }
void TarnikPresetDirectory::loadPreset (juce::Array<juce::var>*) {}
void TarnikPresetDirectory::loadTargetFileAsPreset() {}
void TarnikPresetDirectory::makeTargetFiles() {}
juce::String TarnikPresetDirectory::getTargetDirName() { return {}; }
bool TarnikPresetDirectory::checkIfTargetFileMainFile (juce::File&) { return false; }
