/*
 * Gives the bodies of three parameterised table tests, each checking one engine row's computed
 * value against the row's expected number within a tolerance.
 */
#include "EngineTables.h"

#include "SignatureABench.h"

namespace varntest
{

TEST_P (SteadyGain, ReducesAConstantByTheEnginesLevelAndKnee)
{
    const auto& row = GetParam();
    // The level is rounded to float before the gain computer: ~1e-6 dB.
    EXPECT_NEAR (row.settle (tableSampleRate, controls (-18.0f, 0.75f, row.kneeDb), row.amplitude), row.expectedGainDb, 1e-5);
}

TEST_P (DetectorLevel, MixesPeakAndMeanSquareByTheEnginesWeights)
{
    EXPECT_NEAR (GetParam().level (tableSampleRate, 1.0, 0.5, 0.0), GetParam().expectedLevel, 1e-12);
}

TEST_P (ReleaseStep, ReleasesWithTheEnginesScaledTime)
{
    const auto& row = GetParam();
    varncomp::Parameters params;
    // Only the release time differs from the default parameters.
    params.releaseMs = row.releaseMs;
    EXPECT_NEAR (row.step (tableSampleRate, params, -row.reductionDb, row.memoryDb), row.expectedGainDb, 1e-10);
}

} // namespace varntest
