#include "accent/HitDetector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
using varncomp::accent::HitDetector;

constexpr double rate = 48000.0;
constexpr double pi = 3.14159265358979323846;
constexpr int high = 3;

// What a detector reported over a signal: every onset bit and every finished
// hit with the sample at which it was reported.
struct Trace
{
    struct Onset
    {
        int lane;
        std::int64_t sample;
    };
    struct Report
    {
        std::int64_t reportedAt;
        HitDetector::Hit hit;
    };

    std::vector<Onset> onsets;
    std::vector<Report> reports;

    std::vector<std::int64_t> onsetsIn (int lane) const
    {
        std::vector<std::int64_t> samples;
        for (const auto& o : onsets)
            if (o.lane == lane)
                samples.push_back (o.sample);
        return samples;
    }

    std::vector<Report> reportsIn (int lane) const
    {
        std::vector<Report> found;
        for (const auto& r : reports)
            if (r.hit.lane == lane)
                found.push_back (r);
        return found;
    }
};

Trace run (HitDetector& detector, const std::vector<float>& signal)
{
    Trace trace;
    for (size_t i = 0; i < signal.size(); ++i)
    {
        const auto index = static_cast<std::int64_t> (i);
        const auto masks = detector.process (signal[i], index);
        for (int k = 0; k < HitDetector::laneCount; ++k)
        {
            if ((masks.onsets >> k) & 1u)
                trace.onsets.push_back ({ k, index });
            if ((masks.finished >> k) & 1u)
                trace.reports.push_back ({ index, detector.lanes[static_cast<size_t> (k)].hit });
        }
    }
    return trace;
}

HitDetector preparedDetector (double sampleRate = rate, const HitDetector::Config& config = {})
{
    HitDetector detector;
    detector.prepare (sampleRate, config);
    return detector;
}

std::vector<float> clicks (size_t length, std::vector<std::pair<size_t, float>> impulses)
{
    std::vector<float> signal (length, 0.0f);
    for (const auto& [at, amplitude] : impulses)
        signal[at] = amplitude;
    return signal;
}

std::vector<float> sineFrom (size_t length, size_t start, double frequencyHz, double amplitude)
{
    std::vector<float> signal (length, 0.0f);
    for (size_t i = start; i < length; ++i)
        signal[i] = static_cast<float> (amplitude * std::sin (2.0 * pi * frequencyHz * static_cast<double> (i - start) / rate));
    return signal;
}

void expectSameSection (const HitDetector::Biquad& a, const HitDetector::Biquad& b)
{
    EXPECT_DOUBLE_EQ (a.b0, b.b0);
    EXPECT_DOUBLE_EQ (a.b1, b.b1);
    EXPECT_DOUBLE_EQ (a.b2, b.b2);
    EXPECT_DOUBLE_EQ (a.a1, b.a1);
    EXPECT_DOUBLE_EQ (a.a2, b.a2);
}

void expectIdentity (const HitDetector::Biquad& section)
{
    expectSameSection (section, HitDetector::Biquad {});
}

// ---------------------------------------------------------------- prepare

TEST (HitDetectorPrepare, WindowAndRefractoryLengthsFollowTheRate)
{
    struct Row
    {
        const char* name;
        double sampleRate;
        double windowMs;
        double refractoryMs;
        std::int64_t window;
        std::int64_t refractory;
    };
    const Row rows[] = {
        { "48 kHz defaults", 48000.0, 10.0, 25.0, 480, 1200 },
        // 25 ms x 44.1 = 1102.5 samples: halves round away from zero.
        { "44.1 kHz rounds halves up", 44100.0, 10.0, 25.0, 441, 1103 },
        { "refractory never shorter than the window", 48000.0, 30.0, 25.0, 1440, 1440 },
        // 10 ms x 149 Hz = 1.49 samples; 25 ms x 149 Hz = 3.725.
        { "below 150 Hz the window is one sample", 149.0, 10.0, 25.0, 1, 4 },
        { "a zero window still lasts one sample", 48000.0, 0.0, 25.0, 1, 1200 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        HitDetector::Config config;
        config.windowMs = row.windowMs;
        config.refractoryMs = row.refractoryMs;
        const auto detector = preparedDetector (row.sampleRate, config);
        EXPECT_EQ (detector.windowSamples, row.window);
        EXPECT_EQ (detector.refractorySamples, row.refractory);
        for (const auto& lane : detector.lanes)
            EXPECT_EQ (lane.samplesSinceOnset, row.refractory) << "an onset must be possible at once";
    }
}

TEST (HitDetectorPrepare, EnvelopeAndThresholdConstants)
{
    const auto detector = preparedDetector();
    // 1 - exp(-1 / 48) and 1 - exp(-1 / 1200).
    EXPECT_NEAR (detector.fastCoeff, 0.0206178187, 1e-10);
    EXPECT_NEAR (detector.slowCoeff, 8.329862075e-4, 1e-13);
    // 10^0.6 and 10^-6, as power ratios.
    EXPECT_NEAR (detector.onsetRatio, 3.9810717055, 1e-9);
    EXPECT_NEAR (detector.floorPower, 1.0e-6, 1e-20);
}

TEST (HitDetectorPrepare, LaneFiltersAreButterworthSectionsAtTheSplits)
{
    HitDetector::Config config;
    config.highSplitHz = 12000.0;
    const auto detector = preparedDetector (rate, config);

    // At a quarter of the rate w = pi/2: cos w = 0, alpha = 1/sqrt 2, a0 = 1.7071068;
    // b0 = b2 = 0.5 / a0 = 0.2928932, |b1| = 1 / a0 = 0.5857864, a1 = 0,
    // a2 = (1 - 0.7071068) / a0 = 0.1715729.
    const auto& lowPass = detector.lanes[2].lowPass;
    EXPECT_NEAR (lowPass.b0, 0.2928932, 1e-7);
    EXPECT_NEAR (lowPass.b1, 0.5857864, 1e-7);
    EXPECT_NEAR (lowPass.b2, 0.2928932, 1e-7);
    EXPECT_NEAR (lowPass.a1, 0.0, 1e-12);
    EXPECT_NEAR (lowPass.a2, 0.1715729, 1e-7);

    const auto& highPass = detector.lanes[3].highPass;
    EXPECT_NEAR (highPass.b0, 0.2928932, 1e-7);
    EXPECT_NEAR (highPass.b1, -0.5857864, 1e-7);
    EXPECT_NEAR (highPass.b2, 0.2928932, 1e-7);
    EXPECT_NEAR (highPass.a1, 0.0, 1e-12);
    EXPECT_NEAR (highPass.a2, 0.1715729, 1e-7);

    expectIdentity (detector.lanes[0].highPass);
    expectIdentity (detector.lanes[3].lowPass);
}

TEST (HitDetectorPrepare, SplitFrequenciesAreKeptInsideTheDesignableRange)
{
    struct Row
    {
        const char* name;
        double lowSplitHz;
        double highSplitHz;
        double designedLowHz;
        double designedHighHz;
    };
    const Row rows[] = {
        { "below 10 Hz designs at 10 Hz", 5.0, 4000.0, 10.0, 4000.0 },
        { "negative designs at 10 Hz", -300.0, 4000.0, 10.0, 4000.0 },
        { "above 0.45 x rate designs at 21.6 kHz", 120.0, 30000.0, 120.0, 21600.0 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        HitDetector::Config asked;
        asked.lowSplitHz = row.lowSplitHz;
        asked.highSplitHz = row.highSplitHz;
        HitDetector::Config designed;
        designed.lowSplitHz = row.designedLowHz;
        designed.highSplitHz = row.designedHighHz;

        const auto a = preparedDetector (rate, asked);
        const auto b = preparedDetector (rate, designed);
        expectSameSection (a.lanes[0].lowPass, b.lanes[0].lowPass);
        expectSameSection (a.lanes[1].highPass, b.lanes[1].highPass);
        expectSameSection (a.lanes[2].lowPass, b.lanes[2].lowPass);
        expectSameSection (a.lanes[3].highPass, b.lanes[3].highPass);
    }
}

TEST (HitDetectorPrepare, UnusableSampleRatesPrepareAs48k)
{
    const auto reference = preparedDetector (48000.0);
    const double rows[] = { 0.0, -44100.0, std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN() };

    for (const double sampleRate : rows)
    {
        SCOPED_TRACE ("rate " + std::to_string (sampleRate));
        const auto detector = preparedDetector (sampleRate);
        EXPECT_EQ (detector.sampleRate, 48000.0);
        EXPECT_EQ (detector.windowSamples, 480);
        EXPECT_EQ (detector.refractorySamples, 1200);
        EXPECT_DOUBLE_EQ (detector.fastCoeff, reference.fastCoeff);
        EXPECT_DOUBLE_EQ (detector.slowCoeff, reference.slowCoeff);
        for (size_t k = 0; k < 4; ++k)
        {
            expectSameSection (detector.lanes[k].highPass, reference.lanes[k].highPass);
            expectSameSection (detector.lanes[k].lowPass, reference.lanes[k].lowPass);
        }
    }
}

// ---------------------------------------------------------------- onsets

TEST (HitDetector, SlowEnvelopeFollowsTheUpdatedFastEnvelope)
{
    // HIGH lane after a unit click: band samples 0.6893062 and
    // b1 - a1 b0 = -1.3786123 + 1.2796324 x 0.6893062 = -0.4965538.
    // Sample 1: fast = 0.0206178 x 0.4751431 = 9.79641e-3;
    //           slow = 8.32986e-4 x 9.79641e-3 = 8.16028e-6.
    // Sample 2: fast = 9.79641e-3 x 0.9793822 + 0.0206178 x 0.2465657 = 1.467808e-2;
    //           slow = 8.16028e-6 + (1.467808e-2 - 8.16028e-6) x 8.32986e-4 = 2.038012e-5.
    // Tolerances: the last digit of the hand arithmetic.
    auto detector = preparedDetector();
    const auto& lane = detector.lanes[high];

    detector.process (1.0f, 0);
    EXPECT_NEAR (lane.fastEnvelope, 9.79641e-3, 1e-8);
    EXPECT_NEAR (lane.slowEnvelope, 8.16028e-6, 1e-11);

    detector.process (0.0f, 1);
    EXPECT_NEAR (lane.fastEnvelope, 1.467808e-2, 1e-8);
    EXPECT_NEAR (lane.slowEnvelope, 2.038012e-5, 1e-11);
}

// A click after silence: the first filtered sample alone decides whether the
// onset is at the click. There the slow envelope is only slowCoeff times the
// fast one, so the ratio holds and the -60 dB floor (1e-6) decides:
// fast = 0.0206178 x (A x h0)^2, h0 the lane's first impulse-response sample
// (the product of its sections' b0).
TEST (HitDetector, ClickOpensTheWindowAtTheOnsetSampleAndReportsItAWindowLater)
{
    struct Row
    {
        const char* name;
        int lane;
        float amplitude;
        std::int64_t onsetDelay;
    };
    const Row rows[] = {
        // h0 = 0.6893062: fast = 0.0206178 x 0.4751430 = 9.80e-3.
        { "HIGH", 3, 1.0f, 0 },
        // h0 = 0.9547740 x 0.0494900 = 0.0472517: fast = 0.0206178 x 2.2327e-3 = 4.60e-5.
        { "HI-MID", 2, 1.0f, 0 },
        // h0 = 0.9889542 x 0.0010232 = 1.01192e-3, A = 10: fast = 0.0206178 x 1.02398e-4 = 2.11e-6.
        { "LO-MID", 1, 10.0f, 0 },
        // h0 = 6.10062e-5, A = 200: fast = 0.0206178 x 1.48870e-4 = 3.07e-6.
        { "LOW", 0, 200.0f, 0 },
        // A = 0.01: fast = 9.80e-7, just below the floor. The next sample of the
        // response is b1 - a1 b0 = -1.3786123 + 1.2796324 x 0.6893062 = -0.4965538,
        // so fast = 9.80e-7 x 0.9793822 + 0.0206178 x 2.46566e-5 = 1.468e-6: one sample late.
        { "HIGH just under the floor", 3, 0.01f, 1 },
    };

    constexpr size_t clickAt = 1000;
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        auto detector = preparedDetector();
        const auto trace = run (detector, clicks (4000, { { clickAt, row.amplitude } }));

        const std::int64_t onset = static_cast<std::int64_t> (clickAt) + row.onsetDelay;
        ASSERT_EQ (trace.onsetsIn (row.lane), std::vector<std::int64_t> { onset });
        const auto reports = trace.reportsIn (row.lane);
        ASSERT_EQ (reports.size(), 1u);
        EXPECT_EQ (reports[0].reportedAt, onset + 480 - 1);
        EXPECT_EQ (reports[0].hit.onsetSample, onset);
    }
}

TEST (HitDetector, OneSampleWindowOpensAndFinishesInTheSameCall)
{
    // At 100 Hz every split designs at 45 Hz: w = 0.9 pi, cos w = -0.9510565,
    // alpha = 0.3090170 / sqrt 2 = 0.2185080; the HIGH lane's b0 =
    // (1 - 0.9510565) / 2 / 1.2185080 = 0.0200834. A unit click gives band power
    // 4.0334e-4 against broadband power 1: level -33.94 dB, prominence 4.0334e-4.
    // The slow envelope moves 1 - exp(-1 / 2.5) = 33 % per sample here, so it
    // never falls 6 dB behind the fast one: the onset ratio is 0 dB.
    HitDetector::Config config;
    config.onsetRatioDb = 0.0;
    auto detector = preparedDetector (100.0, config);
    ASSERT_EQ (detector.windowSamples, 1);

    for (std::int64_t i = 0; i < 10; ++i)
        detector.process (0.0f, i);
    const auto masks = detector.process (1.0f, 10);

    EXPECT_TRUE ((masks.onsets >> high) & 1u);
    EXPECT_TRUE ((masks.finished >> high) & 1u);
    const auto& hit = detector.lanes[high].hit;
    EXPECT_EQ (hit.onsetSample, 10);
    EXPECT_EQ (hit.lane, high);
    EXPECT_NEAR (hit.levelDb, -33.94f, 0.01f);
    EXPECT_NEAR (hit.prominence, 4.0334e-4f, 1e-7f);
}

// A sine burst after silence. Over the window the band power of a settled tone
// is A^2 / 2 x |H(f)|^2 (every window below spans whole half-periods, so the
// mean of sin^2 is exactly 1/2), and the prominence is |H(f)|^2. For the
// bilinear Butterworth sections |H|^2 = 1 / (1 + (t(f) / t(fc))^4) (low-pass)
// or 1 / (1 + (t(fc) / t(f))^4) (high-pass) with t(f) = tan(pi f / rate).
// The filters ring for about Q / (pi fc) after the tone starts (1.9 ms at
// 120 Hz, 0.45 ms at 500 Hz, 0.06 ms at 4 kHz), which the 10 ms window
// partly holds: the tolerances grow with that ringing. The other lanes hear
// the tone far down their slopes: a prominence near 0, at most 0.1.
TEST (HitDetector, ToneBurstHitCarriesItsLaneLevelAndProminence)
{
    struct Row
    {
        const char* name;
        int lane;
        double frequencyHz;
        float levelDb;
        float prominence;
        float levelTolerance;
        float prominenceTolerance;
    };
    // Amplitude 0.5 everywhere: A^2 / 2 = 0.125 = -9.031 dB.
    const Row rows[] = {
        // 12 kHz through the 4 kHz high-pass: (0.2679492 / 1)^4 = 5.155e-3, |H|^2 = 0.99487.
        { "HIGH at 12 kHz", 3, 12000.0, -9.053f, 0.9949f, 0.1f, 0.01f },
        // 1.5 kHz: high-pass 500 Hz (0.0327366 / 0.0984914)^4 = 0.012205 -> 0.98794; low-pass 4 kHz
        // (0.0984914 / 0.2679492)^4 = 0.018254 -> 0.98207; |H|^2 = 0.97022 (-0.131 dB).
        { "HI-MID at 1.5 kHz", 2, 1500.0, -9.162f, 0.9702f, 0.3f, 0.03f },
        // 250 Hz: high-pass 120 Hz (0.0078541 / 0.0163639)^4 = 0.053072 -> 0.94960; low-pass 500 Hz
        // (0.0163639 / 0.0327366)^4 = 0.062430 -> 0.94123; |H|^2 = 0.89380 (-0.488 dB).
        { "LO-MID at 250 Hz", 1, 250.0, -9.519f, 0.8938f, 1.0f, 0.15f },
        // 50 Hz: low-pass 120 Hz (0.0032725 / 0.0078541)^4 = 0.030141 -> |H|^2 = 0.97074 (-0.129 dB).
        { "LOW at 50 Hz", 0, 50.0, -9.160f, 0.9707f, 0.5f, 0.06f },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        auto detector = preparedDetector();
        const auto trace = run (detector, sineFrom (6000, 1000, row.frequencyHz, 0.5));

        const auto reports = trace.reportsIn (row.lane);
        ASSERT_EQ (reports.size(), 1u);
        const auto& hit = reports[0].hit;
        EXPECT_EQ (reports[0].reportedAt, hit.onsetSample + 479);
        EXPECT_NEAR (hit.levelDb, row.levelDb, row.levelTolerance);
        EXPECT_NEAR (hit.prominence, row.prominence, row.prominenceTolerance);

        for (const auto& other : trace.reports)
        {
            if (other.hit.lane == row.lane)
                continue;
            EXPECT_LE (other.hit.prominence, 0.1f) << "lane " << other.hit.lane;
        }
    }
}

TEST (HitDetector, SilenceAndSteadyTonesStartNoOnsets)
{
    struct Row
    {
        const char* name;
        std::vector<float> signal;
        size_t quietFrom; // no onset in any lane from this sample on
    };
    // Two seconds each; a tone only counts as a hit where it starts (sample 0).
    const Row rows[] = {
        { "silence", std::vector<float> (96000, 0.0f), 0 },    { "50 Hz", sineFrom (96000, 0, 50.0, 0.5), 4800 },
        { "250 Hz", sineFrom (96000, 0, 250.0, 0.5), 4800 },   { "1.5 kHz", sineFrom (96000, 0, 1500.0, 0.5), 4800 },
        { "12 kHz", sineFrom (96000, 0, 12000.0, 0.5), 4800 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        auto detector = preparedDetector();
        const auto trace = run (detector, row.signal);
        for (const auto& onset : trace.onsets)
            EXPECT_LT (onset.sample, static_cast<std::int64_t> (row.quietFrom)) << "lane " << onset.lane;
    }
}

// Two unit clicks in the HIGH lane, the second one `gap` samples after the
// first (1000). The window closes at 1479 and the lane may start again at 2200.
TEST (HitDetector, RefractoryCountKeepsOnsetsOfOneLaneApart)
{
    struct Row
    {
        const char* name;
        size_t gap;
        std::vector<std::int64_t> onsets;
    };
    const Row rows[] = {
        { "inside the window", 100, { 1000 } },
        { "after the window, inside the refractory count", 600, { 1000 } },
        // At 2200 the lane may start again, and the click of 2199 is still loud
        // there: fast = 9.80e-3 x 0.9794 + 0.0206 x 0.2466 = 0.0147, while the
        // slow envelope holds below 1e-3 (each click adds about 0.0008 x 0.8).
        { "one sample before the count ends", 1199, { 1000, 2200 } },
        { "when the count ends", 1200, { 1000, 2200 } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        auto detector = preparedDetector();
        const auto trace = run (detector, clicks (6000, { { 1000, 1.0f }, { 1000 + row.gap, 1.0f } }));
        EXPECT_EQ (trace.onsetsIn (high), row.onsets);
        EXPECT_EQ (trace.reportsIn (high).size(), row.onsets.size());
    }
}

TEST (HitDetector, NonFiniteSamplesCountAsSilence)
{
    const auto clean = clicks (3000, { { 1000, 1.0f } });
    auto reference = preparedDetector();
    const auto expected = run (reference, clean);
    ASSERT_FALSE (expected.reports.empty());

    const float rows[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity() };
    for (const float bad : rows)
    {
        SCOPED_TRACE ("value " + std::to_string (bad));

        // Inside the hit's window: the same hits, to the bit.
        auto spoiled = clean;
        for (size_t i = 1001; i < 1010; ++i)
            spoiled[i] = bad;
        auto detector = preparedDetector();
        const auto trace = run (detector, spoiled);
        ASSERT_EQ (trace.reports.size(), expected.reports.size());
        for (size_t i = 0; i < trace.reports.size(); ++i)
        {
            EXPECT_EQ (trace.reports[i].reportedAt, expected.reports[i].reportedAt);
            EXPECT_EQ (trace.reports[i].hit.lane, expected.reports[i].hit.lane);
            EXPECT_EQ (trace.reports[i].hit.levelDb, expected.reports[i].hit.levelDb);
            EXPECT_EQ (trace.reports[i].hit.prominence, expected.reports[i].hit.prominence);
        }

        // A stream of them starts nothing and leaves the lanes working.
        auto fresh = preparedDetector();
        std::vector<float> stream (3000, bad);
        stream.resize (6000, 0.0f);
        stream[4000] = 1.0f;
        const auto afterStream = run (fresh, stream);
        EXPECT_EQ (afterStream.onsetsIn (high), std::vector<std::int64_t> { 4000 });
    }
}

TEST (HitDetector, ResetDropsTheOpenWindowAndAllowsAnOnsetAtOnce)
{
    auto detector = preparedDetector();
    const auto firstClick = clicks (1010, { { 1000, 1.0f } });
    run (detector, firstClick);
    ASSERT_TRUE (detector.lanes[high].measuring);

    detector.reset();
    for (const auto& lane : detector.lanes)
    {
        EXPECT_FALSE (lane.measuring);
        EXPECT_EQ (lane.fastEnvelope, 0.0);
        EXPECT_EQ (lane.slowEnvelope, 0.0);
        EXPECT_EQ (lane.highPass.z1, 0.0);
        EXPECT_EQ (lane.lowPass.z2, 0.0);
    }

    // Without the reset this click, 20 samples after the first, would be ignored.
    const auto masks = detector.process (1.0f, 1020);
    EXPECT_TRUE ((masks.onsets >> high) & 1u);
    EXPECT_EQ (detector.lanes[high].onsetSample, 1020);
}

} // namespace
