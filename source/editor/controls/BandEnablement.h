#pragma once

namespace varncomp
{

// Which of a band's controls can be used for its chosen shape.
struct BandEnablement
{
    bool frequency = false;
    bool gain = false;
    bool q = false;
    bool slope = false;

    bool operator== (const BandEnablement&) const = default;
};

// The slope menu id of 12 dB/oct, the only cut slope whose Q is adjustable.
inline constexpr int adjustableQSlopeId = 2;

// `shapeId` is the shape menu's selected id (0 when nothing is selected),
// `slopeId` the slope menu's.
BandEnablement bandEnablement (int shapeId, int slopeId);

} // namespace varncomp
