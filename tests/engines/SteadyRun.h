#pragma once

#include "engines/EngineParameters.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace varncomp::test
{

// A steady test signal: every main and sidechain channel holds one constant.
// A constant (DC) input of amplitude A makes both the peak and the RMS of a
// detector read A, so its level is A x (peak weight + RMS weight) x scale.
struct SteadyInput
{
    int mainChannels = 1;
    float main[2] {};
    int sidechainChannels = 0; // 0: no sidechain, the detector hears the main input
    float sidechain[2] {};
};

struct SteadyRun
{
    std::vector<MixFrame> frames;
    std::vector<float> reduction;
    std::vector<float> output[2];
};

// One engine call as the tests make it; adapters bind an engine and its
// parameters to this shape.
template <typename Call>
concept EngineCallShape = requires (Call call, float* const* channels, const float* const* sidechain, MixFrame* frames, float* reduction)
{
    {
        call (channels, 1, 1, sidechain, 0, frames, reduction)
        } -> std::convertible_to<bool>;
};

inline constexpr int chunkSize = 256;

// Feeds numSamples of the input through the engine in chunks of 256, the way
// the processor calls the engines.
template <EngineCallShape Call>
SteadyRun runSteady (Call&& call, const SteadyInput& input, int numSamples)
{
    SteadyRun run;
    run.frames.resize (static_cast<size_t> (numSamples));
    run.reduction.resize (static_cast<size_t> (numSamples));
    for (auto& channel : run.output)
        channel.resize (static_cast<size_t> (numSamples));

    std::array<std::array<float, chunkSize>, 2> mainBuffers {};
    std::array<std::array<float, chunkSize>, 2> sidechainBuffers {};

    for (int start = 0; start < numSamples; start += chunkSize)
    {
        const int count = std::min (chunkSize, numSamples - start);
        for (int c = 0; c < 2; ++c)
        {
            mainBuffers[static_cast<size_t> (c)].fill (input.main[c]);
            sidechainBuffers[static_cast<size_t> (c)].fill (input.sidechain[c]);
        }
        float* channels[2] { mainBuffers[0].data(), mainBuffers[1].data() };
        const float* sidechain[2] { sidechainBuffers[0].data(), sidechainBuffers[1].data() };
        const auto offset = static_cast<size_t> (start);

        const bool done = call (channels, input.mainChannels, count, input.sidechainChannels > 0 ? sidechain : nullptr,
                                input.sidechainChannels, run.frames.data() + offset, run.reduction.data() + offset);
        if (! done)
            return {};

        for (int c = 0; c < input.mainChannels; ++c)
            std::copy_n (channels[c], count, run.output[c].data() + offset);
    }
    return run;
}

// Calls a signature-B engine (Vocal, Vari-Mu, Upward) with fixed parameters.
template <typename Engine>
auto signatureB (Engine& engine, const Parameters& params)
{
    return [&engine, params] (float* const* channels, int numChannels, int numSamples, const float* const* sidechain, int sidechainChannels,
                              MixFrame* frames, float* reduction) {
        return engine.template processImpl<false> (channels, numChannels, numSamples, params, reduction, sidechain, sidechainChannels,
                                                   frames);
    };
}

// A steady detector level and the gain change (dB) an engine should settle at.
struct SteadyLevelCase
{
    const char* name;
    double levelDb;
    Parameters params;
    double expectedGainDb;
};

// Threshold -18 dB with the given law and timing controls, the rest at
// their defaults.
inline Parameters lawControls (float slope, float kneeDb, float rangeDb, float attackMs, float releaseMs)
{
    Parameters p;
    p.thresholdDb = -18.0f;
    p.slope = slope;
    p.kneeDb = kneeDb;
    p.rangeDb = rangeDb;
    p.attackMs = attackMs;
    p.releaseMs = releaseMs;
    return p;
}

// DC amplitude whose detector level is levelDb for a detector with the given
// weight sum (peak + RMS weights) and scale.
inline float amplitudeForLevel (double levelDb, double weightSum, double scale)
{
    return static_cast<float> (std::pow (10.0, levelDb / 20.0) / (weightSum * scale));
}

// The 0.5 / 0.5 detector scaled so that a sine of amplitude A reads A
// (Vari-Mu, Upward, RXL): a DC amplitude reads A x 1.17157287525381.
inline float balancedDetectorAmplitude (double levelDb)
{
    return amplitudeForLevel (levelDb, 1.0, 1.17157287525381);
}

// One-pole coefficient written out from its definition, exp(-1 / (tau x rate)).
inline double coefficientForMs (double ms, double sampleRate)
{
    return std::exp (-1.0 / (ms / 1000.0 * sampleRate));
}

} // namespace varncomp::test
