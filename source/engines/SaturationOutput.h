#pragma once

#include "engines/SaturationProcessor.h"

#include <array>

namespace varncomp
{

// The saturation stage as the processor's output stage drives it: the wet part
// of every record goes through the saturator, and whole records are delayed by
// the saturator's latency so that everything belonging to one output sample
// (output, raw input, gains, meters) stays aligned with its saturated wet.
//
// Threads: prepare allocates and runs on the preparing thread; reset and
// process run on the audio thread and allocate nothing. Never concurrently.
class SaturationOutput
{
public:
    static constexpr int delayCapacity = 2048;
    static constexpr int maxChunkSize = SaturationProcessor::maxChunkSize;

    // Everything that belongs to one output sample, carried through the stage.
    struct Frame
    {
        float output[2] {};          // mixed engine output per channel
        float wet[2] {};             // the wet part of output per channel
        float dryInput[2] {};        // raw main input, the bypass path
        float outputGain {};         // linear
        float bypassMix {};          // 0 processed .. 1 raw input
        float styleReductionDb {};   // >= 0
        float appliedReductionDb {}; // >= 0, after the accent gain
        float accentInPeak {};       // linear
        float accentOutPeak {};      // linear
        float actionDb {};           // signed, positive = boost
    };

    SaturationProcessor saturator;
    std::array<Frame, delayCapacity> delayLine {};
    float channels[2][maxChunkSize] {}; // the chunk's wet signal, saturated in place
    int latency = 0;                    // 1..delayCapacity-1 when ready, else 0
    int position = 0;                   // write position in delayLine, 0..latency-1
    bool ready = false;

    // Prepares the saturator for the main input's channel count with the
    // given controls (amount 0..1). Returns ready: false leaves the stage
    // passing records through unchanged and adding no latency.
    bool prepare (double sampleRate, int numChannels, bool enabled, double amount);

    // Sets the controls and clears the running state (saturator and delay
    // line), keeping readiness and latency.
    void reset (bool enabled, double amount) noexcept;

    // Delays every record by the latency and replaces the wet part of its
    // output by the saturated wet. Does nothing unless ready, frames is not
    // null, numChannels is 1 or 2 and numSamples is 1..256.
    void process (Frame* frames, int numChannels, int numSamples) noexcept;

private:
    void clearDelayLine() noexcept;
};

} // namespace varncomp
