#include "processor/PluginProcessor.h"

#include "accent/AccentStateCodec.h"
#include "processor/NumberText.h"
#include "processor/SessionRules.h"
#include "processor/SessionTree.h"
#include "processor/StoredParameterValue.h"

#include <cmath>
#include <vector>

// The stored state: one "PARAM" per parameter as the parameter tree writes
// it, the schema mark, and, while Accent Hold is on, the held accent memory.

namespace
{
constexpr const char* heldAccentTag = "AccentMemoryState";

// Whether a state document says Accent Hold is on. Saving and loading both
// decide by the document itself, so a saved document cannot contradict
// itself even when the live parameter moves while it is written.
bool accentHoldIsOnIn (const juce::XmlElement& root)
{
    const auto& holdId = varncomp::parameterIdAt (varncomp::param::accentHold);
    bool hold = false;
    for (const auto* child : root.getChildIterator())
        if (child->getTagName() == varncomp::session::paramType.toString() &&
            child->getStringAttribute (varncomp::session::idProperty) == holdId)
            hold = child->getDoubleAttribute ("value", 0.0) >= 0.5;
    return hold;
}

// Each parameter's value as the state stores it: our own exact text, since
// JUCE writes a tree's doubles with the C++ global locale, which a host may
// have given a decimal comma (no reader would take such a state back), and a
// value that is not a number as one a load takes.
void writeValuesAsStored (juce::ValueTree& state, const juce::AudioProcessorValueTreeState& parameters)
{
    using varncomp::session::idProperty;
    using varncomp::session::valueProperty;
    for (auto param : state)
    {
        const auto& value = param.getProperty (valueProperty);
        if (! value.isDouble())
            continue;
        auto number = static_cast<double> (value);
        if (! std::isfinite (number))
            if (const auto* parameter = parameters.getParameter (param.getProperty (idProperty).toString()))
                number = static_cast<double> (varncomp::storedParameterValue (*parameter, static_cast<float> (number)));
        param.setProperty (valueProperty, varncomp::exactNumberText (number), nullptr);
    }
}

// Tags are compared exactly: JUCE's own tag lookups ignore case in release
// builds.
std::vector<juce::XmlElement*> heldAccentElementsOf (const juce::XmlElement& root)
{
    std::vector<juce::XmlElement*> found;
    for (auto* child : root.getChildIterator())
        if (child->getTagName() == heldAccentTag)
            found.push_back (child);
    return found;
}
} // namespace

void VarnProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::ValueTree tree;
    varncomp::accent::HeldAccentState groove;
    {
        const juce::ScopedLock lock (stateCallsLock);
        tree = parameterTree.copyState();
        groove = grooveToSave();
    }
    writeValuesAsStored (tree, parameterTree);
    const auto xml = tree.createXml();
    if (xml == nullptr)
        return;

    for (auto* stale : heldAccentElementsOf (*xml))
        xml->removeChildElement (stale, true);

    if (accentHoldIsOnIn (*xml))
        if (auto element = varncomp::accent::AccentStateCodec::encode (groove))
            xml->addChildElement (element.release());

    xml->setAttribute ("varncomp_schema", "1");
    copyXmlToBinary (*xml, destData);
}

void VarnProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto parsed = varncomp::session::parseSession (data, sizeInBytes, parameterTree);
    if (parsed == nullptr)
        return;

    // The held element exists exactly when Accent Hold is on, at most once.
    const bool hold = accentHoldIsOnIn (*parsed);
    const auto heldElements = heldAccentElementsOf (*parsed);
    if (heldElements.size() > 1 || heldElements.empty() == hold)
        return;

    varncomp::accent::HeldAccentState held;
    if (! heldElements.empty() && (! varncomp::accent::AccentStateCodec::decode (*heldElements.back(), held) || ! held.hold))
        return;

    const auto state = varncomp::session::parameterStateOf (*parsed);
    const juce::ScopedLock lock (stateCallsLock);
    parameterTree.replaceState (state);
    queueAccentRestore (held);
}
