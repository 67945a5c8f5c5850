/*
 * Checks and clamps a band request, then builds the band's cascade of second-order sections.
 * configureSlot checks the request before it writes anything, stores the clamped values, calls
 * design and clears the memory of every section. design first sets the cascade to unity with no
 * extra sections, then branches on the shape: cuts go by slope to an elliptic, single-section or
 * Butterworth design, the two tilts build several shelves, and the remaining shapes use one
 * cookbook section.
 */
#include "sidechain/BandLimits.h"
#include "sidechain/CookbookSection.h"
#include "sidechain/CutDesigns.h"
#include "sidechain/SidechainEQ.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace varncomp
{
namespace
{
// The nine slopes a request may carry; 0 asks for the elliptic cut, not a flat response.
constexpr std::array<std::int32_t, 9> acceptedSlopes { 0, 6, 12, 18, 24, 36, 48, 72, 96 };
constexpr std::int32_t ellipticSlope = 0;
constexpr std::int32_t singleSectionSlope = 12;
// Equals the code of allPass, the last shape in SidechainShape.
constexpr std::int32_t highestShapeCode = 10;

// Tilt sub-sections use the flattest shelf that does not overshoot.
constexpr double tiltQ = 0.7071067811865476;

bool isAcceptedSlope (std::int32_t slope) noexcept
{
    // A linear search over the nine slopes; for example 30 is not found, so the request is
    // rejected.
    return std::find (acceptedSlopes.begin(), acceptedSlopes.end(), slope) != acceptedSlopes.end();
}

bool isAcceptedRequest (const SidechainEQ::Settings& settings, double sampleRate) noexcept
{
    // Compared unsigned, so negative codes fall out too.
    return static_cast<std::uint32_t> (settings.shape) <= static_cast<std::uint32_t> (highestShapeCode) &&
           std::isfinite (settings.frequencyHz) && std::isfinite (settings.gainDb) && std::isfinite (settings.q) &&
           isAcceptedSlope (settings.slopeDbPerOct) && isUsableSampleRate (sampleRate);
}

void designCut (SidechainEQ::Slot& slot, double sampleRate) noexcept
{
    // Slope 0 selects the elliptic cut. Slope 12 selects one cookbook section with the slot's own
    // Q and no gain. Every other accepted slope, 6 included, goes to the Butterworth design.
    if (slot.slopeDbPerOct == ellipticSlope)
        writeEllipticCut (slot, sampleRate);
    else if (slot.slopeDbPerOct == singleSectionSlope)
        writeCookbookSection (slot.sections[0], static_cast<SidechainShape> (slot.shape), slot.frequencyHz, 0.0, slot.q, sampleRate);
    else
        writeButterworthCut (slot, sampleRate);
}

// A low shelf cutting half the gain and a high shelf adding half, pivoting on the band frequency.
void designTiltShelf (SidechainEQ::Slot& slot, double sampleRate) noexcept
{
    // Clamped again here, so that the shelves stay in range for whatever rate design is given.
    const double pivot = limitBandFrequency (slot.frequencyHz, sampleRate);
    writeCookbookSection (slot.sections[0], SidechainShape::lowShelf, pivot, -slot.gainDb / 2.0, tiltQ, sampleRate);
    writeCookbookSection (slot.sections[1], SidechainShape::highShelf, pivot, slot.gainDb / 2.0, tiltQ, sampleRate);
    slot.extraSections = 1;
}

// Four high shelves an octave apart, each a quarter of the gain, the whole
// lowered by half the gain: a gentle slope from -gain/2 to +gain/2 over four octaves.
void designFlatTilt (SidechainEQ::Slot& slot, double sampleRate) noexcept
{
    constexpr int shelves = 4;
    for (int i = 0; i < shelves; ++i)
    {
        // The exponents -1.5, -0.5, 0.5 and 1.5 place the corners an octave apart and centred on
        // the band frequency. For example, 1000 Hz gives about 354, 707, 1414 and 2828 Hz, each
        // one clamped.
        const double corner = limitBandFrequency (slot.frequencyHz * std::pow (2.0, i - 1.5), sampleRate);
        writeCookbookSection (slot.sections[static_cast<size_t> (i)], SidechainShape::highShelf, corner, slot.gainDb / shelves, tiltQ,
                              sampleRate);
    }

    // 10^(-gain/40) is the amplitude of -gain/2 dB; 12 dB gives about 0.501, which is -6 dB.
    // Scaling only the numerator of section 0 lowers the whole cascade by that constant and leaves
    // its shape as it is.
    const double lowering = std::pow (10.0, -slot.gainDb / 40.0);
    auto& first = slot.sections[0];
    first.b0 *= lowering;
    first.b1 *= lowering;
    first.b2 *= lowering;
    // Three extra sections, so all four shelves run.
    slot.extraSections = shelves - 1;
}
} // namespace

bool SidechainEQ::configureSlot (Slot& slot, double sampleRate, const Settings& settings) noexcept
{
    // Every check happens before the first write, which is why a rejected request leaves the slot
    // untouched.
    if (! isAcceptedRequest (settings, sampleRate))
        return false;

    slot.shape = static_cast<std::int32_t> (settings.shape);
    slot.slopeDbPerOct = settings.slopeDbPerOct;
    slot.frequencyHz = limitBandFrequency (settings.frequencyHz, sampleRate);
    slot.gainDb = limitBandGainDb (settings.gainDb);
    slot.q = limitBandQ (settings.q);

    design (slot, sampleRate);
    // All eight sections are cleared, section 0 included, because design keeps section 0's memory.
    for (auto& section : slot.sections)
        section.state = {};
    return true;
}

void SidechainEQ::design (Slot& slot, double sampleRate) noexcept
{
    // Sections 1..7 return to the default Section: unity coefficients and clear memory.
    for (size_t i = 1; i < slot.sections.size(); ++i)
        slot.sections[i] = Section {};
    slot.extraSections = 0;
    // Every path below overwrites this; a shape it does not know stays unity.
    writeUnityCoefficients (slot.sections[0]);

    const auto shape = static_cast<SidechainShape> (slot.shape);
    switch (shape)
    {
        case SidechainShape::lowCut:
        case SidechainShape::highCut:
            designCut (slot, sampleRate);
            break;
        case SidechainShape::tiltShelf:
            designTiltShelf (slot, sampleRate);
            break;
        case SidechainShape::flatTilt:
            designFlatTilt (slot, sampleRate);
            break;
        case SidechainShape::bell:
        case SidechainShape::lowShelf:
        case SidechainShape::highShelf:
        case SidechainShape::notch:
        case SidechainShape::bandPass:
        case SidechainShape::allPass:
            // A single section carries the clamped gain and Q as they are.
            writeCookbookSection (slot.sections[0], shape, slot.frequencyHz, slot.gainDb, slot.q, sampleRate);
            break;
        // No sections are written here; section 0 stays unity, and process skips shape 0 anyway.
        case SidechainShape::off:
        default:
            break;
    }
}

} // namespace varncomp
