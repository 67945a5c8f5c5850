#include "editor/sidechain/SpectrumAnalysis.h"

#include "editor/sidechain/SpectrumSignals.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace
{
using varncomp::DetectorFrame;
using varncomp::SpectrumAnalysis;
using namespace std::chrono_literals;

// Frames in until `analyses` windows have been analysed; returns the frames used.
int feedUntilAnalyses (SpectrumAnalysis& analysis, varncomp::test::SineFrames& sine, int analyses)
{
    int frames = 0;
    for (int done = 0; done < analyses; ++frames)
        done += analysis.addFrame (sine.next()) ? 1 : 0;
    return frames;
}

// Well past the smoothing: 200 hops leave 0.80789^200 (about 1e-19) of the start.
std::unique_ptr<SpectrumAnalysis> settledOn (double frequencyHz)
{
    auto analysis = std::make_unique<SpectrumAnalysis>();
    varncomp::test::SineFrames sine { frequencyHz };
    feedUntilAnalyses (*analysis, sine, 200);
    return analysis;
}
} // namespace

// The window's coherent gain is 2047 / 2 and a real sine puts half its
// amplitude in each of its two bins, so 4 / 2047 reads a unit sine as
// 0 dB at its bin. The Hann window's neighbouring bin sits at half the
// amplitude, 20 log10 0.5 = -6.02 dB; half-way between two bins both read
// the window's scalloping loss, 20 log10 (8 / (3 pi)) = -1.42 dB.
TEST (SpectrumAnalysis, UnitSineReadsByTheHannWindowsFigures)
{
    constexpr double rate = 48000.0;
    const auto atCentre = settledOn (varncomp::test::binCentreHz (64.0, rate));
    EXPECT_NEAR (atCentre->smoothedDb()[64], 0.0, 0.01);
    EXPECT_NEAR (atCentre->smoothedDb()[65], -6.02, 0.05);
    EXPECT_NEAR (atCentre->smoothedDb()[63], -6.02, 0.05);
    EXPECT_LT (atCentre->smoothedDb()[80], -60.0);

    const auto halfWay = settledOn (varncomp::test::binCentreHz (64.5, rate));
    EXPECT_NEAR (halfWay->smoothedDb()[64], -1.42, 0.02);
    EXPECT_NEAR (halfWay->smoothedDb()[65], -1.42, 0.02);
}

TEST (SpectrumAnalysis, SilenceAndNonFiniteSamplesReadAsTheFloor)
{
    SpectrumAnalysis analysis;
    const DetectorFrame silent {};
    const DetectorFrame broken { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() };
    for (int i = 0; i < 4096; ++i)
        analysis.addFrame (i % 3 == 0 ? broken : silent);
    for (const float bin : analysis.smoothedDb())
        ASSERT_EQ (bin, -120.0f);
}

TEST (SpectrumAnalysis, NaNSampleCountsAsZero)
{
    SpectrumAnalysis withNaN;
    SpectrumAnalysis withZero;
    varncomp::test::SineFrames sine;
    for (int i = 0; i < 2048; ++i)
    {
        const auto frame = sine.next();
        const bool hole = i % 100 == 7;
        withNaN.addFrame (hole ? DetectorFrame { std::numeric_limits<float>::quiet_NaN(), frame.right } : frame);
        withZero.addFrame (hole ? DetectorFrame { 0.0f, frame.right } : frame);
    }
    EXPECT_EQ (withNaN.smoothedDb(), withZero.smoothedDb());
}

// c = exp(-1024 / (0.1 fs)): exp(-0.213333) = 0.807886 at 48 kHz,
// exp(-0.232200) = 0.792794 at 44.1 kHz; unusable rates take 48 kHz.
TEST (SpectrumAnalysis, SmoothingCoefficientFollowsTheRate)
{
    struct Row
    {
        double rate;
        float expected;
    };
    for (const auto& row : { Row { 48000.0, 0.807886f }, Row { 44100.0, 0.792794f }, Row { 500.0, 0.807886f },
                             Row { std::numeric_limits<double>::quiet_NaN(), 0.807886f } })
        EXPECT_NEAR (SpectrumAnalysis::coefficientForRate (row.rate), row.expected, 1.0e-5) << row.rate;
}

// From -120 dB the smoothed bin is -120 c^n after n analyses of a 0 dB bin:
// 120 x 0.807886^33 = 0.105 dB away, 120 x 0.807886^34 = 0.085 dB. The
// 34th analysis needs 2048 + 33 x 1024 = 35,840 samples.
TEST (SpectrumAnalysis, SettlesWithinATenthOfADecibelAfterThirtyFourAnalyses)
{
    SpectrumAnalysis analysis;
    varncomp::test::SineFrames sine { varncomp::test::binCentreHz (64.0, 48000.0) };
    feedUntilAnalyses (analysis, sine, 33);
    EXPECT_GT (std::abs (analysis.smoothedDb()[64]), 0.1f);
    EXPECT_EQ (feedUntilAnalyses (analysis, sine, 1), 1024);
    EXPECT_EQ (sine.position, 35840u);
    EXPECT_LT (std::abs (analysis.smoothedDb()[64]), 0.1f);
}

TEST (SpectrumAnalysis, WindowRestartWaitsForAWholeNewWindow)
{
    SpectrumAnalysis analysis;
    varncomp::test::SineFrames sine;
    for (int i = 0; i < 2000; ++i)
        ASSERT_FALSE (analysis.addFrame (sine.next()));
    analysis.restartWindow();
    EXPECT_EQ (feedUntilAnalyses (analysis, sine, 1), 2048);
}

// After the data stops the display holds for 150 ms, then every step lands
// on -120 + (S0 + 120) e^(-t / 0.1) with t counted from the last data,
// however the idle passes fall.
TEST (SpectrumAnalysis, HoldsThenDecaysFromTheLastData)
{
    const auto analysis = settledOn (varncomp::test::binCentreHz (64.0, 48000.0));
    const float s0 = analysis->smoothedDb()[64];
    const SpectrumAnalysis::TimePoint lastData { 10s };
    analysis->noteData (lastData);

    EXPECT_FALSE (analysis->decayWhenIdle (lastData + 150ms));
    EXPECT_EQ (analysis->smoothedDb()[64], s0);

    struct Step
    {
        std::chrono::milliseconds at;
        double seconds;
    };
    for (const auto& step : { Step { 200ms, 0.2 }, Step { 205ms, 0.205 }, Step { 300ms, 0.3 } })
    {
        EXPECT_TRUE (analysis->decayWhenIdle (lastData + step.at));
        EXPECT_NEAR (analysis->smoothedDb()[64], -120.0 + (s0 + 120.0) * std::exp (-step.seconds / 0.1), 1.0e-3) << step.at.count();
    }
}

// Data arriving in bursts: the hold lasts max(150 ms, 2 x the interval
// between the last two arrivals), counted from the last data; then the
// decay runs as ever from the last data, -120 + (S0 + 120) e^(-t / 0.1), and
// empties the window.
TEST (SpectrumAnalysis, HoldsForTwiceTheLastIntervalBetweenArrivals)
{
    struct Row
    {
        std::chrono::milliseconds interval;
        std::chrono::milliseconds hold;
    };
    for (const auto& row : { Row { 10ms, 150ms }, Row { 75ms, 150ms }, Row { 100ms, 200ms }, Row { 186ms, 372ms } })
    {
        SCOPED_TRACE (row.interval.count());
        const auto analysis = settledOn (varncomp::test::binCentreHz (64.0, 48000.0));
        const SpectrumAnalysis::TimePoint first { 10s };
        analysis->noteData (first);
        EXPECT_FALSE (analysis->decayWhenIdle (first + 5ms));
        const auto lastData = first + row.interval;
        analysis->noteData (lastData);
        const float s0 = analysis->smoothedDb()[64];

        EXPECT_FALSE (analysis->decayWhenIdle (lastData + row.hold));
        EXPECT_EQ (analysis->smoothedDb()[64], s0);
        EXPECT_TRUE (analysis->decayWhenIdle (lastData + row.hold + 1ms));
        const double seconds = std::chrono::duration<double> (row.hold + 1ms).count();
        EXPECT_NEAR (analysis->smoothedDb()[64], -120.0 + (s0 + 120.0) * std::exp (-seconds / 0.1), 1.0e-3);

        varncomp::test::SineFrames sine;
        EXPECT_EQ (feedUntilAnalyses (*analysis, sine, 1), 2048);
    }
}

// Only the first data after an idle pass is an arrival: a busy spell of
// back-to-back passes does not shorten the interval. A gap inside the hold
// keeps the window: after an analysis 1024 samples wait in it, so 1024 more
// complete the next one.
TEST (SpectrumAnalysis, KeepsItsWindowAcrossAGapBetweenArrivals)
{
    const auto analysis = settledOn (varncomp::test::binCentreHz (64.0, 48000.0));
    const SpectrumAnalysis::TimePoint first { 10s };
    analysis->noteData (first);
    EXPECT_FALSE (analysis->decayWhenIdle (first + 5ms));
    const auto second = first + 186ms;
    analysis->noteData (second);
    analysis->noteData (second + 1ms);
    const float s0 = analysis->smoothedDb()[64];

    EXPECT_FALSE (analysis->decayWhenIdle (second + 1ms + 300ms));
    EXPECT_EQ (analysis->smoothedDb()[64], s0);
    varncomp::test::SineFrames sine { varncomp::test::binCentreHz (64.0, 48000.0) };
    EXPECT_EQ (feedUntilAnalyses (*analysis, sine, 1), 1024);
}

// The hold is twice an interval between arrivals only when that interval
// can be the host's period. A stream that has a period and stops for longer
// than its hold has paused: the interval across the pause keeps the period
// before it, and the stream starts anew, so its first interval counts even
// across a decay. No host hands over blocks further apart than the detector
// ring of 16384 frames lasts, 341.3 ms at 48 kHz and 743.0 ms at 22.05 kHz:
// a longer interval keeps the period before it too. The worker passes every
// 5 ms between arrivals.
TEST (SpectrumAnalysis, LearnsItsHoldFromTheHostsPeriodNotItsPauses)
{
    struct Row
    {
        const char* name;
        double rate;
        std::vector<std::chrono::milliseconds> arrivals;
        std::chrono::milliseconds hold;
    };
    const Row rows[] {
        { "a block late within the hold", 48000.0, { 0ms, 10ms, 20ms, 150ms }, 260ms },
        { "a pause shorter than the ring", 48000.0, { 0ms, 100ms, 200ms, 500ms }, 200ms },
        { "the first interval after a pause, across a decay", 48000.0, { 0ms, 10ms, 20ms, 500ms, 686ms }, 372ms },
        { "a block late within the hold but further than the ring", 48000.0, { 0ms, 200ms, 400ms, 750ms }, 400ms },
        { "the ring's length at 48 kHz", 48000.0, { 0ms, 341ms }, 682ms },
        { "past the ring's length at 48 kHz", 48000.0, { 0ms, 342ms }, 150ms },
        { "the ring's length at 22.05 kHz", 22050.0, { 0ms, 743ms }, 1486ms },
        { "past the ring's length at 22.05 kHz", 22050.0, { 0ms, 744ms }, 150ms },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto analysis = std::make_unique<SpectrumAnalysis>();
        const SpectrumAnalysis::TimePoint start { 10s };
        analysis->restart (row.rate, start);
        auto pass = start;
        for (const auto arrival : row.arrivals)
        {
            for (auto idle = pass + 5ms; idle < start + arrival; idle += 5ms)
                analysis->decayWhenIdle (idle);
            pass = start + arrival;
            analysis->noteData (pass);
        }
        EXPECT_FALSE (analysis->decayWhenIdle (pass + row.hold));
        EXPECT_TRUE (analysis->decayWhenIdle (pass + row.hold + 1ms));
    }
}

TEST (SpectrumAnalysis, RestartGoesBackToTheFloor)
{
    const auto analysis = settledOn (1000.0);
    analysis->restart (44100.0, {});
    for (const float bin : analysis->smoothedDb())
        ASSERT_EQ (bin, -120.0f);
    EXPECT_NEAR (analysis->smoothingCoefficient(), 0.792794f, 1.0e-5);
}
