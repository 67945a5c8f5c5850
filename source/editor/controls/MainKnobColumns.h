#pragma once

#include <cstddef>

namespace varncomp
{

// The columns of the main knobs, left to right.
enum MainKnobColumn : std::size_t
{
    thresholdColumn,
    ratioColumn,
    kneeColumn,
    rangeColumn,
    attackColumn,
    releaseColumn,
    holdColumn,
    wetColumn,
    dryColumn,
    inputColumn,
    outputColumn,
    linkColumn,
};

} // namespace varncomp
