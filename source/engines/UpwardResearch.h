#pragma once

#include "engines/EngineParameters.h"
#include "engines/EngineSubChunk.h"
#include "engines/SignatureBEngine.h"
#include "engines/SineCalibratedDetector.h"

namespace varncomp
{

class DetectorRunMemo;

// Gain law of the Upward engine: raises signal below the threshold (positive
// gain), fades the boost in between -90 and -78 dBFS so noise stays down, and
// never lifts the held peak of the main signal above the threshold.
class UpwardLaw
{
public:
    struct Controls
    {
        float thresholdDb;
        double slope;   // 0 .. 1
        double kneeDb;  // 0 .. 72
        double rangeDb; // 0 .. 120
    };

    static constexpr bool reportsReduction = false;
    static constexpr DetectorShape detectorShape = sineCalibratedShape;

    static Controls controlsFor (const Parameters& params) noexcept;
    static float targetGainDb (float levelDb, const Controls& controls) noexcept;
    static double releaseFactor (double) noexcept { return 1.0; }

    void prepare (double sampleRate) noexcept;
    void clear() noexcept;
    void shareDetectorRuns (DetectorRunMemo* memo) noexcept { mainRuns = memo; }

    // Once per sub-chunk, with the sanitised main samples of both lanes
    // (never the sidechain) and the link amount of each sample: moves the
    // held main-signal peak on and keeps its linked values for limit().
    template <bool stereo>
    void followMain (const float* const* main, const double* link, int count) noexcept;

    // The smoothed boost of sample `index` of the sub-chunk kept within the
    // range and the held peak's headroom.
    double limit (int channel, int index, double gainDb, double rangeDb, const Controls& controls) const noexcept;

private:
    SineCalibratedDetector mainDetector;
    DetectorRunMemo* mainRuns = nullptr;
    double peakHoldCoeff = 0.0;
    double peakHold[2] {};
    double linkedHold[2][engineSubChunkLength] {};
};

extern template class SignatureBEngine<UpwardLaw>;

// Engine 9, style "Upward". Processes in place with call signature B; its gain
// changes are boosts (positive dB) and it reports no reduction. Audio thread
// only, prepare() and reset() never during a call.
class UpwardResearch : public SignatureBEngine<UpwardLaw>
{
public:
    // The boost curve at a steady level (dBFS): dB, >= 0, without the engine's
    // headroom limit. Pure; any thread.
    static float targetBoostDb (float levelDb, const Parameters& params) noexcept;
};

} // namespace varncomp
