#pragma once

// The fixed scenarios whose every observable output is recorded once and must
// stay the same, sample for sample, through any change to how the processing
// is computed. Each case hashes four streams: the main output samples, the
// five meter values after every block, the drained history points and the
// drained accent markers.

#include <cstdint>
#include <string>
#include <vector>

namespace varntest::golden
{

enum class Scenario
{
    denseDrums,         // stereo drum-like hits on a playing transport, accent on, NaN and infinite samples
    sweepWithSidechain, // mono sine sweep, stereo sidechain, six detector bands, saturation switching
    changesEveryBlock,  // stereo noise and tones with style and controls changing at every block
};

struct Case
{
    Scenario scenario;
    int style;
    int blockSize;

    std::string name() const;
};

// One 64-bit digest per stream; NaNs hash alike whatever their payload.
struct Digests
{
    std::uint64_t audio = 0;
    std::uint64_t meters = 0;
    std::uint64_t history = 0;
    std::uint64_t markers = 0;
    std::uint64_t samples = 0;

    bool operator== (const Digests&) const = default;
};

// The raw streams, for comparing two builds outside the test when a digest
// differs.
struct Streams
{
    std::vector<float> audio;  // interleaved by channel, block by block
    std::vector<float> meters; // five per block
    std::vector<float> history;
    std::vector<float> markers;
};

std::vector<Case> allCases();

// Runs one case in a fresh processor. `streams`, when given, receives the raw
// values behind the digests.
Digests run (const Case& which, Streams* streams = nullptr);

std::string format (const Digests& digests);

} // namespace varntest::golden
