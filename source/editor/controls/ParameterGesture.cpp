/*
 * Writes a plain value to a parameter between begin-gesture and end-gesture calls, so the host
 * sees one complete change rather than a stray value.
 */
#include "editor/controls/ParameterGesture.h"

namespace varncomp
{

void writeParameterAsGesture (juce::AudioProcessorValueTreeState& tree, const juce::String& id, float plainValue)
{
    auto* parameter = tree.getParameter (id);
    if (parameter == nullptr)
        return;

    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    parameter->endChangeGesture();
}

} // namespace varncomp
