#include "engines/BusResearch.h"
#include "engines/MasteringResearch.h"
#include "engines/OptoCurrent.h"
#include "engines/SmoothResearch.h"

#include "EngineTables.h"
#include "SignatureABench.h"
#include "support/RowName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

// All numbers hold for 48 kHz. One-pole coefficient exp(-1 / (tau x 48000)).

namespace
{
using varncomp::BusResearch;
using varncomp::MasteringResearch;
using varncomp::OptoCurrent;
using varncomp::Parameters;
using varncomp::SmoothResearch;
using varntest::constantSignal;
using varntest::controls;
using varntest::DetectorLevel;
using varntest::DetectorLevelRow;
using varntest::ReleaseStep;
using varntest::ReleaseStepRow;
using varntest::SteadyGain;
using varntest::SteadyGainRow;
using varntest::operator<<;

constexpr double rate = 48000.0;
constexpr float nan = std::numeric_limits<float>::quiet_NaN();

// ---------------------------------------------------------------------------
// Steady state for a constant of amplitude A: peak A and mean square A^2, so
// level = (peak weight + RMS weight) x A x factor: A for Opto, Smooth and Bus,
// 1.1147572655570148 A for Mastering (+0.943 dB). Gain by the soft knee with
// threshold -18, slope 0.75.

INSTANTIATE_TEST_SUITE_P (
    Levelling, SteadyGain,
    testing::Values (
        // 0.25 = -12.0412 dB, over 5.9588.
        // Opto knee 6 is raised to 18 (k/2 = 9): -0.75 x (5.9588 + 9)^2 / 36
        SteadyGainRow { "opto knee 6 works as 18", &varntest::settledGainDb<OptoCurrent>, 0.25f, 6, -4.661785471 },
        SteadyGainRow { "opto knee NaN works as 18", &varntest::settledGainDb<OptoCurrent>, 0.25f, nan, -4.661785471 },
        SteadyGainRow { "opto knee -5 works as 18", &varntest::settledGainDb<OptoCurrent>, 0.25f, -5, -4.661785471 },
        SteadyGainRow { "opto knee 40", &varntest::settledGainDb<OptoCurrent>, 0.25f, 40, -6.317430998 }, // (5.9588 + 20)^2 / 80
        SteadyGainRow { "opto knee 100 works as 72", &varntest::settledGainDb<OptoCurrent>, 0.25f, 100,
                        -9.169483917 }, // (5.9588 + 36)^2 / 144
        // Others keep knee 6: above it, -0.75 x 5.9588
        SteadyGainRow { "smooth", &varntest::settledGainDb<SmoothResearch>, 0.25f, 6, -4.469100130 },
        SteadyGainRow { "bus", &varntest::settledGainDb<BusResearch>, 0.25f, 6, -4.469100130 },
        // 0.5 = -6.0206 dB: -0.75 x 11.9794
        SteadyGainRow { "smooth half scale", &varntest::settledGainDb<SmoothResearch>, 0.5f, 6, -8.984550065 },
        // Mastering: 0.5 x 1.11476 = -5.0770 dB, over 12.9230: -9.6923
        SteadyGainRow { "mastering half scale", &varntest::settledGainDb<MasteringResearch>, 0.5f, 6, -9.692254739 },
        // Mastering: 0.25 x 1.11476 = -11.0976 dB, over 6.9024: -5.1768
        SteadyGainRow { "mastering quarter scale", &varntest::settledGainDb<MasteringResearch>, 0.25f, 6, -5.176804804 }),
    varntest::RowName {});

// ---------------------------------------------------------------------------
// Detector mix: from peak 1 and mean square 0.5 (a sine's), one silent sample
// gives (wP x d + wR x sqrt(m x 0.5)) x factor, d and m the engine's peak
// decay (30 ms) and mean-square coefficients.

INSTANTIATE_TEST_SUITE_P (Levelling, DetectorLevel,
                          testing::Values (
                              // 0.5 d + 0.5 sqrt(m 0.5), 3 ms
                              DetectorLevelRow { "opto", &varntest::detectorLevel<OptoCurrent>, 0.851980801780 },
                              // 0.1 d + 0.9 sqrt(m 0.5), 12 ms
                              DetectorLevelRow { "smooth", &varntest::detectorLevel<SmoothResearch>, 0.735774495257 },
                              // 0.35 d + 0.65 sqrt(m 0.5), 5 ms
                              DetectorLevelRow { "bus", &varntest::detectorLevel<BusResearch>, 0.808419892903 },
                              // (0.2 d + 0.8 sqrt(m 0.5)) x 1.1147572655570148, 8 ms
                              DetectorLevelRow { "mastering", &varntest::detectorLevel<MasteringResearch>, 0.852578055006 }),
                          varntest::RowName {});

// ---------------------------------------------------------------------------
// Release: one silent sample from gain state -g with memory M0. The memory is
// first updated, M = mc M0 + (1 - mc) g (mc = exp(-1/9600), 200 ms), then the
// release time is base x scale, kept within 5 .. 10000 ms; the new state is
// -g exp(-1 / (time x 48)).
//   Opto and Smooth scale: 1 + clamp(M/12, 0, 1); Bus: 1 + 0.5 clamp(M/12, 0, 1).

INSTANTIATE_TEST_SUITE_P (
    Levelling, ReleaseStep,
    testing::Values (
        ReleaseStepRow { "opto deep memory doubles", &varntest::gainAfterOneReleaseStep<OptoCurrent>, 100, 24, 24,
                         -23.997500130204 }, // 200 ms
        ReleaseStepRow { "smooth deep memory doubles", &varntest::gainAfterOneReleaseStep<SmoothResearch>, 100, 24, 24, -23.997500130204 },
        ReleaseStepRow { "bus deep memory one and a half", &varntest::gainAfterOneReleaseStep<BusResearch>, 100, 24, 24,
                         -23.996666898137 },                                                                                // 150
        ReleaseStepRow { "opto 6 dB memory", &varntest::gainAfterOneReleaseStep<OptoCurrent>, 100, 6, 6, -5.999166724534 }, // 150 ms
        ReleaseStepRow { "bus 6 dB memory", &varntest::gainAfterOneReleaseStep<BusResearch>, 100, 6, 6, -5.999000083329 },  // 125 ms
        // M = 24 (1 - mc) = 0.0025: 100.0208 ms; the memory is updated before the release reads it
        ReleaseStepRow { "opto memory updated first", &varntest::gainAfterOneReleaseStep<OptoCurrent>, 100, 24, 0, -23.995001561976 },
        ReleaseStepRow { "opto scaled below 5 ms runs at 5", &varntest::gainAfterOneReleaseStep<OptoCurrent>, 2, 12, 12, -11.950104022141 },
        ReleaseStepRow { "opto scaled above 10 s runs at 10 s", &varntest::gainAfterOneReleaseStep<OptoCurrent>, 10000, 24, 24,
                         -23.999950000052 },
        // non-finite release: 100 ms, here with M = 1.2 (x 1.1 = 110 ms)
        ReleaseStepRow { "opto NaN release is 100 ms", &varntest::gainAfterOneReleaseStep<OptoCurrent>, nan, 1.2, 1.2, -1.199772748793 },
        // Mastering: the set release, no memory; NaN is 0.005 ms, as a float
        // 0.004999999888 ms
        ReleaseStepRow { "mastering set release", &varntest::gainAfterOneReleaseStep<MasteringResearch>, 100, 24, 0, -23.995000520797 },
        ReleaseStepRow { "mastering NaN release is 0.005 ms", &varntest::gainAfterOneReleaseStep<MasteringResearch>, nan, 24, 0,
                         -0.372092451722 }),
    varntest::RowName {});

// ---------------------------------------------------------------------------
// Held down at -24 dB for a second (memory about 23.8 dB), the engines
// release towards 0 dB with base 100 ms. While the memory stays at 12 dB or
// more (it does for well over one time constant) Opto and Smooth release with
// 200 ms and Bus with 150 ms: after tau x 48000 samples the gain is 1/e of
// where it started. Mastering releases with the set 100 ms.

template <typename Engine>
double releasedFraction (int samples)
{
    varntest::SignatureABench<Engine> bench (rate);
    auto params = controls (-24.0f, 1.0f, 0.0f);
    bench.run (params, constantSignal (static_cast<int> (rate), 1.0f));
    const double held = bench.lastGainDb();
    params.thresholdDb = 300.0f;
    bench.run (params, constantSignal (samples, 1.0f));
    return bench.lastGainDb() / held;
}

struct ReleaseCurveRow
{
    std::string name;
    double (*fraction) (int);
    int timeConstantSamples;
};

class LevellingReleaseCurve : public testing::TestWithParam<ReleaseCurveRow>
{
};

TEST_P (LevellingReleaseCurve, ReachesOneOverEAfterTheScaledTimeConstant)
{
    EXPECT_NEAR (GetParam().fraction (GetParam().timeConstantSamples), std::exp (-1.0), 1e-10);
}

INSTANTIATE_TEST_SUITE_P (Rows, LevellingReleaseCurve,
                          testing::Values (ReleaseCurveRow { "opto 200 ms", &releasedFraction<OptoCurrent>, 9600 },
                                           ReleaseCurveRow { "smooth 200 ms", &releasedFraction<SmoothResearch>, 9600 },
                                           ReleaseCurveRow { "bus 150 ms", &releasedFraction<BusResearch>, 7200 },
                                           ReleaseCurveRow { "mastering 100 ms", &releasedFraction<MasteringResearch>, 4800 }),
                          varntest::RowName {});

TEST (LevellingLink, FullLinkMergesTheMemoriesToTheDeeperOne)
{
    // Unlinked, the loud left channel builds a memory and the silent right
    // none; once the link has risen to 1 (240 samples) the memories, gains
    // and hold counters are merged.
    varntest::SignatureABench<BusResearch> bench (rate);
    auto params = controls (-24.0f, 1.0f, 0.0f);
    params.stereoLink = 0.0f;
    bench.run (params, constantSignal (48000, 1.0f), constantSignal (48000, 0.0f));
    ASSERT_GT (bench.engine.release.reductionMemory[0], 20.0);
    ASSERT_EQ (bench.engine.release.reductionMemory[1], 0.0);

    params.stereoLink = 1.0f;
    bench.run (params, constantSignal (240, 1.0f), constantSignal (240, 0.0f));
    const auto& engine = bench.engine;
    EXPECT_GT (engine.release.reductionMemory[1], 20.0);
    EXPECT_EQ (engine.release.reductionMemory[0], engine.release.reductionMemory[1]);
    EXPECT_EQ (engine.gainState[0], engine.gainState[1]);
    EXPECT_EQ (engine.holdCounter[0], engine.holdCounter[1]);
}

} // namespace
