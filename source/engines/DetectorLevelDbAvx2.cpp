/*
 * Instantiates the lane-wise level-to-dB path for AVX2, to be called only where the CPU has it.
 */
#include "engines/DetectorLevelDbLanes.h"
#include "engines/DetectorLevelDbPaths.h"

namespace varncomp
{

int decideLevelsDbAvx2 (const double* levels, float* levelsDb, int count) noexcept
{
    return level_db_lanes::decideLevelsDb<xsimd::avx2> (levels, levelsDb, count);
}

} // namespace varncomp
