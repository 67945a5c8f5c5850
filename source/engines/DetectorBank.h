#pragma once

#include <cstdint>

namespace varncomp
{

// The running values one detector channel can take from a shared pass
// instead of stepping them itself: per sample of the block, the mean square
// and the peak as they stand after that sample. A null pointer means the
// detector steps that value on its own.
struct DetectorFeed
{
    const double* meanSquare = nullptr;
    const double* peak = nullptr;
    int stride = 0; // values between one sample and the next

    double meanSquareAt (int sample) const noexcept { return meanSquare[sample * stride]; }
    double peakAt (int sample) const noexcept { return peak[sample * stride]; }
};

// The serial detector chains several engines run on the same detector input,
// each distinct one stepped once per block. A chain is a one-pole mean square
// or a decaying peak with its coefficient and start value; chains that agree
// bit for bit in both are one chain. Engines enlist their chains before the
// run and look them up afterwards; a lookup only succeeds where the chain's
// coefficient and its value before the asked-for sample equal the engine's
// own bit for bit, so an engine whose state went its own way steps it itself.
//
// Audio thread only; nothing here allocates.
class DetectorBank
{
public:
    static constexpr int maxSamples = 256;
    static constexpr int maxChainsPerGroup = 8;

    enum class Chain
    {
        meanSquare,
        peak
    };

    // Starts a block: takes the rectified detector input and forgets all
    // chains. detector holds detectorChannels channels of size samples.
    void begin (const float* const* detector, int detectorChannels, int size) noexcept;

    // Adds a chain unless an equal one is already there (or the group is full).
    void enlist (Chain kind, int channel, double coefficient, double state) noexcept;

    // Steps every enlisted chain over the block.
    void run() noexcept;

    // Whether the block was run on this very input (the same buffers, left
    // unchanged since begin).
    bool covers (const float* const* detector, int detectorChannels, int size) const noexcept;

    // The chain's values from sample start on, or null when no chain matches.
    const double* find (Chain kind, int channel, double coefficient, double stateBefore, int start) const noexcept;

    int stride() const noexcept { return laneStride; }

    // The rectified detector input of a channel the bank covers, from sample
    // start on: what an engine would work out from the same sidechain.
    const double* magnitudesFrom (int channel, int start) const noexcept { return magnitudes[channel] + start; }

private:
    static constexpr int numGroups = 4; // two kinds times two channels
    static constexpr int maxLanes = numGroups * maxChainsPerGroup;

    static int groupOf (Chain kind, int channel) noexcept { return 2 * static_cast<int> (kind) + channel; }

    const float* sources[2] {};
    int channels = 0;
    int samples = 0;
    bool ran = false;
    double magnitudes[2][maxSamples] {};
    int chainCount[numGroups] {};
    double coefficients[numGroups][maxChainsPerGroup] {};
    double startValues[numGroups][maxChainsPerGroup] {};
    int firstLane[numGroups] {};
    int laneStride = 0;
    // values[sample * laneStride + lane]: each lane one chain after that sample.
    double values[maxSamples * maxLanes] {};
};

} // namespace varncomp
