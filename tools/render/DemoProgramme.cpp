/*
 * Synthesises a fixed stereo drum loop with bass and a pad into a buffer. render steps through
 * sixteenth notes at 172 BPM, adds kick, snare and hat voices through Mixer and records each
 * kick's time. addBass then uses those times to duck the bass, and addPad fills the breakdown bars
 * with a chord. All randomness comes from one juce::Random with a fixed seed, used in a fixed
 * order, and the result is finally scaled so its peak sits at -0.3 dB.
 */
#include "DemoProgramme.h"

#include <cmath>

namespace veldrin
{
namespace
{
    constexpr double twoPi = juce::MathConstants<double>::twoPi;
    constexpr double tempo = 172.0;
    // 60 / 172 / 4 ≈ 0.0872 s per step, so a 16-step bar lasts about 1.395 s.
    constexpr double stepSeconds = 60.0 / tempo / 4.0; // a sixteenth note
    constexpr int stepsPerBar = 16;

    enum class Section
    {
        full,
        breakdown
    };

    // Bars count from 0, so the breakdowns are the fifth, sixth, eleventh and twelfth bars; every
    // later bar is full.
    Section sectionOfBar (int bar) { return (bar == 4 || bar == 5 || bar == 10 || bar == 11) ? Section::breakdown : Section::full; }

    // Adds voices into a borrowed buffer, which must outlive the Mixer.
    class Mixer
    {
    public:
        explicit Mixer (juce::AudioBuffer<float>& b)
            : buffer (b)
        {
        }

        // Adds `voice(t, channel)` from `startSeconds` on for `lengthSeconds`.
        template <typename Voice>
        void add (double startSeconds, double lengthSeconds, float pan, Voice&& voice)
        {
            // The end is clipped to the buffer, so a voice starting past the end adds nothing. For
            // each sample the voice is called for channel 0 and then channel 1, and the kick and
            // BrightNoise rely on that order.
            const auto start = (int) std::lround (startSeconds * DemoProgramme::sampleRate);
            const auto length = (int) std::lround (lengthSeconds * DemoProgramme::sampleRate);
            const auto end = juce::jmin (buffer.getNumSamples(), start + length);
            // Constant-power panning: pan 0 gives both channels √0.5 ≈ 0.707, and pan 1 gives left
            // 0 and right 1.
            const float gains[] = { std::sqrt (0.5f * (1.0f - pan)), std::sqrt (0.5f * (1.0f + pan)) };

            for (int i = start; i < end; ++i)
            {
                const auto t = (double) (i - start) / DemoProgramme::sampleRate;

                for (int ch = 0; ch < 2; ++ch)
                    buffer.addSample (ch, i, gains[ch] * voice (t, ch));
            }
        }

    private:
        juce::AudioBuffer<float>& buffer;
    };

    // A noise source per channel, high-passed by a first difference so it sounds like metal.
    struct BrightNoise
    {
        // Draws from a shared generator, so every hit uses up numbers from the one seeded
        // sequence.
        explicit BrightNoise (juce::Random& r)
            : random (r)
        {
        }

        float next (int channel)
        {
            const auto white = random.nextFloat() * 2.0f - 1.0f;
            // Halving the first difference of two values in [-1, 1) keeps the result within ±1;
            // last keeps one previous value per channel.
            const auto bright = 0.5f * (white - last[channel]);
            last[channel] = white;
            return bright;
        }

        juce::Random& random;
        float last[2] {};
    };

    void addKick (Mixer& mix, juce::Random& random, double at, float level)
    {
        // Each kick seeds its own click generator from the shared one. Phase is integrated step by
        // step because the pitch changes over time.
        auto kick = [level, phase = 0.0, lastT = 0.0, click = juce::Random (random.nextInt())] (double t, int channel) mutable
        {
            // Phase advances only on channel 0, so channel 1 reads the same phase for that sample.
            if (channel == 0)
            {
                // The pitch falls from 155 Hz towards 45 Hz with a 30 ms time constant, while the
                // body decays over 200 ms.
                const auto frequency = 45.0 + 110.0 * std::exp (-t / 0.03);
                phase += twoPi * frequency * (t - lastT);
                lastT = t;
            }

            const auto body = std::sin (phase) * std::exp (-t / 0.2);
            // The click is noise that dies away within a few milliseconds, with a 2 ms time
            // constant.
            const auto transient = (click.nextFloat() * 2.0f - 1.0f) * std::exp (-t / 0.002) * 0.3;
            return level * (float) (body + transient);
        };

        // Each kick lasts 0.5 s and sits in the centre.
        mix.add (at, 0.5, 0.0f, kick);
    }

    void addSnare (Mixer& mix, juce::Random& random, double at, float level)
    {
        auto snare = [level, noise = BrightNoise (random)] (double t, int channel) mutable
        {
            // A 185 Hz tone decaying over 50 ms, under a bright noise rattle decaying over 120 ms.
            const auto tone = std::sin (twoPi * 185.0 * t) * std::exp (-t / 0.05) * 0.5;
            const auto rattle = noise.next (channel) * 1.6 * std::exp (-t / 0.12);
            return level * (float) (tone + rattle);
        };

        mix.add (at, 0.4, 0.05f, snare);
    }

    void addHat (Mixer& mix, juce::Random& random, double at, float level, float pan)
    {
        auto hat = [level, noise = BrightNoise (random)] (double t, int channel) mutable
        {
            // A short burst of bright noise with a 25 ms decay.
            return level * noise.next (channel) * 2.0f * (float) std::exp (-t / 0.025);
        };

        mix.add (at, 0.15, pan, hat);
    }

    // A detuned sub bass, ducked after each kick, playing one note per half bar.
    void addBass (juce::AudioBuffer<float>& buffer, const std::vector<double>& kickTimes)
    {
        // Eight notes, one per half bar, so the pattern repeats every four bars.
        const double notes[] = { 41.2, 41.2, 49.0, 36.7, 41.2, 55.0, 49.0, 36.7 };
        const auto halfBar = stepSeconds * stepsPerBar / 2.0;
        double phase[2] {};
        size_t nextKick = 0;
        double lastKick = -10.0;
        float fade = 0.0f;

        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto t = i / DemoProgramme::sampleRate;
            const auto bar = (int) (t / (stepSeconds * stepsPerBar));
            const auto target = sectionOfBar (bar) == Section::full ? 1.0f : 0.0f;
            // A one-pole fade moves 0.05% of the way to its target each sample, so the bass glides
            // in and out at section changes instead of clicking.
            fade += (target - fade) * 0.0005f;

            // kickTimes must be ascending, which render guarantees by adding kicks in step order;
            // this catches lastKick up to t.
            while (nextKick < kickTimes.size() && kickTimes[nextKick] <= t)
                lastKick = kickTimes[nextKick++];

            // Just after a kick the gain is 0.25, recovering with a 90 ms time constant; the
            // initial lastKick of -10 leaves the bass unducked before the first kick.
            const auto duck = 1.0 - 0.75 * std::exp (-(t - lastKick) / 0.09);
            const auto frequency = notes[(size_t) (t / halfBar) % std::size (notes)];

            for (int ch = 0; ch < 2; ++ch)
            {
                // The channels are detuned by ±0.35 Hz, and the phases are accumulated per channel
                // so they slowly drift apart.
                phase[ch] += twoPi * (frequency + (ch == 0 ? -0.35 : 0.35)) / DemoProgramme::sampleRate;
                // Weaker second and third harmonics are added on top of the fundamental.
                const auto wave = std::sin (phase[ch]) + 0.3 * std::sin (2.0 * phase[ch]) + 0.12 * std::sin (3.0 * phase[ch]);
                buffer.addSample (ch, i, (float) (0.26 * fade * duck * wave));
            }
        }
    }

    // A soft chord that swells in the breakdowns.
    void addPad (juce::AudioBuffer<float>& buffer)
    {
        const double chord[] = { 164.8, 196.0, 246.9, 293.7 };
        float fade = 0.0f;

        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto t = i / DemoProgramme::sampleRate;
            const auto bar = (int) (t / (stepSeconds * stepsPerBar));
            const auto target = sectionOfBar (bar) == Section::breakdown ? 1.0f : 0.0f;
            // This fade is slower than the bass's, at 0.0002 of the way per sample.
            fade += (target - fade) * 0.0002f;

            // Sample time is skipped while the pad is silent; fade is updated first, so it still
            // rises when a breakdown begins.
            if (fade < 1.0e-5f)
                continue;

            for (int ch = 0; ch < 2; ++ch)
            {
                double sum = 0.0;

                for (size_t n = 0; n < std::size (chord); ++n)
                    sum += std::sin (twoPi * chord[n] * (1.0 + (ch == 0 ? -0.002 : 0.002) * (double) (n + 1)) * t);

                // The swell moves between 0.5 and 1.0 at 0.4 Hz.
                const auto swell = 0.75 + 0.25 * std::sin (twoPi * 0.4 * t);
                buffer.addSample (ch, i, (float) (0.016 * fade * swell * sum));
            }
        }
    }
} // namespace

juce::AudioBuffer<float> DemoProgramme::render()
{
    // Truncation sets the length to whole samples.
    juce::AudioBuffer<float> buffer (2, (int) (sampleRate * lengthSeconds));
    buffer.clear();

    juce::Random random (0x5eed);
    Mixer mix (buffer);
    std::vector<double> kickTimes;
    // Truncation means a partial step at the end is never started.
    const auto numSteps = (int) (lengthSeconds / stepSeconds);

    for (int step = 0; step < numSteps; ++step)
    {
        const auto bar = step / stepsPerBar;
        const auto s = step % stepsPerBar;
        const auto at = step * stepSeconds;

        // Breakdown bars get only a quiet hat on steps 2, 6, 10 and 14.
        if (sectionOfBar (bar) == Section::breakdown)
        {
            if (s % 4 == 2)
                addHat (mix, random, at, 0.06f, 0.3f);

            continue;
        }

        // Fill steps are 12–15 of bars where bar % 4 == 1 or bar == 9.
        const auto fill = (bar % 4 == 1 || bar == 9) && s >= 12;

        // The kick plays on steps 0 and 10, and also on step 7 in odd bars.
        if (s == 0 || s == 10 || (bar % 2 == 1 && s == 7))
        {
            addKick (mix, random, at, 0.95f);
            kickTimes.push_back (at);
        }

        // The branch order sets priority: step 12 plays the full 0.8 snare even in a fill. Fill
        // steps 13–15 rise through 0.42, 0.54 and 0.66, and step 14 takes its fill level, not
        // 0.18.
        if (s == 4 || s == 12)
            addSnare (mix, random, at, 0.8f);
        else if (fill)
            addSnare (mix, random, at, 0.3f + 0.12f * (float) (s - 12));
        else if (s == 7 || s == 14)
            addSnare (mix, random, at, 0.18f);

        // Hats play on even steps, and on every step from bar 6 onwards. Even steps are panned
        // left and odd steps right, and steps 2, 6, 10 and 14 are accented.
        if (s % 2 == 0 || bar >= 6)
            addHat (mix, random, at, s % 4 == 2 ? 0.16f : 0.09f, s % 2 == 0 ? -0.35f : 0.35f);
    }

    // The bass comes after the drum loop because it needs the full list of kick times.
    addBass (buffer, kickTimes);
    addPad (buffer);

    const auto peak = buffer.getMagnitude (0, buffer.getNumSamples());
    // Normalises the peak to -0.3 dB, a gain of about 0.966 relative to the loudest sample.
    buffer.applyGain (juce::Decibels::decibelsToGain (-0.3f) / peak);
    return buffer;
}
} // namespace veldrin
