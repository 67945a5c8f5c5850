#pragma once

#include "accent/AccentMemory.h"

#include <cstdint>

namespace varncomp::accent
{

// Stand-in: drops every marker.
template <int capacity>
class VisualMarkerCollector
{
public:
    void push (const AccentMemory::Marker&, std::int64_t) noexcept {}
    void resetProducer() noexcept {}
};

} // namespace varncomp::accent
