/*
 * Keeps a preset folder in the user's Documents. On construction it rewrites the factory presets
 * into one subfolder per factory category, then finds the preset whose name was saved and applies
 * it. Applying reads and validates a file, then sets each parameter from the file's normalised
 * values while the compressor's automatic control is paused. The selected folder, file name and
 * open/save directory are strings held by pointer and read or written only under the lock. Folder
 * names must lie directly in the main directory, and listings take only files with the preset
 * extension.
 */
#include "TarnikPresetDirectory.h"

#include "TarnikCompressor.h"
#include "TarnikParameters.h"
#include "TarnikPresetFile.h"

#include <cmath>

#if ! JUCE_WINDOWS
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace
{
// The automatic control must not fight the values being applied, and must come back on
// however the application ends.
struct ScopedAutoPause
{
    // A null engine makes the pause do nothing.
    explicit ScopedAutoPause (TarnikCompressor* engineToPause)
        : engine (engineToPause)
    {
        if (engine != nullptr)
            engine->autoEnabled = false;
    }

    // Sets autoEnabled to true on destruction, whatever it held before the pause.
    ~ScopedAutoPause()
    {
        if (engine != nullptr)
            engine->autoEnabled = true;
    }

    TarnikCompressor* engine;

    JUCE_DECLARE_NON_COPYABLE (ScopedAutoPause)
};

#if ! JUCE_WINDOWS
// Creates a new hidden sibling of `file` (never an existing file, never through a link) and
// returns its descriptor, or -1.
int createHiddenSibling (const juce::File& file, juce::String& path)
{
    // Up to 8 random names are tried; only a name collision (EEXIST) retries, and any other
    // failure returns -1 at once.
    for (int attempt = 0; attempt < 8; ++attempt)
    {
        path = file.getSiblingFile ("." + file.getFileName() + "." + juce::Uuid().toString().substring (0, 12)).getFullPathName();
        // O_EXCL fails rather than open an existing file and O_NOFOLLOW refuses a link, so only a
        // freshly made file is written; the process umask reduces 0666.
        const auto fd = ::open (path.toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);

        if (fd >= 0 || errno != EEXIST)
            return fd;
    }

    return -1;
}

bool writeAll (int fd, const char* bytes, size_t numBytes)
{
    while (numBytes > 0)
    {
        // write may store fewer bytes than asked, so the loop advances by what was written; EINTR
        // retries, and a zero return fails so the loop cannot spin.
        const auto written = ::write (fd, bytes, numBytes);

        if (written < 0 && errno == EINTR)
            continue;

        if (written <= 0)
            return false;

        bytes += written;
        numBytes -= (size_t) written;
    }

    return true;
}
#endif

// Readers never see a half-written preset, and a link found where a factory file belongs is
// replaced rather than followed: the text goes to a new hidden sibling (which the "*.trkco"
// listings never show), which is then renamed over the file.
bool replaceFileAtomically (const juce::File& file, const juce::String& text)
{
#if JUCE_WINDOWS
    return file.replaceWithText (text, false, false, nullptr);
#else
    juce::String tempPath;
    const auto fd = createHiddenSibling (file, tempPath);

    if (fd < 0)
        return false;

    auto ok = writeAll (fd, text.toRawUTF8(), text.getNumBytesAsUTF8());
    // close runs even after a failed write, and its own failure also fails the call.
    ok = ::close (fd) == 0 && ok;
    // rename replaces the directory entry itself, so a link at the destination is replaced, and
    // readers see either the old file or the whole new one.
    ok = ok && ::rename (tempPath.toRawUTF8(), file.getFullPathName().toRawUTF8()) == 0;

    // On any failure the hidden file is removed and the target stays as it was.
    if (! ok)
        ::unlink (tempPath.toRawUTF8());

    return ok;
#endif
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
    // Factory files are written before the search, so a saved factory name can be found even on a
    // first run.
    writeFactoryPresets();
    findSavedPreset();
}

//==============================================================================
// The factory files are rewritten every time, so a user's edits or deletions never stick.
// Anything that cannot be created or opened is skipped.
void TarnikPresetDirectory::writeFactoryPresets()
{
    // Results are not checked; a folder that cannot be made only makes its writes fail.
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
            // Each factory table becomes JSON text; the result of the write is ignored.
            const auto text = juce::JSON::toString (juce::var (factoryPresetParameter::getFactoryTable (dirIndex, fileIndex)));
            replaceFileAtomically (folder.getChildFile (names[fileIndex] + juce::String (extension)), text);
        }
    }
}

juce::String TarnikPresetDirectory::readString (const juce::String* source) const
{
    // The lock may be shared with the strings' owner; a null pointer reads as empty, and writes to
    // it are dropped.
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
    // Until a match is found, the target defaults to the first FILE_TYPES_0 name in the saved
    // folder, or to no file when that folder name is unusable.
    targetFile = folder != juce::File() ? folder.getChildFile (factoryPresetParameter::FILE_TYPES_0[0] + juce::String (extension))
                                        : juce::File();

    // Factory folders are searched in DIR_TYPES order and the first file whose name matches wins;
    // targetFolder is then set to that folder.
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
    return tarnikPresetFile::isValid (preset);
}

void TarnikPresetDirectory::loadPreset (juce::Array<juce::var>* values)
{
    // Values are normalised and in parameter order; a shorter list is ignored entirely, and
    // entries past the parameter count go unused.
    if (values == nullptr || parameters == nullptr || values->size() < (int) parameters->size())
        return;

    // The pause lasts through the loop and ends when this function returns.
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
    // A relative or empty path gives an empty list.
    targetFiles = juce::File::isAbsolutePath (folder) ? getPresetFiles (juce::File (folder)) : juce::Array<juce::File>();

    const auto targetName = targetFile.getFileNameWithoutExtension();

    // targetIndex keeps its earlier value when the target name is not listed.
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

    // The folder name is returned only while the saved file is still listed there; otherwise the
    // result is empty.
    for (const auto& file : getPresetFiles (getPresetFolder (folderName)))
        if (file.getFileNameWithoutExtension() == savedName)
            return folderName;

    return {};
}

bool TarnikPresetDirectory::checkIfTargetFileMainFile (juce::File& file)
{
    // Full path strings are compared, so the file counts only when its parent is spelled exactly
    // like one of the factory folders.
    const auto parentPath = file.getParentDirectory().getFullPathName();

    for (const auto& dirName : factoryPresetParameter::DIR_TYPES)
        if (parentPath == mainDirectory.getChildFile (dirName).getFullPathName())
            return true;

    return false;
}

//==============================================================================
bool TarnikPresetDirectory::isPlainName (const juce::String& name)
{
    // Rejects names that could leave the main directory: separators, "." and "..", and absolute
    // paths.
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
    // The parent check is a second guard: "Drums" maps to mainDirectory/Drums, while a name
    // resolving anywhere else gives no folder.
    return folder.getParentDirectory() == mainDirectory ? folder : juce::File();
}

juce::Array<juce::File> TarnikPresetDirectory::getPresetFiles (const juce::File& folder) const
{
    // Listings are not recursive and contain files only.
    if (folder == juce::File() || ! folder.isDirectory())
        return {};

    return folder.findChildFiles (juce::File::findFiles, false, getWildcard());
}

juce::var TarnikPresetDirectory::readPresetFile (const juce::File& file)
{
    return tarnikPresetFile::read (file);
}

juce::String TarnikPresetDirectory::getWildcard() const
{
    return "*" + juce::String (extension);
}
