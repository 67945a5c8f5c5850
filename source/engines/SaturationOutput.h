#pragma once

#include "engines/OutputRecords.h"
#include "engines/SaturationProcessor.h"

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

    // The records of one chunk.
    using Records = OutputRecords<maxChunkSize>;

    SaturationProcessor saturator;
    OutputRecords<delayCapacity> delayLine;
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

    // Delays the first numSamples records by the latency and replaces the wet
    // part of each output by the saturated wet. Does nothing unless ready,
    // records is not null, numChannels is 1 or 2 and numSamples is 1..256.
    void process (Records* records, int numChannels, int numSamples) noexcept;

private:
    void clearDelayLine() noexcept;
};

} // namespace varncomp
