#pragma once

namespace varncomp
{

// The fast paths of detectorLevelDbArray, one per instruction set: each writes
// a level's dB where its float is certain and a NaN where the library must
// decide, and returns how many it left so. The AVX2 one may only run where the
// CPU has AVX2.
int decideLevelsDbSse2 (const double* levels, float* levelsDb, int count) noexcept;
int decideLevelsDbAvx2 (const double* levels, float* levelsDb, int count) noexcept;

using DecideLevelsDb = int (*) (const double*, float*, int) noexcept;

// The widest path this CPU runs.
DecideLevelsDb widestDecideLevelsDb() noexcept;

// detectorLevelDbArray through the given fast path, the library deciding the rest.
void levelsDbThrough (DecideLevelsDb path, const double* levels, float* levelsDb, int count) noexcept;

} // namespace varncomp
