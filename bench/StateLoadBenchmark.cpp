// Time to load and to save a stored state: the largest state the plug-in
// writes (every parameter and a full groove of eight bars of 128 hits), a
// plain document as large as the largest hostile one, and the hostile
// well-formed states the tests load, each as a host hands it over.

#include "processor/PluginProcessor.h"
#include "processor/SessionRules.h"
#include "support/LargeStates.h"

#include <benchmark/benchmark.h>

namespace
{
namespace large = varntest::large;

struct BenchState
{
    std::string name;
    juce::MemoryBlock blob;
};

// A state that is large only in plain letters: one unknown child with a
// value of them, the document as large as the largest row.
juce::MemoryBlock plainDocumentOfSize (std::size_t bytes)
{
    const auto plain = large::plainStateText();
    const auto shell = large::withChild (plain, "<Unknown v=''/>");
    const auto letters = bytes > shell.size() + 9 ? bytes - shell.size() - 9 : 0;
    return varntest::framedText (large::withChild (plain, "<Unknown v='" + std::string (letters, 'x') + "'/>"));
}

// About the most the rules' walk over attributes can meet: every child of the
// root with 230 attributes, the same names on each, so that with the state's
// own names they stay within the bound on distinct names; as many children as
// fit the largest state.
juce::MemoryBlock manyAttributesOnEveryChild()
{
    const auto child = "<a " + large::distinctAttributes (230, true) + "/>";
    const auto plain = large::plainStateText();
    const auto children = (static_cast<std::size_t> (varncomp::session::maximumStateBytes) - plain.size() - 9) / child.size();
    return varntest::framedText (large::withChild (plain, large::repeated (child, static_cast<int> (children))));
}

std::vector<BenchState> benchStates()
{
    std::vector<BenchState> states;
    std::size_t largest = 0;
    for (const auto& row : large::stateRows())
    {
        states.push_back ({ row.name, varntest::framedText (row.text) });
        largest = std::max (largest, states.back().blob.getSize());
    }
    states.push_back ({ "largest state written (full groove)", varntest::framedText (large::fullGrooveStateText()) });
    states.push_back ({ "plain document of the largest row's size", plainDocumentOfSize (largest) });
    states.push_back ({ "230 attributes on every child", manyAttributesOnEveryChild() });
    return states;
}

void loadState (benchmark::State& state, const juce::MemoryBlock& blob)
{
    VarnProcessor processor;
    for (auto _ : state)
        processor.setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));
    state.SetBytesProcessed (static_cast<std::int64_t> (state.iterations()) * static_cast<std::int64_t> (blob.getSize()));
}

// Saves what the processor holds after loading the state: anything the load
// kept is written again by every save.
void saveState (benchmark::State& state, const juce::MemoryBlock& blob)
{
    VarnProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    processor.setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));
    processor.prepareToPlay (48000.0, 512);
    juce::MemoryBlock saved;
    for (auto _ : state)
    {
        saved.reset();
        processor.getStateInformation (saved);
        benchmark::DoNotOptimize (saved.getData());
    }
    state.counters["saved bytes"] = static_cast<double> (saved.getSize());
}

const bool registered = []
{
    for (const auto& entry : benchStates())
    {
        benchmark::RegisterBenchmark (("StateLoad/" + entry.name).c_str(), loadState, entry.blob)->Unit (benchmark::kMillisecond);
        benchmark::RegisterBenchmark (("StateSave/" + entry.name).c_str(), saveState, entry.blob)->Unit (benchmark::kMillisecond);
    }
    return true;
}();
} // namespace
