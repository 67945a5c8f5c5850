#include "processor/PluginProcessor.h"

#include <algorithm>
#include <cmath>

float VarnProcessor::accentAmountTarget() const noexcept
{
    using namespace varncomp;
    if (accentBypassed.load())
        return 0.0f;
    const float surprise = rawValue (param::accentSurprise);
    if (! (std::abs (surprise) >= 1.0e-6f))
        return 0.0f;
    return std::clamp (surprise, -1.0f, 1.0f) * std::clamp (rawValue (param::accentDepth), 0.0f, 12.0f);
}

void VarnProcessor::processAudio (juce::AudioBuffer<float>&, bool)
{
}
