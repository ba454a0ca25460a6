// A preset file as the preset panel loads it: read, validated and applied to the parameters.
#include "FuzzSupport.h"
#include "TarnikPresetDirectory.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    using namespace fuzzsupport;

    auto& p = session().reset();
    auto& store = *p.presetDirectory;

    const auto file = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile ("fuzz.trkco");
    check (file.replaceWithData (data, size), "the preset file can be written");

    std::vector<float> before;
    for (auto* parameter : p.parameters)
        before.push_back (parameter->getValue());

    store.targetFile = file;
    store.loadTargetFileAsPreset();
    checkParameters (p);

    // Applied exactly when the reader accepts it, value by value as the parameters clamp them.
    const auto preset = tarnikPresetFile::parse (data, size);

    for (size_t n = 0; n < p.parameters.size(); ++n)
    {
        auto* parameter = p.parameters[n];
        const auto expected = tarnikPresetFile::isValid (preset)
                                  ? parameter->convertTo0to1 (parameter->convertFrom0to1 ((float) static_cast<double> (preset[(int) n])))
                                  : before[n];
        check (parameter->getValue() == expected, "a preset is applied exactly when it is valid");
    }

    check (p.compressor->autoEnabled.load(), "the automatic control resumes after a load");
    processTone (p, 256);
    return 0;
}
