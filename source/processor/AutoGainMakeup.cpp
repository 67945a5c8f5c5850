/*
 * Estimates each engine's static gain change for a steady -6 dBFS input and returns half of the
 * reduction as make-up, held to 0..12 dB. commonTerms sanitises the base record into shared terms.
 * The generic and Opto rules go through the quadratic knee, and RXL uses its own two-sided knee.
 * Vocal repeats the engine's softplus in single precision, and Vari-Mu repeats its ratio law.
 */
#include "processor/AutoGainMakeup.h"

#include <algorithm>
#include <cmath>

namespace varncomp
{
namespace
{
// The steady input every rule is evaluated at.
constexpr double referenceLevelDb = -6.0;

double finiteOr (float value, double fallback) noexcept
{
    return std::isfinite (value) ? static_cast<double> (value) : fallback;
}

struct CommonTerms
{
    double u;   // reference level above the threshold
    double s;   // slope
    double k;   // knee width
    double r0;  // range, 0 when not finite
    double r60; // range, 60 when not finite
};

CommonTerms commonTerms (const Parameters& base) noexcept
{
    // A non-finite threshold gives u = 12, as a -18 dB threshold would. A non-finite range gives 0
    // in r0, which leaves no make-up, and 60 in r60.
    return { std::isfinite (base.thresholdDb) ? referenceLevelDb - static_cast<double> (base.thresholdDb) : 12.0,
             std::clamp (finiteOr (base.slope, 0.0), 0.0, 1.0), std::clamp (finiteOr (base.kneeDb, 0.0), 0.0, 72.0),
             std::clamp (finiteOr (base.rangeDb, 0.0), 0.0, 120.0), std::clamp (finiteOr (base.rangeDb, 60.0), 0.0, 120.0) };
}

// The core's quadratic soft-knee gain change for a knee width.
double kneeGainDb (double u, double s, double knee) noexcept
{
    if (knee <= 0.0)
        return -s * std::max (u, 0.0);
    if (u >= knee / 2.0)
        return -s * u;
    if (u <= -knee / 2.0)
        return 0.0;
    const double into = u + knee / 2.0;
    // Example: u 0, knee 12 and slope 0.75 give into 6, so -0.75 x 36 / 24 = -1.125 dB.
    return -s * into * into / (2.0 * knee);
}

float finalLimit (double makeupDb) noexcept
{
    return std::clamp (static_cast<float> (makeupDb), 0.0f, 12.0f);
}

float halfOfReduction (const CommonTerms& t, double knee) noexcept
{
    // The reduction is capped at the range before halving; the knee example above yields 0.5625
    // dB.
    return finalLimit (-0.5 * std::max (kneeGainDb (t.u, t.s, knee), -t.r0));
}
} // namespace

float genericMakeupDb (const Parameters& base) noexcept
{
    const auto t = commonTerms (base);
    return halfOfReduction (t, t.k);
}

float optoMakeupDb (const Parameters& base) noexcept
{
    // The Opto engine never runs with a knee below 18 dB.
    const auto t = commonTerms (base);
    // The knee is held to 18..72 here, whatever the control says.
    return halfOfReduction (t, std::min (std::max (18.0, t.k), 72.0));
}

float rxlMakeupDb (const Parameters& base) noexcept
{
    const auto t = commonTerms (base);
    double over = t.u;
    if (t.k > 0.0)
        over = std::abs (t.u) < t.k / 2.0 ? t.u * std::abs (t.u) / t.k : std::copysign (std::abs (t.u) - t.k / 4.0, t.u);
    const double action = std::clamp (-t.s * over, -t.r60, t.r60);
    return finalLimit (-0.5 * std::min (action, 0.0));
}

float vocalMakeupDb (const Parameters& base) noexcept
{
    // Single precision, and non-finite controls are deliberately not replaced:
    // the engine sanitises whatever arrives.
    const float u = static_cast<float> (referenceLevelDb) - base.thresholdDb;
    const float k = std::clamp (base.kneeDb, 0.0f, 72.0f);
    const float s = std::clamp (base.slope, 0.0f, 1.0f);
    const float width = k < 6.0f ? std::max (0.02f, k / 6.0f) : (k + 90.0f) / 96.0f;
    const float sharpness = 0.12f / width;
    const float offset = s < 0.75f ? -0.9f : -20.0f * (s - 0.75f) - 0.9f;
    // The offset is negative, so d is u plus 0.9 dB or more.
    const float d = u - offset;
    const float z = sharpness * d;
    float reduction = 0.0f;
    if (z > 30.0f)
        reduction = d;
    else if (z > -30.0f)
        reduction = std::log (1.0f + std::exp (z)) / sharpness;
    // Scaled by min (1, s / 0.75), capped by the range, halved, then held to 0..12 dB.
    return std::clamp (0.5f * std::min (base.rangeDb, std::min (1.0f, s / 0.75f) * reduction), 0.0f, 12.0f);
}

float variMuMakeupDb (const Parameters& base) noexcept
{
    const auto t = commonTerms (base);
    // At or below the threshold the law reduces nothing.
    if (t.u <= 0.0)
        return 0.0f;
    // A non-finite knee falls back to 6 dB. Example: u 12, slope 0.75 and knee 6 give 0.75 x 144 /
    // 18.67, about 5.79 dB, so about 2.89 dB of make-up.
    const double knee = std::isfinite (base.kneeDb) ? t.k : 6.0;
    const double kk = (knee / 6.0) * 6.666666666666667;
    const double reduction = std::clamp (t.s * t.u * t.u / (kk + t.u), 0.0, t.r60);
    return finalLimit (0.5 * reduction);
}

} // namespace varncomp
