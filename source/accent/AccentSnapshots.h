#pragma once

#include "accent/GrooveMemory.h"

#include <cstdint>

namespace varncomp::accent
{

// What the editor shows of the accent memory, published by the processor at
// the end of every block. The three bar values are the groove clock's last
// locked sample, so they keep their values while clockValid is false.
struct VisualSnapshot
{
    GrooveMemory::Snapshot groove; // newest first
    std::int32_t memoryBars = 4;
    std::int64_t barIndex = 0;
    double positionInBar = 0.0; // quarters
    double barLength = 4.0;     // quarters
    bool clockValid = false;    // the groove clock is locked
    bool ready = false;         // enough bars are remembered to score: count >= min(memoryBars, 4)
    bool accentBypassed = false;
};

// The accent memory as stored with the plug-in state. The default empties the
// groove memory when it is restored.
struct HeldAccentState
{
    bool hold = false;  // always true in a written state
    bool ready = false; // VisualSnapshot::ready at save time; kept, not used
    GrooveMemory::Snapshot groove;
};

} // namespace varncomp::accent
