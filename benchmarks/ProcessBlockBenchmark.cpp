// CPU cost of processBlock in the three configurations we compare against other compressors.
#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include "PluginProcessor.h"

using namespace tarnikParameter;

namespace
{
    // The three configurations that configure applies and the benchmarks at the bottom pass in by
    // value.
    enum class Setup
    {
        core,      // plain compressor: -20 dB, 4:1, 10/80 ms, everything else off
        bassBoss,  // a new instance as the user gets it
        everything // all auto modes, preamp, limiter, auto make-up, mix 50 %
    };

    // Converts a plain value through the parameter's own range to 0 … 1 and sets it with host
    // notification, so the processor receives it the way it would receive automation.
    void setPlain (TarnikCompressorAudioProcessor& p, ParameterID id, float plain)
    {
        auto* parameter = p.parameters[(size_t) id];
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
    }

    void configure (TarnikCompressorAudioProcessor& p, Setup setup)
    {
        // Returning before any write leaves every parameter at the value the constructor gave it.
        if (setup == Setup::bassBoss)
            return;

        // The same switch list is written for core and everything, so these two differ only in
        // these switches and in the mix.
        const auto on = setup == Setup::everything ? 1.0f : 0.0f;

        for (auto id : { IsAutoTreshold, IsAutoRatio, IsAutonAttack, IsAutoRelease, Preamp, Limiter, AutoMakeup })
            setPlain (p, id, on);

        // Side-chain switches and bypass are off in both written setups.
        for (auto id : { IsTresholdSideChainOn, IsRatioSideChainOn, IsAttackSideChainOn, IsReleaseSideChainOn, Bypass })
            setPlain (p, id, 0.0f);

        setPlain (p, Treshold, -20.0f);
        setPlain (p, Ratio, 4.0f);
        setPlain (p, Attack, 10.0f);
        setPlain (p, Release, 80.0f);
        setPlain (p, Mix, setup == Setup::everything ? 50.0f : 100.0f);
        setPlain (p, InputGain, 0.0f);
        setPlain (p, OutputGain, 0.0f);
    }

    // Drum-like programme: decaying hits over a quiet bed, about -25 dBFS RMS.
    juce::AudioBuffer<float> programme (int samples)
    {
        juce::AudioBuffer<float> b (2, samples);
        // A fixed seed gives the same noise in every run, so timings of different setups are
        // measured on identical input.
        juce::Random rng (1);

        for (int i = 0; i < samples; ++i)
        {
            // The envelope restarts every 24000 samples (half a second at 48 kHz) and falls by a
            // factor of e every 2400 samples: at i = 2400 it is about 0.37, and at i = 12000 it is
            // about 0.0067.
            const auto hit = std::exp (-(float) (i % 24000) / 2400.0f);
            const auto noise = rng.nextFloat() * 2.0f - 1.0f;
            b.setSample (0, i, 0.5f * hit * (float) std::sin (i * 0.013) + 0.02f * noise);
            b.setSample (1, i, 0.4f * hit * noise + 0.02f * (float) std::sin (i * 0.05));
        }

        return b;
    }

    void processBlock (benchmark::State& state, Setup setup)
    {
        // Declared before the processor so JUCE stays initialised for the processor's whole life
        // and is shut down after it.
        juce::ScopedJuceInitialiser_GUI juce;
        const auto blockSize = (int) state.range (0);

        TarnikCompressorAudioProcessor processor;
        configure (processor, setup);
        // configure runs before prepareToPlay, so preparation already sees the chosen settings.
        processor.prepareToPlay (48000.0, blockSize);

        // One second of programme at 48 kHz, which successive blocks walk through.
        const auto source = programme (48000);
        juce::AudioBuffer<float> block (2, blockSize);
        juce::MidiBuffer midi;
        int position = 0;

        for (auto _ : state)
        {
            // Wraps when a whole block no longer fits. With 1024-sample blocks, 46 blocks use
            // 47104 samples, the next would end at 48128, and the last 896 samples are never used.
            if (position + blockSize > source.getNumSamples())
                position = 0;

            // A fresh copy each iteration, because processBlock works in place and would otherwise
            // process its own output again.
            for (int c = 0; c < 2; ++c)
                block.copyFrom (c, 0, source, c, position, blockSize);

            processor.processBlock (block, midi);
            // Marks the output as read, so the compiler cannot drop the processing as unused.
            benchmark::DoNotOptimize (block.getReadPointer (0));
            position += blockSize;
        }

        // Counts stereo frames, so the items-per-second rate is comparable across block sizes.
        state.SetItemsProcessed (state.iterations() * blockSize);
        // Seconds per stereo frame, printed with an SI prefix (e.g. 5.6n = 5.6 ns).
        state.counters["time_per_frame"] = benchmark::Counter ((double) blockSize,
                                                               benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }
} // namespace

// Each Arg becomes state.range (0), the block size, so every setup is timed at 32, 64, 512 and
// 1024 samples.
BENCHMARK_CAPTURE (processBlock, core, Setup::core)->Arg (32)->Arg (64)->Arg (512)->Arg (1024);
BENCHMARK_CAPTURE (processBlock, bassBoss, Setup::bassBoss)->Arg (32)->Arg (64)->Arg (512)->Arg (1024);
BENCHMARK_CAPTURE (processBlock, everything, Setup::everything)->Arg (32)->Arg (64)->Arg (512)->Arg (1024);

BENCHMARK_MAIN();
