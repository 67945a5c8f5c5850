#include "editor/controls/ParameterStart.h"

namespace varncomp
{

int defaultChoiceMenuId (const juce::RangedAudioParameter& parameter)
{
    return juce::roundToInt (parameter.convertFrom0to1 (parameter.getDefaultValue())) + 1;
}

} // namespace varncomp
