/*
 * Builds three synthetic input signals and drives a fresh processor through each case block by
 * block. Every main output sample, the meter readings, and the drained history points and accent
 * markers are folded into four FNV-1a hashes. Recorder owns the hashers and, when asked, copies
 * the float values into Streams. run picks the signal and setup by scenario, then for each block
 * applies the control schedule, processes, records, and advances the play head, in that order. All
 * noise is seeded and all schedules follow position or block index, so the results depend only on
 * the case.
 */
#include "regression/GoldenScenarios.h"

#include "support/ProcessorHarness.h"
#include "support/RingConsumer.h"
#include "support/ScriptedPlayHead.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>

namespace varntest::golden
{
namespace
{
constexpr double sampleRate = 48000.0;
// Styles 0 to 13 each run with every scenario and block size; scheduleChanges also wraps its style
// index with this count.
constexpr int numStyles = 14;
// With 14400 samples every size but 1 leaves a shorter last block (400 samples for 1000); 30000
// divides evenly by both 1 and 1000.
constexpr int blockSizes[] { 1, 17, 256, 1000, 2048 };

// 960 bpm: a quarter is 3000 samples, a bar 12000, so the accent memory
// remembers bars within a short signal.
constexpr double drumTempo = 960.0;
constexpr int quarter = 3000;

// Drums run for 30000 samples, two and a half bars of 12000, so the off-grid hit at 13000 falls
// inside the run.
int lengthOf (Scenario scenario)
{
    return scenario == Scenario::denseDrums ? 30000 : 14400;
}

// FNV-1a over the bit patterns; every NaN counts as the same NaN.
class Hasher
{
public:
    void add (float value)
    {
        // Canonicalising NaNs means a change of NaN payload or sign alone never changes a digest.
        if (std::isnan (value))
            value = std::numeric_limits<float>::quiet_NaN();
        // Floats mix as the four bytes of their bit pattern and integers as eight, lowest byte
        // first.
        mix (std::bit_cast<std::uint32_t> (value), 4);
    }

    void add (std::uint64_t value) { mix (value, 8); }
    // Signed values hash through their two's-complement pattern, so -1 and 2^64-1 hash alike.
    void add (std::int64_t value) { add (static_cast<std::uint64_t> (value)); }

    std::uint64_t value() const { return state; }

private:
    void mix (std::uint64_t bits, int bytes)
    {
        for (int b = 0; b < bytes; ++b)
        {
            state ^= (bits >> (8 * b)) & 0xffu;
            // One FNV-1a step per byte: XOR in the byte, then multiply by the 64-bit FNV prime,
            // wrapping modulo 2^64.
            state *= 0x100000001b3ull;
        }
    }

    // The 64-bit FNV-1a offset basis; a stream that received no values reports exactly this.
    std::uint64_t state = 0xcbf29ce484222325ull;
};

// Hashes every recorded value in its stream and, only when a Streams pointer was given, appends
// the float values to the matching vector. Integer fields such as generations, sample positions,
// counts and lane are hashed but never kept.
class Recorder
{
public:
    explicit Recorder (Streams* rawStreams) : streams (rawStreams) {}

    void audioSample (float value)
    {
        audio.add (value);
        // Only audio samples are counted, so the count is main channels times signal length: 14400
        // for the mono sweep.
        ++samples;
        keep (&Streams::audio, value);
    }

    void meter (float value)
    {
        meters.add (value);
        keep (&Streams::meters, value);
    }

    void point (const varncomp::HistoryPoint& p)
    {
        history.add (p.generation);
        history.add (p.endSample);
        history.add (static_cast<std::uint64_t> (p.sampleCount));
        for (const float level : p.levels)
            historyValue (level);
        for (const float reduction : p.reductions)
            historyValue (reduction);
    }

    void marker (const varncomp::accent::VisualMarker& m)
    {
        markers.add (m.generation);
        markers.add (m.outputSample);
        markers.add (m.onsetSample);
        markers.add (m.barNumber);
        markers.add (static_cast<std::int64_t> (m.lane));
        // The order here fixes the hash; reordering these six fields would change every marker
        // digest.
        for (const float value : { m.position, m.barLength, m.score, m.amount, m.levelDb, m.prominence })
        {
            markers.add (value);
            keep (&Streams::markers, value);
        }
    }

    Digests digests() const { return { audio.value(), meters.value(), history.value(), markers.value(), samples }; }

private:
    void historyValue (float value)
    {
        history.add (value);
        keep (&Streams::history, value);
    }

    // The pointer to member chooses which Streams vector receives the value, so all four streams
    // share this one null check.
    void keep (std::vector<float> Streams::*stream, float value)
    {
        if (streams != nullptr)
            (streams->*stream).push_back (value);
    }

    Streams* streams;
    Hasher audio, meters, history, markers;
    std::uint64_t samples = 0;
};

// Kick on every quarter, snare on 2 and 4, hats on every sixteenth, and one
// hit off the grid in the second bar; a NaN and two infinities on the way.
Signal denseDrums (int length)
{
    Signal signal = constant (2, length, 0.0f);
    // Fixed seed, so the noise in the hats and snare is the same on every run and at every block
    // size.
    std::mt19937 generator (7);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    // Each hit is an exponentially decaying mix of a sine at toneHz and noise weighted by
    // noiseShare. It is cut off after eight decay constants (20000 samples for the kick's 2500)
    // and added in, so tails overlap. A pan of 0.1 scales left by 0.9 and right by 1.1.
    const auto addHit = [&] (int at, float gain, double decaySamples, double toneHz, float noiseShare, float pan)
    {
        for (int i = at; i < length && i < at + static_cast<int> (8.0 * decaySamples); ++i)
        {
            const double t = i - at;
            const double envelope = std::exp (-t / decaySamples);
            const float tone = static_cast<float> (std::sin (2.0 * juce::MathConstants<double>::pi * toneHz * t / sampleRate));
            const float value = gain * static_cast<float> (envelope) * ((1.0f - noiseShare) * tone + noiseShare * noise (generator));
            signal[0][static_cast<size_t> (i)] += value * (1.0f - pan);
            signal[1][static_cast<size_t> (i)] += value * (1.0f + pan);
        }
    };
    // Ten beats fit, at 0 to 27000; odd beats add the snare, and every beat has four hats 750
    // samples apart, the first louder.
    for (int beat = 0; beat * quarter < length; ++beat)
    {
        addHit (beat * quarter, 0.9f, 2500.0, 55.0, 0.05f, 0.0f);
        if (beat % 2 == 1)
            addHit (beat * quarter, 0.6f, 1200.0, 190.0, 0.7f, 0.1f);
        for (int sixteenth = 0; sixteenth < 4; ++sixteenth)
            addHit (beat * quarter + sixteenth * quarter / 4, sixteenth == 0 ? 0.3f : 0.15f, 150.0, 7000.0, 0.95f, -0.3f);
    }
    // Sample 12000 + 1000 = 13000, a third of a quarter after beat 4, which is inside the second
    // bar.
    addHit (4 * quarter + quarter / 3, 0.8f, 1500.0, 120.0, 0.5f, 0.2f);

    signal[0][9000] = std::numeric_limits<float>::quiet_NaN();
    signal[1][17001] = std::numeric_limits<float>::infinity();
    signal[0][17002] = -std::numeric_limits<float>::infinity();
    return signal;
}

// Mono main (a logarithmic sweep, 40 Hz to 16 kHz) then a stereo sidechain
// (a steady low tone and noise bursts), with one infinity in the sidechain.
Signal sweepWithSidechain (int length)
{
    // Channel 0 is the mono main input and channels 1 and 2 are the stereo sidechain, matching
    // setMonoMainStereoSidechain.
    Signal signal = constant (3, length, 0.0f);
    double phase = 0.0;
    for (int i = 0; i < length; ++i)
    {
        // 40 Hz times 400 to the power i/length rises from 40 Hz towards 16 kHz; accumulating
        // phase keeps the sine continuous as the frequency moves.
        const double frequency = 40.0 * std::pow (400.0, static_cast<double> (i) / length);
        phase += 2.0 * juce::MathConstants<double>::pi * frequency / sampleRate;
        signal[0][static_cast<size_t> (i)] = 0.7f * static_cast<float> (std::sin (phase));
    }
    const auto bursts = noise (1, length, 0.8f, 3)[0];
    for (int i = 0; i < length; ++i)
    {
        signal[1][static_cast<size_t> (i)] =
            0.5f * static_cast<float> (std::sin (2.0 * juce::MathConstants<double>::pi * 90.0 * i / sampleRate));
        signal[2][static_cast<size_t> (i)] =
            (i / 1200) % 3 == 0 ? bursts[static_cast<size_t> (i)] : 0.01f * bursts[static_cast<size_t> (i)];
    }
    signal[2][7000] = std::numeric_limits<float>::infinity();
    return signal;
}

Signal changingMaterial (int length)
{
    Signal signal = noise (2, length, 0.25f, 5);
    for (int i = 0; i < length; ++i)
    {
        const float tone = 0.6f * static_cast<float> (std::sin (2.0 * juce::MathConstants<double>::pi * 220.0 * i / sampleRate));
        // The level alternates every 2000 samples between full and a tenth; the right channel
        // carries the tone inverted at half level.
        const float swell = (i / 2000) % 2 == 0 ? 1.0f : 0.1f;
        signal[0][static_cast<size_t> (i)] = swell * (signal[0][static_cast<size_t> (i)] + tone);
        signal[1][static_cast<size_t> (i)] = swell * (signal[1][static_cast<size_t> (i)] - 0.5f * tone);
    }
    signal[1][5000] = std::numeric_limits<float>::quiet_NaN();
    return signal;
}

void setUpDrums (ProcessorHarness& harness)
{
    harness.set ("auto_gain", 1.0f);
    harness.set ("accent_surprise", 0.8f);
    harness.set ("accent_depth", 6.0f);
    harness.set ("attack_ms", 2.0f);
    harness.set ("release_ms", 80.0f);
    harness.set ("hold_ms", 3.0f);
    harness.set ("threshold_db", -24.0f);
}

void setUpSweep (ProcessorHarness& harness)
{
    harness.set ("sc_1_shape", 2.0f); // Low Cut, 96 dB/oct
    harness.set ("sc_1_freq", 60.0f);
    harness.set ("sc_1_slope", 7.0f);
    harness.set ("sc_2_shape_ext", 1.0f); // High Cut, 72 dB/oct
    harness.set ("sc_2_freq", 9000.0f);
    harness.set ("sc_2_slope", 6.0f);
    harness.set ("sc_3_shape", 1.0f); // Bell
    harness.set ("sc_3_freq", 2500.0f);
    harness.set ("sc_3_gain", 9.0f);
    harness.set ("sc_4_shape_ext", 2.0f); // Low Shelf
    harness.set ("sc_4_gain", -6.0f);
    harness.set ("sc_5_shape_ext", 4.0f); // Notch
    harness.set ("sc_5_freq", 500.0f);
    harness.set ("sc_6_shape_ext", 7.0f); // Tilt Shelf
    harness.set ("sc_6_gain", 3.0f);
    harness.set ("saturation_amount", 70.0f);
    harness.set ("stereo_link", 60.0f);
    harness.set ("dry_db", -12.0f);
}

// Controls that follow the position in the signal, so that every block size
// sees the same schedule at its own block boundaries.
void scheduleSweep (ProcessorHarness& harness, int position)
{
    // Long stretches with the switch off and on, and one short gap.
    const bool saturation = (position / 2400) % 2 == 1 || (position >= 9700 && position < 9850);
    // On from 2400 to 4799, 7200 to 9599 and 12000 to 14399, plus 9700 to 9849. Only block starts
    // are sampled, so that 150-sample stretch is seen with blocks of 1, 17 and 256 (at 9728) but
    // not with 1000 or 2048.
    harness.set ("saturation_enabled", saturation ? 1.0f : 0.0f);
    // The external sidechain toggles every 3600 samples and is on from 3600 to 7199 and from 10800
    // on.
    harness.set ("sidechain_external", (position / 3600) % 2 == 1 ? 1.0f : 0.0f);
    // Moves band 3 from 1000 Hz to 2439.9 Hz at position 14399, in coarser steps for larger
    // blocks.
    harness.set ("sc_3_freq", 1000.0f + 0.1f * static_cast<float> (position));
}

void scheduleChanges (ProcessorHarness& harness, int blockIndex, int firstStyle)
{
    // Seeded from block index and style, so each block gets the same values on every run. The
    // order of the draws below decides which value goes to which control, so inserting or
    // reordering a call changes every later value.
    std::mt19937 generator (static_cast<unsigned> (blockIndex) + 1000u * static_cast<unsigned> (firstStyle));
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    const auto between = [&] (float low, float high) { return low + (high - low) * unit (generator); };

    // Steps the style by 5 modulo 14; since 5 and 14 share no factor, fourteen consecutive blocks
    // visit every style once.
    harness.set ("style", static_cast<float> ((firstStyle + 5 * blockIndex) % numStyles));
    harness.set ("threshold_db", between (-50.0f, -5.0f));
    harness.set ("ratio", between (1.0f, 20.0f));
    harness.set ("knee_db", between (0.0f, 24.0f));
    harness.set ("range_db", between (6.0f, 60.0f));
    harness.set ("attack_ms", between (0.05f, 60.0f));
    harness.set ("release_ms", between (10.0f, 900.0f));
    harness.set ("hold_ms", between (0.0f, 20.0f));
    harness.set ("wet_db", between (-12.0f, 6.0f));
    // These ternaries take one draw for the choice and a second only when the range is used, so
    // the number of draws per block varies.
    harness.set ("dry_db", unit (generator) < 0.5f ? -60.0f : between (-30.0f, 0.0f));
    harness.set ("input_gain_db", between (-6.0f, 12.0f));
    harness.set ("output_gain_db", between (-6.0f, 6.0f));
    harness.set ("stereo_link", unit (generator) < 0.3f ? 100.0f : between (0.0f, 100.0f));
    harness.set ("auto_gain", unit (generator) < 0.5f ? 1.0f : 0.0f);
    harness.set ("bypass", unit (generator) < 0.1f ? 1.0f : 0.0f);
    harness.set ("saturation_enabled", unit (generator) < 0.3f ? 1.0f : 0.0f);
    harness.set ("saturation_amount", between (0.0f, 100.0f));
}

// Mono main input and output with a stereo second input bus, for the three-channel sweep signal;
// run sets this before prepare.
void setMonoMainStereoSidechain (VarnProcessor& processor)
{
    auto layout = processor.getBusesLayout();
    layout.inputBuses.getReference (0) = juce::AudioChannelSet::mono();
    layout.outputBuses.getReference (0) = juce::AudioChannelSet::mono();
    layout.inputBuses.getReference (1) = juce::AudioChannelSet::stereo();
    processor.setBusesLayout (layout);
}

using HistoryDrain = RingConsumer<varncomp::HistoryCollector<1024>, varncomp::HistoryPoint>;
using MarkerDrain = RingConsumer<varncomp::accent::VisualMarkerCollector<1024>, varncomp::accent::VisualMarker>;
} // namespace

std::string Case::name() const
{
    // Indexed by the enum's value, so this array must follow the declaration order of Scenario.
    static const char* const names[] { "Drums", "Sweep", "Changes" };
    return std::string (names[static_cast<int> (scenario)]) + "_Style" + std::to_string (style) + "_Block" + std::to_string (blockSize);
}

std::vector<Case> allCases()
{
    std::vector<Case> cases;
    // 3 × 14 × 5 = 210 cases, ordered by scenario, then style, then block size.
    for (const auto scenario : { Scenario::denseDrums, Scenario::sweepWithSidechain, Scenario::changesEveryBlock })
        for (int style = 0; style < numStyles; ++style)
            for (const int blockSize : blockSizes)
                cases.push_back ({ scenario, style, blockSize });
    return cases;
}

Digests run (const Case& which, Streams* streams)
{
    ProcessorHarness harness;
    auto& processor = harness.processor();
    // Offline the audio thread designs the detector banks itself, so no
    // worker thread decides when a bank arrives.
    processor.setNonRealtime (true);

    const int length = lengthOf (which.scenario);
    Signal input;
    switch (which.scenario)
    {
        case Scenario::denseDrums:
            input = denseDrums (length);
            setUpDrums (harness);
            break;
        case Scenario::sweepWithSidechain:
            setMonoMainStereoSidechain (processor);
            input = sweepWithSidechain (length);
            setUpSweep (harness);
            break;
        case Scenario::changesEveryBlock:
            input = changingMaterial (length);
            break;
    }
    // For changesEveryBlock the per-block schedule overrides this from the first block on.
    harness.set ("style", static_cast<float> (which.style));

    ScriptedPlayHead playHead;
    playHead.bpm = drumTempo;
    // Only the drums play the transport, so only that scenario sees a moving play head.
    playHead.playing = which.scenario == Scenario::denseDrums;
    processor.setPlayHead (&playHead);
    harness.prepare (sampleRate, which.blockSize);

    Recorder recorder (streams);
    HistoryDrain history (processor.getHistoryCollector());
    MarkerDrain markers (processor.getMarkerCollector());

    const int channels = static_cast<int> (input.size());
    const int mainChannels = processor.getMainBusNumInputChannels();
    // One buffer carries all input channels, main and sidechain; only the output of the main
    // channels is recorded.
    juce::AudioBuffer<float> buffer (channels, which.blockSize);
    juce::MidiBuffer midi;
    int blockIndex = 0;
    for (int start = 0; start < length; start += which.blockSize, ++blockIndex)
    {
        if (which.scenario == Scenario::sweepWithSidechain)
            scheduleSweep (harness, start);
        else if (which.scenario == Scenario::changesEveryBlock)
            scheduleChanges (harness, blockIndex, which.style);

        const int count = std::min (which.blockSize, length - start);
        // With avoidReallocating set, a shorter last block (400 samples for 14400 at 1000) reuses
        // the storage.
        buffer.setSize (channels, count, false, false, true);
        for (int c = 0; c < channels; ++c)
            buffer.copyFrom (c, 0, input[static_cast<size_t> (c)].data() + start, count);
        processor.processBlock (buffer, midi);

        for (int i = 0; i < count; ++i)
            for (int c = 0; c < mainChannels; ++c)
                recorder.audioSample (buffer.getSample (c, i));
        // Read once per block, so the meter stream holds five values per block and differs between
        // block sizes.
        const auto meters = processor.getMeters();
        for (const float value :
             { meters.gainReductionDb, meters.inputPeakDb, meters.outputPeakDb, meters.accentInPeakDb, meters.accentOutPeakDb })
            recorder.meter (value);
        for (const auto& point : history.drain())
            recorder.point (point);
        for (const auto& marker : markers.drain())
            recorder.marker (marker);
        // Advanced by the block just processed, so the next block's position starts where this one
        // ended.
        playHead.advance (count, sampleRate);
    }
    // The play head is a local declared after the harness and is destroyed first, so the processor
    // must not be left pointing at it.
    processor.setPlayHead (nullptr);
    return recorder.digests();
}

std::string format (const Digests& digests)
{
    // Four 16-digit hex fields, four spaces and at most 20 decimal digits make 88 characters, well
    // within 128.
    char text[128];
    std::snprintf (text, sizeof (text), "%016llx %016llx %016llx %016llx %llu", static_cast<unsigned long long> (digests.audio),
                   static_cast<unsigned long long> (digests.meters), static_cast<unsigned long long> (digests.history),
                   static_cast<unsigned long long> (digests.markers), static_cast<unsigned long long> (digests.samples));
    return text;
}

} // namespace varntest::golden
