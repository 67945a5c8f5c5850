#pragma once

#include "engines/DownwardLaw.h"
#include "engines/EngineParameters.h"
#include "engines/SignatureBEngine.h"

namespace varncomp
{

// Gain law of the Vocal engine: a softplus in dB whose centre lies a little
// below the threshold (further below towards limiting), so reduction sets in
// gently before the threshold; release speeds up on deep reduction.
struct VocalLaw : DownwardLaw
{
    struct Controls
    {
        float thresholdDb;
        float rangeDb;        // at least 0
        float centreOffsetDb; // where the softplus is centred, relative to the threshold
        float sharpness;      // softplus slope per dB
        float slopeScale;     // min (1, slope / 0.75)
    };

    static constexpr DetectorShape detectorShape { 0.002, 0.030, 0.7, 0.3, 0.9357783286231675 };

    static Controls controlsFor (const Parameters& params) noexcept;
    static float targetGainDb (float levelDb, const Controls& controls) noexcept;
    static double releaseFactor (double gainDb) noexcept;
};

extern template class SignatureBEngine<VocalLaw>;

// Engine 7, style "Vocal". Processes in place with call signature B; audio
// thread only, prepare() and reset() never during a call.
class VocalResearch : public SignatureBEngine<VocalLaw>
{
public:
    // The engine's static law at a steady detector level (dBFS): dB, <= 0.
    // Pure; any thread.
    static float targetGainDb (float levelDb, const Parameters& params) noexcept;
};

} // namespace varncomp
