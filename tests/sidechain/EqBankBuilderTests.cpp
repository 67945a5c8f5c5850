/*
 * Drives EqBankBuilder::publishIfChanged against a fresh EqBankRing. Each test checks when it
 * designs and publishes a bank, comparing contents with recordFor and counting through
 * publishedCount. The builder remembers the request and values of its last successful publish, so
 * each test publishes once first and then varies one input.
 */
#include "sidechain/EqBankBuilder.h"
#include "sidechain/EqKeyTestSupport.h"
#include "sidechain/SidechainTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using namespace varncomp;
using namespace varncomp::testing;

// Generation 2 at 48 kHz; the rows below change the first field for a new generation and the third
// for a rebuild request.
const EqBankRequest prepared { 2, 48000.0, 0 };

EqBankRecord newest (EqBankRing& ring)
{
    EqBankRecord record;
    // Fails the calling test when nothing is waiting, and then returns a default record.
    EXPECT_TRUE (ring.takeNewest (record));
    return record;
}

TEST (EqBankBuilder, PublishesTheBankOfTheCurrentValuesOnce)
{
    EqBankRing ring;
    EqBankBuilder builder;
    // A generation of 0 is refused before any design, so the ring stays empty.
    EXPECT_FALSE (builder.publishIfChanged (ring, { 0, 48000.0, 0 }, bellKey (6.0f))) << "never prepared";
    EXPECT_EQ (ring.publishedCount(), 0u);

    ASSERT_TRUE (builder.publishIfChanged (ring, prepared, bellKey (6.0f)));
    const auto record = newest (ring);
    EXPECT_EQ (record.generation, 2u);
    EXPECT_EQ (record.key, bellKey (6.0f));
    const auto expected = recordFor (bellKey (6.0f), 2);
    EXPECT_TRUE (record.bank.valid);
    EXPECT_EQ (record.bank.sampleRate, 48000.0);
    for (size_t b = 0; b < record.bank.slots.size(); ++b)
        expectSameSlot (record.bank.slots[b], expected.bank.slots[b]);

    // The request and values equal the last published pass, so nothing is designed.
    EXPECT_FALSE (builder.publishIfChanged (ring, prepared, bellKey (6.0f))) << "nothing changed";
}

TEST (EqBankBuilder, RebuildsWheneverTheRequestOrAValueDiffers)
{
    auto nanKey = bellKey (6.0f);
    // A quiet NaN compares unequal to itself, so this key counts as changed on every pass.
    nanKey[eqKeyLegacyShape (2)] = std::numeric_limits<float>::quiet_NaN(); // a choice: the band is off and still designs
    const struct
    {
        const char* name;
        EqSnapshot first;
        EqBankRequest request;
        EqSnapshot values;
        bool publishes;
    } rows[] {
        { "same again", bellKey (6.0f), prepared, bellKey (6.0f), false },
        { "new generation", bellKey (6.0f), { 3, 48000.0, 0 }, bellKey (6.0f), true },
        { "rebuild requested", bellKey (6.0f), { 2, 48000.0, 1 }, bellKey (6.0f), true },
        { "one value changed", bellKey (6.0f), prepared, bellKey (6.5f), true },
        // Preparation always moves the generation with the rate.
        { "new rate alone", bellKey (6.0f), { 2, 44100.0, 0 }, bellKey (6.0f), false },
        { "a NaN never equals itself", nanKey, prepared, nanKey, true },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        EqBankRing ring;
        EqBankBuilder builder;
        ASSERT_TRUE (builder.publishIfChanged (ring, prepared, row.first));
        EXPECT_EQ (builder.publishIfChanged (ring, row.request, row.values), row.publishes);
        // One publish from the setup, plus one only when the second call published.
        EXPECT_EQ (ring.publishedCount(), row.publishes ? 2u : 1u);
    }
}

TEST (EqBankBuilder, RetriesWhatItCouldNotDesignOrStore)
{
    EqBankRing ring;
    EqBankBuilder builder;
    ASSERT_TRUE (builder.publishIfChanged (ring, prepared, bellKey (6.0f)));

    auto broken = bellKey (6.0f);
    broken[eqKeyFrequency (0)] = std::numeric_limits<float>::infinity();
    // An infinite frequency fails the design; nothing is stored, and the remembered state stays
    // that of the first publish.
    EXPECT_FALSE (builder.publishIfChanged (ring, prepared, broken));
    EXPECT_FALSE (builder.publishIfChanged (ring, { 3, 500.0, 0 }, bellKey (6.0f))) << "a rate the design refuses";
    EXPECT_EQ (ring.publishedCount(), 1u);
    // This still matches the first publish, because the failed calls did not replace what was
    // remembered.
    EXPECT_FALSE (builder.publishIfChanged (ring, prepared, bellKey (6.0f))) << "the refused passes were not remembered";
    // Generation 3 differs from the remembered 2, so the same values are designed and published
    // again.
    EXPECT_TRUE (builder.publishIfChanged (ring, { 3, 48000.0, 0 }, bellKey (6.0f)));

    // Six more fill the ring; the ninth waits for the audio thread.
    for (int gain = 11; gain <= 16; ++gain)
        ASSERT_TRUE (builder.publishIfChanged (ring, prepared, bellKey (static_cast<float> (gain))));
    // Eight records wait unconsumed, so this publish fails and the values stay unremembered.
    EXPECT_FALSE (builder.publishIfChanged (ring, prepared, bellKey (-3.0f)));
    EXPECT_EQ (newest (ring).key, bellKey (16.0f));
    // newest has taken from the ring, so there is room, and the values count as changed because
    // the failed call was not remembered.
    EXPECT_TRUE (builder.publishIfChanged (ring, prepared, bellKey (-3.0f))) << "retried once there is room";
    EXPECT_EQ (newest (ring).key, bellKey (-3.0f));
}

} // namespace
