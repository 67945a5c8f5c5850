#pragma once

#include "sidechain/SidechainEQ.h"

namespace varncomp
{

// Writes the normalised coefficients of one audio-EQ-cookbook biquad (bell,
// shelves, 12 dB per octave cuts, notch, band pass, all pass) into a section,
// leaving its memory alone. Alpha takes the Q form for every shape, the shelves
// included. Expects a clamped request; any other shape gives a unity section.
void writeCookbookSection (SidechainEQ::Section& section, SidechainShape shape, double frequencyHz, double gainDb, double q,
                           double sampleRate) noexcept;

// Writes unity coefficients, leaving the section's memory alone.
void writeUnityCoefficients (SidechainEQ::Section& section) noexcept;

} // namespace varncomp
