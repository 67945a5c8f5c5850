/*
 * Checks how EQ::configureSlot turns one band request into a slot's cascade of biquad sections.
 * Invalid shapes, slopes, non-finite values and unusable rates are refused without touching the
 * slot. Out-of-range frequency, gain and Q are clamped. Every accepted request, however extreme,
 * must yield finite, stable sections with cleared memory. Further tests cover Off as a single
 * default section, redesign through EQ::design keeping only the first section's memory, and
 * Butterworth cascades ordered from lowest to highest pair Q, where only the 12 dB cut follows the
 * band's Q.
 */
#include "sidechain/SidechainEQ.h"
#include "sidechain/SidechainTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
using namespace varncomp;
using namespace varncomp::testing;
using Shape = SidechainShape;

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
// These are the slopes the extreme-value test expects configureSlot to accept; 30 and -12 are
// refused below.
constexpr std::array<int, 9> allSlopes { 0, 6, 12, 18, 24, 36, 48, 72, 96 };

// Fails the test if the design is refused, in which case the slot returned is a default one.
EQ::Slot designed (double sampleRate, const EQ::Settings& settings)
{
    EQ::Slot slot;
    EXPECT_TRUE (EQ::configureSlot (slot, sampleRate, settings));
    return slot;
}

struct RejectedCase
{
    const char* name;
    EQ::Settings settings;
    double sampleRate = 48000.0;
};

TEST (SidechainDesign, RejectedRequestsLeaveTheSlotAsItWas)
{
    const RejectedCase cases[] {
        { "shape 11", band (static_cast<Shape> (11), 1000.0) },
        { "shape -1", band (static_cast<Shape> (-1), 1000.0) },
        { "slope 30", band (Shape::lowCut, 1000.0, 0.0, 1.0, 30) },
        { "slope -12", band (Shape::lowCut, 1000.0, 0.0, 1.0, -12) },
        { "NaN frequency", band (Shape::bell, nan, 6.0) },
        { "infinite frequency", band (Shape::bell, inf, 6.0) },
        { "NaN gain", band (Shape::bell, 1000.0, nan) },
        { "minus infinite gain", band (Shape::bell, 1000.0, -inf) },
        { "NaN Q", band (Shape::bell, 1000.0, 6.0, nan) },
        { "infinite Q", band (Shape::bell, 1000.0, 6.0, inf) },
        // A rate no bank is built for would give non-finite coefficients.
        { "NaN rate", band (Shape::bell, 1000.0, 6.0), nan },
        { "zero rate", band (Shape::bell, 1000.0, 6.0), 0.0 },
    };

    // Memory is set in sections 0 and 3, so a refused call that redesigned or cleared anything
    // would no longer match before.
    EQ::Slot before = designed (48000.0, band (Shape::highCut, 3000.0, 0.0, 1.0, 48));
    before.sections[0].state = { 0.25, -0.5, 0.75, -1.0 };
    before.sections[3].state = { 1.0, 2.0, 3.0, 4.0 };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EQ::Slot slot = before;
        EXPECT_FALSE (EQ::configureSlot (slot, c.sampleRate, c.settings));
        expectSameSlot (slot, before);
    }
}

struct ClampCase
{
    const char* name;
    double sampleRate;
    EQ::Settings request;
    double frequencyHz, gainDb, q;
};

TEST (SidechainDesign, ClampsOutOfRangeRequests)
{
    // Limits: 10 Hz .. min(0.45 x rate, 20 kHz), -24..+24 dB, Q 0.1..10.
    const ClampCase cases[] {
        { "5 Hz becomes 10 Hz", 48000.0, band (Shape::bell, 5.0, 3.0, 2.0), 10.0, 3.0, 2.0 },
        { "a negative frequency becomes 10 Hz", 48000.0, band (Shape::bell, -1000.0), 10.0, 0.0, butterworthQ },
        { "30 kHz at 48 kHz becomes 20 kHz", 48000.0, band (Shape::bell, 30000.0), 20000.0, 0.0, butterworthQ },
        { "30 kHz at 44.1 kHz becomes 0.45 x 44100 = 19845 Hz", 44100.0, band (Shape::bell, 30000.0), 19845.0, 0.0, butterworthQ },
        { "Nyquist at 44.1 kHz becomes 19845 Hz", 44100.0, band (Shape::lowCut, 22050.0), 19845.0, 0.0, butterworthQ },
        { "Nyquist at 8 kHz becomes 3600 Hz", 8000.0, band (Shape::highCut, 4000.0), 3600.0, 0.0, butterworthQ },
        { "20 kHz at the lowest rate becomes 450 Hz", 1000.0, band (Shape::notch, 20000.0), 450.0, 0.0, butterworthQ },
        { "gain 30 dB becomes 24 dB", 48000.0, band (Shape::bell, 1000.0, 30.0), 1000.0, 24.0, butterworthQ },
        { "gain -100 dB becomes -24 dB", 48000.0, band (Shape::lowShelf, 1000.0, -100.0), 1000.0, -24.0, butterworthQ },
        { "Q 0.05 becomes 0.1", 48000.0, band (Shape::bell, 1000.0, 6.0, 0.05), 1000.0, 6.0, 0.1 },
        { "Q 0 becomes 0.1", 48000.0, band (Shape::notch, 1000.0, 0.0, 0.0), 1000.0, 0.0, 0.1 },
        { "a negative Q becomes 0.1", 48000.0, band (Shape::allPass, 1000.0, 0.0, -3.0), 1000.0, 0.0, 0.1 },
        { "Q 20 becomes 10", 48000.0, band (Shape::bandPass, 1000.0, 0.0, 20.0), 1000.0, 0.0, 10.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto slot = designed (c.sampleRate, c.request);
        // Frequency is compared with DOUBLE_EQ because a limit like 0.45 x 44100 is a rounded
        // product. Gain and Q clamp to exact bounds and are compared exactly, while shape and
        // slope must pass through unchanged.
        EXPECT_DOUBLE_EQ (slot.frequencyHz, c.frequencyHz);
        EXPECT_EQ (slot.gainDb, c.gainDb);
        EXPECT_EQ (slot.q, c.q);
        EXPECT_EQ (slot.shape, static_cast<int> (c.request.shape));
        EXPECT_EQ (slot.slopeDbPerOct, c.request.slopeDbPerOct);
    }
}

// For a first-order section with a2 = 0, this reduces to |a1| < 1.
bool isStable (const EQ::Section& s)
{
    // Both poles inside the unit circle (the stability triangle of a biquad).
    return std::abs (s.a2) < 1.0 && std::abs (s.a1) < 1.0 + s.a2;
}

bool isFinite (const EQ::Section& s)
{
    return std::isfinite (s.b0) && std::isfinite (s.b1) && std::isfinite (s.b2) && std::isfinite (s.a1) && std::isfinite (s.a2);
}

struct ExtremeCase
{
    const char* name;
    double frequencyHz, gainDb, q; // frequencies in multiples of the rate when `relative`
    bool relative = false;
};

TEST (SidechainDesign, ExtremeRequestsGiveFiniteStableSectionsWithClearMemory)
{
    const ExtremeCase extremes[] {
        { "zero frequency, zero Q", 0.0, 0.0, 0.0 },
        { "huge values", 1.0e308, 1.0e300, 1.0e300 },
        { "huge negative values", -1.0e308, -1.0e300, -1.0 },
        { "tiniest Q", 1000.0, 6.0, 1.0e-300 },
        { "at Nyquist", 0.5, 24.0, 10.0, true },
        { "beyond Nyquist", 2.0, -24.0, 0.1, true },
    };
    const double rates[] { 1000.0, 44100.0, 48000.0, 96000.0, 768000.0 };

    // This runs 5 rates x 11 shape codes x 9 slopes x 6 extremes = 2970 designs. Codes 0 to 10 are
    // used because 11 and -1 are refused above.
    for (const double rate : rates)
        for (int code = 0; code <= 10; ++code)
            for (const int slope : allSlopes)
                for (const auto& e : extremes)
                {
                    SCOPED_TRACE (::testing::Message() << e.name << ", shape " << code << ", slope " << slope << ", rate " << rate);
                    // Relative cases scale by the rate, so at 44100 Hz "at Nyquist" asks for 22050
                    // Hz and "beyond Nyquist" asks for 88200 Hz.
                    const double frequency = e.relative ? e.frequencyHz * rate : e.frequencyHz;
                    const auto settings = band (static_cast<Shape> (code), frequency, e.gainDb, e.q, slope);
                    const auto slot = designed (rate, settings);

                    // extraSections must index within sections, so the cascade never runs past
                    // EQ::maxSections.
                    ASSERT_GE (slot.extraSections, 0);
                    ASSERT_LT (slot.extraSections, EQ::maxSections);
                    for (const auto& section : slot.sections)
                    {
                        EXPECT_TRUE (isFinite (section));
                        EXPECT_TRUE (isStable (section));
                        EXPECT_EQ (section.state, (std::array<double, 4> {}));
                    }

                    // The slot is placed in band 0 of an otherwise default bank, so magnitudeDb
                    // can evaluate it at 0 Hz, a tenth of the rate and Nyquist.
                    EQ::PreparedBank bank;
                    bank.slots[0] = slot;
                    bank.sampleRate = rate;
                    bank.valid = true;
                    for (const double hz : { 0.0, 0.1 * rate, 0.5 * rate })
                    {
                        // Starting from NaN, a result that is never written fails the finiteness
                        // check.
                        double db = nan;
                        EXPECT_TRUE (EQ::magnitudeDb (bank, hz, db));
                        EXPECT_TRUE (std::isfinite (db));
                    }
                }
}

TEST (SidechainDesign, OffIsUnityWhateverTheOtherFieldsHold)
{
    // Gain, Q and frequency are ignored, even with slope 0: Off designs one default section.
    const auto slot = designed (48000.0, band (Shape::off, 5000.0, 20.0, 5.0, 0));
    EXPECT_TRUE (sameSection (slot.sections[0], EQ::Section {}));
    EXPECT_EQ (slot.extraSections, 0);
}

TEST (SidechainDesign, RedesignKeepsTheFirstSectionsMemoryAndResetsTheRest)
{
    // Slope 0 on this cut gives eight sections, so every section has memory to keep or reset.
    auto slot = designed (48000.0, band (Shape::highCut, 2000.0, 0.0, butterworthQ, 0));
    ASSERT_EQ (slot.extraSections, 7);
    for (auto& section : slot.sections)
        section.state = { 0.1, 0.2, 0.3, 0.4 };

    slot.shape = static_cast<int> (Shape::bell);
    slot.gainDb = 6.0;
    // EQ::design works from the fields already in the slot, so changing shape and gain directly is
    // enough for a redesign.
    EQ::design (slot, 48000.0);

    EXPECT_EQ (slot.extraSections, 0);
    EXPECT_EQ (slot.sections[0].state, (std::array<double, 4> { 0.1, 0.2, 0.3, 0.4 }));
    EXPECT_NE (slot.sections[0].b0, 1.0);
    // Sections beyond the new count are reset wholesale, coefficients and memory alike.
    for (size_t i = 1; i < slot.sections.size(); ++i)
        EXPECT_TRUE (sameSection (slot.sections[i], EQ::Section {})) << "section " << i;
}

// Recovers Q from a cookbook high- or low-pass biquad: with a0 normalised,
// a2 = (1 - alpha) / (1 + alpha) and a1 = -2 cos w0 / (1 + alpha), so
// alpha = (1 - a2) / (1 + a2), cos w0 = -a1 / (1 + a2), Q = sin w0 / (2 alpha).
double cookbookQ (const EQ::Section& s)
{
    const double alpha = (1.0 - s.a2) / (1.0 + s.a2);
    const double c = -s.a1 / (1.0 + s.a2);
    return std::sqrt (1.0 - c * c) / (2.0 * alpha);
}

struct CascadeCase
{
    int slope;
    bool firstOrderFirst;
    std::vector<double> pairQs; // 1 / (2 sin((2k + 1) pi / (2N))), k = M-1 .. 0, N = slope / 6
};

TEST (SidechainDesign, ButterworthCascadesPutTheLowestQFirst)
{
    // Example for 24 dB/oct: N = 4 and M = 2, so k = 1 gives 1 / (2 sin(3 pi / 8)) = 0.541196 and
    // k = 0 gives 1 / (2 sin(pi / 8)) = 1.306563. Odd orders put a first-order section in front,
    // as for 18 dB/oct, whose single pair has Q 1.
    const CascadeCase cases[] {
        { 6, true, {} },
        { 18, true, { 1.0 } },
        { 24, false, { 0.541196, 1.306563 } },
        { 36, false, { 0.517638, 0.707107, 1.931852 } },
        { 48, false, { 0.509796, 0.601345, 0.899976, 2.562915 } },
        { 72, false, { 0.504314, 0.541196, 0.630236, 0.821340, 1.306563, 3.830649 } },
        { 96, false, { 0.502419, 0.522499, 0.566944, 0.646822, 0.788155, 1.060678, 1.722447, 5.101149 } },
    };

    for (const auto shape : { Shape::lowCut, Shape::highCut })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (::testing::Message() << "shape " << static_cast<int> (shape) << ", slope " << c.slope);
            // The band's Q must not matter.
            const auto slot = designed (48000.0, band (shape, 1000.0, 0.0, 3.3, c.slope));
            const int firstPair = c.firstOrderFirst ? 1 : 0;
            // The section count is the optional first-order section plus the pairs: 18 dB/oct
            // gives 1 + 1 = 2, so extraSections is 1.
            ASSERT_EQ (slot.extraSections + 1, firstPair + static_cast<int> (c.pairQs.size()));

            if (c.firstOrderFirst)
            {
                // A first-order section has no second-order terms, so a2 and b2 are exactly 0.
                EXPECT_EQ (slot.sections[0].a2, 0.0);
                EXPECT_EQ (slot.sections[0].b2, 0.0);
            }
            for (size_t k = 0; k < c.pairQs.size(); ++k)
                EXPECT_NEAR (cookbookQ (slot.sections[static_cast<size_t> (firstPair) + k]), c.pairQs[k], 1.0e-6) // 6 printed digits
                    << "pair " << k;
        }
}

TEST (SidechainDesign, OnlyTheTwelveDbCutFollowsTheBandQ)
{
    for (const auto shape : { Shape::lowCut, Shape::highCut })
        for (const int slope : allSlopes)
        {
            SCOPED_TRACE (::testing::Message() << "shape " << static_cast<int> (shape) << ", slope " << slope);
            const auto gentle = designed (48000.0, band (shape, 1000.0, 0.0, 0.3, slope));
            const auto sharp = designed (48000.0, band (shape, 1000.0, 0.0, 7.0, slope));
            // Q 0.3 and Q 7.0 must change the 12 dB cut's first section. At every other slope,
            // including 0, the two designs must agree section by section.
            if (slope == 12)
                EXPECT_NE (gentle.sections[0].a2, sharp.sections[0].a2);
            else
                for (size_t i = 0; i < gentle.sections.size(); ++i)
                    EXPECT_TRUE (sameSection (gentle.sections[i], sharp.sections[i])) << "section " << i;
        }
}

} // namespace
