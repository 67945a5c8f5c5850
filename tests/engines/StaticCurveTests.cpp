#include "engines/CleanCompressor.h"
#include "engines/MasteringResearch.h"
#include "engines/PunchResearch.h"

#include "support/RowName.h"

#include <gtest/gtest.h>

#include <string>

// The three engines that the target curves ask for a static curve all give
// the core's soft-knee curve (its own cases are covered with the Clean
// engine). Threshold -18, slope 0.75, knee 6: level -6 is 12 dB over, above
// the knee: -9 dB; level -18 is in the knee: -0.75 x 3^2 / 12 = -0.5625 dB;
// level -21 is at its foot: 0; range 5 floors -9 at -5.

namespace
{
using varntest::operator<<;

struct CurveRow
{
    std::string name;
    float (*gainForLevelDb) (float, const varncomp::Parameters&);
};

class EngineStaticCurves : public testing::TestWithParam<CurveRow>
{
};

TEST_P (EngineStaticCurves, AreTheCoresSoftKneeCurve)
{
    varncomp::Parameters params;
    const auto curve = GetParam().gainForLevelDb;
    EXPECT_NEAR (curve (-6.0f, params), -9.0, 1e-6);
    EXPECT_NEAR (curve (-18.0f, params), -0.5625, 1e-6);
    EXPECT_EQ (curve (-21.0f, params), 0.0f);
    params.rangeDb = 5.0f;
    EXPECT_NEAR (curve (-6.0f, params), -5.0, 1e-6);
}

INSTANTIATE_TEST_SUITE_P (Rows, EngineStaticCurves,
                          testing::Values (CurveRow { "clean", &varncomp::CleanCompressor::gainForLevelDb },
                                           CurveRow { "punch", &varncomp::PunchResearch::gainForLevelDb },
                                           CurveRow { "mastering", &varncomp::MasteringResearch::gainForLevelDb }),
                          varntest::RowName {});

} // namespace
