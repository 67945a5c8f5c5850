#pragma once

// A small host for tests: loads the built bundle through JUCE's VST3 hosting,
// as a DAW would, and drives it.

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace varntest
{

juce::File builtBundle();

// Creates a new instance of the bundle's plug-in; fails the calling test
// (and returns null) when the bundle cannot be loaded.
std::unique_ptr<juce::AudioPluginInstance> loadBuiltPlugin (double sampleRate = 48000.0, int blockSize = 512);

// Delivers what the plug-in posted to the message thread (for example its
// latency-changed restart request), as a host's event loop would.
void dispatchPendingMessages();

// prepareToPlay, then the messages a real host would handle right after it:
// the plug-in reports its latency from its own message thread, so this waits
// (at most a few seconds) until the host side has heard it.
void activate (juce::AudioPluginInstance& plugin, double sampleRate, int blockSize);

// The hosted parameter whose name is `name`, or null.
juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& name);

} // namespace varntest
