#pragma once

namespace varncomp
{

// Stand-in: never prepares, so the stage stays not ready and adds no latency.
class SaturationProcessor
{
public:
    bool prepare (double, int, int) { return false; }
    void reset() noexcept {}
    void setControls (bool, double) noexcept {}
    int latencySamples() const noexcept { return 0; }
    void process (float* const*, int, int, bool) noexcept {}
};

// The saturation stage as the processor drives it: the saturator plus the
// delay line that keeps every output record aligned with the saturated wet.
class SaturationOutput
{
public:
    // Everything that belongs to one output sample, carried through the stage.
    struct Frame
    {
        float output[2];
        float wet[2];
        float dryInput[2];
        float outputGain;
        float bypassMix;
        float styleReductionDb;
        float appliedReductionDb;
        float accentInPeak;
        float accentOutPeak;
        float actionDb;
    };

    SaturationProcessor saturator;
    int latency = 0;
    int position = 0;
    bool ready = false;

    void clearDelayLine() noexcept { position = 0; }

    // Stand-in: frames pass unchanged and undelayed.
    void process (Frame*, int, int) noexcept {}
};

} // namespace varncomp
