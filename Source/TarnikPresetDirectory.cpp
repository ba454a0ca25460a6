#include "TarnikPresetDirectory.h"

#include "TarnikCompressor.h"
#include "TarnikParameters.h"

#include <algorithm>
#include <cmath>

#if ! JUCE_WINDOWS
#include <sys/stat.h>
#endif

namespace
{
// The automatic control must not fight the values being applied, and must come back on
// however the application ends.
struct ScopedAutoPause
{
    explicit ScopedAutoPause (TarnikCompressor* engineToPause)
        : engine (engineToPause)
    {
        if (engine != nullptr)
            engine->autoEnabled = false;
    }

    ~ScopedAutoPause()
    {
        if (engine != nullptr)
            engine->autoEnabled = true;
    }

    TarnikCompressor* engine;

    JUCE_DECLARE_NON_COPYABLE (ScopedAutoPause)
};

// Opening a FIFO or a device for reading can block forever; only plain files are read.
bool isRegularFile (const juce::File& file)
{
#if JUCE_WINDOWS
    return file.existsAsFile();
#else
    struct stat info;
    return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
#endif
}

// JUCE's JSON parser recurses once per bracket, so deeply nested text would exhaust the stack.
// A valid preset has a depth of one and no strings, so counting raw brackets can never turn
// one away.
bool isNestedTooDeeply (const char* text, size_t numBytes)
{
    constexpr int maxDepth = 64;
    int depth = 0;

    for (size_t i = 0; i < numBytes; ++i)
    {
        const auto c = text[i];

        if (c == '[' || c == '{')
        {
            if (++depth > maxDepth)
                return true;
        }
        else if ((c == ']' || c == '}') && depth > 0)
        {
            --depth;
        }
    }

    return false;
}

bool isFiniteNumber (const juce::var& value)
{
    return (value.isInt() || value.isInt64() || value.isDouble()) && std::isfinite (static_cast<double> (value));
}
} // namespace

//==============================================================================
TarnikPresetDirectory::TarnikPresetDirectory (const juce::String& presetFolderName,
                                              std::vector<juce::RangedAudioParameter*>& parametersToUse,
                                              juce::String* targetFolderToUse,
                                              juce::String* openSaveDirToUse,
                                              juce::String* savedTargetFileToUse,
                                              const juce::CriticalSection* stringLock)
    : mainDirectory (juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile (presetFolderName))
    , parameters (&parametersToUse)
    , targetFolder (targetFolderToUse)
    , openSaveDir (openSaveDirToUse)
    , savedTargetFile (savedTargetFileToUse)
    , lock (stringLock != nullptr ? *stringLock : ownLock)
{
    writeFactoryPresets();
    findSavedPreset();
}

//==============================================================================
// The factory files are rewritten every time, so a user's edits or deletions never stick.
// Anything that cannot be created or opened is skipped.
void TarnikPresetDirectory::writeFactoryPresets()
{
    if (! mainDirectory.exists())
        mainDirectory.createDirectory();

    for (int dirIndex = 0; dirIndex < factoryPresetParameter::DIR_TYPES.size(); ++dirIndex)
    {
        const auto folder = mainDirectory.getChildFile (factoryPresetParameter::DIR_TYPES[dirIndex]);

        if (! folder.exists())
            folder.createDirectory();

        const auto& names = factoryPresetParameter::getFileTypes (dirIndex);

        for (int fileIndex = 0; fileIndex < names.size(); ++fileIndex)
        {
            const auto text = juce::JSON::toString (juce::var (factoryPresetParameter::getFactoryTable (dirIndex, fileIndex)));

            juce::FileOutputStream out (folder.getChildFile (names[fileIndex] + juce::String (extension)));

            if (! out.openedOk())
                continue;

            out.setPosition (0);
            out.truncate();
            out.writeText (text, false, false, nullptr);
        }
    }
}

juce::String TarnikPresetDirectory::readString (const juce::String* source) const
{
    const juce::ScopedLock sl (lock);
    return source != nullptr ? *source : juce::String();
}

void TarnikPresetDirectory::writeString (juce::String* destination, const juce::String& value)
{
    const juce::ScopedLock sl (lock);

    if (destination != nullptr)
        *destination = value;
}

juce::String TarnikPresetDirectory::getTargetFolder() const { return readString (targetFolder); }
juce::String TarnikPresetDirectory::getSavedTargetFile() const { return readString (savedTargetFile); }
juce::String TarnikPresetDirectory::getOpenSaveDir() const { return readString (openSaveDir); }
void TarnikPresetDirectory::setTargetFolder (const juce::String& name) { writeString (targetFolder, name); }
void TarnikPresetDirectory::setSavedTargetFile (const juce::String& name) { writeString (savedTargetFile, name); }
void TarnikPresetDirectory::setOpenSaveDir (const juce::String& path) { writeString (openSaveDir, path); }

//==============================================================================
void TarnikPresetDirectory::findSavedPreset()
{
    const auto savedName = getSavedTargetFile();
    const auto folder = getPresetFolder (getTargetFolder());
    targetFiles = getPresetFiles (folder);
    targetFile = folder != juce::File() ? folder.getChildFile (factoryPresetParameter::FILE_TYPES_0[0] + juce::String (extension))
                                        : juce::File();

    for (const auto& dirName : factoryPresetParameter::DIR_TYPES)
    {
        const auto files = getPresetFiles (mainDirectory.getChildFile (dirName));

        for (int i = 0; i < files.size(); ++i)
        {
            if (files[i].getFileNameWithoutExtension() != savedName)
                continue;

            targetIndex = i;
            targetFile = files[i];
            targetFiles = files;
            setTargetFolder (dirName);
            setSavedTargetFile (files[i].getFileNameWithoutExtension());
            applyPresetFile (targetFile);
            return;
        }
    }
}

//==============================================================================
bool TarnikPresetDirectory::isPresetValid (juce::var preset)
{
    const auto* values = preset.getArray();

    if (values == nullptr || values->size() != tarnikParameter::numParameters)
        return false;

    return std::all_of (values->begin(), values->end(), isFiniteNumber);
}

void TarnikPresetDirectory::loadPreset (juce::Array<juce::var>* values)
{
    if (values == nullptr || parameters == nullptr || values->size() < (int) parameters->size())
        return;

    const ScopedAutoPause pause (compressor);

    for (size_t n = 0; n < parameters->size(); ++n)
    {
        const auto value = static_cast<double> (values->getReference ((int) n));

        // The parameter clamps to 0 … 1, but a NaN would pass straight through.
        if (auto* parameter = (*parameters)[n]; parameter != nullptr && std::isfinite (value))
            parameter->setValueNotifyingHost ((float) value);
    }
}

bool TarnikPresetDirectory::applyPresetFile (const juce::File& file)
{
    auto preset = readPresetFile (file);

    if (! isPresetValid (preset))
        return false;

    loadPreset (preset.getArray());
    return true;
}

void TarnikPresetDirectory::loadTargetFileAsPreset()
{
    setSavedTargetFile (targetFile.getFileNameWithoutExtension());
    applyPresetFile (targetFile);
}

void TarnikPresetDirectory::makeTargetFiles()
{
    // The open/save folder is a full path; anything else names no folder at all.
    const auto folder = getOpenSaveDir();
    targetFiles = juce::File::isAbsolutePath (folder) ? getPresetFiles (juce::File (folder)) : juce::Array<juce::File>();

    const auto targetName = targetFile.getFileNameWithoutExtension();

    for (int i = 0; i < targetFiles.size(); ++i)
    {
        if (targetFiles[i].getFileNameWithoutExtension() == targetName)
        {
            targetIndex = i;
            return;
        }
    }
}

juce::String TarnikPresetDirectory::getTargetDirName()
{
    const auto folderName = getTargetFolder();
    const auto savedName = getSavedTargetFile();

    for (const auto& file : getPresetFiles (getPresetFolder (folderName)))
        if (file.getFileNameWithoutExtension() == savedName)
            return folderName;

    return {};
}

bool TarnikPresetDirectory::checkIfTargetFileMainFile (juce::File& file)
{
    const auto parentPath = file.getParentDirectory().getFullPathName();

    for (const auto& dirName : factoryPresetParameter::DIR_TYPES)
        if (parentPath == mainDirectory.getChildFile (dirName).getFullPathName())
            return true;

    return false;
}

//==============================================================================
bool TarnikPresetDirectory::isPlainName (const juce::String& name)
{
    return name.isNotEmpty()
           && name != "."
           && name != ".."
           && ! name.containsAnyOf ("/\\")
           && ! juce::File::isAbsolutePath (name);
}

juce::File TarnikPresetDirectory::getPresetFolder (const juce::String& folderName) const
{
    if (! isPlainName (folderName))
        return {};

    const auto folder = mainDirectory.getChildFile (folderName);
    return folder.getParentDirectory() == mainDirectory ? folder : juce::File();
}

juce::Array<juce::File> TarnikPresetDirectory::getPresetFiles (const juce::File& folder) const
{
    if (folder == juce::File() || ! folder.isDirectory())
        return {};

    return folder.findChildFiles (juce::File::findFiles, false, getWildcard());
}

juce::var TarnikPresetDirectory::readPresetFile (const juce::File& file)
{
    if (! isRegularFile (file) || file.getSize() > maxPresetFileBytes)
        return {};

    juce::FileInputStream in (file);

    if (! in.openedOk())
        return {};

    // The size is checked again while reading: the file may grow after the check above.
    juce::MemoryBlock data;

    if (in.readIntoMemoryBlock (data, (juce::pointer_sized_int) maxPresetFileBytes + 1) > (size_t) maxPresetFileBytes)
        return {};

    auto* text = static_cast<const char*> (data.getData());
    auto numBytes = data.getSize();

    if (numBytes >= 3 && juce::CharPointer_UTF8::isByteOrderMark (text))
    {
        text += 3;
        numBytes -= 3;
    }

    if (numBytes == 0
        || ! juce::CharPointer_UTF8::isValidString (text, (int) numBytes)
        || isNestedTooDeeply (text, numBytes))
        return {};

    return juce::JSON::parse (juce::String::fromUTF8 (text, (int) numBytes));
}

juce::String TarnikPresetDirectory::getWildcard() const
{
    return "*" + juce::String (extension);
}
