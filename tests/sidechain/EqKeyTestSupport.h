#pragma once

#include "sidechain/EqBankRing.h"
#include "sidechain/EqSnapshot.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace varncomp::testing
{

// The key of a fresh plug-in: every band off at 1 kHz, 0 dB, Q 0.707,
// legacy shape choice, 12 dB per octave (slope choice 1).
inline EqSnapshot defaultEqKey()
{
    EqSnapshot key {};
    for (std::size_t b = 0; b < 6; ++b)
    {
        key[eqKeyLegacyShape (b)] = 0.0f;
        key[eqKeyFrequency (b)] = 1000.0f;
        key[eqKeyGain (b)] = 0.0f;
        key[eqKeyQ (b)] = 0.707f;
        key[eqKeyExtendedShape (b)] = 0.0f;
        key[eqKeySlope (b)] = 1.0f;
    }
    return key;
}

// The default key with band 1 a bell of the given gain at 1 kHz.
inline EqSnapshot bellKey (float gainDb)
{
    auto key = defaultEqKey();
    key[eqKeyLegacyShape (0)] = 1.0f;
    key[eqKeyGain (0)] = gainDb;
    return key;
}

// A record as the worker would publish it.
inline EqBankRecord recordFor (const EqSnapshot& key, std::uint64_t generation, double sampleRate = 48000.0)
{
    EqBankRecord record;
    record.generation = generation;
    record.key = key;
    EXPECT_TRUE (prepareEqBank (sampleRate, key, record.bank));
    return record;
}

} // namespace varncomp::testing
