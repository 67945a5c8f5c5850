#pragma once

namespace varncomp
{

// Whether this CPU (and the system's saved register state) runs AVX2. Asked
// once, when the library loads, never on the audio thread.
bool cpuRunsAvx2() noexcept;

} // namespace varncomp
