// The memo may only ever answer what scaledReleaseCoefficient itself would,
// whatever came before: each row is a sequence of calls, every answer checked.

#include "engines/ReleaseRules.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{
using Call = std::pair<double, double>; // release ms, sample rate

TEST (ScaledReleaseMemo, AnswersEveryCallAsTheFunctionWould)
{
    const std::vector<std::vector<Call>> sequences {
        { { 100.0, 48000.0 }, { 100.0, 48000.0 }, { 100.0, 48000.0 } }, // repeats
        { { 100.0, 48000.0 }, { 100.0, 44100.0 }, { 100.0, 48000.0 } }, // only the rate moves
        { { 100.0, 48000.0 }, { 100.00000000000001, 48000.0 } },        // a step in the last digits
        { { 2.0, 48000.0 }, { 5.0, 48000.0 }, { 20000.0, 48000.0 } },   // limited at both ends
        { { 0.0, 48000.0 }, { -0.0, 48000.0 } },
    };
    for (const auto& sequence : sequences)
    {
        varncomp::ScaledReleaseMemo memo;
        for (const auto& [ms, rate] : sequence)
            EXPECT_EQ (memo.coefficient (ms, rate), varncomp::scaledReleaseCoefficient (ms, rate)) << ms << " ms at " << rate << " Hz";
    }
}
} // namespace
