#pragma once

#include "engines/EngineParameters.h"
#include "engines/EngineTiming.h"
#include "engines/LinearRamp.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace varncomp
{

// The research detector: a faster, peak-heavier level that an engine blends
// into its own by a ramped amount. Operates on a ResearchState; audio thread
// only, apart from the clearing done by preparation and reset.
namespace research_detector
{

// Requested amounts are limited to 0 .. 1; anything non-finite asks for none.
inline double usableAmount (float requested) noexcept
{
    return std::isfinite (requested) ? std::clamp (static_cast<double> (requested), 0.0, 1.0) : 0.0;
}

// Clears the running detector and puts the amount at `amount` with no ramp;
// leaves `active` alone.
inline void restart (ResearchState& state, double amount) noexcept
{
    state.fastMeanSquare[0] = state.fastMeanSquare[1] = 0.0;
    state.amount = state.target = amount;
    state.step = 0.0;
    state.rampRemaining = 0;
}

inline void retarget (ResearchState& state, float requested, std::uint64_t rampLength) noexcept
{
    const double amount = usableAmount (requested);
    if (amount == state.target)
        return;

    state.target = amount;
    state.rampRemaining = rampLength;
    state.step = (amount - state.amount) / static_cast<double> (rampLength);
}

// The fast mean square follows the attack: 1 ms for the shortest attacks up
// to 2 ms from 5 ms of attack on; taken from the control as the host set it.
inline double fastCoefficient (float attackMs, double sampleRate) noexcept
{
    const double fastMs = std::isfinite (attackMs) ? 1.0 + std::clamp (static_cast<double> (attackMs) / 5.0, 0.0, 1.0) : 2.0;
    return onePoleCoefficient (fastMs * 0.001, sampleRate);
}

inline void updateFastMeanSquare (ResearchState& state, int channel, double magnitude, double coefficient) noexcept
{
    state.fastMeanSquare[channel] = coefficient * state.fastMeanSquare[channel] + (1.0 - coefficient) * (magnitude * magnitude);
}

inline double advanceAmount (ResearchState& state) noexcept
{
    advanceLinearRamp (state.amount, state.target, state.step, state.rampRemaining);
    return state.amount;
}

// Blends the research level 0.75 peak + 0.25 fast RMS into `level`; at a full
// amount the result is the research level itself, free of blending rounding.
inline double blendedLevel (const ResearchState& state, int channel, double level, double peak) noexcept
{
    const double researchLevel = 0.75 * peak + 0.25 * std::sqrt (state.fastMeanSquare[channel]);
    return state.amount >= 1.0 ? researchLevel : level + state.amount * (researchLevel - level);
}

} // namespace research_detector
} // namespace varncomp
