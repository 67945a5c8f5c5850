#include "engines/CleanCompressor.h"

#include "SignatureABench.h"
#include "support/RowName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

// Expected numbers below follow the compressor core's formulas by hand:
//   level = 0.5 peak + 0.5 sqrt(mean square); a constant (or a square wave) of
//   amplitude A settles at peak A and mean square A^2, so level = A;
//   levelDb = 20 log10(level); over = levelDb - threshold;
//   gain = -slope over above the knee, -slope (over + k/2)^2 / (2k) inside it;
//   one-pole coefficient = exp(-1 / (tau fs)).

namespace
{
using varntest::operator<<;
using varncomp::CleanCompressor;
using varncomp::Parameters;
using varntest::constantSignal;
using varntest::controls;
using Bench = varntest::SignatureABench<CleanCompressor>;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// ---------------------------------------------------------------------------
// Static curve

struct StaticGainRow
{
    std::string name;
    float levelDb;
    float thresholdDb;
    float slope;
    float kneeDb;
    float rangeDb;
    double expectedDb;
};

class CleanStaticGain : public testing::TestWithParam<StaticGainRow>
{
};

TEST_P (CleanStaticGain, FollowsTheSoftKneeCurve)
{
    const auto& row = GetParam();
    Parameters params;
    params.thresholdDb = row.thresholdDb;
    params.slope = row.slope;
    params.kneeDb = row.kneeDb;
    params.rangeDb = row.rangeDb;

    // The curve is computed in double and returned as float.
    EXPECT_NEAR (CleanCompressor::gainForLevelDb (row.levelDb, params), row.expectedDb, 1e-5);
}

constexpr auto f = [] (double value) { return static_cast<float> (value); };

INSTANTIATE_TEST_SUITE_P (Rows, CleanStaticGain,
                          testing::Values (
                              // threshold -18, slope 0.75, knee 6 (k/2 = 3)
                              StaticGainRow { "above knee", -6, -18, 0.75f, 6, 60, -9.0 },                           // over 12: -0.75 x 12
                              StaticGainRow { "knee top edge", -15, -18, 0.75f, 6, 60, -2.25 },                      // over 3: -0.75 x 3
                              StaticGainRow { "inside knee at threshold", -18, -18, 0.75f, 6, 60, -0.5625 },         // 0.75 x 3^2 / 12
                              StaticGainRow { "inside knee below threshold", -19.5f, -18, 0.75f, 6, 60, -0.140625 }, // 0.75 x 1.5^2 / 12
                              StaticGainRow { "knee bottom edge", -21, -18, 0.75f, 6, 60, 0.0 },
                              StaticGainRow { "below knee", -40, -18, 0.75f, 6, 60, 0.0 },
                              // knee 12 (k/2 = 6): over -6 / 0 / 6
                              StaticGainRow { "knee 12 over -6", -24, -18, 0.75f, 12, 60, 0.0 },
                              StaticGainRow { "knee 12 over 0", -18, -18, 0.75f, 12, 60, -1.125 }, // 0.75 x 36 / 24
                              StaticGainRow { "knee 12 over 6", -12, -18, 0.75f, 12, 60, -4.5 },
                              StaticGainRow { "hard knee at threshold", -18, -18, 0.75f, 0, 60, 0.0 },
                              StaticGainRow { "hard knee above", -8, -18, 0.75f, 0, 60, -7.5 },
                              StaticGainRow { "range floor", -6, -18, 0.75f, 6, 5, -5.0 },
                              StaticGainRow { "negative range allows nothing", -6, -18, 0.75f, 6, -3, 0.0 },
                              StaticGainRow { "slope above 1 limits", -6, -18, 2.0f, 6, 60, -12.0 },
                              StaticGainRow { "knee above 72 is 72", -18, -18, 0.75f, 100, 60, -6.75 },             // 0.75 x 36^2 / 144
                              StaticGainRow { "non-finite controls", -6, f (nan), f (nan), f (nan), f (nan), 0.0 }, // slope 0
                              StaticGainRow { "non-finite threshold is -18", -6, f (nan), 0.75f, 6, 60, -9.0 },
                              StaticGainRow { "non-finite level is silence", f (nan), -18, 0.75f, 6, 60, 0.0 }),
                          varntest::RowName {});

// ---------------------------------------------------------------------------
// Steady state

struct SteadyStateRow
{
    std::string name;
    float amplitude;
    bool alternating;
    float thresholdDb;
    float slope;
    float kneeDb;
    float wetGain;
    float dryGain;
    float makeupDb;
    double expectedReductionDb;
    double expectedOutput;
};

class CleanSteadyState : public testing::TestWithParam<SteadyStateRow>
{
};

TEST_P (CleanSteadyState, ReducesAConstantLevelByTheCurve)
{
    // 48 kHz; one second settles the 3 ms mean square, the 10 ms attack and
    // the 50 ms make-up ramp far below the tolerances.
    const auto& row = GetParam();
    Bench bench (48000.0);
    auto params = controls (row.thresholdDb, row.slope, row.kneeDb);
    params.wetGain = row.wetGain;
    params.dryGain = row.dryGain;
    params.makeupDb = row.makeupDb;

    const auto signal = row.alternating ? varntest::alternatingSignal (48000, row.amplitude) : constantSignal (48000, row.amplitude);
    ASSERT_TRUE (bench.run (params, signal));

    // The level is rounded to float before the gain computer: ~1e-6 dB.
    EXPECT_NEAR (bench.reduction.back(), row.expectedReductionDb, 1e-5);
    EXPECT_NEAR (bench.lastGainDb(), -row.expectedReductionDb, 1e-5);
    EXPECT_NEAR (std::abs (bench.output[0].back()), row.expectedOutput, 1e-6);
}

INSTANTIATE_TEST_SUITE_P (Rows, CleanSteadyState,
                          testing::Values (
                              // 0.5 = -6.0206 dB, over 11.9794 > 3: gain -8.98455; out 0.5 x 10^(-8.98455/20)
                              SteadyStateRow { "constant above knee", 0.5f, false, -18, 0.75f, 6, 1, 0, 0, 8.984550065, 0.177722536 },
                              SteadyStateRow { "square above knee", 0.5f, true, -18, 0.75f, 6, 1, 0, 0, 8.984550065, 0.177722536 },
                              // 0.1 = -20 dB, over -2: 0.75 x 1^2 / 12 = 0.0625; out 0.1 x 10^(-0.0625/20)
                              SteadyStateRow { "constant inside knee", 0.1f, false, -18, 0.75f, 6, 1, 0, 0, 0.0625, 0.099283025 },
                              SteadyStateRow { "constant below knee", 0.01f, false, -18, 0.75f, 6, 1, 0, 0, 0.0, 0.01 },
                              // 0 dB, threshold -30, slope 0.5, hard knee: -15; out 10^(-15/20)
                              SteadyStateRow { "full scale hard knee", 1.0f, false, -30, 0.5f, 0, 1, 0, 0, 15.0, 0.177827941 },
                              // out = 0.5 (0.5 x 10^((-8.98455 + 6)/20) + 0.25)
                              SteadyStateRow { "wet dry and make-up", 0.5f, false, -18, 0.75f, 6, 0.5f, 0.25f, 6, 8.984550065,
                                               0.302301539 }),
                          varntest::RowName {});

// ---------------------------------------------------------------------------
// Time constants, measured on a step of the target. A full-scale constant
// keeps the detector at 0 dB; with slope 1 and a hard knee a threshold of -200
// asks for the deepest target (-120 dB) and a threshold of +10 for none, so
// the target steps cleanly between blocks.

Parameters stepControls (float thresholdDb, float attackMs, float releaseMs)
{
    auto params = controls (thresholdDb, 1.0f, 0.0f);
    params.attackMs = attackMs;
    params.releaseMs = releaseMs;
    return params;
}

constexpr float noTarget = 10.0f;
constexpr float deepestTarget = -200.0f;

struct TimeConstantRow
{
    std::string name;
    double sampleRate;
    float attackMs;
    float releaseMs;
    bool measureRelease;
    int tauSamples; // tau x fs
};

class CleanTimeConstants : public testing::TestWithParam<TimeConstantRow>
{
};

TEST_P (CleanTimeConstants, ReachOneOverEAfterOneTimeConstant)
{
    const auto& row = GetParam();
    Bench bench (row.sampleRate);
    const auto settleSamples = static_cast<int> (row.sampleRate);

    const float before = row.measureRelease ? deepestTarget : noTarget;
    const float after = row.measureRelease ? noTarget : deepestTarget;
    ASSERT_TRUE (bench.run (stepControls (before, row.attackMs, row.releaseMs), constantSignal (settleSamples, 1.0f)));
    ASSERT_TRUE (bench.run (stepControls (after, row.attackMs, row.releaseMs), constantSignal (row.tauSamples, 1.0f)));

    // attack: -120 (1 - e^-1) = -75.854467; release: -120 e^-1 = -44.145533.
    const double expected = row.measureRelease ? -44.145532941 : -75.854467059;
    EXPECT_NEAR (bench.lastGainDb(), expected, 1e-8);
}

INSTANTIATE_TEST_SUITE_P (Rows, CleanTimeConstants,
                          testing::Values (TimeConstantRow { "attack 10 ms at 48 kHz", 48000.0, 10, 100, false, 480 },
                                           TimeConstantRow { "attack 10 ms at 44.1 kHz", 44100.0, 10, 100, false, 441 },
                                           TimeConstantRow { "attack 250 ms at 96 kHz", 96000.0, 250, 100, false, 24000 },
                                           TimeConstantRow { "release 100 ms at 48 kHz", 48000.0, 10, 100, true, 4800 },
                                           TimeConstantRow { "release 50 ms at 96 kHz", 96000.0, 10, 50, true, 4800 },
                                           TimeConstantRow { "release 1 s at 44.1 kHz", 44100.0, 10, 1000, true, 44100 }),
                          varntest::RowName {});

// ---------------------------------------------------------------------------
// Hold: after the last attack sample the gain stays put for
// llround(hold x 0.001 x fs) samples, then releases.

struct HoldRow
{
    std::string name;
    double sampleRate;
    float holdMs;
    int expectedHoldSamples;
};

class CleanHold : public testing::TestWithParam<HoldRow>
{
};

TEST_P (CleanHold, KeepsTheGainForTheRoundedHoldTime)
{
    const auto& row = GetParam();
    Bench bench (row.sampleRate);
    auto deep = stepControls (deepestTarget, 10, 100);
    auto none = stepControls (noTarget, 10, 100);
    deep.holdMs = none.holdMs = row.holdMs;

    ASSERT_TRUE (bench.run (deep, constantSignal (static_cast<int> (row.sampleRate), 1.0f)));
    const double heldDb = bench.lastGainDb();
    ASSERT_NEAR (heldDb, -120.0, 1e-9);
    ASSERT_TRUE (bench.run (none, constantSignal (row.expectedHoldSamples + 2, 1.0f)));

    const auto holdSamples = static_cast<size_t> (row.expectedHoldSamples);
    if (holdSamples > 0)
    {
        EXPECT_EQ (bench.gainDb (holdSamples - 1), heldDb);
    }
    // First release step with 100 ms towards 0 dB: held x exp(-1 / (0.1 fs)).
    EXPECT_NEAR (bench.gainDb (holdSamples), heldDb * std::exp (-1.0 / (0.1 * row.sampleRate)), 1e-12);
}

INSTANTIATE_TEST_SUITE_P (Rows, CleanHold,
                          testing::Values (HoldRow { "no hold", 48000.0, 0.0f, 0 }, HoldRow { "100 ms at 48 kHz", 48000.0, 100.0f, 4800 },
                                           HoldRow { "10 ms at 44.1 kHz", 44100.0, 10.0f, 441 },
                                           HoldRow { "0.5 ms at 44.1 kHz rounds 22.05 down", 44100.0, 0.5f, 22 },
                                           HoldRow { "0.01 ms at 48 kHz rounds 0.48 to none", 48000.0, 0.01f, 0 },
                                           HoldRow { "0.02 ms at 44.1 kHz rounds 0.882 up", 44100.0, 0.02f, 1 },
                                           HoldRow { "above 500 ms is 500 ms", 48000.0, 900.0f, 24000 }),
                          varntest::RowName {});

TEST (CleanHoldTie, ATargetWithinTheToleranceOfTheStateCountsAsAttack)
{
    // 48 kHz, hold 10 ms = 480 samples. Full scale against threshold -12,
    // slope 0.75, hard knee: target exactly -9 dB. A state 0.5e-9 dB below the
    // target takes the attack branch and reloads the hold.
    Bench bench (48000.0);
    auto params = controls (-12.0f, 0.75f, 0.0f);
    params.holdMs = 10.0f;
    ASSERT_TRUE (bench.run (params, constantSignal (48000, 1.0f)));
    bench.engine.gainState[0] = -9.0 - 0.5e-9;
    bench.engine.holdCounter[0] = 0;
    ASSERT_TRUE (bench.run (params, constantSignal (1, 1.0f)));
    EXPECT_EQ (bench.engine.holdCounter[0], 480u);
}

TEST (CleanChannelLayout, AMonoBlockForgetsTheSecondChannel)
{
    // 48 kHz. The right channel is driven to -10 dB (threshold -20, slope
    // 0.5, unlinked), then one mono block passes; back in stereo with no
    // target the right channel starts again from 0 dB instead of releasing.
    Bench bench (48000.0);
    auto params = controls (-20.0f, 0.5f, 0.0f);
    params.stereoLink = 0.0f;
    ASSERT_TRUE (bench.run (params, constantSignal (48000, 0.0f), constantSignal (48000, 1.0f)));
    ASSERT_NEAR (bench.lastGainDb (1), -10.0, 1e-5);
    ASSERT_TRUE (bench.run (params, constantSignal (1, 0.0f)));
    params.thresholdDb = 300.0f;
    ASSERT_TRUE (bench.run (params, constantSignal (1, 0.0f), constantSignal (1, 0.0f)));
    EXPECT_EQ (bench.gainDb (0, 1), 0.0);
}

// ---------------------------------------------------------------------------
// Range: full scale against threshold -12, slope 0.75, hard knee asks for
// -9 dB; the range floors the gain.

struct RangeRow
{
    std::string name;
    float rangeDb;
    double expectedReductionDb;
};

class CleanRange : public testing::TestWithParam<RangeRow>
{
};

TEST_P (CleanRange, FloorsTheGain)
{
    Bench bench (48000.0);
    auto params = controls (-12.0f, 0.75f, 0.0f);
    params.rangeDb = GetParam().rangeDb;
    ASSERT_TRUE (bench.run (params, constantSignal (48000, 1.0f)));
    EXPECT_NEAR (bench.reduction.back(), GetParam().expectedReductionDb, 1e-9);
}

INSTANTIATE_TEST_SUITE_P (Rows, CleanRange,
                          testing::Values (RangeRow { "wide range", 60.0f, 9.0 }, RangeRow { "range 5", 5.0f, 5.0 },
                                           RangeRow { "range 0 reduces nothing", 0.0f, 0.0 },
                                           RangeRow { "negative range reduces nothing", -10.0f, 0.0 },
                                           RangeRow { "non-finite range reduces nothing", f (nan), 0.0 }),
                          varntest::RowName {});

TEST (CleanRangeRamp, LoweringTheRangePullsTheGainUpAlongTheRamp)
{
    // 48 kHz: range 10 -> 2 ramps over 240 samples, 8/240 dB per sample; the
    // -9 dB target keeps the gain on the floor once the floor is above -9.
    Bench bench (48000.0);
    auto params = controls (-12.0f, 0.75f, 0.0f);
    params.rangeDb = 10.0f;
    ASSERT_TRUE (bench.run (params, constantSignal (48000, 1.0f)));
    params.rangeDb = 2.0f;
    ASSERT_TRUE (bench.run (params, constantSignal (241, 1.0f)));

    EXPECT_NEAR (bench.gainDb (119), -6.0, 1e-9); // 10 - 120 x 8/240
    EXPECT_EQ (bench.gainDb (239), -2.0);
    EXPECT_EQ (bench.gainDb (240), -2.0);
}

// ---------------------------------------------------------------------------
// Stereo link on a one-sided signal: left full scale (0 dB), right silent;
// threshold -20, slope 0.5, hard knee. Left: -10 dB. The detector link lifts
// the right level to link x 1: 0.5 -> -6.0206 dB, gain -0.5 x 13.9794.

struct LinkRow
{
    std::string name;
    float stereoLink;
    double expectedRightDb;
};

class CleanStereoLink : public testing::TestWithParam<LinkRow>
{
};

TEST_P (CleanStereoLink, ShareTheReductionByTheLinkAmount)
{
    Bench bench (48000.0);
    auto params = controls (-20.0f, 0.5f, 0.0f);
    params.stereoLink = GetParam().stereoLink;
    ASSERT_TRUE (bench.run (params, constantSignal (48000, 1.0f), constantSignal (48000, 0.0f)));

    EXPECT_NEAR (bench.lastGainDb (0), -10.0, 1e-5);
    EXPECT_NEAR (bench.lastGainDb (1), GetParam().expectedRightDb, 1e-5);
    EXPECT_NEAR (bench.reduction.back(), 10.0, 1e-5); // the more reduced channel
    EXPECT_EQ (bench.output[1].back(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P (Rows, CleanStereoLink,
                          testing::Values (LinkRow { "link 0", 0.0f, 0.0 }, LinkRow { "link 50", 0.5f, -6.98970004 },
                                           LinkRow { "link 100", 1.0f, -10.0 }),
                          varntest::RowName {});

TEST (CleanStereoLinkRamp, RisingToFullLinkFadesTheMergeInAndMergesOnTheLastSample)
{
    // 48 kHz, link ramp 240 samples. The left channel is held at -10 dB (hold
    // 500 ms), the right rests at 0 dB; a threshold of +300 then asks for no
    // reduction, so neither state moves by itself while the link rises 0 -> 1.
    // Right applied gain = 0 + v (-10 - 0), v = k / 240 on the k-th sample.
    Bench bench (48000.0);
    auto params = controls (-20.0f, 0.5f, 0.0f);
    params.stereoLink = 0.0f;
    params.holdMs = 500.0f;
    ASSERT_TRUE (bench.run (params, constantSignal (48000, 1.0f), constantSignal (48000, 0.0f)));
    ASSERT_NEAR (bench.lastGainDb (0), -10.0, 1e-5);
    const double leftGain = bench.lastGainDb (0);

    params.thresholdDb = 300.0f;
    params.stereoLink = 1.0f;
    ASSERT_TRUE (bench.run (params, constantSignal (300, 0.0f), constantSignal (300, 0.0f)));

    EXPECT_NEAR (bench.gainDb (0, 1), leftGain / 240.0, 1e-12);
    EXPECT_NEAR (bench.gainDb (119, 1), leftGain * 0.5, 1e-12);
    EXPECT_EQ (bench.gainDb (239, 1), leftGain);
    EXPECT_EQ (bench.engine.gainState[1], leftGain); // merged
    EXPECT_EQ (bench.gainDb (299, 0), leftGain);     // still held
    EXPECT_EQ (bench.gainDb (299, 1), leftGain);
}

TEST (CleanSidechain, MonoMainHearsTheLouderOfTwoSidechainChannels)
{
    // The quiet main alone would not be reduced; the right sidechain channel
    // is at 0 dB: threshold -20, slope 0.5, hard knee gives -10 dB.
    Bench bench (48000.0);
    const auto params = controls (-20.0f, 0.5f, 0.0f);
    ASSERT_TRUE (bench.run (params, constantSignal (48000, 0.01f), {}, { constantSignal (48000, 0.0f), constantSignal (48000, 1.0f) }));
    EXPECT_NEAR (bench.lastGainDb(), -10.0, 1e-5);
    EXPECT_EQ (bench.frames.back().gainDb[1], 0.0);
    EXPECT_EQ (bench.frames.back().input[1], 0.0f);
}

// ---------------------------------------------------------------------------
// Ramp lengths: max(1, ceil(seconds x fs)) samples, 5 ms for wet and dry,
// 50 ms for make-up. The first block after preparation applies its values at
// once; later changes ramp linearly and land exactly on the target.

enum class Ramped
{
    wet,
    dry,
    makeup
};

struct RampRow
{
    std::string name;
    double sampleRate;
    Ramped control;
    float from;
    float to;
    int expectedLength;
};

class CleanRampLengths : public testing::TestWithParam<RampRow>
{
};

double rampedValue (const varncomp::MixFrame& frame, Ramped control)
{
    switch (control)
    {
        case Ramped::wet:
            return frame.wetGain;
        case Ramped::dry:
            return frame.dryGain;
        case Ramped::makeup:
            return frame.makeupDb;
    }
    return 0.0;
}

Parameters withRamped (Ramped control, float value)
{
    Parameters params;
    switch (control)
    {
        case Ramped::wet:
            params.wetGain = value;
            break;
        case Ramped::dry:
            params.dryGain = value;
            break;
        case Ramped::makeup:
            params.makeupDb = value;
            break;
    }
    return params;
}

TEST_P (CleanRampLengths, RoundUpToWholeSamples)
{
    const auto& row = GetParam();
    Bench bench (row.sampleRate);
    ASSERT_TRUE (bench.run (withRamped (row.control, row.from), constantSignal (16, 0.25f)));
    EXPECT_EQ (rampedValue (bench.frames[0], row.control), row.from);

    const auto length = static_cast<size_t> (row.expectedLength);
    ASSERT_TRUE (bench.run (withRamped (row.control, row.to), constantSignal (row.expectedLength + 1, 0.25f)));
    const double step = (static_cast<double> (row.to) - row.from) / row.expectedLength;
    EXPECT_NEAR (rampedValue (bench.frames[0], row.control), row.from + step, 1e-12);
    EXPECT_NE (rampedValue (bench.frames[length - 2], row.control), row.to);
    EXPECT_EQ (rampedValue (bench.frames[length - 1], row.control), row.to);
    EXPECT_EQ (rampedValue (bench.frames[length], row.control), row.to);
}

INSTANTIATE_TEST_SUITE_P (Rows, CleanRampLengths,
                          testing::Values (RampRow { "wet 5 ms at 48 kHz", 48000.0, Ramped::wet, 1, 0, 240 },   // 240
                                           RampRow { "wet 5 ms at 44.1 kHz", 44100.0, Ramped::wet, 1, 0, 221 }, // 220.5
                                           RampRow { "wet 5 ms at 96 kHz", 96000.0, Ramped::wet, 0.5f, 2, 480 },
                                           RampRow { "dry 5 ms at 44.1 kHz", 44100.0, Ramped::dry, 0, 1, 221 },
                                           RampRow { "make-up 50 ms at 48 kHz", 48000.0, Ramped::makeup, 0, 6, 2400 },
                                           RampRow { "make-up 50 ms at 44.1 kHz", 44100.0, Ramped::makeup, 6, 0, 2205 },
                                           RampRow { "wet 5 ms at 22.05 kHz", 22050.0, Ramped::wet, 1, 0, 111 }), // 110.25
                          varntest::RowName {});

// ---------------------------------------------------------------------------
// Research detector.

TEST (CleanResearchAmount, RampsOverFiveMillisecondsAndLandsExactly)
{
    Bench bench (48000.0);
    bench.researchAmount = 1.0f;
    ASSERT_TRUE (bench.run (Parameters {}, constantSignal (120, 0.25f)));
    EXPECT_NEAR (bench.engine.research.amount, 0.5, 1e-12); // 120 of 240 steps
    ASSERT_TRUE (bench.run (Parameters {}, constantSignal (120, 0.25f)));
    EXPECT_EQ (bench.engine.research.amount, 1.0);
    EXPECT_EQ (bench.engine.research.rampRemaining, 0u);
}

struct ResearchRow
{
    std::string name;
    float amount;
    double expectedFirstGainDb;
};

class CleanResearchBlend : public testing::TestWithParam<ResearchRow>
{
};

TEST_P (CleanResearchBlend, BlendsThePeakHeavierLevelByTheAmount)
{
    // 48 kHz, first sample of a full-scale step after a reset (no ramp):
    //   peak 1, mean square 1 - m (m = e^(-1/144), 3 ms), fast mean square
    //   1 - f (f = e^(-1/96), 2 ms for an attack of 5 ms);
    //   core level 0.5 + 0.5 sqrt(1 - m) = 0.5415944, research level
    //   0.75 + 0.25 sqrt(1 - f) = 0.7754492, blended by the amount;
    //   threshold -40, slope 1, hard knee: target = -(levelDb + 40);
    //   first attack step: target (1 - e^(-1/240)).
    // Level and target are rounded to float: tolerance 1e-7 dB.
    Bench bench (48000.0);
    bench.engine.reset (GetParam().amount);
    bench.researchAmount = GetParam().amount;
    auto params = controls (-40.0f, 1.0f, 0.0f);
    params.attackMs = 5.0f;
    ASSERT_TRUE (bench.run (params, constantSignal (1, 1.0f)));
    EXPECT_NEAR (bench.gainDb (0), GetParam().expectedFirstGainDb, 1e-7);
}

INSTANTIATE_TEST_SUITE_P (Rows, CleanResearchBlend,
                          testing::Values (ResearchRow { "amount 0", 0.0f, -0.144172282 },   // level -5.3265 dB
                                           ResearchRow { "amount 0.5", 0.5f, -0.151232228 }, // level -3.6286 dB
                                           ResearchRow { "amount 1", 1.0f, -0.157135188 }),  // level -2.2089 dB
                          varntest::RowName {});

} // namespace
