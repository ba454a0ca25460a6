#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace veldrin
{
// A synthesised 20-second drum-and-bass loop in stereo: hard kicks and snares over a sub
// bass, with two quiet breakdowns, so a compressor has both transients and soft passages
// to work on. The same every time.
struct DemoProgramme
{
    static constexpr double sampleRate = 48000.0;
    static constexpr double lengthSeconds = 20.0;

    static juce::AudioBuffer<float> render();
};
} // namespace veldrin
