#include "processor/SessionTree.h"

#include "processor/NumberText.h"
#include "processor/ParameterLayout.h"

namespace varncomp::session
{
namespace
{
bool namesAParameter (const juce::XmlElement& child)
{
    return child.getTagName() == paramType.toString() && parameterIndexOf (child.getStringAttribute (idProperty)) >= 0;
}

// The tree reads a value as JUCE's number reader reads its text, in single
// precision; the rules made sure that is the value they validated.
juce::String valueAsWritten (const juce::XmlElement& param)
{
    const auto single = static_cast<float> (param.getStringAttribute (valueProperty).getDoubleValue());
    return exactNumberText (static_cast<double> (single));
}
} // namespace

juce::ValueTree parameterStateOf (const juce::XmlElement& document)
{
    juce::ValueTree state (stateType);
    for (const auto* child : document.getChildIterator())
    {
        if (! namesAParameter (*child))
            continue;
        juce::ValueTree param (paramType);
        param.setProperty (idProperty, child->getStringAttribute (idProperty), nullptr);
        param.setProperty (valueProperty, valueAsWritten (*child), nullptr);
        state.appendChild (param, nullptr);
    }
    return state;
}

} // namespace varncomp::session
