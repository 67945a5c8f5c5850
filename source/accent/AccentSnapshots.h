#pragma once

#include "accent/GrooveMemory.h"

#include <cstdint>

namespace varncomp::accent
{

// What the editor shows of the accent memory.
struct VisualSnapshot
{
    GrooveMemory::Snapshot groove;
    std::int32_t memoryBars = 4;
    std::int64_t barIndex = 0;
    double positionInBar = 0.0;
    double barLength = 4.0;
    bool clockValid = false;
    bool ready = false;
    bool accentBypassed = false;
};

// The accent memory as stored with the plug-in state.
struct HeldAccentState
{
    bool hold = false;
    bool ready = false;
    GrooveMemory::Snapshot groove;
};

} // namespace varncomp::accent
