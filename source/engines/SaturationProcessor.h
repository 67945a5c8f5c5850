#pragma once

#include <memory>

namespace varncomp
{

// A 4x oversampled hyperbolic-tangent waveshaper on plain float channels, with
// a dry path delayed by exactly the oversampler's latency so that the two can
// be cross-faded sample for sample.
//
// Controls: the switch (off/on) and the amount (0..1, drive = 6 x amount) are
// applied through 10 ms linear ramps; the drive ramp is counted at the
// oversampled rate. The waveshaper's small-signal gain is 1 and its output
// approaches +-1/drive.
//
// Threads: prepare allocates and runs on the preparing thread; process, reset
// and setControls run on the audio thread, allocate nothing and never throw.
// The caller never runs them concurrently.
class SaturationProcessor
{
public:
    static constexpr int maxChannels = 16;
    static constexpr int maxChunkSize = 256;
    static constexpr double minSampleRate = 8000.0;
    static constexpr double maxSampleRate = 768000.0;

    SaturationProcessor();
    ~SaturationProcessor();
    SaturationProcessor (const SaturationProcessor&) = delete;
    SaturationProcessor& operator= (const SaturationProcessor&) = delete;

    // Builds a new oversampler for the given rate (8,000..768,000 Hz) and
    // channel count (1..16); blocks longer than 256 samples are processed in
    // pieces. Returns false and keeps the previous preparation on invalid
    // arguments or when the oversampler cannot be built (its latency must be
    // a whole number of 1..2047 samples). On success the running state is
    // cleared and both ramps rest on the last controls given.
    bool prepare (double sampleRate, int numChannels, int maxBlockSize);

    // Clears the running state and puts both ramps at rest on the last
    // controls given. Does nothing before the first successful prepare.
    void reset() noexcept;

    // amount: 0..1; non-finite becomes 0, anything else is clamped. A target
    // equal to the running one (within rounding) leaves its ramp alone, so the
    // same values may be given every block.
    void setControls (bool enabled, double amount) noexcept;

    // Samples by which process delays its input; 0 before the first
    // successful prepare.
    int latencySamples() const noexcept;

    // Channels the last successful prepare was made for; 0 before it.
    int preparedChannels() const noexcept;

    // In place. Only the first min(numChannels, preparedChannels()) channels
    // are processed; the others are left untouched. dryOnly writes the delayed
    // input without saturation.
    void process (float* const* channels, int numChannels, int numSamples, bool dryOnly) noexcept;

private:
    class Impl;

    std::unique_ptr<Impl> impl;
    bool enabled = false;
    double amount = 0.0;
};

} // namespace varncomp
