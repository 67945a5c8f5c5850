#pragma once

#include "engines/InstructionSets.h"

#include <string>
#include <vector>

namespace varntest
{

// One per-instruction-set path of a SIMD kernel, named for failure messages.
template <typename Function>
struct InstructionSetPath
{
    std::string name;
    Function run;
};

// The baseline path and, where this CPU has AVX2, the AVX2 one: the paths a
// test can run here.
template <typename Function>
std::vector<InstructionSetPath<Function>> pathsThisCpuRuns (Function sse2, Function avx2)
{
    std::vector<InstructionSetPath<Function>> paths { { "sse2", sse2 } };
    if (varncomp::cpuRunsAvx2())
        paths.push_back ({ "avx2", avx2 });
    return paths;
}

} // namespace varntest
