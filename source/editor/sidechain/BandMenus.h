#pragma once

#include "sidechain/SidechainShape.h"

#include <array>
#include <cstdint>

namespace varncomp::sidechain_graph
{

// The band shape menu in its order (menu id = index + 1): Off, Bell, Low
// Cut, High Cut, Low Shelf, High Shelf, Notch, Band Pass, All Pass, Tilt
// Shelf, Flat Tilt.
inline constexpr std::array<SidechainShape, 11> sideShapes { SidechainShape::off,       SidechainShape::bell,     SidechainShape::lowCut,
                                                             SidechainShape::highCut,   SidechainShape::lowShelf, SidechainShape::highShelf,
                                                             SidechainShape::notch,     SidechainShape::bandPass, SidechainShape::allPass,
                                                             SidechainShape::tiltShelf, SidechainShape::flatTilt };

// The slope menu in its order (menu id = index + 1), in dB per octave.
inline constexpr std::array<std::int32_t, 8> cutSlopes { 6, 12, 18, 24, 36, 48, 72, 96 };

// Bell, Low Shelf, High Shelf, Tilt Shelf and Flat Tilt: the shapes whose
// node carries a gain handle and drags vertically.
constexpr bool shapeHasGain (int shapeMenuId) noexcept
{
    return shapeMenuId == 2 || shapeMenuId == 5 || shapeMenuId == 6 || shapeMenuId == 10 || shapeMenuId == 11;
}

// The shape of a menu id; anything outside 1..11 is off.
constexpr SidechainShape shapeForMenuId (int shapeMenuId) noexcept
{
    return shapeMenuId >= 1 && shapeMenuId <= 11 ? sideShapes[static_cast<std::size_t> (shapeMenuId - 1)] : SidechainShape::off;
}

} // namespace varncomp::sidechain_graph
