// The overlapped pass in AVX-512 registers (eight doubles). Built with
// -mavx512f and chosen only on CPUs that offer it.

#include "sidechain/SectionLanesKernel.h"

namespace varncomp
{

void runSectionLanesAvx512 (SectionLanes& lanes, float* const* audio, int numSamples) noexcept
{
    runSectionLanesOn<xsimd::avx512f> (lanes, audio, numSamples);
}

} // namespace varncomp
