#include "engines/Waveshaper.h"

#include "engines/InstructionSets.h"
#include "engines/WaveshaperPaths.h"

namespace varncomp
{
namespace
{
using ShapeSamples = void (*) (double*, const double*, int) noexcept;

// Chosen once, when the library loads, never on the audio thread.
const ShapeSamples widestShapeSamples = cpuRunsAvx2() ? shapeSamplesAvx2 : shapeSamplesSse2;
} // namespace

void shapeSamples (double* samples, const double* drives, int count) noexcept
{
    widestShapeSamples (samples, drives, count);
}

} // namespace varncomp
