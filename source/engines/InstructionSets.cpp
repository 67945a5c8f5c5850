/*
 * Reports AVX2 support through the compiler's CPU builtins, initialising their data first.
 */
#include "engines/InstructionSets.h"

namespace varncomp
{

bool cpuRunsAvx2() noexcept
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2");
}

} // namespace varncomp
