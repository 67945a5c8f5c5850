// analyse() runs the four lanes' filters side by side over a run of samples;
// step() then applies the onset and window rules. Together they must give,
// bit for bit, what the detector's rules give sample by sample, computed
// here lane after lane with only the sections each lane has.

#include "accent/HitDetector.h"
#include "accent/HitDetectorPaths.h"
#include "support/InstructionSetPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace
{
using varncomp::accent::HitDetector;

// One lane by the plain rules, taking its sections from a prepared detector.
struct ReferenceLane
{
    // Lane 0 has no high-pass section and the last lane has no low-pass, so the reference simply
    // skips those sections instead of running them.
    HitDetector::Biquad highPass, lowPass;
    bool hasHighPass = false, hasLowPass = false;
    double fast = 0.0, slow = 0.0;
    bool measuring = false;
    // sinceOnset climbs only up to refractorySamples and then stays there, so it can't grow
    // without bound on a long quiet stream; onset is the absolute sample index where the open
    // window began.
    std::int64_t measured = 0, sinceOnset = 0, onset = 0;
    double band = 0.0, broad = 0.0;
    HitDetector::Hit hit;
};

struct Reference
{
    // The sections are copied along with their z1 and z2 state, so the Reference must be built
    // right after prepare(), before the detector sees any samples. The detector is held by
    // reference and must outlive this object.
    explicit Reference (const HitDetector& prepared) : detector (prepared)
    {
        for (int k = 0; k < HitDetector::laneCount; ++k)
        {
            auto& lane = lanes[static_cast<size_t> (k)];
            lane.highPass = prepared.lanes[static_cast<size_t> (k)].highPass;
            lane.lowPass = prepared.lanes[static_cast<size_t> (k)].lowPass;
            lane.hasHighPass = k > 0;
            lane.hasLowPass = k < HitDetector::laneCount - 1;
            // Starting the count at the refractory length lets an onset happen on the very first
            // sample, as the detector's own lanes allow after prepare().
            lane.sinceOnset = prepared.refractorySamples;
        }
    }

    // A transposed direct-form II biquad: the output uses only b0 and the stored z1, then both
    // delays are updated. From zero state, an input of 1 gives b0, and the next input of 0 gives
    // b1 - a1 b0.
    static double run (HitDetector::Biquad& s, double v)
    {
        const double y = s.b0 * v + s.z1;
        s.z1 = s.b1 * v - s.a1 * y + s.z2;
        s.z2 = s.b2 * v - s.a2 * y;
        return y;
    }

    HitDetector::Masks process (float x, std::int64_t index)
    {
        // Non-finite input becomes 0 before any filter sees it, so NaN and infinities never enter
        // the filter state or the broadband sum.
        const double u = std::isfinite (x) ? static_cast<double> (x) : 0.0;
        HitDetector::Masks masks;
        for (int k = 0; k < HitDetector::laneCount; ++k)
        {
            auto& lane = lanes[static_cast<size_t> (k)];
            double y = u;
            if (lane.hasHighPass)
                y = run (lane.highPass, y);
            if (lane.hasLowPass)
                y = run (lane.lowPass, y);
            const double e = y * y;
            // The fast envelope is updated first, and the slow one then follows the new fast
            // value; reversing the order would change every envelope bit.
            lane.fast += (e - lane.fast) * detector.fastCoeff;
            lane.slow += (lane.fast - lane.slow) * detector.slowCoeff;
            if (lane.sinceOnset < detector.refractorySamples)
                ++lane.sinceOnset;
            // An onset needs four things: no open window, the refractory count complete, fast
            // power above the floor, and fast power more than onsetRatio times the slow power.
            if (! lane.measuring && lane.sinceOnset >= detector.refractorySamples && lane.fast > detector.floorPower &&
                lane.fast > lane.slow * detector.onsetRatio)
            {
                lane.measuring = true;
                lane.measured = 0;
                lane.sinceOnset = 0;
                lane.onset = index;
                lane.band = lane.broad = 0.0;
                masks.onsets |= 1u << k;
            }
            // The onset sample already counts inside the window, so with windowSamples 1 a window
            // opens and finishes in the same call, and a 480-sample window opened at s finishes at
            // s + 479.
            if (lane.measuring)
            {
                lane.band += e;
                lane.broad += u * u;
                if (++lane.measured >= detector.windowSamples)
                {
                    lane.measuring = false;
                    // The level is 10 log10 of the mean band power, and the prominence is band
                    // over broadband power clamped to 0..1. The 1e-15 keeps both finite on
                    // silence, where the level comes out at -150 dB.
                    lane.hit = { lane.onset, k,
                                 static_cast<float> (10.0 *
                                                     std::log10 (lane.band / static_cast<double> (detector.windowSamples) + 1.0e-15)),
                                 static_cast<float> (std::clamp (lane.band / (lane.broad + 1.0e-15), 0.0, 1.0)) };
                    masks.finished |= 1u << k;
                }
            }
        }
        return masks;
    }

    const HitDetector& detector;
    ReferenceLane lanes[HitDetector::laneCount];
};

// Seed 11 makes every case see the same noise. A decaying burst starts every 1500 samples, and the
// special value overwrites samples 700, 1677 and so on every 977, which is six samples in 6000.
std::vector<float> drumsWith (float special, double sampleRate)
{
    std::mt19937 generator (11);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    std::vector<float> signal (6000, 0.0f);
    for (size_t i = 0; i < signal.size(); ++i)
    {
        const double t = static_cast<double> (i % 1500);
        // The decay time is 4 ms of samples but never below 3: at 149 Hz, 0.004 x 149 = 0.596, so
        // 3 is used.
        const double decay = std::exp (-t / std::max (0.004 * sampleRate, 3.0));
        signal[i] = static_cast<float> (decay * (0.8 * std::sin (0.02 * t) + 0.3 * noise (generator)));
    }
    for (size_t i = 700; i < signal.size(); i += 977)
        signal[i] = special;
    return signal;
}

struct RunCase
{
    const char* name;
    double sampleRate;
    float special;
    int runLength;
};

TEST (HitDetectorRuns, GiveWhatTheSampleBySampleRulesGiveToTheBit)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    // The cases vary the rate, the run length from 1 to maxRun, and the special sample: negative
    // zero, NaN, an infinity, or the largest float.
    const RunCase cases[] {
        { "48 kHz in the longest runs", 48000.0, 0.9f, HitDetector::maxRun },
        { "one sample at a time", 48000.0, -0.0f, 1 },
        { "uneven runs with NaN", 44100.0, std::numeric_limits<float>::quiet_NaN(), 17 },
        { "infinities", 96000.0, -inf, 60 },
        { "largest floats", 48000.0, std::numeric_limits<float>::max(), HitDetector::maxRun },
        { "one-sample windows at 149 Hz", 149.0, 0.5f, 64 },
    };

    // Each instruction set's filter lanes, and the one analyse() chose.
    using varncomp::accent::AnalyseHits;
    // Each instruction-set path this CPU can run is tested, and then the one analyse() picks
    // itself.
    auto paths = varntest::pathsThisCpuRuns<AnalyseHits> (varncomp::accent::analyseHitsSse2, varncomp::accent::analyseHitsAvx2);
    paths.push_back ({ "chosen", [] (HitDetector& d, const float* x, int n, HitDetector::Analysis& a) noexcept { d.analyse (x, n, a); } });

    for (const auto& path : paths)
        for (const auto& c : cases)
        {
            SCOPED_TRACE (path.name + ", " + c.name);
            HitDetector detector;
            detector.prepare (c.sampleRate, {});
            Reference reference (detector);
            const auto signal = drumsWith (c.special, c.sampleRate);

            int hits = 0;
            // The signal is fed in runs of runLength; the last run can be shorter, for example
            // with 17-sample runs, 6000 = 352 x 17 + 16 leaves 16 samples.
            for (size_t start = 0; start < signal.size(); start += static_cast<size_t> (c.runLength))
            {
                const int length = std::min (c.runLength, static_cast<int> (signal.size() - start));
                HitDetector::Analysis analysis;
                path.run (detector, signal.data() + start, length, analysis);
                for (int n = 0; n < length; ++n)
                {
                    const auto index = static_cast<std::int64_t> (start) + n;
                    // step() reads the n-th sample of the run's analysis, and its masks must match
                    // the reference for that same absolute index.
                    const auto got = detector.step (analysis, n, index);
                    const auto expected = reference.process (signal[start + static_cast<size_t> (n)], index);
                    ASSERT_EQ (got.onsets, expected.onsets) << "sample " << index;
                    ASSERT_EQ (got.finished, expected.finished) << "sample " << index;
                    for (int k = 0; k < HitDetector::laneCount; ++k)
                        if ((got.finished >> k) & 1u)
                        {
                            const auto& a = detector.lanes[static_cast<size_t> (k)].hit;
                            const auto& b = reference.lanes[k].hit;
                            EXPECT_EQ (a.onsetSample, b.onsetSample);
                            // The floats are compared as bits, so negative zero against zero, or
                            // differing NaN payloads, count as mismatches where float == would
                            // not.
                            EXPECT_EQ (std::bit_cast<std::uint32_t> (a.levelDb), std::bit_cast<std::uint32_t> (b.levelDb));
                            EXPECT_EQ (std::bit_cast<std::uint32_t> (a.prominence), std::bit_cast<std::uint32_t> (b.prominence));
                            ++hits;
                        }
                }
                for (int k = 0; k < HitDetector::laneCount; ++k)
                {
                    // The envelopes are checked bit for bit after every run, which catches state
                    // carried wrongly from one run into the next.
                    EXPECT_EQ (std::bit_cast<std::uint64_t> (detector.lanes[static_cast<size_t> (k)].fastEnvelope),
                               std::bit_cast<std::uint64_t> (reference.lanes[k].fast));
                    EXPECT_EQ (std::bit_cast<std::uint64_t> (detector.lanes[static_cast<size_t> (k)].slowEnvelope),
                               std::bit_cast<std::uint64_t> (reference.lanes[k].slow));
                }
            }
            EXPECT_GT (hits, 4); // the signal must exercise the window rules
        }
}
} // namespace
