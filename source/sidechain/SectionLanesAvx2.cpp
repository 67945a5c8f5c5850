// The overlapped pass in AVX2 registers (four doubles). Built with -mavx2 and
// chosen only on CPUs that offer it.

#include "sidechain/SectionLanesKernel.h"

namespace varncomp
{

void runSectionLanesAvx2 (SectionLanes& lanes, float* const* audio, int numSamples) noexcept
{
    runSectionLanesOn<xsimd::avx2> (lanes, audio, numSamples);
}

} // namespace varncomp
