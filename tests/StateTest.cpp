#include "TestHelpers.h"

#include <string>

using namespace testhelpers;

namespace
{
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

    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes), 0x21324356u);
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), (juce::uint32) block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    const juce::String text (juce::CharPointer_UTF8 ((const char*) bytes + 8));
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Compressor "));
    EXPECT_FALSE (text.containsChar ('\n'));

    auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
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
    juce::Random rng (42);

    for (auto* parameter : a.parameters)
        parameter->setValueNotifyingHost (rng.nextFloat());

    a.sizeState = 1;
    a.tresholdVal = 0.25f;
    a.ratioVal = 0.5f;
    a.attackVal = 0.125f;
    a.releaseVal = 0.0625f;
    a.targetFolder = "Other";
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

    for (int size : { 0, 1, 8, 9, 64, 4096 })
    {
        juce::MemoryBlock random ((size_t) size);
        for (size_t i = 0; i < random.getSize(); ++i)
            random[i] = (char) rng.nextInt (256);
        blocks.push_back (random);
    }

    for (size_t cut : { (size_t) 4, (size_t) 8, (size_t) 9, (size_t) 40, good.getSize() / 2 })
        blocks.emplace_back (good.getData(), cut);

    auto wrongMagic = good;
    wrongMagic[0] = 'X';
    blocks.push_back (wrongMagic);

    auto zeroLength = good;
    zeroLength[4] = zeroLength[5] = zeroLength[6] = zeroLength[7] = 0;
    blocks.push_back (zeroLength);

    blocks.push_back (wrap (juce::XmlElement ("SomethingElse")));

    juce::MemoryBlock notXml;
    juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("x"), notXml);
    auto* raw = static_cast<char*> (notXml.getData());
    for (size_t i = 8; i + 1 < notXml.getSize(); ++i)
        raw[i] = '#';
    blocks.push_back (notXml);

    for (const auto& block : blocks)
    {
        p.setStateInformation (block.getData(), (int) block.getSize());
        ASSERT_EQ (snapshot (p), before);
        ASSERT_EQ (p.targetFolder, juce::String ("Other"));
    }

    p.setStateInformation (nullptr, 100);
    EXPECT_EQ (snapshot (p), before);
}

//==============================================================================
namespace
{
juce::MemoryBlock blockWithText (const char* text, size_t numBytes, juce::uint32 statedLength)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    out.writeInt (0x21324356);
    out.writeInt ((int) statedLength);
    out.write (text, numBytes);
    out.writeByte (0);
    return block;
}

juce::MemoryBlock blockWithText (const char* text, size_t numBytes)
{
    return blockWithText (text, numBytes, (juce::uint32) numBytes);
}

// Raw bytes: a juce::String would turn invalid UTF-8 into valid text.
juce::MemoryBlock blockWithText (const std::string& text)
{
    return blockWithText (text.data(), text.size());
}

// A block that would restore treshold -25 dB if it were accepted.
std::string stateText (const std::string& before, const std::string& inside)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?> " + before + "<Compressor treshold=\"0.5\" " + inside + "/>";
}

std::string repeated (const std::string& text, int times)
{
    std::string result;
    for (int i = 0; i < times; ++i)
        result += text;
    return result;
}
} // namespace

// Host projects are files that users share: a corrupt or hostile block must neither crash the
// plug-in (JUCE's parser reads past invalid UTF-8, recurses on entities and nesting) nor change it.
TEST (State, HostileBlocksChangeNothing)
{
    TarnikCompressorAudioProcessor p;
    setPlain (p, tarnikParameter::Treshold, -33.0f);
    const auto before = snapshot (p);

    const unsigned char truncatedUtf8[] = { 0x56, 0x43, 0x32, 0x21, 0x07, 0x00, 0x00, 0x00, 0x3c, 0x61, 0x20, 0x62, 0x3d, 0x22, 0xff };
    const juce::MemoryBlock invalidUtf8 (truncatedUtf8, sizeof (truncatedUtf8));

    const auto nested = "<?xml version=\"1.0\"?><Compressor treshold=\"0.5\">" + repeated ("<a>", 200000) + repeated ("</a>", 200000) + "</Compressor>";

    struct Case
    {
        const char* what;
        juce::MemoryBlock block;
    };

    const Case cases[] = {
        { "invalid UTF-8 at the end", invalidUtf8 },
        { "overlong UTF-8", blockWithText (stateText ({}, "Target_Folder=\"\xc0\xaf\"")) },
        { "UTF-8 surrogate", blockWithText (stateText ({}, "Target_Folder=\"\xed\xa0\x80\"")) },
        { "zero byte inside", blockWithText ("<Compressor treshold=\"0.5\"\0/>", 29) },
        { "self-referencing entity", blockWithText (stateText ("<!DOCTYPE Compressor [<!ENTITY e \"&e;&e;\">]>", "Target_Folder=\"&e;\"")) },
        { "external entity", blockWithText (stateText ("<!DOCTYPE Compressor SYSTEM \"/etc/passwd\">", {})) },
        { "comment", blockWithText (stateText ("<!-- hi -->", {})) },
        { "processing instruction", blockWithText (stateText ("<?x y?>", {})) },
        { "deeply nested elements", blockWithText (nested) },
        { "one nested element", blockWithText ("<Compressor treshold=\"0.5\"><a/></Compressor>") },
        { "CDATA", blockWithText ("<Compressor treshold=\"0.5\"><![CDATA[x]]></Compressor>") },
        { "unknown entity", blockWithText (stateText ({}, "Target_Folder=\"&nbsp;\"")) },
        { "reference to character 0", blockWithText (stateText ({}, "Target_Folder=\"&#0;\"")) },
        { "reference beyond Unicode", blockWithText (stateText ({}, "Target_Folder=\"&#xFFFFFFFF;\"")) },
        { "reference to a surrogate", blockWithText (stateText ({}, "Target_Folder=\"&#xD800;\"")) },
        { "oversized", blockWithText (stateText ({}, "Open_Save_Dir=\"" + repeated ("x", 300 * 1024) + "\"")) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        p.setStateInformation (c.block.getData(), (int) c.block.getSize());
        ASSERT_EQ (snapshot (p), before);
    }

    // Like JUCE's reader, a stated length past the end of the block reads up to the end.
    const std::string shortState ("<Compressor treshold=\"0.5\"/>");
    const auto longLength = blockWithText (shortState.data(), shortState.size(), 1u << 30);
    p.setStateInformation (longLength.getData(), (int) longLength.getSize());
    EXPECT_EQ (getPlain (p, tarnikParameter::Treshold), -25.0f);

    // The same checks pass what we write ourselves, non-ASCII paths included.
    p.openSaveDir = juce::CharPointer_UTF8 ("/home/j\xc3\xb3zef/Dokument\xc3\xa9/\xe2\x99\xab & \"<x>\"\n");
    p.savedTargetFile = juce::CharPointer_UTF8 ("\xf0\x9f\x8e\xb8 Tone");
    const auto saved = stateOf (p);
    TarnikCompressorAudioProcessor q;
    q.setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_EQ (snapshot (q), snapshot (p));
    EXPECT_EQ (q.openSaveDir, p.openSaveDir);
    EXPECT_EQ (q.savedTargetFile, p.savedTargetFile);
}

// One bad value must not spoil a project: it counts as missing (normalised 0, the bottom of the
// range) while every other value is restored.
TEST (State, BadNumbersCountAsMissing)
{
    const char* const badNumbers[] = { "nan", "NaN", "inf", "-inf", "1e9999999999", "99999999999999999999", "1e999",
                                       "1.5", "-0.25", "0x1p-1", " 0.5", "0.5 ", "0.5abc", "+0.5", ".5", "", "--1" };

    for (auto* bad : badNumbers)
    {
        SCOPED_TRACE (bad);
        TarnikCompressorAudioProcessor p;
        auto xml = juce::parseXML (juce::String::fromUTF8 ((const char*) stateOf (p).getData() + 8));
        ASSERT_NE (xml, nullptr);

        for (auto* name : { "mix", "release", "Treshold_Val", "Size_State" })
            xml->setAttribute (name, bad);

        xml->setAttribute ("attack", 0.25);
        xml->setAttribute ("Ratio_Val", 0.75);

        setPlain (p, tarnikParameter::Mix, 50.0f);
        p.sizeState = 1;
        const auto block = wrap (*xml);
        p.setStateInformation (block.getData(), (int) block.getSize());

        EXPECT_EQ (p.parameters[tarnikParameter::Mix]->getValue(), 0.0f);
        EXPECT_EQ (p.parameters[tarnikParameter::Release]->getValue(), 0.0f);
        EXPECT_EQ (p.tresholdVal.load(), 0.0f);
        EXPECT_EQ (p.sizeState.load(), 0);
        EXPECT_FLOAT_EQ (p.parameters[tarnikParameter::Attack]->getValue(), 0.25f);
        EXPECT_FLOAT_EQ (p.ratioVal.load(), 0.75f);
    }

    // Written by other versions or tools: still plain numbers.
    for (const auto& [text, expected] : { std::pair { "1", 1.0f }, std::pair { "0", 0.0f }, std::pair { "2.5e-1", 0.25f },
                                          std::pair { "-0.0", 0.0f }, std::pair { "0.50000000000000000000001", 0.5f } })
    {
        TarnikCompressorAudioProcessor p;
        auto xml = juce::parseXML (juce::String::fromUTF8 ((const char*) stateOf (p).getData() + 8));
        xml->setAttribute ("mix", text);
        xml->setAttribute ("Size_State", "-7");
        const auto block = wrap (*xml);
        p.setStateInformation (block.getData(), (int) block.getSize());
        EXPECT_FLOAT_EQ (p.parameters[tarnikParameter::Mix]->getValue(), expected) << text;
        EXPECT_EQ (p.sizeState.load(), -7);
    }
}

// The faults users met: NaN in the mix made every sample NaN, infinity in the release switched
// compression off until the next preparation.
TEST (State, NonFiniteValuesNeverReachTheAudio)
{
    for (auto* attribute : { "mix", "release", "treshold", "ratio", "inputgain", "outputgain" })
    {
        for (auto* bad : { "nan", "inf", "-inf" })
        {
            SCOPED_TRACE (juce::String (attribute) + "=" + bad);
            TarnikCompressorAudioProcessor p;
            setNeutral (p);
            p.prepareToPlay (48000.0, 512);

            auto xml = juce::parseXML (juce::String::fromUTF8 ((const char*) stateOf (p).getData() + 8));
            xml->setAttribute (attribute, bad);
            const auto block = wrap (*xml);
            p.setStateInformation (block.getData(), (int) block.getSize());

            const auto out = render (p, makeSine (2, 48000, 48000.0, 440.0, 0.9f), 512);

            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < out.getNumSamples(); ++i)
                    ASSERT_TRUE (std::isfinite (out.getSample (c, i))) << c << ":" << i;

            EXPECT_GT (out.getMagnitude (0, 24000, 24000), 0.0f);
        }
    }
}
