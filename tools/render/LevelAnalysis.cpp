/*
 * Measures the input and output levels of a render in short windows and derives each window's gain
 * reduction from them. add() feeds matching input and output blocks into per-window sums of
 * squares and peaks, and closes a window each time it fills. closeWindow() turns those sums into
 * dB and folds them into running totals. finish() must follow the last add(): it closes the
 * partial window, fills the summary and gives every active window its reduction against a
 * reference gain.
 */
#include "LevelAnalysis.h"

#include <algorithm>
#include <cmath>

namespace veldrin
{
// A window is at least one sample long; at 48000 Hz and 0.01 s it holds 480 samples.
LevelAnalysis::LevelAnalysis (double rate, int channels)
    : sampleRate (rate)
    , numChannels (channels)
    , windowLength (juce::jmax (1, juce::roundToInt (rate * windowSeconds)))
{
}

// Takes a mean square or a squared peak, so 10·log10 gives dB: 0.01 becomes -20 dB. Zero and
// anything below floorDb become floorDb.
float LevelAnalysis::toDb (double power)
{
    return power > 0.0 ? juce::jmax (floorDb, (float) (10.0 * std::log10 (power))) : floorDb;
}

void LevelAnalysis::Accumulator::add (const float* samples, int n)
{
    for (int i = 0; i < n; ++i)
    {
        sumOfSquares += (double) samples[i] * samples[i];
        peak = juce::jmax (peak, std::abs (samples[i]));
    }
}

void LevelAnalysis::add (const juce::AudioBuffer<float>& input, const juce::AudioBuffer<float>& output, int numSamples)
{
    for (int start = 0; start < numSamples;)
    {
        // Takes only what fits in the current window, so a window can span blocks: 512 samples
        // into an empty 480-sample window go in as 480, then 32.
        const auto n = juce::jmin (numSamples - start, windowLength - samplesInWindow);

        for (int ch = 0; ch < numChannels; ++ch)
        {
            windowIn.add (input.getReadPointer (ch, start), n);
            windowOut.add (output.getReadPointer (ch, start), n);
        }

        samplesInWindow += n;
        start += n;

        if (samplesInWindow == windowLength)
            closeWindow();
    }
}

void LevelAnalysis::closeWindow()
{
    // finish() calls this even when the last block ended exactly on a window boundary; the early
    // return keeps an empty window out of the list.
    if (samplesInWindow == 0)
        return;

    // Counts samples over all channels, so the RMS is of the channels combined.
    const auto count = (double) samplesInWindow * numChannels;
    windows.push_back ({ toDb (windowIn.sumOfSquares / count), toDb (windowOut.sumOfSquares / count),
                         toDb ((double) windowIn.peak * windowIn.peak), toDb ((double) windowOut.peak * windowOut.peak) });

    for (auto [window, total] : { std::pair { &windowIn, &totalIn }, std::pair { &windowOut, &totalOut } })
    {
        total->sumOfSquares += window->sumOfSquares;
        total->peak = juce::jmax (total->peak, window->peak);
        *window = {};
    }

    totalSamples += samplesInWindow;
    samplesInWindow = 0;
}

void LevelAnalysis::finish (float staticGainDb)
{
    closeWindow();

    // The minimum of 1 avoids dividing by zero when nothing was added; the zero sums then read as
    // floorDb.
    const auto count = juce::jmax (1.0, (double) totalSamples * numChannels);
    summary = { toDb ((double) totalIn.peak * totalIn.peak), toDb (totalIn.sumOfSquares / count),
                toDb ((double) totalOut.peak * totalOut.peak), toDb (totalOut.sumOfSquares / count),
                0.0f, 0.0f };

    // Windows far below the programme carry more noise than level and say nothing about
    // the compressor.
    auto loudestWindow = floorDb;

    for (const auto& w : windows)
        loudestWindow = juce::jmax (loudestWindow, w.inputRmsDb);

    // The floor is 50 dB under the loudest window but never below -70 dB: a loudest window of -10
    // dB gives -60, and one of -30 dB gives -70.
    const auto activeFloor = juce::jmax (-70.0f, loudestWindow - 50.0f);
    const auto isActive = [activeFloor] (const Window& w)
    { return w.inputRmsDb > activeFloor && w.inputRmsDb > floorDb; };

    // The least-reduced part of the programme shows the gain of an idle compressor; a high
    // percentile rather than the maximum keeps single odd windows from setting it.
    std::vector<float> gains;

    for (const auto& w : windows)
        if (isActive (w))
            gains.push_back (w.outputRmsDb - w.inputRmsDb);

    auto referenceDb = staticGainDb;

    if (! gains.empty())
    {
        // The index of the 95th percentile, for example 95 of 101 gains.
        const auto high = gains.begin() + (std::ptrdiff_t) ((gains.size() - 1) * 95 / 100);
        std::nth_element (gains.begin(), high, gains.end());
        referenceDb = juce::jmax (referenceDb, *high);
    }

    double sum = 0.0;
    int active = 0;

    for (auto& w : windows)
    {
        if (! isActive (w))
            continue;

        // Clamped at zero: with a 0 dB reference, a window whose output is 6 dB below its input
        // gets 6 dB. Inactive windows keep 0.
        w.gainReductionDb = juce::jmax (0.0f, referenceDb - (w.outputRmsDb - w.inputRmsDb));
        summary.largestReductionDb = juce::jmax (summary.largestReductionDb, w.gainReductionDb);
        sum += w.gainReductionDb;
        ++active;
    }

    summary.meanReductionDb = active > 0 ? (float) (sum / active) : 0.0f;
}
} // namespace veldrin
