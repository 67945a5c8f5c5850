#include "engines/SteadyRun.h"
#include "engines/VocalResearch.h"

#include <gtest/gtest.h>

namespace
{
using namespace varncomp;
using namespace varncomp::test;

constexpr double rate = 48000.0;

// The Vocal detector weighs peak 0.7 and RMS 0.3, scaled by 0.9357783286231675.
float vocalAmplitude (double levelDb)
{
    return amplitudeForLevel (levelDb, 1.0, 0.9357783286231675);
}

Parameters vocalDefaults (float slope = 0.75f, float kneeDb = 6.0f, float rangeDb = 60.0f)
{
    return lawControls (slope, kneeDb, rangeDb, 1.0f, 100.0f);
}

// Softplus law: offset = -0.9 (slope < 0.75) or -20 (slope - 0.75) - 0.9;
// over = level - threshold - offset; k = 0.12 / q, q = max (0.02, knee / 6) below
// knee 6, else (knee + 90) / 96; y = ln (1 + e^(k over)) / k (y = over when
// k over > 30); reduction = y x min (1, slope / 0.75), limited by the range.
TEST (VocalResearch, SteadyGainFollowsTheSoftplusLaw)
{
    const SteadyLevelCase cases[] {
        // over 12.9, k 0.12: ln (1 + e^1.548) / 0.12 = 14.506891
        { "12 dB over", -6.0, vocalDefaults(), -14.506891 },
        // over 0 at the centre: ln 2 / 0.12 = 5.776227
        { "at the curve's centre, 0.9 dB under", -18.9, vocalDefaults(), -5.776227 },
        // over -11.1: ln (1 + e^-1.332) / 0.12 = 1.952007, reduction below the threshold
        { "12 dB under the threshold still reduces", -30.0, vocalDefaults(), -1.952007 },
        // over -41.1: ln (1 + e^-4.932) / 0.12 = 0.059885
        { "42 dB under", -60.0, vocalDefaults(), -0.059885 },
        // knee 0: k = 0.12 / 0.02 = 6, z = 77.4 > 30, so y = over
        { "hard knee", -6.0, vocalDefaults (0.75f, 0.0f), -12.9 },
        // knee 72: q = 162 / 96, k = 0.071111: ln (1 + e^0.917333) / 0.071111 = 17.627453
        { "widest knee", -6.0, vocalDefaults (0.75f, 72.0f), -17.627453 },
        { "slope 0 never reduces", -6.0, vocalDefaults (0.0f), 0.0 },
        // slope 0.375 halves the 4:1 curve: 0.5 x 14.506891
        { "slope below 0.75 scales the curve", -6.0, vocalDefaults (0.375f), -7.253446 },
        // slope 0.9: offset -3.9, over 15.9: ln (1 + e^1.908) / 0.12 = 17.052913, scale stays 1
        { "slope 0.9: centre moves down, scale held at 1", -6.0, vocalDefaults (0.9f), -17.052913 },
        // slope 1: offset -5.9, over 17.9: ln (1 + e^2.148) / 0.12 = 18.819945
        { "limiting slope", -6.0, vocalDefaults (1.0f), -18.819945 },
        { "range 10 caps 14.5 dB", -6.0, vocalDefaults (0.75f, 6.0f, 10.0f), -10.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        VocalResearch engine;
        engine.prepare (rate);
        const auto run = runSteady (signatureB (engine, c.params), { 1, { vocalAmplitude (c.levelDb) } }, 48000);
        ASSERT_FALSE (run.frames.empty());
        // 2e-4 dB: the law runs in single precision.
        EXPECT_NEAR (run.frames.back().gainDb[0], c.expectedGainDb, 2e-4);
        EXPECT_NEAR (run.reduction.back(), -c.expectedGainDb, 2e-4);
    }
}

// Steady reduction, then the threshold goes out of reach: the first release
// step divides the gain by the release coefficient of the scaled release.
double firstReleaseRatio (const Parameters& steadyParams, double levelDb)
{
    VocalResearch engine;
    engine.prepare (rate);
    const SteadyInput input { 1, { vocalAmplitude (levelDb) } };
    const auto steady = runSteady (signatureB (engine, steadyParams), input, 48000);
    auto releasing = steadyParams;
    releasing.thresholdDb = 1000.0f;
    const auto run = runSteady (signatureB (engine, releasing), input, 4);
    return run.frames[0].gainDb[0] / steady.frames.back().gainDb[0];
}

TEST (VocalResearch, ReleaseSpeedsUpOnDeepReduction)
{
    struct Case
    {
        const char* name;
        double levelDb;
        float releaseMs;
        double expectedReleaseMs;
    };
    const Case cases[] {
        // 14.5 dB reduction (>= 9): factor 0.8
        { "deep reduction", -6.0, 100.0f, 80.0 },
        // 7.952 dB: t = 4.952 / 6 = 0.825388, 1 - 0.2 x smoothstep (t) = 0.816164
        { "between 3 and 9 dB", -15.0, 100.0f, 81.61641940068713 },
        // 1.95 dB (<= 3): factor 1
        { "light reduction", -30.0, 100.0f, 100.0 },
        // 2 ms x 0.8 = 1.6 ms, raised to the 5 ms floor
        { "scaled release below 5 ms", -6.0, 2.0f, 5.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto p = vocalDefaults();
        p.releaseMs = c.releaseMs;
        EXPECT_NEAR (firstReleaseRatio (p, c.levelDb), coefficientForMs (c.expectedReleaseMs, rate), 1e-9);
    }
}

} // namespace
