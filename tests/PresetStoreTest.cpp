/*
 * Checks the compressor's preset store against a reference table of 36 normalised values per
 * factory preset, and against the files the processor writes on construction. The table is
 * compared with the compiled factory tables, with each file's bytes and with parameter values
 * after loading. The fixture only runs inside a throw-away HOME and empties its Documents folder
 * before and after every test. Its `loadOver` helper sets every parameter to 0.25, points the
 * store at a file and loads it, and its result ("did anything change") is the signal most tests
 * use for "was this file applied". Other tests cover content validation, clamping, pausing of the
 * automatic control, malformed files, replacing files while they are read, target listing, and
 * checks on folder and file names.
 */
#include <gtest/gtest.h>

#include "PluginProcessor.h"
#include "TarnikPresetDirectory.h"

#include <cstdlib>
#include <atomic>
#include <map>
#include <thread>

#if ! JUCE_WINDOWS
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace
{
// Reference values, one row per parameter (index order), one column per factory preset.
// clang-format off
const char* const presetColumns[] = { "AC_Guitar_Maker", "Analog_Level", "Guitar_Helper", "Bass_Boss", "Cymbal_Tamer", "Kick_Knocker", "Paralell_Drummer", "Snare_Snorer", "Vocal_Pressure", "Yes_Master" };
// Row n holds the expected value of parameter n and column c belongs to presetColumns[c], so each
// column read top to bottom is one preset in parameter order. Values are kept as decimal text and
// parsed with strtod, so the comparisons below can be exact doubles rather than approximations.
const char* const valueRows[36][10] = {
    { "0.6473132371902466", "0.6473129391670227", "0.9020816683769226", "0.4900000691413879", "0.6329896450042725", "1", "0.7750634551048279", "0.6473132371902466", "0", "0.8911013007164001" }, // 0 Treshold
    { "1", "0.3280004560947418", "0.2893336117267609", "0.5840004086494446", "0.06638548523187637", "0.3361456692218781", "0.8342872262001038", "0.163543239235878", "0.7610130310058594", "0.1753104031085968" }, // 1 Ratio
    { "0.06491227447986603", "0.2389878630638123", "0.2055559307336807", "0.3489152789115906", "0.04646983370184898", "0.01197895500808954", "0.1440891921520233", "0", "0.0245189294219017", "0.332562655210495" }, // 2 Attack
    { "1", "0.1394095420837402", "0.1689021587371826", "0.2997671067714691", "0.4608299136161804", "0", "0.1394095420837402", "0.1341047585010529", "0.1047437936067581", "0.3681001663208008" }, // 3 Release
    { "0.5", "0.5", "0.5", "0.5", "0.5", "0.5", "0.6128553152084351", "0.5", "0.5066385269165039", "0.6614341139793396" }, // 4 Output Gain
    { "0.5", "0.5", "0.5", "0.5", "0.5", "0.5", "0.5", "0.5", "0.5125395059585571", "0.5" }, // 5 InputGain
    { "0", "0", "0", "0", "0", "0", "0", "0", "0", "0" }, // 6 Bypass
    { "1", "1", "1", "1", "1", "1", "0.5087472796440125", "1", "0.7942050695419312", "1" }, // 7 Mix
    { "0", "0", "0", "0", "0", "0", "0", "0", "0", "0" }, // 8 ScreenSpeed
    { "0.7641509771347046", "0.7641509771347046", "0.7641509771347046", "0.7641509771347046", "0.7641509771347046", "0.7641509771347046", "0.7641509771347046", "0.7641509771347046", "0.7641509771347046", "0.7641509771347046" }, // 9 TresoldForce
    { "0", "0", "0.6599998474121094", "0.4900000691413879", "0.5", "0.8799998760223389", "0.6699998378753662", "0", "0", "0.8199996948242188" }, // 10 MinAutoTreshold
    { "1", "1", "1", "1", "1", "1", "1", "1", "1", "1" }, // 11 MaxAutoTreshold
    { "0", "0", "1", "1", "1", "1", "1", "0", "0", "1" }, // 12 IsAutoTreshold
    { "1", "1", "1", "1", "1", "1", "1", "1", "1", "1" }, // 13 IsAutoTresholdVisible
    { "0", "0", "0", "0", "0", "0", "0", "0", "0", "0" }, // 14 IsTresholdSideChainOn
    { "0.7735849618911743", "0.5", "0.4245283007621765", "0.7735850214958191", "0.7735850214958191", "0.7735850214958191", "0.4245283007621765", "0.7735849618911743", "0.1792452931404114", "0.5" }, // 15 RatioForce
    { "0", "0", "0", "0", "0", "0", "0", "0", "0", "0" }, // 16 MinAutoRatio
    { "1", "0.370000422000885", "0.7400002479553223", "0.6100003719329834", "1", "1", "1", "1", "1", "0.310000479221344" }, // 17 MaxAutoRatio
    { "1", "1", "1", "1", "0", "0", "1", "0", "0", "1" }, // 18 IsAutoRatio
    { "0", "0", "0", "0", "0", "0", "0", "0", "0", "0" }, // 19 IsAutoRatioVisible
    { "0", "0", "0", "0", "0", "0", "0", "0", "0", "0" }, // 20 IsRatioSideChainOn
    { "0.943396270275116", "0.5", "0.5", "0.943396270275116", "0.943396270275116", "0.5", "0.5", "0.5", "0.943396270275116", "0.5" }, // 21 AttackForce
    { "0", "0", "0.06999997794628143", "0", "0", "0", "0", "0", "0", "0.179999977350235" }, // 22 MinAutonAttack
    { "1", "1", "0.4000005125999451", "0.3500004410743713", "1", "0.1100001186132431", "0.1800006628036499", "1", "0.08000048249959946", "0.3900004923343658" }, // 23 MaxAutonAttack
    { "0", "0", "1", "1", "0", "1", "1", "0", "1", "1" }, // 24 IsAutonAttack
    { "0", "0", "0", "0", "0", "0", "0", "0", "0", "0" }, // 25 IsAutonAttackVisible
    { "0", "0", "0", "0", "0", "0", "0", "0", "0", "0" }, // 26 IsAttackSideChainOn
    { "0.5", "0.5", "0.2924528121948242", "0.2924528121948242", "0.2924528121948242", "0.2924528121948242", "0.2924528121948242", "0.2924528121948242", "0.5", "0.5" }, // 27 ReleaseForce
    { "0", "0", "0.01999999955296516", "0.05999999493360519", "0", "0", "0", "0", "0", "0.200000062584877" }, // 28 MinAutoRelease
    { "1", "1", "0.3100005984306335", "0.3000005185604095", "0.4800004959106445", "1", "1", "1", "0.3100006878376007", "0.4300005435943604" }, // 29 MaxAutoRelease
    { "1", "0", "1", "1", "1", "0", "0", "0", "1", "1" }, // 30 IsAutoRelease
    { "0", "0", "0", "0", "0", "0", "0", "0", "0", "0" }, // 31 IsAutoReleaseVisible
    { "0", "0", "0", "0", "0", "0", "0", "0", "0", "0" }, // 32 IsReleaseSideChainOn
    { "1", "1", "0", "1", "1", "0", "1", "0", "1", "0" }, // 33 Preamp
    { "0", "0", "1", "0", "0", "1", "1", "1", "1", "1" }, // 34 Limiter
    { "1", "1", "0", "1", "0", "0", "1", "1", "1", "0" }, // 35 Auto Makeup
};
// clang-format on

int columnOf (const juce::String& tableName)
{
    // Linear search over the ten column names; the match is exact and case-sensitive, so
    // "bass_boss" finds nothing.
    for (int c = 0; c < 10; ++c)
        if (tableName == presetColumns[c])
            return c;

    return -1;
}

// Builds one expected vector of 36 doubles, one per row, in parameter order. For example,
// "Bass_Boss" is column 3, so element 0 is strtod("0.4900000691413879") and element 6 is 0.
std::vector<double> referenceValues (const juce::String& tableName)
{
    const auto column = columnOf (tableName);
    std::vector<double> values;

    // The end pointer is not needed because every cell is a complete decimal number.
    for (const auto& row : valueRows)
        values.push_back (std::strtod (row[column], nullptr));

    return values;
}

// Ties a factory file on disk (folder and file name without ".trkco") to its column name in the
// reference table.
struct FactoryFile
{
    const char* folder;
    const char* name;
    const char* table;
};

// Ten entries: three in Bass, five in Drum and two in Other. The order and names must match
// DIR_TYPES and FILE_TYPES_0..2 as checked in the first test.
const FactoryFile factoryFiles[] = {
    { "Bass", "AC Guitar Maker", "AC_Guitar_Maker" },
    { "Bass", "Analog Level", "Analog_Level" },
    { "Bass", "Guitar Helper", "Guitar_Helper" },
    { "Drum", "Bass Boss", "Bass_Boss" },
    { "Drum", "Cymbal Tamer", "Cymbal_Tamer" },
    { "Drum", "Kick Knocker", "Kick_Knocker" },
    { "Drum", "Paralell Drummer", "Paralell_Drummer" },
    { "Drum", "Snare Snorer", "Snare_Snorer" },
    { "Other", "Vocal Pressure", "Vocal_Pressure" },
    { "Other", "Yes Master", "Yes_Master" },
};

// Joins raw element texts without parsing them, so a test can build JSON holding tokens a var
// cannot represent, such as "1e999" or "NaN". For example, {"1", "2"} gives "[1, 2]".
juce::String jsonArray (const std::vector<juce::String>& elements)
{
    return "[" + juce::StringArray (elements.data(), (int) elements.size()).joinIntoString (", ") + "]";
}

// Serialises through juce::JSON::toString with its default layout, which is the exact text the
// factory files are expected to contain byte for byte.
juce::String jsonOf (const std::vector<double>& values)
{
    juce::Array<juce::var> array;

    for (auto v : values)
        array.add (v);

    return juce::JSON::toString (juce::var (array));
}

// Snapshot in the processor's parameter order; two snapshots compared with != show whether any
// single parameter moved.
std::vector<float> currentValues (TarnikCompressorAudioProcessor& p)
{
    std::vector<float> values;

    for (auto* parameter : p.parameters)
        values.push_back (parameter->getValue());

    return values;
}

// Uses setValueNotifyingHost so listeners see these writes just as they see a preset load.
void setAll (TarnikCompressorAudioProcessor& p, float normalised)
{
    for (auto* parameter : p.parameters)
        parameter->setValueNotifyingHost (normalised);
}

// The size check is fatal so the loop never indexes past either container. The 1e-6 tolerance
// covers comparing float parameter values with double reference values.
void expectValues (TarnikCompressorAudioProcessor& p, const std::vector<double>& expected, const juce::String& context)
{
    ASSERT_EQ (expected.size(), p.parameters.size()) << context;

    for (size_t n = 0; n < expected.size(); ++n)
        EXPECT_NEAR (p.parameters[n]->getValue(), expected[n], 1.0e-6) << context << ", parameter " << n;
}

// Sorting case-sensitively makes listings comparable whatever order the file system returns them
// in.
juce::StringArray namesIn (const juce::Array<juce::File>& files)
{
    juce::StringArray names;

    for (const auto& f : files)
        names.add (f.getFileName());

    names.sort (false);
    return names;
}
} // namespace

//==============================================================================
TEST (FactoryPresetTables, MatchTheReferenceTable)
{
    using namespace factoryPresetParameter;

    // Folder and file-name order here must line up with factoryFiles, which the file tests walk.
    EXPECT_EQ (DIR_TYPES, juce::Array<juce::String> ({ "Bass", "Drum", "Other" }));
    EXPECT_EQ (FILE_TYPES_0, juce::Array<juce::String> ({ "AC Guitar Maker", "Analog Level", "Guitar Helper" }));
    EXPECT_EQ (FILE_TYPES_1, juce::Array<juce::String> ({ "Bass Boss", "Cymbal Tamer", "Kick Knocker", "Paralell Drummer", "Snare Snorer" }));
    EXPECT_EQ (FILE_TYPES_2, juce::Array<juce::String> ({ "Vocal Pressure", "Yes Master" }));

    // Each compiled table is looked up by its reference column name, so the map's iteration order
    // does not matter.
    const std::map<juce::String, const juce::Array<juce::var>*> tables {
        { "AC_Guitar_Maker", &AC_Guitar_Maker },
        { "Analog_Level", &Analog_Level },
        { "Guitar_Helper", &Guitar_Helper },
        { "Bass_Boss", &Bass_Boss },
        { "Cymbal_Tamer", &Cymbal_Tamer },
        { "Kick_Knocker", &Kick_Knocker },
        { "Paralell_Drummer", &Paralell_Drummer },
        { "Snare_Snorer", &Snare_Snorer },
        { "Vocal_Pressure", &Vocal_Pressure },
        { "Yes_Master", &Yes_Master },
    };

    for (const auto& [name, table] : tables)
    {
        const auto expected = referenceValues (name);
        // A fatal size check, so the element loop cannot read past either side.
        ASSERT_EQ (table->size(), (int) expected.size()) << name;

        for (int n = 0; n < table->size(); ++n)
        {
            // Every element must be stored as a double, including the whole-number entries such as
            // 0 and 1. The comparison after it is exact, with no tolerance.
            EXPECT_TRUE (table->getReference (n).isDouble()) << name << " [" << n << "]";
            EXPECT_EQ (static_cast<double> (table->getReference (n)), expected[(size_t) n]) << name << " [" << n << "]";
        }
    }
}

//==============================================================================
class PresetStoreTest : public ::testing::Test
{
protected:
    // The prefix check is fatal, and a fatal failure in SetUp skips the test body, so
    // resetDocuments never deletes a real user's Documents.
    void SetUp() override
    {
        // Only ever run inside the throw-away HOME that the test runner provides.
        const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
        ASSERT_TRUE (home.getFileName().startsWith ("veldrin-test-home.")) << "run through tests/run_isolated.sh";
        // Confirms the documents location resolves inside the isolated HOME, so every path built
        // from documents() stays inside it.
        ASSERT_EQ (documents(), home.getChildFile ("Documents"));

        resetDocuments();
    }

    void TearDown() override { resetDocuments(); }

    // A previous case may have left Documents as a regular file, so it is deleted as a file first
    // and then recreated as an empty directory.
    static void resetDocuments()
    {
        const auto docs = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("Documents");

        if (docs.existsAsFile())
            docs.deleteFile();

        docs.deleteRecursively();
        docs.createDirectory();
    }

    static juce::File documents() { return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory); }
    static juce::File root() { return documents().getChildFile ("TarnikStudio_VeldrinCompressor"); }
    // Preset files live at root/<folder>/<name>.trkco.
    static juce::File preset (const juce::String& folder, const juce::String& name) { return root().getChildFile (folder).getChildFile (name + ".trkco"); }

    // Points the store at `file` and applies it over a known starting point; true if it changed anything.
    static bool loadOver (TarnikCompressorAudioProcessor& p, const juce::File& file)
    {
        // Reporting a change relies on the loaded values differing from 0.25. Every file the tests
        // expect to be applied contains other values.
        setAll (p, 0.25f);
        const auto before = currentValues (p);
        // The target must be set before loadTargetFileAsPreset, which reads the file from it.
        p.presetDirectory->targetFile = file;
        p.presetDirectory->loadTargetFileAsPreset();
        return currentValues (p) != before;
    }
};

// Constructing the processor is what creates the folders and files checked here.
TEST_F (PresetStoreTest, NewInstanceWritesTheTenFactoryFiles)
{
    TarnikCompressorAudioProcessor p;

    for (const auto* folder : { "Bass", "Drum", "Other" })
    {
        juce::StringArray expectedNames;

        for (const auto& f : factoryFiles)
            if (juce::String (f.folder) == folder)
                expectedNames.add (juce::String (f.name) + ".trkco");

        expectedNames.sort (false);
        // The listing is not recursive and includes directories, so any extra entry in a factory
        // folder, such as a leftover temporary file or a subfolder, fails the comparison.
        EXPECT_EQ (namesIn (root().getChildFile (folder).findChildFiles (juce::File::findFilesAndDirectories, false)), expectedNames) << folder;
    }

    for (const auto& f : factoryFiles)
    {
        const auto file = preset (f.folder, f.name);
        const auto expected = referenceValues (f.table);

        juce::MemoryBlock bytes;
        ASSERT_TRUE (file.loadFileAsData (bytes)) << file.getFullPathName();
        // Byte-exact comparison with JUCE's serialisation of the reference values.
        EXPECT_EQ (bytes.toString(), jsonOf (expected)) << f.name; // JUCE's default layout, no BOM, no zero

        const auto parsed = juce::JSON::parse (bytes.toString());
        ASSERT_TRUE (parsed.isArray()) << f.name;
        // Fatal, so the element loop below never reads past the array.
        ASSERT_EQ (parsed.size(), 36) << f.name;

        for (int n = 0; n < 36; ++n)
            EXPECT_EQ (static_cast<double> (parsed[n]), expected[(size_t) n]) << f.name << " [" << n << "]";
    }
}

// A fresh instance is expected to load Drum/Bass Boss and have its list of targets built around
// that file.
TEST_F (PresetStoreTest, NewInstanceStartsWithBassBoss)
{
    TarnikCompressorAudioProcessor p;
    auto& store = *p.presetDirectory;

    expectValues (p, referenceValues ("Bass_Boss"), "fresh instance");
    EXPECT_EQ (p.targetFolder, "Drum");
    EXPECT_EQ (p.savedTargetFile, "Bass Boss");
    EXPECT_EQ (store.targetFile, preset ("Drum", "Bass Boss"));
    // targetFiles must match the plain files in the Drum folder, in any order.
    EXPECT_EQ (namesIn (store.targetFiles), namesIn (root().getChildFile ("Drum").findChildFiles (juce::File::findFiles, false)));
    // targetIndex must point at the current target within that list.
    EXPECT_EQ (store.targetFiles[store.targetIndex], store.targetFile);
    EXPECT_EQ (store.compressor, p.compressor.get());
    // The automatic control starts enabled; LoadingPausesTheAutomaticControl relies on this to
    // check that it is restored.
    EXPECT_TRUE (p.compressor->autoEnabled.load());
    EXPECT_EQ (store.getTargetDirName(), "Drum");
}

TEST_F (PresetStoreTest, FactoryFilesAreRewrittenWhateverTheUserDid)
{
    {
        // Scoped so the first instance, which writes the files, is destroyed before they are
        // edited.
        TarnikCompressorAudioProcessor first;
    }

    // A valid but different "Bass Boss": the new instance must still start with the factory values.
    preset ("Drum", "Bass Boss").replaceWithText (jsonOf (std::vector<double> (36, 0.125)));
    preset ("Bass", "Analog Level").replaceWithText ("not a preset" + juce::String::repeatedString (" ", 10000));
    preset ("Drum", "Kick Knocker").deleteFile();
    // A whole factory folder is removed and must be recreated along with its files.
    root().getChildFile ("Other").deleteRecursively();

    TarnikCompressorAudioProcessor second;

    expectValues (second, referenceValues ("Bass_Boss"), "after user edits");

    for (const auto& f : factoryFiles)
        EXPECT_EQ (preset (f.folder, f.name).loadFileAsString(), jsonOf (referenceValues (f.table))) << f.name;
}

// Each case turns one path into a regular file so that nothing can be created beneath it, then
// checks what a new instance falls back to.
TEST_F (PresetStoreTest, UnwritableFoldersLeaveTheInstanceOnItsDefaults)
{
    struct Case
    {
        // Relative to HOME.
        const char* blocked; // made a regular file so nothing can be created beneath it
        // Number of files the store is expected to list for the Bass folder.
        int bassFilesListed;
        bool otherWritten;
    };

    // When Documents or the root is blocked, nothing is written or listed. When only Drum is
    // blocked, Bass and Other are still written, so three Bass files are listed and Yes Master
    // exists, yet the instance still stays on defaults.
    const Case cases[] = {
        { "Documents", 0, false },
        { "Documents/TarnikStudio_VeldrinCompressor", 0, false },
        { "Documents/TarnikStudio_VeldrinCompressor/Drum", 3, true },
    };

    for (const auto& c : cases)
    {
        // Reset at each iteration, because the previous case left its blocking file in place.
        resetDocuments();
        const auto blocked = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (c.blocked);
        blocked.deleteRecursively();
        // For the "Documents" case the parent is HOME itself, which already exists.
        ASSERT_TRUE (blocked.getParentDirectory().createDirectory());
        ASSERT_TRUE (blocked.replaceWithText ("in the way"));

        TarnikCompressorAudioProcessor p;
        auto& store = *p.presetDirectory;

        for (size_t n = 0; n < p.parameters.size(); ++n)
            EXPECT_EQ (p.parameters[n]->getValue(), p.parameters[n]->getDefaultValue()) << c.blocked << ", parameter " << n;

        EXPECT_EQ (p.targetFolder, "Bass") << c.blocked;
        EXPECT_EQ (p.savedTargetFile, "Bass Boss") << c.blocked;
        EXPECT_EQ (store.targetIndex, 0) << c.blocked;
        EXPECT_EQ (store.targetFile, preset ("Bass", "AC Guitar Maker")) << c.blocked;
        EXPECT_EQ (store.targetFiles.size(), c.bassFilesListed) << c.blocked;
        EXPECT_EQ (preset ("Other", "Yes Master").existsAsFile(), c.otherWritten) << c.blocked;
    }
}

//==============================================================================
TEST_F (PresetStoreTest, OnlyArraysOfThirtySixNumbersAreApplied)
{
    // Base content of 36 copies of "0.75". withElement swaps the raw text of a single element.
    const std::vector<juce::String> thirtySix (36, "0.75");

    const auto withElement = [&] (int index, const juce::String& element)
    {
        auto elements = thirtySix;
        elements[(size_t) index] = element;
        return jsonArray (elements);
    };

    struct Case
    {
        const char* what;
        juce::String text;
        bool valid;
        double firstValue; // parameter 0 after a valid load
    };

    // Each valid case changes at most element 0, so parameter 1 always ends at 0.75. firstValue is
    // what "1", "1e-3" and "-0.0" parse to.
    const Case cases[] = {
        { "36 numbers", jsonArray (thirtySix), true, 0.75 },
        { "integers", withElement (0, "1"), true, 1.0 },
        { "exponent 1e-3", withElement (0, "1e-3"), true, 0.001 },
        { "negative zero", withElement (0, "-0.0"), true, 0.0 },
        { "35 numbers", jsonArray (std::vector<juce::String> (thirtySix.begin(), thirtySix.end() - 1)), false, 0 },
        { "37 numbers", jsonArray ([&]
                                   { auto e = thirtySix; e.push_back ("0.75"); return e; }()),
          false, 0 },
        { "string \"0.5\"", withElement (35, "\"0.5\""), false, 0 },
        { "true", withElement (3, "true"), false, 0 },
        { "false", withElement (3, "false"), false, 0 },
        { "null", withElement (3, "null"), false, 0 },
        { "nested array", withElement (3, "[0.5]"), false, 0 },
        { "object element", withElement (3, "{\"a\": 0.5}"), false, 0 },
        { "infinite number", withElement (3, "1e999"), false, 0 },
        { "empty array", "[]", false, 0 },
        { "object", "{\"values\": " + jsonArray (thirtySix) + "}", false, 0 },
        { "not JSON", "Bass Boss", false, 0 },
        { "truncated", jsonArray (thirtySix).dropLastCharacters (1), false, 0 },
    };

    TarnikCompressorAudioProcessor p;
    const auto file = documents().getChildFile ("User").getChildFile ("case.trkco");
    ASSERT_TRUE (file.getParentDirectory().createDirectory());

    for (const auto& c : cases)
    {
        // Validation is checked directly on the parsed var and also end to end through a file;
        // both paths must agree.
        EXPECT_EQ (p.presetDirectory->isPresetValid (juce::JSON::parse (c.text)), c.valid) << c.what;

        ASSERT_TRUE (file.replaceWithText (c.text));
        // Valid contents all contain 0.75, which differs from loadOver's 0.25, so a load that was
        // applied always registers as a change.
        EXPECT_EQ (loadOver (p, file), c.valid) << c.what;

        if (c.valid)
        {
            EXPECT_NEAR (p.parameters[0]->getValue(), c.firstValue, 1.0e-6) << c.what;
            EXPECT_NEAR (p.parameters[1]->getValue(), 0.75, 1.0e-6) << c.what;
        }
    }
}

TEST_F (PresetStoreTest, OutOfRangeValuesAreClampedByTheParameters)
{
    TarnikCompressorAudioProcessor p;

    // 1.7 must end at 1.0 and -3.0 at 0.0. isPresetValid accepts finite out-of-range numbers, and
    // clamping is left to the parameters.
    for (const auto& [value, expected] : { std::pair { 1.7, 1.0f }, std::pair { -3.0, 0.0f } })
    {
        juce::Array<juce::var> values;

        for (int n = 0; n < 36; ++n)
            values.add (value);

        ASSERT_TRUE (p.presetDirectory->isPresetValid (juce::var (values)));
        // Starting from 0.5 means a load that did nothing would fail both expectations.
        setAll (p, 0.5f);
        p.presetDirectory->loadPreset (&values);

        for (size_t n = 0; n < p.parameters.size(); ++n)
            EXPECT_EQ (p.parameters[n]->getValue(), expected) << value << ", parameter " << n;
    }
}

TEST_F (PresetStoreTest, LoadingPausesTheAutomaticControl)
{
    // Records the engine's autoEnabled flag at every parameter change notification the load
    // produces.
    struct Watcher : juce::AudioProcessorParameter::Listener
    {
        explicit Watcher (TarnikCompressor& e)
            : engine (e)
        {
        }
        void parameterValueChanged (int, float) override { seenEnabled.push_back (engine.autoEnabled.load()); }
        void parameterGestureChanged (int, bool) override {}
        TarnikCompressor& engine;
        std::vector<bool> seenEnabled;
    };

    TarnikCompressorAudioProcessor p;
    Watcher watcher (*p.compressor);

    for (auto* parameter : p.parameters)
        parameter->addListener (&watcher);

    // loadPreset takes a pointer, so a local copy of the compiled table is passed.
    auto values = factoryPresetParameter::Kick_Knocker;
    p.presetDirectory->loadPreset (&values);

    // The watcher is declared after p and so is destroyed first; removing it here keeps the
    // parameters from holding a dangling listener.
    for (auto* parameter : p.parameters)
        parameter->removeListener (&watcher);

    ASSERT_FALSE (watcher.seenEnabled.empty());
    // Every recorded flag must be false, meaning the automatic control stayed paused for each
    // write. The next line checks it is re-enabled afterwards.
    EXPECT_EQ (std::count (watcher.seenEnabled.begin(), watcher.seenEnabled.end(), true), 0);
    EXPECT_TRUE (p.compressor->autoEnabled.load());
    expectValues (p, referenceValues ("Kick_Knocker"), "after loadPreset");

    // Too short to be a preset: nothing is read past its end and nothing changes.
    juce::Array<juce::var> shortValues { 0.1, 0.2 };
    const auto before = currentValues (p);
    // Both a two-element array and a null pointer must leave every parameter unchanged.
    p.presetDirectory->loadPreset (&shortValues);
    p.presetDirectory->loadPreset (nullptr);
    EXPECT_EQ (currentValues (p), before);
}

// Each case writes its content to the same "hostile.trkco" and loads it over the 0.25 baseline.
// The saved name must follow the file name whether or not the content was applied.
TEST_F (PresetStoreTest, HostileFilesNeitherHangNorApply)
{
    TarnikCompressorAudioProcessor p;
    const auto folder = documents().getChildFile ("User");
    ASSERT_TRUE (folder.createDirectory());

    const auto valid = jsonOf (std::vector<double> (36, 0.75));
    const auto bytes = [] (const juce::String& text)
    { return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()); };

    // 64 KiB of random bytes; the fixed seed makes the content the same on every run.
    juce::MemoryBlock binary (64 * 1024);
    juce::Random (42).fillBitsRandomly (binary.getData(), binary.getSize());

    juce::MemoryBlock withBom ("\xEF\xBB\xBF", 3);
    withBom.append (valid.toRawUTF8(), valid.getNumBytesAsUTF8());

    juce::MemoryBlock badUtf8 = bytes (valid);
    // 0xFF never occurs in valid UTF-8, so this makes an otherwise valid file undecodable.
    badUtf8[5] = (char) 0xFF;

    juce::MemoryBlock withZero = bytes (valid);
    // Puts a zero byte in the middle of otherwise valid text.
    withZero[withZero.getSize() / 2] = 0;

    struct Case
    {
        const char* what;
        juce::MemoryBlock content;
        bool applied;
    };

    const Case cases[] = {
        { "empty", {}, false },
        { "binary", binary, false },
        { "invalid UTF-8", badUtf8, false },
        { "over the size limit", bytes (valid + juce::String::repeatedString (" ", (int) TarnikPresetDirectory::maxPresetFileBytes)), false },
        { "deeply nested", bytes (juce::String::repeatedString ("[", 400000)), false },
        // JUCE's JSON reader sums integer digits in an int64 and exponent digits in an int.
        { "integer too long", bytes (valid.replaceFirstOccurrenceOf ("0.75", "99999999999999999999")), false },
        { "exponent too long", bytes (valid.replaceFirstOccurrenceOf ("0.75", "1e9999999999")), false },
        { "infinite", bytes (valid.replaceFirstOccurrenceOf ("0.75", "1e999")), false },
        { "NaN literal", bytes (valid.replaceFirstOccurrenceOf ("0.75", "NaN")), false },
        { "zero byte", withZero, false },
        { "many digits", bytes (valid.replaceFirstOccurrenceOf ("0.75", "0.750000000000000000000000000001")), true },
        { "exponent", bytes (valid.replaceFirstOccurrenceOf ("0.75", "7.5E-1")), true },
        { "CRLF lines", bytes (valid.replace ("\r\n", "\n").replace ("\n", "\r\n")), true },
        { "LF lines", bytes (valid.replace ("\r\n", "\n")), true },
        { "UTF-8 byte-order mark", withBom, true },
    };

    for (const auto& c : cases)
    {
        const auto file = folder.getChildFile ("hostile.trkco");
        ASSERT_TRUE (file.replaceWithData (c.content.getData(), c.content.getSize())) << c.what;
        EXPECT_EQ (loadOver (p, file), c.applied) << c.what;
        EXPECT_EQ (p.savedTargetFile, "hostile") << c.what;
    }

    // A directory with a preset's extension must not be read as a preset.
    const auto directory = folder.getChildFile ("directory.trkco");
    ASSERT_TRUE (directory.createDirectory());
    EXPECT_FALSE (loadOver (p, directory));

#if ! JUCE_WINDOWS
    // Opening a FIFO for reading would block until a writer turns up.
    const auto fifo = folder.getChildFile ("fifo.trkco");
    // A named pipe with no writer; loadOver must return instead of blocking on the open.
    ASSERT_EQ (mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    EXPECT_FALSE (loadOver (p, fifo));
#endif
}

// Factory files used to be truncated and rewritten in place: another instance reading at that
// moment saw a cut file, and a link placed in a factory folder had its target truncated.
TEST_F (PresetStoreTest, FactoryFilesAreReplacedNeverRewrittenInPlace)
{
    {
        // The first instance creates the factory files that the loop below rewrites.
        TarnikCompressorAudioProcessor first;
    }

    const auto victim = documents().getChildFile ("precious.txt");
    ASSERT_TRUE (victim.replaceWithText ("precious"));
    const auto linked = preset ("Drum", "Bass Boss");
    ASSERT_TRUE (linked.deleteFile());
    // Bass Boss is turned into a symbolic link to a file outside the preset root. Later instances
    // must replace the link itself and leave its target's content untouched.
    ASSERT_EQ (symlink (victim.getFullPathName().toRawUTF8(), linked.getFullPathName().toRawUTF8()), 0);

    std::atomic<bool> running { true };
    std::atomic<int> reads { 0 }, badReads { 0 };
    // Reads Cymbal Tamer in a loop while 30 instances rewrite the factory files. Every single read
    // must give a valid preset.
    std::thread reader ([&]
                        {
                            const auto file = preset ("Drum", "Cymbal Tamer");
                            while (running)
                            {
                                if (! tarnikPresetFile::isValid (TarnikPresetDirectory::readPresetFile (file)))
                                    ++badReads;
                                ++reads;
                            } });

    for (int i = 0; i < 30; ++i)
        TarnikCompressorAudioProcessor another;

    // The reader is stopped and joined before the counters are checked.
    running = false;
    reader.join();

    // At least one read must have happened, or the badReads check would prove nothing.
    EXPECT_GT (reads.load(), 0);
    EXPECT_EQ (badReads.load(), 0);
    EXPECT_EQ (victim.loadFileAsString(), "precious");
    EXPECT_FALSE (linked.isSymbolicLink());
    EXPECT_EQ (linked.loadFileAsString(), jsonOf (referenceValues ("Bass_Boss")));

    // Nothing is left behind, hidden files included.
    EXPECT_EQ (root().getChildFile ("Drum").getNumberOfChildFiles (juce::File::findFilesAndDirectories), 5);
}

//==============================================================================
TEST_F (PresetStoreTest, TargetFileOperations)
{
    // Uses the processor's own store, which the fresh instance has pointed at Drum/Bass Boss.
    TarnikCompressorAudioProcessor p;
    auto& store = *p.presetDirectory;

    // A deleted target file only renames the current preset.
    store.targetFile = preset ("Drum", "Kick Knocker");
    // The target no longer exists on disk, so loading it cannot change any value.
    ASSERT_TRUE (store.targetFile.deleteFile());
    const auto indexBefore = store.targetIndex;
    EXPECT_FALSE (loadOver (p, store.targetFile));
    // The saved name and folder still follow the missing file, while the index stays where it was.
    EXPECT_EQ (p.savedTargetFile, "Kick Knocker");
    EXPECT_EQ (p.targetFolder, "Drum");
    EXPECT_EQ (store.targetIndex, indexBefore);

    // makeTargetFiles lists only preset files directly inside the folder and finds the target.
    const auto drum = root().getChildFile ("Drum");
    ASSERT_TRUE (drum.getChildFile ("notes.txt").replaceWithText ("x"));
    // Neither a non-preset file nor a preset inside a subfolder may be listed. Kick Knocker was
    // deleted above, so four names remain.
    ASSERT_TRUE (drum.getChildFile ("sub").getChildFile ("deep.trkco").create());
    // makeTargetFiles lists the folder held in openSaveDir, not the folder of targetFile.
    p.openSaveDir = drum.getFullPathName();
    store.targetFile = preset ("Drum", "Snare Snorer");
    store.makeTargetFiles();
    EXPECT_EQ (namesIn (store.targetFiles), juce::StringArray ({ "Bass Boss.trkco", "Cymbal Tamer.trkco", "Paralell Drummer.trkco", "Snare Snorer.trkco" }));
    ASSERT_TRUE (juce::isPositiveAndBelow (store.targetIndex, store.targetFiles.size()));
    EXPECT_EQ (store.targetFiles[store.targetIndex], store.targetFile);

    // A folder that is missing, or a path that is not a full path, lists nothing and keeps the index.
    for (const auto& dir : { root().getChildFile ("Missing").getFullPathName(), juce::String ("Drum"), juce::String() })
    {
        // A non-zero index that must survive the failed listing unchanged.
        store.targetIndex = 3;
        p.openSaveDir = dir;
        store.makeTargetFiles();
        EXPECT_TRUE (store.targetFiles.isEmpty()) << dir;
        EXPECT_EQ (store.targetIndex, 3) << dir;
    }
}

// checkIfTargetFileMainFile is true only when the file's direct parent is one of the factory
// folders under the root. The file name and whether the file exists do not matter.
TEST_F (PresetStoreTest, FactoryFolderCheckLooksOnlyAtTheDirectParent)
{
    TarnikCompressorAudioProcessor p;

    struct Case
    {
        juce::File file;
        bool inFactoryFolder;
    };

    // A similar folder name ("Drummer"), a "Drum" folder outside the root, a deeper nesting and an
    // empty File all give false.
    const Case cases[] = {
        { preset ("Drum", "Bass Boss"), true },
        { root().getChildFile ("Drum").getChildFile ("Mine.trkco"), true },
        { root().getChildFile ("Bass").getChildFile ("notes.txt"), true },
        { root().getChildFile ("Other").getChildFile ("x.trkco"), true },
        { root().getChildFile ("Drum").getChildFile ("sub").getChildFile ("x.trkco"), false },
        { root().getChildFile ("x.trkco"), false },
        { root().getChildFile ("Drummer").getChildFile ("x.trkco"), false },
        { documents().getChildFile ("Drum").getChildFile ("x.trkco"), false },
        { juce::File(), false },
    };

    for (auto c : cases)
        EXPECT_EQ (p.presetDirectory->checkIfTargetFileMainFile (c.file), c.inFactoryFolder) << c.file.getFullPathName();
}

TEST_F (PresetStoreTest, SavedNamesOnlyEverNamePlainChildren)
{
    TarnikCompressorAudioProcessor p;
    auto& store = *p.presetDirectory;

    // Decoys outside the preset root that an unchecked path would find.
    const auto outside = documents().getChildFile ("Elsewhere");
    ASSERT_TRUE (outside.createDirectory());
    ASSERT_TRUE (outside.getChildFile ("Bass Boss.trkco").replaceWithText (jsonOf (std::vector<double> (36, 0.5))));
    ASSERT_TRUE (documents().getChildFile ("Bass Boss.trkco").replaceWithText ("[]"));
    ASSERT_TRUE (root().getChildFile ("Bass Boss.trkco").replaceWithText ("[]"));
    ASSERT_TRUE (juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("Bass Boss.trkco").replaceWithText ("[]"));

    struct Case
    {
        juce::String folder, file, dirName;
        bool plainFolder;
    };

    // getTargetDirName returns the folder only for the first case, where Drum/Bass Boss.trkco
    // exists under exactly that name. A missing file, a name of a different case, or a name
    // containing a path all give "". isPlainName and getPresetFolder must both reject any folder
    // string holding a separator, "..", ".", "~" or nothing.
    const Case cases[] = {
        { "Drum", "Bass Boss", "Drum", true },
        { "Bass", "Bass Boss", "", true },
        { "Drum", "bass boss", "", true },
        { "Drum", "../Drum/Bass Boss", "", true },
        { "../Elsewhere", "Bass Boss", "", false },
        { outside.getFullPathName(), "Bass Boss", "", false },
        { "..", "Bass Boss", "", false },
        { ".", "Bass Boss", "", false },
        { "", "Bass Boss", "", false },
        { "~", "Bass Boss", "", false },
        { "Drum/", "Bass Boss", "", false },
        { "Drum/../Drum", "Bass Boss", "", false },
        { "Drum\\..\\Drum", "Bass Boss", "", false },
    };

    for (const auto& c : cases)
    {
        p.targetFolder = c.folder;
        p.savedTargetFile = c.file;
        EXPECT_EQ (store.getTargetDirName(), c.dirName) << c.folder << " / " << c.file;
        EXPECT_EQ (store.getPresetFolder (c.folder) != juce::File(), c.plainFolder) << c.folder;
        EXPECT_EQ (TarnikPresetDirectory::isPlainName (c.folder), c.plainFolder) << c.folder;
    }

    // A store built around an unsafe folder name lists nothing and points at no file.
    juce::String folder ("../Elsewhere"), openSaveDir, savedFile ("Not There");
    // Built directly around pointers to these three strings. With a folder name that is not plain,
    // it must list nothing, point at no file and leave the folder string unchanged.
    TarnikPresetDirectory unsafe ("TarnikStudio_VeldrinCompressor", p.parameters, &folder, &openSaveDir, &savedFile);
    EXPECT_TRUE (unsafe.targetFiles.isEmpty());
    EXPECT_EQ (unsafe.targetFile, juce::File());
    EXPECT_EQ (folder, "../Elsewhere");
}
