// The saved state block as a host hands it back from a project file.
#include "FuzzSupport.h"

namespace
{
struct Restored
{
    std::vector<float> values;
    juce::StringArray texts;
};

Restored restoredState (TarnikCompressorAudioProcessor& p)
{
    Restored r;

    for (auto* parameter : p.parameters)
        r.values.push_back (parameter->getValue());

    for (auto* stored : { &p.tresholdVal, &p.ratioVal, &p.attackVal, &p.releaseVal })
        r.values.push_back (stored->load());

    r.texts = { juce::String (p.sizeState.load()), p.targetFolder, p.savedTargetFile, p.openSaveDir };
    return r;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    using namespace fuzzsupport;

    if (size > (size_t) std::numeric_limits<int>::max())
        return 0;

    auto& p = session().reset();
    p.setStateInformation (data, (int) size);
    checkParameters (p);

    // Whatever was restored saves to a block that restores the same settings (values to within
    // the rounding of a normalised value through its plain value).
    const auto first = restoredState (p);
    juce::MemoryBlock saved;
    p.getStateInformation (saved);
    p.setStateInformation (saved.getData(), (int) saved.getSize());
    const auto second = restoredState (p);

    check (first.texts == second.texts, "texts survive a save and restore");

    for (size_t i = 0; i < first.values.size(); ++i)
        check (std::abs (first.values[i] - second.values[i]) <= 1.0e-6f, "values survive a save and restore");

    processTone (p, 256);
    return 0;
}
