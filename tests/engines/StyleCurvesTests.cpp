#include "engines/StyleCurves.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace
{
using varncomp::Parameters;
using varncomp::styleCurveGainDb;

constexpr float nan = std::numeric_limits<float>::quiet_NaN();

Parameters curveParams (float slope, float kneeDb = 6.0f, float rangeDb = 60.0f, float thresholdDb = -18.0f)
{
    Parameters p;
    p.thresholdDb = thresholdDb;
    p.slope = slope;
    p.kneeDb = kneeDb;
    p.rangeDb = rangeDb;
    return p;
}

struct Point
{
    float levelDb;
    double expectedDb;
    Parameters params;
};

// 1e-4 dB: the curves are single precision, some of them throughout.
constexpr double tolerance = 1e-4;

void expectCurve (int style, std::initializer_list<Point> points)
{
    for (const auto& point : points)
    {
        SCOPED_TRACE ("style " + std::to_string (style) + " at " + std::to_string (point.levelDb) + " dB");
        EXPECT_NEAR (styleCurveGainDb (style, point.levelDb, point.params), point.expectedDb, tolerance);
    }
}

TEST (StyleCurves, SoftKneeForEveryStyleButUpwardVariMuAndVocal)
{
    // Punch and Mastering have curves of their own name, the same soft knee.
    // d = level - threshold; knee 6: 0 for d <= -3, -s (d + 3)^2 / 12 inside,
    // -s d from d >= 3; never below -range. Threshold -18, slope 0.75.
    const auto p = curveParams (0.75f);
    for (int style : { 0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 13, 14, -1, 100 })
        expectCurve (style, {
                                { -60.0f, 0.0, p },
                                { -21.0f, 0.0, p },     // d = -3, the knee's start
                                { -20.0f, -0.0625, p }, // 0.75 x 1 / 12
                                { -18.0f, -0.5625, p }, // 0.75 x 9 / 12
                                { -16.0f, -1.5625, p }, // 0.75 x 25 / 12
                                { -15.0f, -2.25, p },   // d = 3, the knee's end
                                { -12.0f, -4.5, p },
                                { -6.0f, -9.0, p },
                                { 0.0f, -13.5, p },
                                { 40.0f, -43.5, p },
                                { -16.0f, -1.5, curveParams (0.75f, 0.0f) },      // hard knee
                                { -6.0f, -5.0, curveParams (0.75f, 6.0f, 5.0f) }, // range
                                { -6.0f, 0.0, curveParams (0.75f, 6.0f, nan) },   // a non-finite range is 0
                                { nan, 0.0, p },                                  // a non-finite level is -240 dB
                            });
}

TEST (StyleCurves, UpwardBoostsBelowTheThreshold)
{
    // under = threshold - level; 0.5 under^2 / 12 inside the 6 dB knee,
    // 0.5 (under - 3) beyond; faded in by smoothstep ((level + 90) / 12).
    const auto p = curveParams (0.5f);
    expectCurve (4, {
                        { -100.0f, 0.0, p },
                        { -90.0f, 0.0, p },
                        { -85.0f, 12.037037, p }, // 32 x smoothstep (5 / 12) = 32 x 0.376157
                        { -80.0f, 27.314815, p }, // 29.5 x smoothstep (10 / 12) = 29.5 x 0.925926
                        { -78.0f, 28.5, p },      // fully faded in
                        { -60.0f, 19.5, p },
                        { -40.0f, 9.5, p },
                        { -22.0f, 0.666667, p }, // inside the knee: 0.5 x 16 / 12
                        { -20.0f, 0.166667, p }, // 0.5 x 4 / 12
                        { -18.0f, 0.0, p },
                        { -6.0f, 0.0, p },
                        { -60.0f, 10.0, curveParams (0.5f, 6.0f, 10.0f) },
                        { -60.0f, 19.5, curveParams (0.5f, 6.0f, nan) }, // a non-finite range is 60
                        { -60.0f, 21.0, curveParams (0.5f, nan) },       // a non-finite knee is 0: 0.5 x 42
                    });
}

TEST (StyleCurves, VariMuRatioGrowsWithTheOvershoot)
{
    // over = level - threshold; 0.75 over^2 / (6.6667 + over) for knee 6.
    const auto p = curveParams (0.75f);
    expectCurve (7, {
                        { -60.0f, 0.0, p },
                        { -18.0f, 0.0, p },
                        { -17.0f, -0.097826, p }, // 0.75 / 7.6667
                        { -15.0f, -0.698276, p }, // 6.75 / 9.6667
                        { -12.0f, -2.131579, p },
                        { -6.0f, -5.785714, p },
                        { 0.0f, -9.851351, p },
                        { 6.0f, -14.086957, p },  // 432 / 30.6667
                        { 12.0f, -18.409091, p }, // 675 / 36.6667
                        { -6.0f, -9.0, curveParams (0.75f, 0.0f) },
                        { 0.0f, -5.0, curveParams (0.75f, 6.0f, 5.0f) },
                        { -6.0f, -5.785714, curveParams (0.75f, nan) }, // a non-finite knee is 6
                    });
}

TEST (StyleCurves, VocalSoftplusReducesFromBelowTheThreshold)
{
    // Centre 0.9 dB below the threshold; k = 0.12 at knee 6;
    // -ln (1 + e^(k over)) / k, with over = level + 18.9.
    const auto p = curveParams (0.75f);
    expectCurve (10, {
                         { -100.0f, -0.000495, p },
                         { -60.0f, -0.059885, p },
                         { -45.0f, -0.355879, p },
                         { -30.0f, -1.952007, p },
                         { -18.9f, -5.776227, p }, // the centre: ln 2 / 0.12
                         { -18.0f, -6.238371, p },
                         { -12.0f, -9.920863, p },
                         { -6.0f, -14.506891, p },
                         { 0.0f, -19.720868, p },
                         { -6.0f, -12.9, curveParams (0.75f, 0.0f) }, // k = 6: k over > 30, so exactly over
                         { -30.0f, 0.0, curveParams (0.75f, 0.0f) },  // k over <= -30: nothing
                         { -6.0f, -10.0, curveParams (0.75f, 6.0f, 10.0f) },
                     });
}

TEST (StyleCurves, VocalControlsAreSanitisedLikeTheEngine)
{
    // Non-finite threshold -18, slope 0, knee 6; a negative range allows no
    // change at all (the curve never turns into a boost).
    EXPECT_NEAR (styleCurveGainDb (10, -6.0f, curveParams (0.75f, 6.0f, 60.0f, nan)), -14.506891, tolerance);
    EXPECT_EQ (styleCurveGainDb (10, -6.0f, curveParams (nan)), 0.0f);
    EXPECT_NEAR (styleCurveGainDb (10, -6.0f, curveParams (0.75f, nan)), -14.506891, tolerance);
    EXPECT_EQ (styleCurveGainDb (10, -6.0f, curveParams (0.75f, 6.0f, -5.0f)), 0.0f);
}

} // namespace
