#pragma once

#include "engines/EngineSubChunk.h"

#include <array>

namespace varncomp
{

// The last few conversions of detectorLevelDbArray, kept so that an engine
// whose levels are bit for bit those another engine has just converted copies
// the answer instead of taking the logarithms again. A conversion depends on
// the levels alone, so a copy never differs from it. Engines sharing one memo
// must run on one thread, one after another. Nothing here allocates.
class LevelsDbMemo
{
public:
    void convert (const double* levels, float* levelsDb, int count) noexcept;

private:
    // Conversions of at most this many levels are kept.
    static constexpr int maxLevels = engineSubChunkLength;

    struct Conversion
    {
        int count = 0; // none kept
        double levels[maxLevels] {};
        float levelsDb[maxLevels] {};
    };

    // Two chunks of the signature-A engines, and a sub-chunk of the others.
    std::array<Conversion, 4> kept {};
    int nextSlot = 0;
};

// detectorLevelDbArray through a memo, where the engine has one.
void detectorLevelDbArray (const double* levels, float* levelsDb, int count, LevelsDbMemo* memo) noexcept;

} // namespace varncomp
