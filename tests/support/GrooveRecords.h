/*
 * Offers the same field-by-field comparison of groove snapshots in two forms: sameGroove returns a
 * plain bool, and expectSameGroove reports each difference through gtest. Both compare the bar
 * counts first, then each bar's number, length and hit count, and only then the hits themselves.
 */
#pragma once

// Compares remembered grooves field by field, floats by their bit patterns
// (so 0 and -0 differ and a NaN never passes).

#include "accent/GrooveMemory.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

namespace varntest
{

inline bool sameBits (float a, float b)
{
    // Compares raw 32-bit patterns: 0.0f is 0x00000000 and -0.0f is 0x80000000, so the two are
    // unequal here although == would accept them.
    return std::bit_cast<std::uint32_t> (a) == std::bit_cast<std::uint32_t> (b);
}

inline bool sameHit (const varncomp::accent::GrooveMemory::BarHit& a, const varncomp::accent::GrooveMemory::BarHit& b)
{
    return sameBits (a.position, b.position) && a.lane == b.lane && sameBits (a.levelDb, b.levelDb) &&
           sameBits (a.prominence, b.prominence);
}

// The same bars and hits, bit for bit; for checks that cannot report
// through gtest (in a child process).
inline bool sameGroove (const varncomp::accent::GrooveMemory::Snapshot& a, const varncomp::accent::GrooveMemory::Snapshot& b)
{
    // Checked first so that indexing bars below a.count stays within b's bars too.
    if (a.count != b.count)
        return false;
    for (int k = 0; k < a.count; ++k)
    {
        const auto& x = a.bars[k];
        const auto& y = b.bars[k];
        // Hit counts must match before the loop reads hits from both bars.
        if (x.number != y.number || ! sameBits (x.lengthQuarters, y.lengthQuarters) || x.hitCount != y.hitCount)
            return false;
        for (int i = 0; i < x.hitCount; ++i)
            if (! sameHit (x.hits[i], y.hits[i]))
                return false;
    }
    return true;
}

inline void expectSameGroove (const varncomp::accent::GrooveMemory::Snapshot& expected,
                              const varncomp::accent::GrooveMemory::Snapshot& actual)
{
    // ASSERT leaves the function on a mismatch, so the loop never reads past actual's bars.
    ASSERT_EQ (actual.count, expected.count);
    for (int k = 0; k < expected.count; ++k)
    {
        const auto& want = expected.bars[k];
        const auto& got = actual.bars[k];
        // Labels every failure below with its bar index.
        SCOPED_TRACE ("bar " + std::to_string (k));
        EXPECT_EQ (got.number, want.number);
        EXPECT_TRUE (sameBits (got.lengthQuarters, want.lengthQuarters)) << got.lengthQuarters << " != " << want.lengthQuarters;
        // On a mismatch ASSERT returns from the whole function, so later bars go unchecked.
        ASSERT_EQ (got.hitCount, want.hitCount);
        for (int i = 0; i < want.hitCount; ++i)
            EXPECT_TRUE (sameHit (got.hits[i], want.hits[i])) << "hit " << i << ": " << got.hits[i].position << " " << got.hits[i].lane
                                                              << " " << got.hits[i].levelDb << " " << got.hits[i].prominence;
    }
}

} // namespace varntest
