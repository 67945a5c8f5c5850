#include "sidechain/CookbookSection.h"
#include "sidechain/CutDesigns.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace varncomp
{
namespace
{
// The real pole of an odd order, through the bilinear transform with prewarping.
void writeFirstOrderCut (SidechainEQ::Section& section, SidechainShape cut, double frequencyHz, double sampleRate) noexcept
{
    const double t = std::tan (std::numbers::pi * frequencyHz / sampleRate);
    const bool highPass = cut == SidechainShape::lowCut;
    section.b0 = highPass ? 1.0 / (1.0 + t) : t / (1.0 + t);
    section.b1 = highPass ? -1.0 / (1.0 + t) : t / (1.0 + t);
    section.b2 = 0.0;
    section.a1 = (t - 1.0) / (t + 1.0);
    section.a2 = 0.0;
}

// Q of the k-th conjugate pole pair of an order-n Butterworth response.
double butterworthQ (int k, int order) noexcept
{
    return 1.0 / (2.0 * std::sin ((2.0 * k + 1.0) * std::numbers::pi / (2.0 * order)));
}
} // namespace

void writeButterworthCut (SidechainEQ::Slot& slot, double sampleRate) noexcept
{
    const auto cut = static_cast<SidechainShape> (slot.shape);
    const int order = slot.slopeDbPerOct / 6;
    const bool hasRealPole = order % 2 != 0;
    if (hasRealPole)
        writeFirstOrderCut (slot.sections[0], cut, slot.frequencyHz, sampleRate);
    int used = hasRealPole ? 1 : 0;

    // Never more pairs than sections, whatever slope a caller stored.
    const int pairs = std::min (slot.slopeDbPerOct / 12, SidechainEQ::maxSections - used);
    for (int k = pairs - 1; k >= 0; --k)
        writeCookbookSection (slot.sections[static_cast<size_t> (used++)], cut, slot.frequencyHz, 0.0, butterworthQ (k, order), sampleRate);

    slot.extraSections = std::max (used - 1, 0);
}

} // namespace varncomp
