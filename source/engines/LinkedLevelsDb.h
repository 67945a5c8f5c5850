#pragma once

namespace varncomp
{

// detectorLevelDb of the second channel's linked levels, given the first
// channel's levels and their values in dB. Under stereo link most second
// levels equal the first ones; only those that differ are converted (in one
// array call), the others take the first channel's value. Returns how many
// levels differed.
int secondChannelLevelsDb (const double* firstLevels, const double* secondLevels, const float* firstLevelsDb, float* secondLevelsDb,
                           int count) noexcept;

} // namespace varncomp
