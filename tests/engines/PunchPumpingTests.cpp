#include "engines/PumpingResearch.h"
#include "engines/PunchResearch.h"

#include "EngineTables.h"
#include "SignatureABench.h"
#include "support/RowName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

// All numbers hold for 48 kHz. One-pole coefficient exp(-1 / (tau x 48000)):
// 30 ms -> e^(-1/1440), 60 ms -> e^(-1/2880), 3 ms -> e^(-1/144).

namespace
{
using varncomp::Parameters;
using varncomp::PumpingResearch;
using varncomp::PunchResearch;
using varntest::constantSignal;
using varntest::controls;
using varntest::DetectorLevel;
using varntest::DetectorLevelRow;
using varntest::ReleaseStep;
using varntest::ReleaseStepRow;
using varntest::Signal;
using varntest::SteadyGain;
using varntest::SteadyGainRow;
using varntest::operator<<;

constexpr double rate = 48000.0;
constexpr float nan = std::numeric_limits<float>::quiet_NaN();

// ---------------------------------------------------------------------------
// Steady state for a constant A (peak A, mean square A^2), threshold -18,
// slope 0.75, knee 6. Punch: 0.9 A + 0.1 A = A. Pumping: (0.85 A + 0.15 A) x
// 0.89277662343099, 0.985 dB below A.

INSTANTIATE_TEST_SUITE_P (PunchPumping, SteadyGain,
                          testing::Values (
                              // -6.0206 dB, over 11.9794: -0.75 x 11.9794
                              SteadyGainRow { "punch half scale", &varntest::settledGainDb<PunchResearch>, 0.5f, 6, -8.984550065 },
                              // -12.0412 dB, over 5.9588: -0.75 x 5.9588
                              SteadyGainRow { "punch quarter scale", &varntest::settledGainDb<PunchResearch>, 0.25f, 6, -4.469100130 },
                              // 0.5 x 0.89278 = -7.0057 dB, over 10.9943: -0.75 x 10.9943
                              SteadyGainRow { "pumping half scale", &varntest::settledGainDb<PumpingResearch>, 0.5f, 6, -8.245692217 },
                              // 0.25 x 0.89278 = -13.0263 dB, over 4.9737: -0.75 x 4.9737
                              SteadyGainRow { "pumping quarter scale", &varntest::settledGainDb<PumpingResearch>, 0.25f, 6, -3.730242282 }),
                          varntest::RowName {});

// ---------------------------------------------------------------------------
// Detector levels from peak 1 and mean square 0.5, one silent sample.
//   Punch: mean square m3 x 0.5, RMS 0.7059, crest (0.7059 - 0.1) / 0.3 > 1:
//   the 60 ms decay; level 0.9 e^(-1/2880) + 0.1 x 0.7059.
//   Pumping: (0.85 e^(-1/1440) + 0.15 sqrt(e^(-1/48) x 0.5)) x 0.89277662343099.

INSTANTIATE_TEST_SUITE_P (PunchPumping, DetectorLevel,
                          testing::Values (DetectorLevelRow { "punch", &varntest::detectorLevel<PunchResearch>, 0.970153134941 },
                                           DetectorLevelRow { "pumping", &varntest::detectorLevel<PumpingResearch>, 0.852045318845 }),
                          varntest::RowName {});

// ---------------------------------------------------------------------------
// Punch's peak decay follows the crest: t = clamp((RMS / previous peak - 0.1)
// / 0.3, 0, 1) with this sample's mean square; decay = fast + t (slow - fast).

struct CrestRow
{
    std::string name;
    double startPeak;
    double startMeanSquare;
    Signal signal;
    double expectedPeak;
};

class PunchCrest : public testing::TestWithParam<CrestRow>
{
};

TEST_P (PunchCrest, DecaysThePeakByTheDensityOfTheMaterial)
{
    const auto& row = GetParam();
    varntest::SignatureABench<PunchResearch> bench (rate);
    bench.engine.detector.peak[0] = row.startPeak;
    bench.engine.detector.meanSquare[0] = row.startMeanSquare;
    ASSERT_TRUE (bench.run (Parameters {}, row.signal));
    // 1440 equal factors: rounding grows to ~1e-13.
    EXPECT_NEAR (bench.engine.detector.peak[0], row.expectedPeak, 1e-12);
}

Signal clickThenSilence (int silentSamples)
{
    Signal signal = constantSignal (silentSamples + 1, 0.0f);
    signal[0] = 1.0f;
    return signal;
}

INSTANTIATE_TEST_SUITE_P (Rows, PunchCrest,
                          testing::Values (
                              // After the click the RMS stays below 0.1 of the peak: 1440 fast
                              // factors, e^(-1440/1440).
                              CrestRow { "isolated click falls with 30 ms", 0.0, 0.0, clickThenSilence (1440), 0.367879441171 },
                              // Settled at full scale, then half scale: RMS >= 0.5 of a peak <= 1, so
                              // t = 1 throughout: e^(-1440/2880), still above 0.5.
                              CrestRow { "dense material holds with 60 ms", 1.0, 1.0, constantSignal (1440, 0.5f), 0.606530659713 },
                              // RMS 0.25 e^(-1/288) = 0.249133 of peak 1: t = 0.497111, between the
                              // two decays (the previous mean square would give t = 0.5).
                              CrestRow { "in between with this sample's mean square", 1.0, 0.0625, constantSignal (1, 0.0f),
                                         0.999478314910 },
                              CrestRow { "a louder sample takes over", 0.5, 0.25, constantSignal (1, 0.75f), 0.75 }),
                          varntest::RowName {});

// ---------------------------------------------------------------------------
// Release, one silent sample from gain state -g (base 100 ms unless given).
//   Punch: M = mc M0 + (1 - mc) g (mc = e^(-1/9600)); scale = 0.5 +
//   clamp(1 - g / max(0.1, M), 0, 1) x clamp(M/12, 0, 1).
//   Pumping: u = clamp(g/6, 0, 1), q = u^2 (3 - 2u), scale = 1.15 (1 - q) +
//   0.45 q, on the set release without limiting it first.
//   Both: time = max(5, min(10000, base x scale)); new state -g e^(-1/(time x 48)).

constexpr auto punch = &varntest::gainAfterOneReleaseStep<PunchResearch>;
constexpr auto pumping = &varntest::gainAfterOneReleaseStep<PumpingResearch>;

INSTANTIATE_TEST_SUITE_P (PunchPumping, ReleaseStep,
                          testing::Values (
                              // M = 1.25e-6: scale 0.5 + 0.88 x 1.04e-7, 50.00001 ms
                              ReleaseStepRow { "punch without history halves", punch, 100, 0.012, 0, -0.011995001042 },
                              ReleaseStepRow { "punch at its average halves", punch, 100, 20, 20, -19.991668402537 }, // 50 ms
                              // M = 23.9976: scale 0.5 + (1 - 1.2 / 23.9976) = 1.449995
                              ReleaseStepRow { "punch far below a heavy average", punch, 100, 1.2, 24, -1.199827598004 },
                              // M = 5.99969: scale 0.5 + (1 - 3 / M) x M / 12 = 0.749974
                              ReleaseStepRow { "punch below a light average", punch, 100, 3, 6, -2.999166753470 },
                              ReleaseStepRow { "punch scaled below 5 ms runs at 5", punch, 5, 20, 20, -19.916840036902 },
                              ReleaseStepRow { "punch scaled above 10 s runs at 10 s", punch, 10000, 1.2, 24, -1.199997500003 },
                              ReleaseStepRow { "punch NaN release is 100 ms", punch, nan, 20, 20, -19.991668402537 },
                              ReleaseStepRow { "pumping at 6 dB", pumping, 100, 6, 0, -5.997222865127 },  // 45 ms
                              ReleaseStepRow { "pumping deeper", pumping, 100, 24, 0, -23.988891460508 }, // 45 ms
                              ReleaseStepRow { "pumping at 3 dB", pumping, 100, 3, 0, -2.999218851716 },  // q 0.5: 80 ms
                              // u 0.01, q 0.000298: 114.979 ms
                              ReleaseStepRow { "pumping near 0 dB", pumping, 100, 0.06, 0, -0.059989129448 },
                              ReleaseStepRow { "pumping scaled below 5 ms runs at 5", pumping, 10, 6, 0, -5.975052011071 }, // 4.5
                              // 20000 x 0.45 = 9000 ms (limited first it would be 4500)
                              ReleaseStepRow { "pumping scales the set time unlimited", pumping, 20000, 6, 0, -5.999986111127 },
                              ReleaseStepRow { "pumping scaled above 10 s runs at 10 s", pumping, 10000, 0.06, 0, -0.059999875000 },
                              ReleaseStepRow { "pumping NaN release is 100 ms", pumping, nan, 3, 0, -2.999218851716 }),
                          varntest::RowName {});

TEST (PumpingReleaseCurve, SwingsBackWithFortyFiveMillisecondsWhileDeep)
{
    // Held at -24 dB, then no target: while the reduction is 6 dB or more the
    // release runs at 0.45 x 100 ms, so after 45 x 48 = 2160 samples the gain
    // is -24 / e = -8.83 dB, still deeper than 6 dB.
    varntest::SignatureABench<PumpingResearch> bench (rate);
    auto params = controls (-24.0f, 1.0f, 0.0f);
    params.thresholdDb = -24.0f + 20.0f * std::log10 (0.89277662343099f); // the detector reads full scale 0.985 dB low
    ASSERT_TRUE (bench.run (params, constantSignal (48000, 1.0f)));
    const double held = bench.lastGainDb();
    ASSERT_NEAR (held, -24.0, 1e-4);
    params.thresholdDb = 300.0f;
    ASSERT_TRUE (bench.run (params, constantSignal (2160, 1.0f)));
    EXPECT_NEAR (bench.lastGainDb() / held, std::exp (-1.0), 1e-10);
}

} // namespace
