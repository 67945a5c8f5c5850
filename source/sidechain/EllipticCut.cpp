#include "sidechain/CutDesigns.h"

#include <array>
#include <cmath>
#include <complex>
#include <numbers>

namespace varncomp
{
namespace
{
// Order-16 elliptic low-pass prototype with its passband edge at 1 rad/s, one
// row per biquad: zeros at +-j wz, poles at sigma +- j omega.
struct PrototypeRow
{
    double wz, sigma, omega;
};

constexpr std::array<PrototypeRow, 8> prototype { {
    { 9.832455395833094, -0.2065465623783947, 0.1299706232938183 },
    { 3.391192373949976, -0.1856451035453629, 0.3755772978585148 },
    { 2.168990124266034, -0.1513978267173504, 0.5840075710879382 },
    { 1.689645344744167, -0.113566960199519, 0.7452305536294357 },
    { 1.455461875845204, -0.07907397955063054, 0.8606128924370255 },
    { 1.331097605463499, -0.05062510976638648, 0.9373030798293479 },
    { 1.265602430033049, -0.02785374988536924, 0.9832880021686151 },
    { 1.237116274777768, -0.008852037801564572, 1.004682718373964 },
} };

// Passband gain of each biquad: the first one sits at the lower ripple edge
// (-0.1 dB), as an even-order elliptic response does at its reference frequency.
constexpr std::array<double, 8> passbandGain { 0.9885530946569389, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0 };

using Complex = std::complex<double>;

Complex bilinear (Complex s) noexcept
{
    return (1.0 + s) / (1.0 - s);
}

// Writes one biquad with a zero pair at zz, zz* and a pole pair at zp, zp*,
// scaled so that its gain at z = s (1: DC, -1: Nyquist) is `gain`.
void writeRootPairSection (SidechainEQ::Section& section, Complex zz, Complex zp, double s, double gain) noexcept
{
    const double poleTerms = 1.0 - 2.0 * s * zp.real() + std::norm (zp);
    const double zeroTerms = 1.0 - 2.0 * s * zz.real() + std::norm (zz);
    section.b0 = gain * poleTerms / zeroTerms;
    section.b1 = -2.0 * zz.real() * section.b0;
    section.b2 = std::norm (zz) * section.b0;
    section.a1 = -2.0 * zp.real();
    section.a2 = std::norm (zp);
}
} // namespace

void writeEllipticCut (SidechainEQ::Slot& slot, double sampleRate) noexcept
{
    const bool highPass = static_cast<SidechainShape> (slot.shape) == SidechainShape::lowCut;
    const double t = std::tan (std::numbers::pi * slot.frequencyHz / sampleRate);
    const double passbandSide = highPass ? -1.0 : 1.0;

    for (size_t k = 0; k < prototype.size(); ++k)
    {
        const Complex pole { prototype[k].sigma, prototype[k].omega };
        const Complex zero { 0.0, prototype[k].wz };
        // Low-pass to high-pass maps s to t / s; otherwise the prototype is only scaled.
        const Complex scaledPole = highPass ? t / pole : t * pole;
        const Complex scaledZero = highPass ? t / zero : t * zero;
        writeRootPairSection (slot.sections[k], bilinear (scaledZero), bilinear (scaledPole), passbandSide, passbandGain[k]);
    }
    slot.extraSections = static_cast<std::int32_t> (prototype.size()) - 1;
}

} // namespace varncomp
