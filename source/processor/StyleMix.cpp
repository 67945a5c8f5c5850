/*
 * Fades the per-engine style weights linearly to one-hot on the target engine over styleRampLength
 * advances. A retarget computes fixed steps from the current weights, so a change mid-fade starts
 * from where the fade stands, and advanceStyleWeights fills one chunk's per-sample weights.
 */
#include "processor/PluginProcessor.h"

#include <algorithm>

// Jumps straight to one-hot with no fade; engine indexes styleWeights unchecked, so it must be in
// range.
void VarnProcessor::resetStyleMix (int engine) noexcept
{
    styleTargetEngine = engine;
    styleWeights.fill (0.0);
    styleWeights[static_cast<size_t> (engine)] = 1.0;
    styleSteps.fill (0.0);
    styleRampRemaining = 0;
}

void VarnProcessor::retargetStyleMix (int engine) noexcept
{
    if (engine == styleTargetEngine)
        return;

    styleTargetEngine = engine;
    styleRampRemaining = styleRampLength;
    const auto length = static_cast<double> (styleRampLength);
    for (size_t i = 0; i < styleWeights.size(); ++i)
    {
        const double target = static_cast<int> (i) == engine ? 1.0 : 0.0;
        // Example: with a ramp of 4, a weight of 0.5 heading to 0 moves by -0.125 per advance.
        styleSteps[i] = (target - styleWeights[i]) / length;
    }
}

void VarnProcessor::advanceStyleMix() noexcept
{
    if (styleRampRemaining == 0)
        return;

    for (size_t i = 0; i < styleWeights.size(); ++i)
        styleWeights[i] += styleSteps[i];

    // The fade ends exactly one-hot, with no rounding residue.
    if (--styleRampRemaining == 0)
        resetStyleMix (styleTargetEngine);
}

void VarnProcessor::advanceStyleWeights (float (&weights)[numEngines][chunkSize], int length) noexcept
{
    for (int i = 0; i < length; ++i)
    {
        // At rest the weights stay as they are for the rest of the chunk.
        if (styleRampRemaining == 0)
        {
            for (size_t k = 0; k < styleWeights.size(); ++k)
                std::fill (weights[k] + i, weights[k] + length, static_cast<float> (styleWeights[k]));
            return;
        }

        // Each sample advances once before it is written, so the chunk's first sample already
        // carries one step.
        advanceStyleMix();
        for (size_t k = 0; k < styleWeights.size(); ++k)
            weights[k][i] = static_cast<float> (styleWeights[k]);
    }
}
