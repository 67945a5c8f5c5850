#pragma once

#include "processor/PluginProcessor.h"
#include "support/StateDocuments.h"

#include <gtest/gtest.h>

namespace varntest
{

// A processor that has loaded a state with earlierValues() and Accent Hold on
// (its held element ready), so that both a new load and a rejection show in
// the parameters and in the queued groove restore.
class StateLoadTest : public testing::Test
{
protected:
    void SetUp() override { loadEarlierState(); }

    void loadEarlierState()
    {
        auto earlier = stateDocument (earlierValues());
        addXml (*earlier, heldElementText (1, 1));
        load (blobOf (*earlier));

        const auto queued = processor.queuedAccentRestore();
        ASSERT_TRUE (queued.has_value());
        ASSERT_TRUE (queued->hold && queued->ready);
        expectValues (earlierValues());
    }

    void load (const juce::MemoryBlock& blob)
    {
        processor.setStateInformation (blob.isEmpty() ? "" : blob.getData(), static_cast<int> (blob.getSize()));
    }

    std::vector<float> values() { return rawValuesOf (processor.getParameterTree()); }

    void expectValues (const std::vector<float>& expected)
    {
        const auto rows = expectedParameters();
        const auto loaded = values();
        for (size_t i = 0; i < rows.size(); ++i)
            EXPECT_NEAR (loaded[i], expected[i], loadTolerance (rows[i])) << rows[i].id;
    }

    // The earlier state is still in force: values exactly as they were and
    // its restore still queued.
    void expectEarlierStateKept (const std::vector<float>& valuesBefore)
    {
        EXPECT_EQ (values(), valuesBefore);
        const auto queued = processor.queuedAccentRestore();
        ASSERT_TRUE (queued.has_value());
        EXPECT_TRUE (queued->hold && queued->ready) << "the earlier restore must stay queued";
    }

    VarnProcessor processor;
};

} // namespace varntest
