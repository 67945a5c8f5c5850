/*
 * Loads the built VST3 bundle through JUCE's hosting and drives it for tests. loadBuiltPlugin
 * instantiates the bundle, and activate prepares it and pumps the message queue until the
 * plug-in's latency report arrives. findParameter looks parameters up by name.
 */
#include "PluginHost.h"

#include <gtest/gtest.h>

namespace juce
{
// JUCE's own message pump on Linux; not in a public header.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace varntest
{

juce::File builtBundle()
{
    return juce::File (VARN_BUNDLE_PATH);
}

std::unique_ptr<juce::AudioPluginInstance> loadBuiltPlugin (double sampleRate, int blockSize)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, builtBundle().getFullPathName());
    if (types.isEmpty())
    {
        ADD_FAILURE() << "no plug-in found in " << builtBundle().getFullPathName();
        return nullptr;
    }

    juce::String error;
    // Only the first type found in the bundle is instantiated.
    auto instance = format.createInstanceFromDescription (*types[0], sampleRate, blockSize, error);
    if (instance == nullptr)
        ADD_FAILURE() << "could not instantiate: " << error;
    return instance;
}

void dispatchPendingMessages()
{
    // With true passed, the pump returns false once nothing is queued, so this drains the queue
    // without blocking.
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}

void activate (juce::AudioPluginInstance& plugin, double sampleRate, int blockSize)
{
    plugin.prepareToPlay (sampleRate, blockSize);
    // Polls every 5 ms for up to 3000 ms; on timeout it returns without failing, leaving the
    // latency at zero.
    const auto deadline = juce::Time::getMillisecondCounter() + 3000;
    do
    {
        dispatchPendingMessages();
        if (plugin.getLatencySamples() > 0)
            return;
        juce::Thread::sleep (5);
    } while (juce::Time::getMillisecondCounter() < deadline);
}

juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    // Returns the first parameter whose name, read at up to 256 characters, matches.
    for (auto* parameter : plugin.getParameters())
        if (parameter->getName (256) == name)
            return parameter;
    return nullptr;
}

} // namespace varntest
