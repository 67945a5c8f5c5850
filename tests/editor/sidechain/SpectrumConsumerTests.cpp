#include "editor/sidechain/SpectrumConsumer.h"

#include "editor/sidechain/SpectrumSignals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace
{
using varncomp::DetectorSpectrum;
using varncomp::SpectrumConsumer;
using namespace std::chrono_literals;

// The detector ring's capacity in frames.
constexpr std::size_t ringFrames = 16384;

// A clock the test moves by hand.
struct ScriptedClock
{
    SpectrumConsumer::TimePoint time { 1s };
    SpectrumConsumer::TimePoint operator()() const { return time; }
};

struct ConsumerRig
{
    std::unique_ptr<DetectorSpectrum> spectrum = std::make_unique<DetectorSpectrum>();
    ScriptedClock clock;
    std::unique_ptr<SpectrumConsumer> consumer;
    varncomp::test::SineFrames sine;

    explicit ConsumerRig (double rate = 48000.0, double amplitude = 1.0)
        : sine { varncomp::test::binCentreHz (64.0, rate), rate, amplitude }
    {
        spectrum->setSampleRate (rate);
        spectrum->setActive (true);
        consumer = std::make_unique<SpectrumConsumer> (*spectrum, clock.time);
    }

    void pushSine (int frames)
    {
        std::vector<float> samples (static_cast<std::size_t> (frames));
        for (auto& s : samples)
            s = sine.next().left;
        pushSamples (samples);
    }

    void pushSamples (const std::vector<float>& samples)
    {
        const float* channels[] { samples.data() };
        spectrum->push (channels, 1, static_cast<int> (samples.size()));
    }

    float publishedBin (std::size_t k) const
    {
        std::array<float, DetectorSpectrum::spectrumBins> bins {};
        spectrum->copySpectrum (bins);
        return bins[k];
    }

    bool pass() { return consumer->runPass (clock); }
};
} // namespace

TEST (SpectrumConsumer, TakesAtMostFourThousandNinetySixFramesAPass)
{
    ConsumerRig rig;
    rig.pushSine (10000);
    EXPECT_TRUE (rig.pass());
    EXPECT_EQ (rig.spectrum->unread(), 10000u - 4096u);
    EXPECT_TRUE (rig.pass());
    EXPECT_TRUE (rig.pass());
    EXPECT_EQ (rig.spectrum->unread(), 0u);
    EXPECT_FALSE (rig.pass());
    EXPECT_GT (rig.publishedBin (64), -100.0f);
}

// A new rate bumps the generation: the display returns to the floor and the
// frames queued at the old rate are skipped.
TEST (SpectrumConsumer, GenerationBumpResetsToTheFloorAndSkipsTheQueue)
{
    ConsumerRig rig;
    rig.pushSine (8192);
    rig.pass();
    rig.pass();
    ASSERT_GT (rig.publishedBin (64), -100.0f);

    rig.pushSine (3000);
    rig.spectrum->setSampleRate (44100.0);
    EXPECT_FALSE (rig.pass());
    EXPECT_EQ (rig.spectrum->unread(), 0u);
    for (std::size_t k = 0; k < DetectorSpectrum::spectrumBins; ++k)
        ASSERT_EQ (rig.publishedBin (k), -120.0f) << k;
    EXPECT_NEAR (rig.consumer->analysis().smoothingCoefficient(), 0.792794f, 1.0e-5);
}

// After an overflow the samples before and after the gap do not belong to
// one window: 2000 sine samples followed by a full ring of silence must
// leave the sine's bin at the floor.
TEST (SpectrumConsumer, DropRestartsTheWindow)
{
    ConsumerRig rig;
    rig.pushSine (2000);
    rig.pass();
    rig.pushSamples (std::vector<float> (ringFrames + 1, 0.0f));
    ASSERT_EQ (rig.spectrum->droppedCount(), 1u);
    rig.pass();
    EXPECT_EQ (rig.publishedBin (64), -120.0f);
}

// However long the busy spell, the display holds 150 ms after the last data
// and then follows -120 + (S0 + 120) e^(-t / 0.1), t from the last data:
// at 200 ms that is e^-2 of the way, not the floor.
TEST (SpectrumConsumer, DecayAfterABusySpellCountsFromTheLastData)
{
    ConsumerRig rig;
    for (int i = 0; i < 100; ++i)
    {
        rig.pushSine (1024);
        ASSERT_TRUE (rig.pass());
        rig.clock.time += 10ms;
    }
    const auto lastData = rig.clock.time - 10ms;
    const float s0 = rig.publishedBin (64);
    ASSERT_GT (s0, -1.0f);

    rig.clock.time = lastData + 150ms;
    EXPECT_FALSE (rig.pass());
    EXPECT_EQ (rig.publishedBin (64), s0);

    rig.clock.time = lastData + 200ms;
    EXPECT_FALSE (rig.pass());
    EXPECT_NEAR (rig.publishedBin (64), -120.0 + (s0 + 120.0) * std::exp (-2.0), 1.0e-3);
}

namespace
{
using Nanoseconds = std::chrono::nanoseconds;

// A host that hands the plug-in one block of the sine every blockSize / rate
// seconds, beside a worker that passes back to back while frames wait and
// otherwise every 5 ms, as the thread does. Blocks are seen at the first
// pass at or after their time.
struct HostRun
{
    ConsumerRig& rig;
    int blockSize;
    double rate;
    SpectrumConsumer::TimePoint start = rig.clock.time;
    std::uint64_t blockLimit = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t blocks = 0;
    std::vector<SpectrumConsumer::TimePoint> arrivals;

    SpectrumConsumer::TimePoint blockTime (std::uint64_t block) const
    {
        const double seconds = static_cast<double> (block) * blockSize / rate;
        return start + std::chrono::duration_cast<Nanoseconds> (std::chrono::duration<double> (seconds));
    }

    // The time between the last two blocks seen: the host's period as the worker saw it.
    Nanoseconds lastInterval() const { return arrivals.back() - arrivals[arrivals.size() - 2]; }

    // Runs the host and the worker until `end`, calling check() after every pass.
    template <typename Check>
    void runUntil (SpectrumConsumer::TimePoint end, Check&& check)
    {
        while (rig.clock.time < end)
        {
            if (blocks < blockLimit && blockTime (blocks) <= rig.clock.time)
            {
                rig.pushSine (blockSize);
                arrivals.push_back (rig.clock.time);
                ++blocks;
            }
            const bool busy = rig.pass();
            check();
            if (! busy)
                rig.clock.time += 5ms;
        }
    }
};

// The decay once the hold is over: -120 + (S0 + 120) e^(-t / 0.1), t
// in seconds from the last data.
double decayedDb (float s0, Nanoseconds sinceLastData)
{
    return -120.0 + (s0 + 120.0) * std::exp (-std::chrono::duration<double> (sinceLastData).count() / 0.1);
}

// The data stopped at `lastData`: the display holds its reading for `hold`,
// then follows decayedDb() and empties the window, so 2047 new frames
// complete no analysis.
void expectHoldThenDecay (ConsumerRig& rig, SpectrumConsumer::TimePoint lastData, Nanoseconds hold)
{
    const float s0 = rig.publishedBin (64);
    rig.clock.time = lastData + hold;
    EXPECT_FALSE (rig.pass());
    EXPECT_EQ (rig.publishedBin (64), s0);

    for (const Nanoseconds after : { hold + 1ms, hold + 100ms, Nanoseconds (5s) })
    {
        rig.clock.time = lastData + after;
        EXPECT_FALSE (rig.pass());
        EXPECT_NEAR (rig.publishedBin (64), decayedDb (s0, after), 1.0e-3) << after.count() << " ns after the last data";
    }

    const float decayed = rig.publishedBin (64);
    rig.pushSine (2047);
    EXPECT_TRUE (rig.pass());
    EXPECT_EQ (rig.publishedBin (64), decayed);
}

// The lowest and highest readings seen.
struct ReadingRange
{
    float lowest = std::numeric_limits<float>::infinity();
    float highest = -std::numeric_limits<float>::infinity();

    void note (float reading)
    {
        lowest = std::min (lowest, reading);
        highest = std::max (highest, reading);
    }
};

// A sine of amplitude 0.5 at a bin centre reads 20 log10 0.5 = -6.02 dB in its bin.
constexpr double halfSineDb = -6.0206;
} // namespace

// Hosts that call the plug-in less often than every 150 ms (8192 frames at
// 44.1 kHz are 185.8 ms apart, at 48 kHz 170.7 ms, 4096 at 22.05 kHz
// 185.8 ms) must not see the display fall between their blocks: it holds
// for twice the last interval between arrivals and keeps its window across
// the gap. After the last block it holds for H = max(150 ms, 2 x that
// interval) and then decays as ever, from the last data, emptying the
// window.
TEST (SpectrumConsumer, ReadsTrueLevelsBetweenTheBlocksOfAnyHost)
{
    struct Row
    {
        const char* name;
        int blockSize;
        double rate;
    };
    for (const auto& row : { Row { "512 at 48 kHz", 512, 48000.0 }, Row { "8192 at 44.1 kHz", 8192, 44100.0 },
                             Row { "8192 at 48 kHz", 8192, 48000.0 }, Row { "4096 at 22.05 kHz", 4096, 22050.0 } })
    {
        SCOPED_TRACE (row.name);
        ConsumerRig rig (row.rate, 0.5);
        HostRun host { rig, row.blockSize, row.rate };

        // Settled: from the floor, 34 hops of 1024 frames bring the bin
        // within 0.1 dB at 48 kHz (0.807886^34 of 114 dB), fewer at lower
        // rates: under a second of audio, well inside the first 3 s.
        host.runUntil (host.start + 3s, [] {});
        ReadingRange readings;
        host.runUntil (host.start + 5s, [&] { readings.note (rig.publishedBin (64)); });
        EXPECT_NEAR (readings.lowest, halfSineDb, 0.5);
        EXPECT_NEAR (readings.highest, halfSineDb, 0.5);

        // The data stops.
        ASSERT_GE (host.arrivals.size(), 2u);
        expectHoldThenDecay (rig, host.arrivals.back(), std::max<Nanoseconds> (150ms, 2 * host.lastInterval()));
    }
}

namespace
{
// From the second block of a stream that starts after a pause on, the
// display never falls between blocks (a decay step drops it by at least
// 1 - e^-1.5 of its height above the floor), and it settles on the sine as
// a fresh stream does.
void expectResumedStreamReadsTrueLevels (ConsumerRig& rig, HostRun& resumed)
{
    float highest = -std::numeric_limits<float>::infinity();
    float largestFall = 0.0f;
    ReadingRange settled;
    const auto watch = [&]
    {
        if (resumed.arrivals.size() < 2)
            return;
        highest = std::max (highest, rig.publishedBin (64));
        largestFall = std::max (largestFall, highest - rig.publishedBin (64));
    };
    resumed.runUntil (resumed.start + 3s, watch);
    resumed.runUntil (resumed.start + 5s,
                      [&]
                      {
                          watch();
                          settled.note (rig.publishedBin (64));
                      });
    EXPECT_LT (largestFall, 0.5f);
    EXPECT_NEAR (settled.lowest, halfSineDb, 0.5);
    EXPECT_NEAR (settled.highest, halfSineDb, 0.5);
}
} // namespace

// Hosts stop calling the plug-in while their transport is stopped, and the
// worker keeps passing every 5 ms meanwhile. The hold follows the period the
// host kept before the pause: after one lone block the display holds for
// max(150 ms, 2 x that period) and then decays from the block,
// -120 + (S0 + 120) e^(-t / 0.1). A stream that resumes reads its true level
// between its blocks again from its second block on, whatever the block
// size before and after.
TEST (SpectrumConsumer, HoldFollowsTheHostsPeriodAcrossPauses)
{
    constexpr double rate = 48000.0;
    struct After
    {
        const char* name;
        int blockSize;
        std::uint64_t blocks;
    };
    constexpr auto endless = std::numeric_limits<std::uint64_t>::max();
    for (const std::chrono::seconds pause : { 1s, 60s, 600s })
        for (const int blockSizeBefore : { 512, 8192 })
            for (const auto& after : { After { "one 512-sample block", 512, 1 }, After { "one 8192-sample block", 8192, 1 },
                                       After { "512-sample blocks", 512, endless }, After { "8192-sample blocks", 8192, endless } })
            {
                SCOPED_TRACE (testing::Message()
                              << blockSizeBefore << "-sample blocks for 1 s, " << pause.count() << " s of pause, then " << after.name);
                ConsumerRig rig (rate, 0.5);
                HostRun before { rig, blockSizeBefore, rate };
                before.runUntil (before.start + 1s, [] {});
                ASSERT_GE (before.arrivals.size(), 2u);

                HostRun resumed { rig, after.blockSize, rate, before.arrivals.back() + pause, after.blocks };
                if (after.blocks == endless)
                {
                    expectResumedStreamReadsTrueLevels (rig, resumed);
                    continue;
                }
                // Until the block has been taken.
                resumed.runUntil (resumed.start + 1ms, [] {});
                ASSERT_EQ (resumed.arrivals.size(), 1u);
                expectHoldThenDecay (rig, resumed.arrivals.back(), std::max<Nanoseconds> (150ms, 2 * before.lastInterval()));
            }
}
