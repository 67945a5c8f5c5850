/*
 * Runs each chunk's wet signal through the saturator, delays whole records through a ring as long
 * as the saturator's latency, then puts the saturated wet in place of the plain wet inside each
 * output. prepare sets readiness and latency, and process does nothing unless both still hold and
 * position lies inside the ring.
 */
#include "engines/SaturationOutput.h"

#include "engines/RingRuns.h"

#include <algorithm>

namespace varncomp
{

bool SaturationOutput::prepare (double sampleRate, int numChannels, bool enabled, double amount)
{
    // Cleared first so that any failed step below leaves the stage passing records through and
    // adding no latency.
    ready = false;
    latency = 0;
    saturator.setControls (enabled, amount);
    if (! saturator.prepare (sampleRate, numChannels, maxChunkSize))
        return false;

    const int saturatorLatency = saturator.latencySamples();
    // The ring needs at least one slot and must fit inside delayLine.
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
    delayLine.clear();
    position = 0;
}

void SaturationOutput::process (Records* records, int numChannels, int numSamples) noexcept
{
    if (! ready || records == nullptr || numChannels < 1 || numChannels > 2 || numSamples < 1 || numSamples > maxChunkSize)
        return;
    if (latency < 1 || latency >= delayCapacity || position < 0 || position >= latency)
        return;

    for (int c = 0; c < numChannels; ++c)
        std::copy_n (records->wet[c], numSamples, channels[c]);

    float* const saturated[2] { channels[0], channels[1] };
    saturator.process (saturated, numChannels, numSamples, false);

    const auto rows = records->rows();
    const auto lineRows = delayLine.rows();
    // Each record row trades places with the one stored latency samples earlier, so the whole
    // record lines up with the saturator's delayed output.
    position = delayRowsThroughRing (rows.data(), lineRows.data(), Records::rowCount, numSamples, latency, position);

    // A channel the saturator was not prepared for still holds its undelayed
    // wet input; its delayed output is already right as it is.
    const int replaced = std::min (numChannels, saturator.preparedChannels());
    for (int c = 0; c < replaced; ++c)
    {
        float* output = records->output[c];
        const float* wet = records->wet[c];
        for (int i = 0; i < numSamples; ++i)
            output[i] = saturated[c][i] - wet[i] + output[i];
    }
}

} // namespace varncomp
