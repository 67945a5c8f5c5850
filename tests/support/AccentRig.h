#pragma once

// Drives an AccentMemory the way the block pipeline does: chunks of 256
// samples, each with the host transport at the chunk's first sample, the
// position advanced by offset x tempo / (rate x 60).

#include "accent/AccentMemory.h"
#include "support/HostTransport.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace varntest
{

inline constexpr double accentRate = 48000.0;
inline constexpr int accentChunk = 256;

// A second difference of an impulse: no low-frequency content, so only the
// HI-MID and HIGH lanes hear it, both with their onset at its first sample
// (prominence about 0.003 and 0.997).
inline void addClick (std::vector<float>& signal, std::int64_t at, float gain = 1.0f)
{
    const auto i = static_cast<size_t> (at);
    signal[i] += 0.5f * gain;
    signal[i + 1] -= gain;
    signal[i + 2] += 0.5f * gain;
}

struct AccentRecording
{
    std::vector<float> envelope;
    std::vector<varncomp::accent::AccentMemory::Marker> markers;

    std::vector<varncomp::accent::AccentMemory::Marker> markersIn (int lane) const
    {
        std::vector<varncomp::accent::AccentMemory::Marker> found;
        for (const auto& m : markers)
            if (m.lane == lane)
                found.push_back (m);
        return found;
    }
};

class AccentRig
{
public:
    explicit AccentRig (double tempo = 120.0) : bpm (tempo) { memory.prepare (accentRate, {}); }

    std::int64_t samplesPerQuarter() const { return static_cast<std::int64_t> (accentRate * 60.0 / bpm); }

    // Silence of `quarters` quarters with a click on every quarter.
    std::vector<float> groove (std::int64_t quarters) const
    {
        std::vector<float> signal (static_cast<size_t> (quarters * samplesPerQuarter()));
        for (std::int64_t q = 0; q < quarters; ++q)
            addClick (signal, q * samplesPerQuarter());
        return signal;
    }

    // Plays `signal` mono from host position startPpq (a jump when it is not
    // where the last call ended), or with the transport stopped.
    AccentRecording play (const std::vector<float>& signal, double startPpq, bool playing = true)
    {
        const float* channels[] { signal.data() };
        return playChannels (channels, 1, static_cast<std::int64_t> (signal.size()), startPpq, playing);
    }

    // As play(), with the channel array handed over as the block pipeline would.
    AccentRecording playChannels (const float* const* channels, int numChannels, std::int64_t length, double startPpq, bool playing = true)
    {
        AccentRecording recording;
        recording.envelope.resize (static_cast<size_t> (length));
        for (std::int64_t start = 0; start < length; start += accentChunk)
        {
            auto transport = playingAt (startPpq + static_cast<double> (start) * bpm / (accentRate * 60.0), bpm);
            transport.playing = playing;
            const float* chunk[2] {};
            for (int c = 0; c < std::min (numChannels, 2); ++c)
                chunk[c] = channels != nullptr && channels[c] != nullptr ? channels[c] + start : nullptr;
            const auto count = static_cast<int> (std::min<std::int64_t> (accentChunk, length - start));
            memory.process (channels != nullptr ? chunk : nullptr, numChannels, count, transport, recording.envelope.data() + start);
            recording.markers.insert (recording.markers.end(), memory.markers, memory.markers + memory.markerCount);
        }
        return recording;
    }

    varncomp::accent::AccentMemory memory;
    double bpm;
};

} // namespace varntest
