#pragma once

#include "sidechain/SidechainShape.h"

namespace varncomp
{

// Which equaliser shape the legacy and extended shape parameters of a band
// select: an extended choice 1..8 wins, otherwise the legacy choice decides.
SidechainShape shapeForBandChoices (float legacyShape, float extendedShape) noexcept;

// The cut slope in dB per octave of a slope choice (clamped to 0..7).
int slopeForChoice (int choice) noexcept;

// The same for a raw choice value, rounded halves away from zero.
int slopeForChoiceValue (float choiceValue) noexcept;

} // namespace varncomp
