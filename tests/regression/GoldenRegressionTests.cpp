// Every observable output of the fixed scenarios must match, bit for bit, the
// digests recorded from the reference build (see GoldenDumpTool.cpp for how
// to re-make them and how to dump the raw values of a differing case).

#include "regression/GoldenScenarios.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

namespace
{
using varntest::golden::Case;

const std::map<std::string, std::string>& recordedDigests()
{
    static const auto recorded = []
    {
        std::map<std::string, std::string> lines;
        std::ifstream file (VARN_GOLDEN_FILE);
        std::string line;
        while (std::getline (file, line))
        {
            if (line.empty() || line.front() == '#')
                continue;
            const auto space = line.find (' ');
            lines[line.substr (0, space)] = line.substr (space + 1);
        }
        return lines;
    }();
    return recorded;
}

class GoldenOutputs : public testing::TestWithParam<Case>
{
};

TEST_P (GoldenOutputs, MatchTheRecordedDigestsExactly)
{
    const auto& which = GetParam();
    const auto recorded = recordedDigests().find (which.name());
    ASSERT_NE (recorded, recordedDigests().end()) << "no recorded digest for " << which.name();
    // Columns: audio, meters, history, markers, sample count.
    EXPECT_EQ (varntest::golden::format (varntest::golden::run (which)), recorded->second);
}

TEST (GoldenOutputFile, HoldsOneLinePerCase)
{
    EXPECT_EQ (recordedDigests().size(), varntest::golden::allCases().size());
}

INSTANTIATE_TEST_SUITE_P (AllCases, GoldenOutputs, testing::ValuesIn (varntest::golden::allCases()),
                          [] (const testing::TestParamInfo<Case>& row) { return row.param.name(); });
} // namespace
