/*
 * Designs one second-order section from the audio EQ cookbook formulas. termsFor derives cos w0,
 * alpha and A; cookbookBiquad picks the shape's six raw coefficients; writeCookbookSection divides
 * them by a0, so the section stores five terms with an implied a0 of 1. Shapes without a form here
 * become pass-through.
 */
#include "sidechain/CookbookSection.h"

#include <cmath>
#include <numbers>

namespace varncomp
{
namespace
{
struct Biquad
{
    double b0, b1, b2, a0, a1, a2;
};

struct CookbookTerms
{
    double c;     // cos w0
    double alpha; // sin w0 / (2 Q)
    double A;     // 10^(gain / 40)
};

CookbookTerms termsFor (double frequencyHz, double gainDb, double q, double sampleRate) noexcept
{
    // Example: 1 kHz at 48 kHz gives w0 = 0.1309 and cos w0 = 0.9914; with Q 0.7071, alpha =
    // 0.0923.
    const double w0 = 2.0 * std::numbers::pi * frequencyHz / sampleRate;
    return { std::cos (w0), std::sin (w0) / (2.0 * q), std::pow (10.0, gainDb / 40.0) };
}

Biquad bell (const CookbookTerms& t) noexcept
{
    // Gain enters only through A; at 0 dB A is 1, the numerator equals the denominator, and the
    // bell is flat.
    return { 1.0 + t.alpha * t.A, -2.0 * t.c, 1.0 - t.alpha * t.A, 1.0 + t.alpha / t.A, -2.0 * t.c, 1.0 - t.alpha / t.A };
}

Biquad lowShelf (const CookbookTerms& t) noexcept
{
    const double A = t.A;
    const double rootTerm = 2.0 * std::sqrt (A) * t.alpha;
    return { A * ((A + 1.0) - (A - 1.0) * t.c + rootTerm), 2.0 * A * ((A - 1.0) - (A + 1.0) * t.c),
             A * ((A + 1.0) - (A - 1.0) * t.c - rootTerm), (A + 1.0) + (A - 1.0) * t.c + rootTerm,
             -2.0 * ((A - 1.0) + (A + 1.0) * t.c),         (A + 1.0) + (A - 1.0) * t.c - rootTerm };
}

Biquad highShelf (const CookbookTerms& t) noexcept
{
    const double A = t.A;
    const double rootTerm = 2.0 * std::sqrt (A) * t.alpha;
    return { A * ((A + 1.0) + (A - 1.0) * t.c + rootTerm), -2.0 * A * ((A - 1.0) + (A + 1.0) * t.c),
             A * ((A + 1.0) + (A - 1.0) * t.c - rootTerm), (A + 1.0) - (A - 1.0) * t.c + rootTerm,
             2.0 * ((A - 1.0) - (A + 1.0) * t.c),          (A + 1.0) - (A - 1.0) * t.c - rootTerm };
}

// The shapes below share the denominator of a resonant pole pair.
Biquad withResonantPoles (const CookbookTerms& t, double b0, double b1, double b2) noexcept
{
    return { b0, b1, b2, 1.0 + t.alpha, -2.0 * t.c, 1.0 - t.alpha };
}

Biquad cookbookBiquad (SidechainShape shape, const CookbookTerms& t) noexcept
{
    switch (shape)
    {
        case SidechainShape::bell:
            return bell (t);
        case SidechainShape::lowShelf:
            return lowShelf (t);
        case SidechainShape::highShelf:
            return highShelf (t);
        case SidechainShape::lowCut:
            // lowCut takes the high-pass numerator: a double zero at DC and, traced at z = -1, a
            // gain of exactly 1 at Nyquist.
            return withResonantPoles (t, (1.0 + t.c) / 2.0, -(1.0 + t.c), (1.0 + t.c) / 2.0);
        case SidechainShape::highCut:
            return withResonantPoles (t, (1.0 - t.c) / 2.0, 1.0 - t.c, (1.0 - t.c) / 2.0);
        case SidechainShape::notch:
            return withResonantPoles (t, 1.0, -2.0 * t.c, 1.0);
        case SidechainShape::bandPass:
            // This numerator gives the band-pass a peak gain of 0 dB at w0, whatever Q is.
            return withResonantPoles (t, t.alpha, 0.0, -t.alpha);
        case SidechainShape::allPass:
            // The numerator is the denominator reversed, so the magnitude is 1 at every frequency
            // and only the phase turns.
            return withResonantPoles (t, 1.0 - t.alpha, -2.0 * t.c, 1.0 + t.alpha);
        case SidechainShape::off:
        case SidechainShape::tiltShelf:
        case SidechainShape::flatTilt:
        default:
            return { 1.0, 0.0, 0.0, 1.0, 0.0, 0.0 };
    }
}
} // namespace

void writeCookbookSection (SidechainEQ::Section& section, SidechainShape shape, double frequencyHz, double gainDb, double q,
                           double sampleRate) noexcept
{
    const auto raw = cookbookBiquad (shape, termsFor (frequencyHz, gainDb, q, sampleRate));
    // The section stores no a0 and runs as if it were 1, so every term is divided by it here.
    section.b0 = raw.b0 / raw.a0;
    section.b1 = raw.b1 / raw.a0;
    section.b2 = raw.b2 / raw.a0;
    section.a1 = raw.a1 / raw.a0;
    section.a2 = raw.a2 / raw.a0;
}

// Writes the identity section without computing any terms, so it holds at any sample rate.
void writeUnityCoefficients (SidechainEQ::Section& section) noexcept
{
    section.b0 = 1.0;
    section.b1 = 0.0;
    section.b2 = 0.0;
    section.a1 = 0.0;
    section.a2 = 0.0;
}

} // namespace varncomp
