/*
 * Tests handOverEqBank, which moves a bank from EqBankRing into SidechainEQ when rendering in real
 * time and designs one on the spot when rendering offline. HandOverBench rebuilds the state right
 * after preparation. Each test publishes records, calls handOverEqBank with the current values and
 * the offline flag, then reads the fade state. It also checks the ring's applied key and flag, its
 * rebuild request count, and the gain the first band settles to.
 */
#include "sidechain/EqBankHandOver.h"
#include "sidechain/EqKeyTestSupport.h"
#include "sidechain/SidechainTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using namespace varncomp;
using namespace varncomp::testing;

// Records made with generation 3 are stale here; those with 4 are current.
constexpr std::uint64_t currentGeneration = 4;

// The state right after preparation: the equaliser runs the bell of +3 dB
// straight from the parameters, and the ring knows it.
struct HandOverBench
{
    EqBankRing ring;
    SidechainEQ eq;

    HandOverBench()
    {
        // Configures the bands straight from the +3 dB bell, so the running equaliser matches
        // appliedKey as set below.
        eq.prepare (48000.0);
        const auto bands = eqBandSettings (bellKey (3.0f));
        for (size_t b = 0; b < bands.size(); ++b)
            eq.configure (b, bands[b].shape, bands[b].frequencyHz, bands[b].gainDb, bands[b].q, bands[b].slopeDbPerOct);
        ring.sampleRate.store (48000.0);
        ring.generation.store (currentGeneration);
        ring.appliedKey = bellKey (3.0f);
        ring.applied = true;
    }

    // Fails the test if the ring has no room, so no row silently loses a record.
    void publish (const EqBankRecord& record) { ASSERT_TRUE (ring.tryPublish (record)); }

    // Lets any fade run out and reports the gain the first band ends up with.
    double settledBellGain()
    {
        // 1000 samples is longer than the 240-sample fade seen offline, so the reading is the
        // band's final gain.
        std::vector<float> silence (1000, 0.0f);
        float* channels[] { silence.data() };
        eq.process (channels, 1, 1000);
        return eq.activeSlots()[0].gainDb;
    }
};

// published goes into the ring in order; current holds the values at hand-over; appliedBefore is
// the ring's applied flag beforehand; the remaining fields are the expected results.
struct RealtimeRow
{
    const char* name;
    std::vector<EqBankRecord> published;
    EqSnapshot current;
    bool appliedBefore;
    bool fades;
    EqSnapshot appliedKeyAfter;
    std::uint64_t rebuildRequests;
};

TEST (EqBankHandOver, RealtimeAppliesTheNewestBankOfTheCurrentGeneration)
{
    const RealtimeRow rows[] {
        { "nothing published", {}, bellKey (6.0f), true, false, bellKey (3.0f), 0 },
        { "matching bank fades in", { recordFor (bellKey (6.0f), currentGeneration) }, bellKey (6.0f), true, true, bellKey (6.0f), 0 },
        { "bank of an older generation",
          { recordFor (bellKey (6.0f), currentGeneration - 1) },
          bellKey (6.0f),
          true,
          false,
          bellKey (3.0f),
          1 },
        // Automation moved on while the worker designed: the bank still comes
        // closer, and the current values are asked for.
        { "bank for values since changed fades in and asks for a rebuild",
          { recordFor (bellKey (6.0f), currentGeneration) },
          bellKey (9.0f),
          true,
          true,
          bellKey (6.0f),
          1 },
        { "behind bank of the values already running only asks for a rebuild",
          { recordFor (bellKey (3.0f), currentGeneration) },
          bellKey (9.0f),
          true,
          false,
          bellKey (3.0f),
          1 },
        { "bank of the values already running",
          { recordFor (bellKey (3.0f), currentGeneration) },
          bellKey (3.0f),
          true,
          false,
          bellKey (3.0f),
          0 },
        { "after a reset the running values fade in again",
          { recordFor (bellKey (3.0f), currentGeneration) },
          bellKey (3.0f),
          false,
          true,
          bellKey (3.0f),
          0 },
        { "bank of another rate is refused and forgotten",
          { recordFor (bellKey (6.0f), currentGeneration, 44100.0) },
          bellKey (6.0f),
          true,
          false,
          bellKey (3.0f),
          0 },
        { "only the newest of several counts",
          { recordFor (bellKey (1.0f), currentGeneration), recordFor (bellKey (2.0f), currentGeneration),
            recordFor (bellKey (6.0f), currentGeneration) },
          bellKey (6.0f),
          true,
          true,
          bellKey (6.0f),
          0 },
        { "the newest counts even when an older one matches",
          { recordFor (bellKey (6.0f), currentGeneration), recordFor (bellKey (9.0f), currentGeneration) },
          bellKey (6.0f),
          true,
          true,
          bellKey (9.0f),
          1 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        HandOverBench bench;
        bench.ring.applied = row.appliedBefore;
        for (const auto& record : row.published)
            bench.publish (record);

        // false selects the realtime path, which takes from the ring instead of designing.
        handOverEqBank (bench.ring, bench.eq, row.current, false);
        EXPECT_EQ (bench.eq.transitionSamplesLeft() > 0, row.fades);
        EXPECT_EQ (bench.ring.appliedKey, row.appliedKeyAfter);
        // applied turns true through a fade and is never cleared by a hand-over that does not
        // fade.
        EXPECT_EQ (bench.ring.applied, row.appliedBefore || row.fades);
        EXPECT_EQ (bench.ring.rebuildRequests.load(), row.rebuildRequests);
        // Every published record is taken, whether applied, refused or overtaken by a newer one.
        EXPECT_EQ (bench.ring.consumedCount(), bench.ring.publishedCount());
        // Without a fade the band keeps the +3 dB from preparation; with one it reaches the
        // applied key's gain, for example 9 dB in the last row.
        EXPECT_EQ (bench.settledBellGain(), row.fades ? static_cast<double> (row.appliedKeyAfter[eqKeyGain (0)]) : 3.0);
    }
}

TEST (EqBankHandOver, OfflineDesignsTheBankOnTheSpot)
{
    HandOverBench bench;
    bench.publish (recordFor (bellKey (9.0f), currentGeneration));

    handOverEqBank (bench.ring, bench.eq, bellKey (6.0f), true);
    // 240 samples at 48 kHz is a 5 ms fade.
    EXPECT_EQ (bench.eq.transitionSamplesLeft(), 240u);
    EXPECT_EQ (bench.ring.appliedKey, bellKey (6.0f));
    EXPECT_EQ (bench.ring.consumedCount(), 1u) << "the worker's bank is taken and discarded";

    // The next change waits for the running fade; unchanged values design nothing.
    handOverEqBank (bench.ring, bench.eq, bellKey (-6.0f), true);
    // The new design waits behind the running fade, yet appliedKey already names the newer values.
    EXPECT_TRUE (bench.eq.hasWaitingBank());
    EXPECT_EQ (bench.ring.appliedKey, bellKey (-6.0f));
    bench.eq.reset(); // with no fade left, a fresh design would show as a new one
    // The values equal appliedKey, so nothing is designed and no fade starts.
    handOverEqBank (bench.ring, bench.eq, bellKey (-6.0f), true);
    EXPECT_EQ (bench.eq.transitionSamplesLeft(), 0u);

    EXPECT_EQ (bench.ring.rebuildRequests.load(), 0u);
}

TEST (EqBankHandOver, OfflineKeepsTheBankWhenTheDesignRefuses)
{
    HandOverBench bench;
    // At 500 Hz the design is refused, so this call leaves the equaliser and appliedKey unchanged.
    bench.ring.sampleRate.store (500.0);
    handOverEqBank (bench.ring, bench.eq, bellKey (6.0f), true);

    auto broken = bellKey (6.0f);
    // A NaN Q is refused as well, even at a valid rate.
    broken[eqKeyQ (0)] = std::numeric_limits<float>::quiet_NaN();
    bench.ring.sampleRate.store (48000.0);
    handOverEqBank (bench.ring, bench.eq, broken, true);

    EXPECT_EQ (bench.eq.transitionSamplesLeft(), 0u);
    EXPECT_EQ (bench.ring.appliedKey, bellKey (3.0f));
    // Still the +3 dB from preparation after two refused designs.
    EXPECT_EQ (bench.settledBellGain(), 3.0);
}

TEST (EqBankHandOver, LeavingOfflineRenderingAsksForARebuild)
{
    HandOverBench bench;
    handOverEqBank (bench.ring, bench.eq, bellKey (6.0f), true);
    handOverEqBank (bench.ring, bench.eq, bellKey (6.0f), true);
    // Staying offline asks for no rebuild; the ring records the mode in lastNonRealtime.
    EXPECT_EQ (bench.ring.rebuildRequests.load(), 0u);
    EXPECT_TRUE (bench.ring.lastNonRealtime);

    handOverEqBank (bench.ring, bench.eq, bellKey (6.0f), false);
    // The first realtime pass after an offline one asks once for a rebuild, so the worker designs
    // for the current values.
    EXPECT_EQ (bench.ring.rebuildRequests.load(), 1u);
    EXPECT_FALSE (bench.ring.lastNonRealtime);
    handOverEqBank (bench.ring, bench.eq, bellKey (6.0f), false);
    // A second realtime pass does not ask again.
    EXPECT_EQ (bench.ring.rebuildRequests.load(), 1u);
}

} // namespace
