#pragma once

// A plug-in state as JUCE's VST3 hosting keeps it, around the plug-in's own
// component state.

#include <juce_audio_processors/juce_audio_processors.h>

namespace varntest
{

// JUCE's hosting keeps a VST3 plug-in's state in a document of its own, not
// as the plug-in's blob: binary XML (AudioProcessor::copyXmlToBinary) around
// a "VST3PluginState" element whose "IComponent" child holds the component
// state in JUCE's own base-64 form (MemoryBlock::toBase64Encoding, which puts
// the byte count first). Its setStateInformation decodes that child into the
// stream it hands to IComponent::setState, and then to
// IEditController::setComponentState; an "IEditController" child is optional
// and left out here. The plug-in's VST3 wrapper reads that stream whole and
// passes it on to the plug-in unchanged unless it ends in the wrapper's own
// trailer (below), which no plug-in blob does; so the blob needs no framing
// beyond the document.
inline juce::MemoryBlock hostStateAround (const juce::MemoryBlock& componentState)
{
    juce::XmlElement state ("VST3PluginState");
    state.createNewChildElement ("IComponent")->addTextElement (componentState.toBase64Encoding());
    juce::MemoryBlock hostState;
    juce::AudioProcessor::copyXmlToBinary (state, hostState);
    return hostState;
}

// The component state inside a state the hosting saved; empty if it has none.
inline juce::MemoryBlock componentStateIn (const juce::MemoryBlock& hostState)
{
    juce::MemoryBlock componentState;
    if (const auto state = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), static_cast<int> (hostState.getSize())))
        if (const auto* component = state->getChildByName ("IComponent"))
            if (! componentState.fromBase64Encoding (component->getAllSubText()))
                componentState.reset();
    return componentState;
}

} // namespace varntest
