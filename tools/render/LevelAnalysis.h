#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace veldrin
{
// Levels of the input and the output in short windows, for the summary and the plot.
class LevelAnalysis
{
public:
    static constexpr double windowSeconds = 0.01;
    static constexpr float floorDb = -120.0f;

    struct Window
    {
        float inputRmsDb, outputRmsDb, inputPeakDb, outputPeakDb;
        float gainReductionDb = 0.0f; // filled in by finish()
    };

    struct Summary
    {
        float inputPeakDb, inputRmsDb, outputPeakDb, outputRmsDb;
        float largestReductionDb, meanReductionDb;
    };

    LevelAnalysis (double sampleRate, int numChannels);

    // The same samples of the input and the output, `numChannels` channels each.
    void add (const juce::AudioBuffer<float>& input, const juce::AudioBuffer<float>& output, int numSamples);

    // Closes the last window and computes the gain reduction of every window. The
    // reduction is measured against the plug-in's static gain: `staticGainDb` (input plus
    // output gain), or the gain of the least-reduced passages of the render when that is
    // higher, which is where a make-up gain or a preamp leaves an uncompressed signal.
    void finish (float staticGainDb);

    const std::vector<Window>& getWindows() const noexcept { return windows; }
    const Summary& getSummary() const noexcept { return summary; }
    double getSampleRate() const noexcept { return sampleRate; }
    double getWindowLength() const noexcept { return (double) windowLength / sampleRate; }

    static float toDb (double power);

private:
    struct Accumulator
    {
        double sumOfSquares = 0.0;
        float peak = 0.0f;

        void add (const float* samples, int n);
    };

    void closeWindow();

    double sampleRate;
    int numChannels;
    int windowLength;
    int samplesInWindow = 0;
    Accumulator windowIn, windowOut, totalIn, totalOut;
    juce::int64 totalSamples = 0;
    std::vector<Window> windows;
    Summary summary {};
};
} // namespace veldrin
