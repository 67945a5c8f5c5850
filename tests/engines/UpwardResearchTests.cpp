#include "engines/SteadyRun.h"
#include "engines/UpwardResearch.h"

#include <gtest/gtest.h>

namespace
{
using namespace varncomp;
using namespace varncomp::test;

constexpr double rate = 48000.0;

Parameters upwardDefaults (float slope = 0.5f, float kneeDb = 6.0f, float rangeDb = 60.0f)
{
    return lawControls (slope, kneeDb, rangeDb, 10.0f, 5.0f);
}

struct SteadyCase
{
    const char* name;
    SteadyInput input;
    Parameters params;
    double expectedBoostDb;
};

// under = threshold - level; boost = s x under^2 / (2 knee) inside the knee,
// s x (under - knee / 2) beyond it, limited to the range; faded in by
// smoothstep ((level + 90) / 12); never above threshold - held main level.
TEST (UpwardResearch, SteadyBoostBelowTheThreshold)
{
    const auto at = [] (double levelDb) { return SteadyInput { 1, { balancedDetectorAmplitude (levelDb) } }; };
    const SteadyCase cases[] {
        { "above the threshold", at (-10.0), upwardDefaults(), 0.0 },
        { "at the threshold", at (-18.0), upwardDefaults(), 0.0 },
        // under 2 (inside the knee): 0.5 x 4 / 12
        { "inside the knee", at (-20.0), upwardDefaults(), 0.1666667 },
        // under 22: 0.5 x (22 - 3)
        { "22 dB under", at (-40.0), upwardDefaults(), 9.5 },
        // under 42: 0.5 x 39
        { "42 dB under", at (-60.0), upwardDefaults(), 19.5 },
        { "range 10 caps 19.5 dB", at (-60.0), upwardDefaults (0.5f, 6.0f, 10.0f), 10.0 },
        // slope 1, knee 0: the whole 42 dB, exactly up to the threshold
        { "full slope lifts to the threshold", at (-60.0), upwardDefaults (1.0f, 0.0f), 42.0 },
        // under 67: 0.5 x 64 = 32, faded by smoothstep (5 / 12) = 0.376157
        { "faded in near -90 dBFS", at (-85.0), upwardDefaults(), 12.037037 },
        { "below -90 dBFS", at (-95.0), upwardDefaults(), 0.0 },
        // The sidechain at -60 asks for 19.5 dB, but the main signal's held
        // level of -25 dBFS leaves only 7 dB to the threshold.
        { "held main peak limits the boost",
          { 1, { balancedDetectorAmplitude (-25.0) }, 1, { balancedDetectorAmplitude (-60.0) } },
          upwardDefaults(),
          7.0 },
        { "main peak at the threshold: no boost",
          { 1, { balancedDetectorAmplitude (-18.0) }, 1, { balancedDetectorAmplitude (-60.0) } },
          upwardDefaults(),
          0.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        UpwardResearch engine;
        engine.prepare (rate);
        const auto run = runSteady (signatureB (engine, c.params), c.input, 48000);
        ASSERT_FALSE (run.frames.empty());
        // 2e-4 dB: the boost is taken in single precision.
        EXPECT_NEAR (run.frames.back().gainDb[0], c.expectedBoostDb, 2e-4);
        EXPECT_EQ (run.reduction.back(), 0.0f);
    }
}

TEST (UpwardResearch, FallingBoostAttacksRisingBoostWaitsOutTheHold)
{
    UpwardResearch engine;
    engine.prepare (rate);
    auto p = upwardDefaults();
    p.holdMs = 1.99f; // 95.52 samples, rounded down to 95
    const SteadyInput input { 1, { balancedDetectorAmplitude (-40.0) } };
    const auto steady = runSteady (signatureB (engine, p), input, 48000);
    ASSERT_NEAR (steady.frames.back().gainDb[0], 9.5, 2e-4);

    // Threshold -30: under 10, target 0.5 x 7 = 3.5; a falling boost follows the
    // 10 ms attack at once: 9.5 a + 3.5 (1 - a).
    p.thresholdDb = -30.0f;
    const double attack = coefficientForMs (10.0, rate);
    const auto falling = runSteady (signatureB (engine, p), input, 48000);
    EXPECT_NEAR (falling.frames[0].gainDb[0], steady.frames.back().gainDb[0] * attack + 3.5 * (1.0 - attack), 1e-6);
    ASSERT_NEAR (falling.frames.back().gainDb[0], 3.5, 2e-4);

    // Back to -18: the rising boost holds for 95 samples, then follows the
    // 5 ms release (factor 1).
    p.thresholdDb = -18.0f;
    const double release = coefficientForMs (5.0, rate);
    const auto rising = runSteady (signatureB (engine, p), input, 100);
    const double held = falling.frames.back().gainDb[0];
    EXPECT_EQ (rising.frames[94].gainDb[0], held);
    EXPECT_NEAR (rising.frames[95].gainDb[0], held * release + 9.5 * (1.0 - release), 1e-6);
}

} // namespace
