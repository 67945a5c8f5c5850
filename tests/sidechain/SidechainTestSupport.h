/*
 * Helpers for SidechainEQ tests. They build band settings, prepare a bank from a short list of
 * bands, read the bank's magnitude response at a frequency, and compare prepared slots field by
 * field. Failures are reported through non-fatal gtest expectations, so the test keeps running: a
 * later check sees the bank as it was left, or a NaN response.
 */
#pragma once

#include "sidechain/SidechainEQ.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace varncomp::testing
{

using EQ = SidechainEQ;

// 1/√2, the default Q for band(), so a band built without an explicit q gets a Butterworth
// response.
inline constexpr double butterworthQ = 0.7071067811865476;
// Sample rates the sidechain tests can share.
inline constexpr std::array<double, 3> commonRates { 44100.0, 48000.0, 96000.0 };

inline EQ::Settings band (SidechainShape shape, double frequencyHz, double gainDb = 0.0, double q = butterworthQ, int slope = 12)
{
    return { shape, frequencyHz, gainDb, q, slope };
}

// A bank whose first bands are the given ones and whose others are off.
inline EQ::PreparedBank bankOf (double sampleRate, const std::vector<EQ::Settings>& bands)
{
    // Value-initialised, so every band past the given list keeps its default settings.
    std::array<EQ::Settings, EQ::numBands> settings {};
    EXPECT_LE (bands.size(), settings.size());
    // At most numBands settings are copied; an over-long list is truncated after the EXPECT_LE
    // above has reported it.
    std::copy_n (bands.begin(), std::min (bands.size(), settings.size()), settings.begin());
    EQ::PreparedBank bank;
    EXPECT_TRUE (EQ::prepareBank (sampleRate, settings, bank));
    return bank;
}

// NaN when the response cannot be evaluated, so that every comparison fails.
inline double responseDb (const EQ::PreparedBank& bank, double frequencyHz)
{
    double db = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE (EQ::magnitudeDb (bank, frequencyHz, db)) << "at " << frequencyHz << " Hz";
    return db;
}

inline bool sameSection (const EQ::Section& a, const EQ::Section& b)
{
    // Exact comparison with no tolerance, and it includes the filter state as well as the
    // coefficients.
    return a.b0 == b.b0 && a.b1 == b.b1 && a.b2 == b.b2 && a.a1 == b.a1 && a.a2 == b.a2 && a.state == b.state;
}

inline void expectSameSlot (const EQ::Slot& actual, const EQ::Slot& expected)
{
    EXPECT_EQ (actual.shape, expected.shape);
    EXPECT_EQ (actual.frequencyHz, expected.frequencyHz);
    EXPECT_EQ (actual.gainDb, expected.gainDb);
    EXPECT_EQ (actual.q, expected.q);
    EXPECT_EQ (actual.slopeDbPerOct, expected.slopeDbPerOct);
    EXPECT_EQ (actual.extraSections, expected.extraSections);
    for (size_t i = 0; i < actual.sections.size(); ++i)
        EXPECT_TRUE (sameSection (actual.sections[i], expected.sections[i])) << "section " << i;
}

} // namespace varncomp::testing
