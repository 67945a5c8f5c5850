#pragma once

#include "accent/AccentSnapshots.h"
#include "accent/VisualMarker.h"

#include <cstddef>
#include <cstdint>

namespace varncomp
{

// One 1/120 s step of the level and reduction history as the editor keeps it.
struct AccentHistoryPoint
{
    std::int64_t generation = 0;
    std::uint64_t endSample = 0;
    float inputDb = -100.0f;
    float outputDb = -100.0f;
    float styleReductionDb = 0.0f;
    float appliedReductionDb = 0.0f;
    float accentInDb = -100.0f;
    float accentOutDb = -100.0f;
    float downDb = 0.0f;
    float upDb = 0.0f;
};

} // namespace varncomp
