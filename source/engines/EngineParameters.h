#pragma once

#include <cstdint>

namespace varncomp
{

// The controls every engine reads for one chunk. Built afresh per chunk by the
// processor (and by the editor for the target curve); engines sanitise it
// themselves, so any float values may be passed.
struct Parameters
{
    float thresholdDb = -18.0f; // dBFS
    float slope = 0.75f;        // 1 - 1/ratio: 0 no compression, 1 limiting
    float kneeDb = 6.0f;        // soft-knee width, dB
    float rangeDb = 60.0f;      // largest gain change, dB (positive)
    float attackMs = 10.0f;
    float releaseMs = 100.0f;
    float holdMs = 0.0f;
    float wetGain = 1.0f;    // linear
    float dryGain = 0.0f;    // linear
    float makeupDb = 0.0f;   // automatic make-up
    float stereoLink = 1.0f; // 0 independent .. 1 fully linked
};

// One sample of one engine, enough for the processor to rebuild the engine's
// wet and dry parts: output[c] = input[c] * (wetGain * wetFactor[c] + dryGain).
struct MixFrame
{
    float input[2] {};   // sanitised main input (non-finite replaced by 0)
    double gainDb[2] {}; // gain change before make-up; negative = reduction
    double wetGain = 0.0;
    double dryGain = 0.0;
    double makeupDb = 0.0;
    double wetFactor[2] {}; // 10^((gainDb[c] + makeupDb) / 20), the engine's own value; 0 for an unused channel
};

// What one engine call computes. An engine nobody listens to (weight 0 while
// no style fade runs) still advances its detectors, gains and ramps, so that
// a later fade starts from the state it would have had, but leaves its output
// samples and mix frames unwritten.
enum class EngineOutput
{
    full,
    stateOnly,
};

// State of the faster, peak-heavier research detector that the Clean engine
// blends in for the Versatile style.
struct ResearchState
{
    double fastMeanSquare[2] {};
    double amount = 0.0;
    double target = 0.0;
    double step = 0.0;
    std::uint64_t rampRemaining = 0;
    bool active = false;
};

} // namespace varncomp
