#include "engines/SteadyRun.h"
#include "engines/VariMuResearch.h"

#include <gtest/gtest.h>

namespace
{
using namespace varncomp;
using namespace varncomp::test;

constexpr double rate = 48000.0;

Parameters variMuDefaults (float slope = 0.75f, float kneeDb = 6.0f, float rangeDb = 60.0f)
{
    return lawControls (slope, kneeDb, rangeDb, 1.0f, 100.0f);
}

TEST (VariMuResearch, SteadyGainFollowsTheGrowingRatioLaw)
{
    // reduction = s x over^2 / (k + over), k = knee / 6 x 6.6667, limited by the range.
    const auto base = variMuDefaults();
    const SteadyLevelCase cases[] {
        { "30 dB under the threshold", -30.0, base, 0.0 },
        // over 6: 0.75 x 36 / (6.6667 + 6) = 2.131579
        { "6 dB over", -12.0, base, -2.131579 },
        // over 12: 0.75 x 144 / 18.6667 = 5.785714
        { "12 dB over", -6.0, base, -5.785714 },
        // over 18: 0.75 x 324 / 24.6667 = 9.851351
        { "18 dB over", 0.0, base, -9.851351 },
        // knee 0: k = 0, so reduction = s x over = 0.75 x 12
        { "hard knee, 12 dB over", -6.0, variMuDefaults (0.75f, 0.0f), -9.0 },
        // knee 72: k = 80; slope 1: 324 / 98 = 3.306122
        { "widest knee, limiting slope", 0.0, variMuDefaults (1.0f, 72.0f), -3.306122 },
        { "range 5 caps 9.85 dB", 0.0, variMuDefaults (0.75f, 6.0f, 5.0f), -5.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        VariMuResearch engine;
        engine.prepare (rate);
        const auto run = runSteady (signatureB (engine, c.params), { 1, { balancedDetectorAmplitude (c.levelDb) } }, 48000);
        ASSERT_FALSE (run.frames.empty());
        // 1e-4 dB: the level passes through single precision on its way to the law.
        EXPECT_NEAR (run.frames.back().gainDb[0], c.expectedGainDb, 1e-4);
        EXPECT_NEAR (run.reduction.back(), -c.expectedGainDb, 1e-4);
    }
}

// After a steady reduction, the threshold moves out of reach so the target
// is 0 and the gain releases; the ratio of successive gains is the release
// coefficient.
double firstReleaseRatio (Parameters params, double levelDb, float holdMs, int* holdSamplesSeen)
{
    VariMuResearch engine;
    engine.prepare (rate);
    params.holdMs = holdMs;
    const SteadyInput input { 1, { balancedDetectorAmplitude (levelDb) } };
    const auto steady = runSteady (signatureB (engine, params), input, 48000);
    params.thresholdDb = 100.0f;
    const auto released = runSteady (signatureB (engine, params), input, 512);

    int held = 0;
    while (held < 512 && released.frames[static_cast<size_t> (held)].gainDb[0] == steady.frames.back().gainDb[0])
        ++held;
    if (holdSamplesSeen != nullptr)
        *holdSamplesSeen = held;
    const double before = held == 0 ? steady.frames.back().gainDb[0] : released.frames[static_cast<size_t> (held - 1)].gainDb[0];
    return released.frames[static_cast<size_t> (held)].gainDb[0] / before;
}

TEST (VariMuResearch, ReleaseSlowsOnDeepReduction)
{
    // Steady at 9.851 dB reduction: factor 1 + 0.5 x tanh ((9.851 - 2) x 0.125) = 1.376840,
    // so the 100 ms release runs at 137.684 ms.
    EXPECT_NEAR (firstReleaseRatio (variMuDefaults(), 0.0, 0.0f, nullptr), coefficientForMs (137.6839743552409, rate), 1e-9);

    // At 2.13 dB reduction the factor is 1 + 0.5 tanh (0.0164) = 1.008224: still close to the set release.
    EXPECT_NEAR (firstReleaseRatio (variMuDefaults(), -12.0, 0.0f, nullptr),
                 coefficientForMs (100.0 * (1.0 + 0.5 * std::tanh ((2.131578947368421 - 2.0) * 0.125)), rate), 1e-9);
}

TEST (VariMuResearch, HoldLengthIsRoundedDown)
{
    // 1.99 ms at 48 kHz is 95.52 samples: the gain stays for 95, not 96.
    int held = 0;
    firstReleaseRatio (variMuDefaults(), 0.0, 1.99f, &held);
    EXPECT_EQ (held, 95);
}

} // namespace
