#include "engines/DetectorLevelDbArray.h"

#include "engines/DetectorLevelDb.h"

namespace varncomp
{

void detectorLevelDbArray (const double* levels, float* levelsDb, int count) noexcept
{
    for (int i = 0; i < count; ++i)
        levelsDb[i] = detectorLevelDb (levels[i]);
}

} // namespace varncomp
