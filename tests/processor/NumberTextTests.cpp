/*
 * Switches the process to a decimal-comma locale and checks that readFiniteNumber, state loading
 * and state saving still use the C locale's point. A number written with a comma is refused, not
 * half read, and a state saved under the comma locale loads back bit for bit in a fresh processor.
 */
#include "processor/NumberText.h"
#include "support/DecimalCommaLocale.h"
#include "support/StateLoadFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace
{
class NumbersUnderADecimalCommaLocale : public varntest::StateLoadTest
{
protected:
    void SetUp() override
    {
        // The locale is built on demand, so a machine without localedef skips the test rather than
        // failing it.
        if (! commaLocale.active())
            GTEST_SKIP() << "no decimal-comma locale is installed and none could be built with localedef";
        // The process's own strtod now stops at a decimal point.
        ASSERT_EQ (std::strtod ("0.5", nullptr), 0.0);
        // The base fixture's setup runs only once the comma locale is in force.
        varntest::StateLoadTest::SetUp();
    }

    varntest::DecimalCommaLocale commaLocale;
};

// Building the locale takes seconds, so one test covers both the reader and
// whole states.
TEST_F (NumbersUnderADecimalCommaLocale, AreReadAndWrittenByTheCLocaleRules)
{
    struct Case
    {
        const char* text;
        std::optional<double> value;
    };
    const Case cases[] {
        { "-18.5", -18.5 }, { " 0.707 ", 0.707 }, { "1e-3", 0.001 }, { "-18,5", std::nullopt }, { "0,5", std::nullopt },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        EXPECT_EQ (varncomp::readFiniteNumber (c.text), c.value);
    }

    auto document = varntest::stateDocument (varntest::documentValues());
    varntest::paramNamed (*document, "threshold_db")->setAttribute ("value", "-18.5");
    varntest::paramNamed (*document, "knee_db")->setAttribute ("value", "0.25");
    load (varntest::blobOf (*document));
    auto expected = varntest::documentValues();
    expected[varncomp::param::thresholdDb] = -18.5f;
    expected[varncomp::param::kneeDb] = 0.25f;
    expectValues (expected);

    juce::MemoryBlock blob;
    // Saved while the comma locale is active, so the written numbers must use points for the fresh
    // processor to read them back.
    processor.getStateInformation (blob);
    VarnProcessor fresh;
    fresh.setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));
    EXPECT_EQ (varntest::rawValuesOf (fresh.getParameterTree()), values());
}

} // namespace
