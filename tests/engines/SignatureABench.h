#pragma once

// Drives one signature-A engine over whole test signals in single calls and
// keeps everything the engine wrote: output, mix frames and reduction.

#include "engines/CleanCompressor.h"

#include <cmath>
#include <utility>
#include <vector>

namespace varntest
{

using Signal = std::vector<float>;

inline Signal constantSignal (int numSamples, float value)
{
    return Signal (static_cast<size_t> (numSamples), value);
}

// A square wave that flips sign every sample: the same magnitude as a
// constant, with no DC.
inline Signal alternatingSignal (int numSamples, float amplitude)
{
    Signal signal (static_cast<size_t> (numSamples));
    for (size_t i = 0; i < signal.size(); ++i)
        signal[i] = i % 2 == 0 ? amplitude : -amplitude;
    return signal;
}

// Compression controls with room for any reduction (range 120 dB); the rest
// at their defaults.
inline varncomp::Parameters controls (float thresholdDb, float slope, float kneeDb)
{
    varncomp::Parameters params;
    params.thresholdDb = thresholdDb;
    params.slope = slope;
    params.kneeDb = kneeDb;
    params.rangeDb = 120.0f;
    return params;
}

// The call an engine is driven with: the Clean engine runs its research
// instance on its own state; every other signature-A engine runs the plain one.
template <typename Engine>
struct SignatureACall
{
    static void prepare (Engine& engine, double sampleRate, float) { engine.prepare (sampleRate); }

    static bool process (Engine& engine, float* const* channels, int numChannels, int numSamples, const varncomp::Parameters& params,
                         float* reduction, const float* const* sidechain, varncomp::MixFrame* frames, unsigned long frameCapacity,
                         int sidechainChannels, float, const varncomp::DetectorBank* sharedDetector = nullptr)
    {
        return engine.template processImpl<false> (channels, numChannels, numSamples, params, reduction, sidechain, frames, frameCapacity,
                                                   nullptr, 0.0f, sidechainChannels, varncomp::EngineOutput::full, sharedDetector);
    }
};

template <>
struct SignatureACall<varncomp::CleanCompressor>
{
    static void prepare (varncomp::CleanCompressor& engine, double sampleRate, float researchAmount)
    {
        engine.prepare (sampleRate, researchAmount);
    }

    static bool process (varncomp::CleanCompressor& engine, float* const* channels, int numChannels, int numSamples,
                         const varncomp::Parameters& params, float* reduction, const float* const* sidechain, varncomp::MixFrame* frames,
                         unsigned long frameCapacity, int sidechainChannels, float researchAmount,
                         const varncomp::DetectorBank* sharedDetector = nullptr)
    {
        return engine.processImpl<true> (channels, numChannels, numSamples, params, reduction, sidechain, frames, frameCapacity,
                                         &engine.research, researchAmount, sidechainChannels, varncomp::EngineOutput::full, sharedDetector);
    }
};

template <typename Engine>
struct SignatureABench
{
    using Call = SignatureACall<Engine>;

    Engine engine;
    float researchAmount = 0.0f;
    Signal output[2];
    std::vector<varncomp::MixFrame> frames;
    Signal reduction;

    explicit SignatureABench (double sampleRate, float initialResearchAmount = 0.0f) : researchAmount (initialResearchAmount)
    {
        Call::prepare (engine, sampleRate, initialResearchAmount);
    }

    // One call over the whole signal; an empty right channel makes a mono
    // block. A sidechain, when given, feeds the detector.
    bool run (const varncomp::Parameters& params, Signal left, Signal right = {}, std::vector<Signal> sidechain = {})
    {
        const int numSamples = static_cast<int> (left.size());
        const int numChannels = right.empty() ? 1 : 2;
        output[0] = std::move (left);
        output[1] = std::move (right);
        frames.assign (output[0].size(), varncomp::MixFrame {});
        reduction.assign (output[0].size(), -1.0f);

        float* channels[2] = { output[0].data(), output[1].data() };
        const float* sidechainPointers[2] = { nullptr, nullptr };
        for (size_t c = 0; c < sidechain.size() && c < 2; ++c)
            sidechainPointers[c] = sidechain[c].data();

        return Call::process (engine, channels, numChannels, numSamples, params, reduction.data(),
                              sidechain.empty() ? nullptr : sidechainPointers, frames.data(), frames.size(),
                              static_cast<int> (sidechain.size()), researchAmount);
    }

    double gainDb (size_t sample, int channel = 0) const { return frames[sample].gainDb[channel]; }
    double lastGainDb (int channel = 0) const { return frames.back().gainDb[channel]; }
};

// The gain an engine settles at for a constant input (one second).
template <typename Engine>
double settledGainDb (double sampleRate, const varncomp::Parameters& params, float amplitude)
{
    SignatureABench<Engine> bench (sampleRate);
    bench.run (params, constantSignal (static_cast<int> (sampleRate), amplitude));
    return bench.lastGainDb();
}

// The gain after one release step: a fresh engine whose gain state (and
// reduction memory, where it keeps one) is set first hears one sample of
// silence, which asks for no reduction.
template <typename Engine>
double gainAfterOneReleaseStep (double sampleRate, const varncomp::Parameters& params, double startGainDb, double memoryDb)
{
    SignatureABench<Engine> bench (sampleRate);
    bench.engine.gainState[0] = startGainDb;
    if constexpr (requires { bench.engine.release.reductionMemory; })
        bench.engine.release.reductionMemory[0] = memoryDb;
    bench.run (params, constantSignal (1, 0.0f));
    return bench.gainDb (0);
}

// The level a prepared engine's detector gives for one sample, from a given
// peak and mean square.
template <typename Engine>
double detectorLevel (double sampleRate, double peak, double meanSquare, double magnitude)
{
    Engine engine;
    SignatureACall<Engine>::prepare (engine, sampleRate, 0.0f);
    engine.detector.peak[0] = peak;
    engine.detector.meanSquare[0] = meanSquare;
    return engine.detector.level (0, magnitude);
}

} // namespace varntest
