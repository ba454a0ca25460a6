// The audio path as hosts drive it: the input bytes are decoded into a sequence of host calls
// (parameter changes including non-finite values, blocks of 0 samples to more than prepared,
// hostile samples, sample-rate changes with and without preparation, bus layouts, state round
// trips). Outputs must stay finite and parameters within their ranges.
#include "FuzzSupport.h"

#include <cstring>
#include <iterator>
#include <limits>

namespace
{
using namespace fuzzsupport;

// Reads the fuzzer input one byte at a time and returns 0 after the end, so decoding never fails.
// isEmpty is what ends the step loop.
class Bytes
{
public:
    Bytes (const std::uint8_t* d, size_t n)
        : data (d)
        , size (n)
    {
    }

    bool isEmpty() const noexcept { return position >= size; }
    std::uint8_t next() noexcept { return position < size ? data[position++] : 0; }
    // Combines two bytes into a value from 0 to 65535.
    int nextInt16() noexcept { return next() | (next() << 8); }

    // Four bytes, the first in the lowest bits, are copied into a float's bit pattern, so any
    // float can appear, including NaNs, infinities and denormals.
    float nextFloat() noexcept
    {
        std::uint32_t bits = 0;
        for (int i = 0; i < 4; ++i)
            bits |= (std::uint32_t) next() << (8 * i);

        float value;
        std::memcpy (&value, &bits, sizeof (value));
        return value;
    }

private:
    const std::uint8_t* data;
    size_t size, position = 0;
};

// Chosen by a byte taken modulo the array's nine entries, ranging from 8 kHz to 384 kHz.
constexpr double sampleRates[] = { 8000.0, 11025.0, 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0, 384000.0 };

// A normalised value for a parameter write. Cases 0 to 4 are non-finite or outside 0 … 1, case 5
// is any bit pattern, and the rest stay in range: for example, byte 51 gives 0.2.
float anyValue (Bytes& in)
{
    switch (in.next() % 8)
    {
        case 0:
            return std::numeric_limits<float>::quiet_NaN();
        case 1:
            return std::numeric_limits<float>::infinity();
        case 2:
            return -std::numeric_limits<float>::infinity();
        case 3:
            return -1.0f;
        case 4:
            return 2.0f;
        case 5:
            return in.nextFloat();
        default:
            return (float) in.next() / 255.0f;
    }
}

// In the default case a byte maps to −2 … 2: byte 0 gives −2, and byte 255 gives 4 × 0.5 = 2.
float hostileSample (Bytes& in)
{
    switch (in.next() % 8)
    {
        case 0:
            return std::numeric_limits<float>::quiet_NaN();
        case 1:
            return std::numeric_limits<float>::infinity();
        case 2:
            return -std::numeric_limits<float>::max();
        case 3:
            return 1.0e38f;
        case 4:
            return std::numeric_limits<float>::denorm_min();
        case 5:
            return in.nextFloat();
        default:
            return 4.0f * ((float) in.next() / 255.0f - 0.5f);
    }
}

// Choice 0 is stereo without a side chain, 1 is stereo with a stereo side chain, 2 is stereo with
// a mono side chain, and 3 is mono with the side chain disabled.
juce::AudioProcessor::BusesLayout layoutFor (int choice)
{
    const auto main = choice == 3 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    const juce::AudioChannelSet sideChains[] = { juce::AudioChannelSet::disabled(), juce::AudioChannelSet::stereo(),
                                                 juce::AudioChannelSet::mono(), juce::AudioChannelSet::disabled() };
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (main);
    layout.inputBuses.add (sideChains[choice]);
    layout.outputBuses.add (main);
    return layout;
}

// Keeps the rate and block size last reported to the processor, so blocks can be sized against
// what the processor was told.
struct Host
{
    TarnikCompressorAudioProcessor& p;
    double sampleRate = 48000.0;
    int blockSize = 512;

    void prepare()
    {
        p.setRateAndBufferSizeDetails (sampleRate, blockSize);
        p.prepareToPlay (sampleRate, blockSize);
    }

    void processBlock (Bytes& in)
    {
        // From 0 to blockSize + 64 samples: with 512 prepared, anything from an empty block up to
        // 576 samples.
        const auto n = in.nextInt16() % (blockSize + 65);
        // At least one channel, and enough for the wider of the input and output buses.
        const auto channels = juce::jmax (1, p.getTotalNumInputChannels(), p.getTotalNumOutputChannels());
        juce::AudioBuffer<float> buffer (channels, n);
        // 0 gives silence, 1 to 3 give a sine, and 3 also plants hostile samples.
        const auto fill = in.next() % 4;

        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < n; ++i)
                buffer.setSample (c, i, fill == 0 ? 0.0f : 0.9f * (float) std::sin (0.01 * (i + 50 * c)));

        // A few hostile samples anywhere.
        if (fill == 3 && n > 0)
            for (int k = in.next() % 8; k >= 0; --k)
                buffer.setSample (in.next() % channels, in.nextInt16() % n, hostileSample (in));

        // Nothing is read from the MIDI buffer afterwards; it only satisfies processBlock's
        // signature.
        juce::MidiBuffer midi;
        p.processBlock (buffer, midi);
        // Only output channels are checked; any extra input channels may hold anything.
        checkFinite (buffer, p.getTotalNumOutputChannels());
    }

    void roundTripState()
    {
        juce::MemoryBlock state;
        p.getStateInformation (state);
        p.setStateInformation (state.getData(), (int) state.getSize());
    }

    void run (Bytes& in)
    {
        // Seven actions, with parameter writes taking two of them, so writes come up about twice
        // as often as any other action.
        switch (in.next() % 7)
        {
            case 0:
            case 1:
            {
                // Any byte picks a valid parameter through the modulo.
                auto* parameter = p.parameters[(size_t) (in.next() % tarnikParameter::numParameters)];
                parameter->setValueNotifyingHost (anyValue (in));
                break;
            }
            case 2:
                processBlock (in);
                break;
            case 3:
                sampleRate = sampleRates[in.next() % std::size (sampleRates)];
                // 1 to 4096 samples, so a block size of zero is never prepared.
                blockSize = 1 + in.nextInt16() % 4096;
                prepare();
                break;
            case 4: // a host that changes the rate without preparing again
                sampleRate = sampleRates[in.next() % std::size (sampleRates)];
                p.setRateAndBufferSizeDetails (sampleRate, blockSize);
                break;
            case 5:
                // Resources are released before the layout changes, and the processor is prepared
                // again for the new layout.
                p.releaseResources();
                p.setBusesLayout (layoutFor (in.next() % 4));
                prepare();
                break;
            default:
                roundTripState();
                break;
        }
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    Bytes in (data, size);
    // Each input starts from the same reset processor, so a failure depends only on that input's
    // bytes.
    Host host { session().reset() };

    // At most 64 host calls, however long the input is.
    for (int step = 0; step < 64 && ! in.isEmpty(); ++step)
        host.run (in);

    // However it ended, a full block of ordinary audio comes out finite.
    processTone (host.p, host.blockSize);
    // Parameter ranges are checked once, after every step and the final tone.
    checkParameters (host.p);
    return 0;
}
