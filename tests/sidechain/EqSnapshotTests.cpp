/*
 * Checks how a flat float key turns into band settings through eqBandSettings, and into a prepared
 * bank through prepareEqBank. Shape and slope choices are rounded and mapped, falling back or
 * clamping when out of range. Frequency, gain and Q pass through, merely widened to double.
 * prepareEqBank must match EQ::prepareBank on the equivalent settings and must leave its bank
 * untouched when it refuses.
 */
#include "sidechain/EqKeyTestSupport.h"
#include "sidechain/SidechainTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using namespace varncomp;
using namespace varncomp::testing;
using Shape = SidechainShape;

TEST (EqSnapshot, ShapeComesFromTheExtendedChoiceElseTheLegacyOne)
{
    // The extended choice decides when it rounds to 1..8 (High Cut through Flat Tilt). At 0, below
    // 0 or above 8, the legacy choice 0..2 (Off, Bell, Low Cut) decides instead, and a legacy
    // value outside that range gives Off. Both round half away from zero, so extended 0.5 picks
    // High Cut and legacy 1.5 picks Low Cut.
    const struct
    {
        const char* name;
        float legacy;
        float extended;
        Shape shape;
    } rows[] {
        { "legacy Off", 0.0f, 0.0f, Shape::off },
        { "legacy Bell", 1.0f, 0.0f, Shape::bell },
        { "legacy Low Cut", 2.0f, 0.0f, Shape::lowCut },
        { "legacy out of range", 3.0f, 0.0f, Shape::off },
        { "extended High Cut wins over a legacy Low Cut", 2.0f, 1.0f, Shape::highCut },
        { "extended Low Shelf", 0.0f, 2.0f, Shape::lowShelf },
        { "extended High Shelf", 0.0f, 3.0f, Shape::highShelf },
        { "extended Notch", 0.0f, 4.0f, Shape::notch },
        { "extended Band Pass", 0.0f, 5.0f, Shape::bandPass },
        { "extended All Pass", 0.0f, 6.0f, Shape::allPass },
        { "extended Tilt Shelf", 0.0f, 7.0f, Shape::tiltShelf },
        { "extended Flat Tilt", 1.0f, 8.0f, Shape::flatTilt },
        { "extended beyond its choices falls back to legacy", 1.0f, 9.0f, Shape::bell },
        { "half rounds away from zero to High Cut", 0.0f, 0.5f, Shape::highCut },
        { "just under half stays Legacy", 2.0f, 0.49f, Shape::lowCut },
        { "legacy 1.5 rounds to Low Cut", 1.5f, 0.0f, Shape::lowCut },
        { "negative extended choice falls back", 1.0f, -1.0f, Shape::bell },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        auto key = defaultEqKey();
        key[eqKeyLegacyShape (3)] = row.legacy;
        key[eqKeyExtendedShape (3)] = row.extended;
        EXPECT_EQ (eqBandSettings (key)[3].shape, row.shape);
    }
}

TEST (EqSnapshot, SlopeChoicesMapToButterworthSlopesOnly)
{
    // 2.5 rounds up to choice 3, the 24 dB/oct used in the Low Cut case below. -3 and 12 are
    // clamped to the first and last choices, 6 and 96 dB/oct.
    const struct
    {
        float choice;
        int slope;
    } rows[] { { 0.0f, 6 }, { 1.0f, 12 }, { 2.5f, 24 }, { 5.0f, 48 }, { 7.0f, 96 }, { -3.0f, 6 }, { 12.0f, 96 } };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.choice);
        auto key = defaultEqKey();
        key[eqKeySlope (5)] = row.choice;
        EXPECT_EQ (eqBandSettings (key)[5].slopeDbPerOct, row.slope);
    }
}

TEST (EqSnapshot, BandValuesAreWidenedUntouched)
{
    auto key = defaultEqKey();
    key[eqKeyFrequency (2)] = 1234.5f;
    key[eqKeyGain (2)] = -30.25f; // beyond the gain range: the design clamps, not the mapping
    key[eqKeyQ (2)] = 0.1f;
    const auto settings = eqBandSettings (key)[2];
    EXPECT_EQ (settings.frequencyHz, 1234.5);
    EXPECT_EQ (settings.gainDb, -30.25);
    // The expected Q is the float 0.1f widened, not the double 0.1, since the mapping only
    // converts the stored float.
    EXPECT_EQ (settings.q, static_cast<double> (0.1f));
}

TEST (EqSnapshot, PreparesTheBankTheKeyAsksFor)
{
    auto key = defaultEqKey();
    key[eqKeyLegacyShape (0)] = 2.0f; // Low Cut
    key[eqKeyFrequency (0)] = 80.0f;
    key[eqKeySlope (0)] = 3.0f;         // 24 dB/oct
    key[eqKeyExtendedShape (4)] = 7.0f; // Tilt Shelf
    key[eqKeyGain (4)] = 6.0f;

    EQ::PreparedBank bank;
    ASSERT_TRUE (prepareEqBank (44100.0, key, bank));
    std::array<EQ::Settings, EQ::numBands> bands {};
    // Every band starts from the default key's values, then bands 0 and 4 take what the key sets
    // for them.
    bands.fill (band (SidechainShape::off, 1000.0, 0.0, 0.707f));
    bands[0] = band (SidechainShape::lowCut, 80.0, 0.0, 0.707f, 24);
    bands[4] = band (SidechainShape::tiltShelf, 1000.0, 6.0, 0.707f);
    EQ::PreparedBank expected;
    ASSERT_TRUE (EQ::prepareBank (44100.0, bands, expected));
    for (size_t b = 0; b < bands.size(); ++b)
        expectSameSlot (bank.slots[b], expected.slots[b]);
    EXPECT_EQ (bank.sampleRate, 44100.0);

    // The copy must survive both refusals unchanged: first a NaN Q in band 1, then a 500 Hz rate
    // with the default key.
    auto untouched = bank;
    key[eqKeyQ (1)] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE (prepareEqBank (44100.0, key, untouched));
    EXPECT_FALSE (prepareEqBank (500.0, defaultEqKey(), untouched));
    expectSameSlot (untouched.slots[0], bank.slots[0]);
}

} // namespace
