#pragma once

#include "processor/DetectorSpectrum.h"

#include <span>

namespace varncomp::sidechain_graph
{

using SpectrumBins = std::span<const float, DetectorSpectrum::spectrumBins>;

// The spectrum's level at a frequency, linear between the two bins around
// it (bin k at k x rate / 2048 Hz); below bin 0 it reads bin 0, from bin
// 1024 up it reads bin 1024.
double spectrumDbAt (SpectrumBins binsDb, double frequencyHz, double rate) noexcept;

} // namespace varncomp::sidechain_graph
