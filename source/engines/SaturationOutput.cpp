#include "engines/SaturationOutput.h"

#include <algorithm>
#include <utility>

namespace varncomp
{

bool SaturationOutput::prepare (double sampleRate, int numChannels, bool enabled, double amount)
{
    ready = false;
    latency = 0;
    saturator.setControls (enabled, amount);
    if (! saturator.prepare (sampleRate, numChannels, maxChunkSize))
        return false;

    const int saturatorLatency = saturator.latencySamples();
    if (saturatorLatency < 1 || saturatorLatency >= delayCapacity)
        return false;

    latency = saturatorLatency;
    ready = true;
    reset (enabled, amount);
    return true;
}

void SaturationOutput::reset (bool enabled, double amount) noexcept
{
    saturator.setControls (enabled, amount);
    saturator.reset();
    clearDelayLine();
}

void SaturationOutput::clearDelayLine() noexcept
{
    delayLine.fill (Frame {});
    position = 0;
}

void SaturationOutput::process (Frame* frames, int numChannels, int numSamples) noexcept
{
    if (! ready || frames == nullptr || numChannels < 1 || numChannels > 2 || numSamples < 1 || numSamples > maxChunkSize)
        return;
    if (latency < 1 || latency >= delayCapacity || position < 0 || position >= latency)
        return;

    for (int c = 0; c < numChannels; ++c)
        for (int i = 0; i < numSamples; ++i)
            channels[c][i] = frames[i].wet[c];

    float* const saturated[2] { channels[0], channels[1] };
    saturator.process (saturated, numChannels, numSamples, false);

    // A channel the saturator was not prepared for still holds its undelayed
    // wet input; its delayed output is already right as it is.
    const int replaced = std::min (numChannels, saturator.preparedChannels());
    for (int i = 0; i < numSamples; ++i)
    {
        Frame& frame = frames[i];
        std::swap (frame, delayLine[static_cast<size_t> (position)]);
        position = position + 1 == latency ? 0 : position + 1;
        for (int c = 0; c < replaced; ++c)
            frame.output[c] = saturated[c][i] - frame.wet[c] + frame.output[c];
    }
}

} // namespace varncomp
