/*
 * Computes a bank's magnitude response at one frequency by evaluating each used section's transfer
 * function on the unit circle. The gains of the sections and of the bands that are not off are
 * added in dB.
 */
#include "sidechain/SidechainEQ.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace varncomp
{
namespace
{
using Complex = std::complex<double>;

// Gain in dB of one section at z^-1 = z1 (z2 = z1 squared). Ratios below
// 1e-300 (a notch at its centre) are floored instead of reaching -inf.
double sectionGainDb (const SidechainEQ::Section& section, Complex z1, Complex z2) noexcept
{
    const Complex numerator = section.b0 + section.b1 * z1 + section.b2 * z2;
    const Complex denominator = 1.0 + section.a1 * z1 + section.a2 * z2;
    const double ratio = std::hypot (numerator.real(), numerator.imag()) / std::hypot (denominator.real(), denominator.imag());
    // A floor of 1e-300 gives at most -6000 dB per section; the total is floored again later.
    return 20.0 * std::log10 (std::max (1.0e-300, ratio));
}

double slotGainDb (const SidechainEQ::Slot& slot, Complex z1, Complex z2) noexcept
{
    double total = 0.0;
    for (std::size_t i = 0; i < slot.sectionsInUse(); ++i)
        total += sectionGainDb (slot.sections[i], z1, z2);
    return total;
}
} // namespace

bool SidechainEQ::magnitudeDb (const PreparedBank& bank, double frequencyHz, double& outDb) noexcept
{
    if (! std::isfinite (frequencyHz) || ! bank.valid)
        return false;

    const double frequency = std::max (0.0, std::min (frequencyHz, 0.5 * bank.sampleRate));
    // The angle is negative, so z1 = e^{-jw} is z^-1 at that frequency. For example, 12 kHz at 48
    // kHz gives w = -pi/2, so z1 = -j and z2 = -1.
    const double w = -2.0 * std::numbers::pi * frequency / bank.sampleRate;
    const Complex z1 { std::cos (w), std::sin (w) };
    const Complex z2 = z1 * z1;

    double total = 0.0;
    for (const auto& slot : bank.slots)
        if (slot.shape != 0)
            total += slotGainDb (slot, z1, z2);

    // An infinite or NaN sum, such as one from a zero denominator, is refused rather than
    // reported.
    if (! std::isfinite (total))
        return false;
    outDb = std::max (total, -240.0);
    return true;
}

} // namespace varncomp
