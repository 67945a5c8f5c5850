/*
 * Converts an array of detector levels to dB through the widest fast path the CPU runs, chosen
 * once at load, then lets the scalar detectorLevelDb fill each value the fast path left as NaN, so
 * every result equals the scalar function's.
 */
#include "engines/DetectorLevelDbArray.h"

#include "engines/DetectorLevelDb.h"
#include "engines/DetectorLevelDbPaths.h"
#include "engines/InstructionSets.h"

#include <cmath>

namespace varncomp
{

DecideLevelsDb widestDecideLevelsDb() noexcept
{
    return cpuRunsAvx2() ? decideLevelsDbAvx2 : decideLevelsDbSse2;
}

namespace
{
// Chosen once, when the library loads, never on the audio thread.
const DecideLevelsDb decideLevelsDb = widestDecideLevelsDb();
} // namespace

void levelsDbThrough (DecideLevelsDb path, const double* levels, float* levelsDb, int count) noexcept
{
    // Nothing undecided means every value is final and the NaN scan is skipped.
    if (path (levels, levelsDb, count) == 0)
        return;
    for (int i = 0; i < count; ++i)
        if (std::isnan (levelsDb[i]))
            levelsDb[i] = detectorLevelDb (levels[i]);
}

void detectorLevelDbArray (const double* levels, float* levelsDb, int count) noexcept
{
    levelsDbThrough (decideLevelsDb, levels, levelsDb, count);
}

} // namespace varncomp
