#pragma once

#include "engines/EngineParameters.h"

namespace varncomp
{

// The signature-A engines share one sanitising table but differ in their knee
// floor and in how they treat the release before their own release scaling.
struct SignatureARules
{
    float kneeMinimumDb;     // Opto keeps a knee of at least 18 dB
    float releaseFallbackMs; // what a non-finite release becomes
    bool releaseLimited;     // false: the engine limits only after its own scaling
};

inline constexpr SignatureARules cleanRules { 0.0f, 0.005f, true };
inline constexpr SignatureARules masteringRules { 0.0f, 0.005f, true };
inline constexpr SignatureARules optoRules { 18.0f, 100.0f, true };
inline constexpr SignatureARules smoothRules { 0.0f, 100.0f, true };
inline constexpr SignatureARules punchRules { 0.0f, 100.0f, true };
inline constexpr SignatureARules busRules { 0.0f, 100.0f, true };
inline constexpr SignatureARules pumpingRules { 0.0f, 100.0f, false };

// Non-finite fields replaced, then limited, as a signature-A engine sees them.
Parameters sanitiseSignatureA (const Parameters& params, const SignatureARules& rules) noexcept;

// The threshold the engines run for a raw value: one that is not a number
// runs as their fallback.
float runningThresholdDb (float thresholdDb) noexcept;

} // namespace varncomp
