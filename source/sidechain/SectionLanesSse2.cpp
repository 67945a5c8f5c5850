// The overlapped pass in SSE2 registers (two doubles): the baseline that
// every x86-64 CPU runs.

#include "sidechain/SectionLanesKernel.h"

namespace varncomp
{

void runSectionLanesSse2 (SectionLanes& lanes, float* const* audio, int numSamples) noexcept
{
    runSectionLanesOn<xsimd::sse2> (lanes, audio, numSamples);
}

} // namespace varncomp
