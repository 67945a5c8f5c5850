/*
 * Reads the dB spectrum at any frequency, linear between neighbouring bins, for the sidechain
 * graph.
 */
#include "editor/sidechain/SpectrumOutline.h"

#include <algorithm>
#include <cmath>

namespace varncomp::sidechain_graph
{

double spectrumDbAt (SpectrumBins binsDb, double frequencyHz, double rate) noexcept
{
    constexpr double lastBin = DetectorSpectrum::spectrumBins - 1;
    const double bin = frequencyHz * 2048.0 / rate;
    const double whole = std::isfinite (bin) ? std::max (std::trunc (bin), 0.0) : 0.0;
    const double lo = std::min (whole, lastBin);
    // Capping first keeps hi at 1024 once lo is the last bin; 1 kHz at 48 kHz is bin 42.67, two
    // thirds of the way towards 43.
    const double hi = std::min (whole, lastBin - 1.0) + 1.0;
    const double a = std::clamp (bin - lo, 0.0, 1.0);
    return (1.0 - a) * binsDb[static_cast<std::size_t> (lo)] + a * binsDb[static_cast<std::size_t> (hi)];
}

} // namespace varncomp::sidechain_graph
