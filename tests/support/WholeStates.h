#pragma once

// Two whole stored states, each with its own values and its own held groove,
// and a reader that tells which of them a saved state is, if either. The
// tests of state calls on two threads at once use them: whatever they do,
// the plug-in must hold or write one of the two whole, never a mix.

#include "accent/AccentStateCodec.h"
#include "support/StateDocuments.h"

#include <cmath>
#include <optional>
#include <vector>

namespace varntest
{

struct WholeState
{
    std::vector<float> values;
    std::int64_t grooveBar; // the number of the held groove's one bar
    juce::MemoryBlock blob;
};

inline WholeState heldWholeState (std::vector<float> values, std::int64_t grooveBar)
{
    const auto document = heldGrooveDocument (values, grooveBar, 1);
    const auto rows = expectedParameters();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].id == "accent_hold")
            values[i] = 1.0f;
    return { std::move (values), grooveBar, blobOf (*document) };
}

inline const WholeState& wholeStateA()
{
    static const auto state = heldWholeState (earlierValues(), 100);
    return state;
}

inline const WholeState& wholeStateB()
{
    static const auto state = heldWholeState (documentValues(), 200);
    return state;
}

inline bool valuesMatch (const std::vector<float>& actual, const WholeState& expected)
{
    const auto rows = expectedParameters();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (! (std::abs (actual[i] - expected.values[i]) <= loadTolerance (rows[i])))
            return false;
    return true;
}

// 'A' or 'B' when the values and the groove are that state whole.
inline std::optional<char> wholeStateOf (const std::vector<float>& values, std::optional<std::int64_t> grooveBar)
{
    if (valuesMatch (values, wholeStateA()) && grooveBar == wholeStateA().grooveBar)
        return 'A';
    if (valuesMatch (values, wholeStateB()) && grooveBar == wholeStateB().grooveBar)
        return 'B';
    return std::nullopt;
}

// The same for a state the plug-in saved (its own blob, without a host's
// framing around it).
inline std::optional<char> wholeStateSavedIn (const void* data, std::size_t size)
{
    const auto xml = juce::AudioProcessor::getXmlFromBinary (data, static_cast<int> (size));
    if (xml == nullptr)
        return std::nullopt;

    std::vector<float> values;
    for (const auto& row : expectedParameters())
    {
        const auto* param = paramNamed (*xml, row.id);
        if (param == nullptr)
            return std::nullopt;
        values.push_back (static_cast<float> (param->getDoubleAttribute ("value")));
    }

    std::optional<std::int64_t> grooveBar;
    for (const auto* child : xml->getChildIterator())
    {
        varncomp::accent::HeldAccentState held;
        if (child->getTagName() == "AccentMemoryState" && varncomp::accent::AccentStateCodec::decode (*child, held) &&
            held.groove.count == 1)
            grooveBar = held.groove.bars[0].number;
    }
    return wholeStateOf (values, grooveBar);
}

} // namespace varntest
