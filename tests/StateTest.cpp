/*
 * Checks the processor's saved state: getStateInformation writes one JUCE binary XML block whose
 * root holds every parameter as an attribute followed by eight extra values, and
 * setStateInformation reads it back. snapshot lists the normalised parameter values followed by
 * the four stored floats and the size state, stateOf saves a block, and wrap packs any XML element
 * the same way so edited or foreign XML can be fed in. The tests cover the byte layout, a full
 * round trip, absent attributes, and blocks that must be rejected without touching the processor.
 */
#include "TestHelpers.h"

using namespace testhelpers;

namespace
{
    // The three string fields are not part of the snapshot, so the tests compare them on their
    // own.
    std::vector<float> snapshot (TarnikCompressorAudioProcessor& p)
    {
        std::vector<float> v;
        for (auto* parameter : p.parameters)
            v.push_back (parameter->getValue());
        v.push_back (p.tresholdVal);
        v.push_back (p.ratioVal);
        v.push_back (p.attackVal);
        v.push_back (p.releaseVal);
        v.push_back ((float) p.sizeState.load());
        return v;
    }

    juce::MemoryBlock stateOf (TarnikCompressorAudioProcessor& p)
    {
        juce::MemoryBlock block;
        p.getStateInformation (block);
        return block;
    }

    juce::MemoryBlock wrap (const juce::XmlElement& xml)
    {
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (xml, block);
        return block;
    }
} // namespace

TEST (State, BlockLayoutAndAttributeOrder)
{
    TarnikCompressorAudioProcessor p;
    const auto block = stateOf (p);
    const auto* bytes = static_cast<const juce::uint8*> (block.getData());

    // A valid block needs more than 9 bytes: a 4-byte magic value, a 4-byte length and a trailing
    // zero byte.
    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes), 0x21324356u);
    // The length field counts only the XML text: for a 500-byte block it holds 500 - 4 - 4 - 1 =
    // 491.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), (juce::uint32) block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    // The text starts after the 8-byte header and ends at the trailing zero, which serves as its
    // terminator.
    const juce::String text (juce::CharPointer_UTF8 ((const char*) bytes + 8));
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Compressor "));
    EXPECT_FALSE (text.containsChar ('\n'));

    auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    // The 36 parameter attributes come first, in the order of the parameters array, then the 8
    // extra names in the fixed order listed below.
    ASSERT_EQ (xml->getNumAttributes(), 36 + 8);

    for (int i = 0; i < 36; ++i)
        EXPECT_EQ (xml->getAttributeName (i), p.parameters[(size_t) i]->getParameterID());

    const char* extras[] = { "Size_State", "Treshold_Val", "Ratio_Val", "Attack_Val", "Release_Val", "Target_Folder", "Saved_Target_File", "Open_Save_Dir" };
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (xml->getAttributeName (36 + i), juce::String (extras[i]));
}

TEST (State, RoundTripOfEveryParameterAndString)
{
    TarnikCompressorAudioProcessor a;
    // Seed 42 gives the same random parameter values on every run.
    juce::Random rng (42);

    for (auto* parameter : a.parameters)
        parameter->setValueNotifyingHost (rng.nextFloat());

    a.sizeState = 1;
    a.tresholdVal = 0.25f;
    a.ratioVal = 0.5f;
    a.attackVal = 0.125f;
    a.releaseVal = 0.0625f;
    a.targetFolder = "Other";
    // Ampersand, angle brackets and double quotes must survive XML escaping and come back
    // unchanged.
    a.savedTargetFile = "Yes Master & <friends>";
    a.openSaveDir = "/tmp/some \"quoted\" dir";

    TarnikCompressorAudioProcessor b;
    const auto block = stateOf (a);
    b.setStateInformation (block.getData(), (int) block.getSize());

    EXPECT_EQ (snapshot (a), snapshot (b));
    EXPECT_EQ (b.targetFolder, a.targetFolder);
    EXPECT_EQ (b.savedTargetFile, a.savedTargetFile);
    EXPECT_EQ (b.openSaveDir, a.openSaveDir);
}

TEST (State, MissingAttributesTakeTheBottomOfTheirRangeNotTheDefault)
{
    TarnikCompressorAudioProcessor p;
    auto xml = juce::parseXML (juce::String::fromUTF8 ((const char*) stateOf (p).getData() + 8));
    ASSERT_NE (xml, nullptr);

    for (auto* name : { "bypass", "mix", "treshold", "Size_State", "Ratio_Val", "Target_Folder" })
        xml->removeAttribute (name);

    // These non-default values are set before loading, so the checks below show that loading
    // overwrites them: an absent attribute takes the bottom of its range (bypass 0, mix 0,
    // treshold -50, size state 0, ratio value 0, empty folder), not the parameter's default.
    p.parameters[tarnikParameter::Bypass]->setValueNotifyingHost (1.0f);
    p.sizeState = 1;
    p.targetFolder = "Other";

    const auto block = wrap (*xml);
    p.setStateInformation (block.getData(), (int) block.getSize());

    EXPECT_EQ (p.parameters[tarnikParameter::Bypass]->getValue(), 0.0f);
    EXPECT_EQ (getPlain (p, tarnikParameter::Mix), 0.0f);
    EXPECT_EQ (getPlain (p, tarnikParameter::Treshold), -50.0f);
    EXPECT_EQ (p.sizeState.load(), 0);
    EXPECT_EQ (p.ratioVal.load(), 0.0f);
    EXPECT_TRUE (p.targetFolder.isEmpty());
}

TEST (State, GarbageBlocksChangeNothing)
{
    TarnikCompressorAudioProcessor p;
    setPlain (p, tarnikParameter::Treshold, -33.0f);
    p.targetFolder = "Other";
    const auto before = snapshot (p);
    const auto good = stateOf (p);

    std::vector<juce::MemoryBlock> blocks;
    juce::Random rng (7);

    // Random blocks of sizes below, at and above the 9-byte minimum, from seed 7 so failures
    // repeat.
    for (int size : { 0, 1, 8, 9, 64, 4096 })
    {
        juce::MemoryBlock random ((size_t) size);
        for (size_t i = 0; i < random.getSize(); ++i)
            random[i] = (char) rng.nextInt (256);
        blocks.push_back (random);
    }

    // Cuts of a valid block inside the magic, at the header's end, one byte into the text, 40
    // bytes in and halfway through.
    for (size_t cut : { (size_t) 4, (size_t) 8, (size_t) 9, (size_t) 40, good.getSize() / 2 })
        blocks.emplace_back (good.getData(), cut);

    auto wrongMagic = good;
    wrongMagic[0] = 'X';
    blocks.push_back (wrongMagic);

    auto zeroLength = good;
    // Sets the length field to zero while keeping the magic and the text.
    zeroLength[4] = zeroLength[5] = zeroLength[6] = zeroLength[7] = 0;
    blocks.push_back (zeroLength);

    // A well-formed block whose root element has a foreign name.
    blocks.push_back (wrap (juce::XmlElement ("SomethingElse")));

    juce::MemoryBlock notXml;
    juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("x"), notXml);
    auto* raw = static_cast<char*> (notXml.getData());
    // The loop stops one byte short of the end, so the trailing zero stays and only the text
    // becomes unparsable.
    for (size_t i = 8; i + 1 < notXml.getSize(); ++i)
        raw[i] = '#';
    blocks.push_back (notXml);

    // ASSERT stops at the first block that changes anything; the folder string is checked too
    // because the snapshot leaves it out.
    for (const auto& block : blocks)
    {
        p.setStateInformation (block.getData(), (int) block.getSize());
        ASSERT_EQ (snapshot (p), before);
        ASSERT_EQ (p.targetFolder, juce::String ("Other"));
    }

    // A null pointer with a non-zero size must also leave everything as it was.
    p.setStateInformation (nullptr, 100);
    EXPECT_EQ (snapshot (p), before);
}
