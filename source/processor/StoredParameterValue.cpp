/*
 * Chooses the value a save writes for a parameter; finite values pass through unchanged.
 */
#include "processor/StoredParameterValue.h"

#include "engines/SignatureASanitising.h"
#include "processor/ParameterLayout.h"

#include <cmath>

namespace varncomp
{

float storedParameterValue (const juce::RangedAudioParameter& parameter, float value)
{
    if (std::isfinite (value))
        return value;
    // Only the threshold uses its running value; every other parameter writes its default, mapped
    // out of 0..1.
    if (parameter.paramID == parameterIdAt (param::thresholdDb))
        return runningThresholdDb (value);
    return parameter.convertFrom0to1 (parameter.getDefaultValue());
}

} // namespace varncomp
