#include "accent/VisualMarkerCollector.h"
#include "processor/DetectorSpectrum.h"
#include "processor/HistoryCollector.h"
#include "support/RingConsumer.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
template <typename ExchangeType, typename EntryType>
struct Exchange
{
    using Object = ExchangeType;
    using Consumer = varntest::RingConsumer<ExchangeType, EntryType>;
};

using ExchangeObjects = ::testing::Types<Exchange<varncomp::HistoryCollector<1024>, varncomp::HistoryCollector<1024>::Point>,
                                         Exchange<varncomp::accent::VisualMarkerCollector<1024>, varncomp::accent::VisualMarker>,
                                         Exchange<varncomp::DetectorSpectrum, varncomp::DetectorSpectrum::Frame>>;

template <typename T>
class ExchangeRingClaim : public ::testing::Test
{
};

TYPED_TEST_SUITE (ExchangeRingClaim, ExchangeObjects);

TYPED_TEST (ExchangeRingClaim, OneConsumerAtATime)
{
    using Consumer = typename TypeParam::Consumer;
    const auto exchange = std::make_unique<typename TypeParam::Object>();

    {
        Consumer first (*exchange);
        ASSERT_TRUE (first.attached());

        // A second editor is refused while the first holds the claim, and
        // keeps being refused on every retry.
        Consumer second (*exchange);
        EXPECT_FALSE (second.attached());
        Consumer retry (*exchange);
        EXPECT_FALSE (retry.attached());
    }

    // The refused ones gave nothing back; the first one's release frees it.
    Consumer later (*exchange);
    EXPECT_TRUE (later.attached());
}
} // namespace
