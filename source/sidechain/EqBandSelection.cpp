/*
 * Turns a band's raw choice values into a SidechainShape and a slope in dB per octave. Each value
 * is rounded first, and a non-finite value counts as no choice. The extended shape is checked
 * before the legacy one.
 */
#include "sidechain/EqBandSelection.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace varncomp
{
namespace
{
// Extended choice e from 1 to 8 picks entry e - 1. A choice of 0 falls through to the legacy
// choice.
constexpr std::array<SidechainShape, 8> kExtendedShapeToSidechainShape { SidechainShape::highCut,   SidechainShape::lowShelf,
                                                                         SidechainShape::highShelf, SidechainShape::notch,
                                                                         SidechainShape::bandPass,  SidechainShape::allPass,
                                                                         SidechainShape::tiltShelf, SidechainShape::flatTilt };

constexpr std::array<int, 8> slopes { 6, 12, 18, 24, 36, 48, 72, 96 };

// lroundf, but a non-finite value selects nothing rather than being undefined.
long roundedChoice (float value) noexcept
{
    // The clamp to plus or minus 1000 keeps lround in range. For example, 2.5f gives 3, and NaN
    // gives -1.
    return std::isfinite (value) ? std::lround (std::clamp (value, -1000.0f, 1000.0f)) : -1;
}
} // namespace

SidechainShape shapeForBandChoices (float legacyShape, float extendedShape) noexcept
{
    const auto e = roundedChoice (extendedShape);
    if (e >= 1 && e <= 8)
        return kExtendedShapeToSidechainShape[static_cast<size_t> (e - 1)];

    // For example, a legacy value of 1.4 rounds to 1 and gives bell. Anything but 1 or 2,
    // including NaN's -1, gives off.
    switch (roundedChoice (legacyShape))
    {
        case 1:
            return SidechainShape::bell;
        case 2:
            return SidechainShape::lowCut;
        default:
            return SidechainShape::off;
    }
}

int slopeForChoice (int choice) noexcept
{
    return slopes[static_cast<size_t> (std::clamp (choice, 0, 7))];
}

int slopeForChoiceValue (float choiceValue) noexcept
{
    const auto rounded = roundedChoice (choiceValue);
    // For example, 2.6 rounds to 3 and gives 24 dB per octave. NaN's -1 clamps to 0 and gives 6.
    return slopeForChoice (static_cast<int> (std::clamp (rounded, 0L, 7L)));
}

} // namespace varncomp
