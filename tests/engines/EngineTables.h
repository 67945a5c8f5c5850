#pragma once

// Row tables that several engines fill with their own hand-worked numbers.
// Every table runs at 48 kHz; the expected numbers are written for that rate.
// The tests themselves are in EngineTables.cpp; each engine family's test
// file instantiates them with its rows.

#include "engines/EngineParameters.h"

#include "support/RowName.h"

#include <gtest/gtest.h>

#include <string>

namespace varntest
{

inline constexpr double tableSampleRate = 48000.0;

// The gain settled for a constant of the given amplitude with threshold -18,
// slope 0.75 and the given knee.
struct SteadyGainRow
{
    std::string name;
    double (*settle) (double, const varncomp::Parameters&, float);
    float amplitude;
    float kneeDb;
    double expectedGainDb;
};

class SteadyGain : public testing::TestWithParam<SteadyGainRow>
{
};

// The detector level after one silent sample from peak 1 and mean square 0.5
// (a sine's).
struct DetectorLevelRow
{
    std::string name;
    double (*level) (double, double, double, double);
    double expectedLevel;
};

class DetectorLevel : public testing::TestWithParam<DetectorLevelRow>
{
};

// The gain after one silent sample (no target) from gain state -reductionDb
// and, where the engine keeps one, reduction memory memoryDb.
struct ReleaseStepRow
{
    std::string name;
    double (*step) (double, const varncomp::Parameters&, double, double);
    float releaseMs;
    double reductionDb;
    double memoryDb;
    double expectedGainDb;
};

class ReleaseStep : public testing::TestWithParam<ReleaseStepRow>
{
};

} // namespace varntest
