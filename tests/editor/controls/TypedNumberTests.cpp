/*
 * Table-driven tests for readLeadingNumber and readWholeNumber. Each row gives a text and what
 * each reader should return, with an empty optional meaning no number is read. The rows show that
 * the leading reader accepts a number followed by anything, while the whole reader needs the
 * trimmed text to be only the number. Both readers take a point or a comma as the decimal mark. A
 * second test checks the leading reader under a decimal-comma locale.
 */
#include "editor/controls/TypedNumber.h"

#include "support/DecimalCommaLocale.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace
{
// Expected value for exponents that overflow a double, such as "1e400".
constexpr double infinity = std::numeric_limits<double>::infinity();

struct Row
{
    const char* text;
    // leading is what readLeadingNumber should give and whole is what readWholeNumber should give;
    // empty means no number.
    std::optional<double> leading, whole;
};

// What a decimal reading of each text gives; a number followed by anything
// else is a leading number only.
const Row rows[] {
    { "", {}, {} },
    { "   ", {}, {} },
    { "abc", {}, {} },
    { "-", {}, {} },
    { "+", {}, {} },
    { ".", {}, {} },
    { ",", {}, {} },
    { "e", {}, {} },
    { "e5", {}, {} },
    { "-.", {}, {} },
    { "nan", {}, {} },
    { "inf", {}, {} },
    { "-infinity", {}, {} },
    { "Mute", {}, {} },
    { "dB 12", {}, {} },
    { "12", 12.0, 12.0 },
    { "  -12.5  ", -12.5, -12.5 },
    { "+50", 50.0, 50.0 },
    { "+50%", 50.0, {} },
    { "12,5", 12.5, 12.5 },
    { "12,5%", 12.5, {} },
    { "1,2,3", 1.2, {} },
    { "1.2.3", 1.2, {} },
    { ".5", 0.5, 0.5 },
    { "-.5", -0.5, -0.5 },
    { "5.", 5.0, 5.0 },
    { "1e1", 10.0, 10.0 },
    { "2.5E-1", 0.25, 0.25 },
    { "3e+2 Hz", 300.0, {} },
    { "5e", 5.0, {} },
    { "5e+", 5.0, {} },
    { "5 e2", 5.0, {} },
    { "1e0000000000002", 100.0, 100.0 },
    { "1e400", infinity, infinity },
    { "-1e400", -infinity, -infinity },
    { "1e99999999999999999999", infinity, infinity },
    { "1e-400", 0.0, 0.0 },
    { "-12 dB", -12.0, {} },
    { "4.00:1", 4.0, {} },
    { "0.500 ms", 0.5, {} },
    { "8 bars", 8.0, {} },
};

void expectRead (const std::optional<double>& read, const std::optional<double>& expected, const char* what)
{
    // ASSERT returns from the helper when presence differs, so *expected is never read when it is
    // empty.
    ASSERT_EQ (read.has_value(), expected.has_value()) << what;
    if (read)
    {
        // EXPECT_DOUBLE_EQ allows a tiny rounding difference and matches an infinity only with the
        // same infinity.
        EXPECT_DOUBLE_EQ (*read, *expected) << what;
    }
}
} // namespace

TEST (TypedNumber, ReadsDecimalNumbersWithAPointOrAComma)
{
    for (const auto& row : rows)
    {
        // Quoting the text makes empty and blank rows visible in a failure message.
        SCOPED_TRACE (juce::String ("\"") + row.text + "\"");
        expectRead (varncomp::readLeadingNumber (row.text), row.leading, "leading");
        expectRead (varncomp::readWholeNumber (row.text), row.whole, "whole");
    }
}

// A host may switch the process to a decimal-comma locale: both marks still
// read the same.
TEST (TypedNumber, ReadsTheSameUnderADecimalCommaLocale)
{
    varntest::DecimalCommaLocale locale;
    // Skipped rather than failed when the system offers no decimal-comma locale.
    if (! locale.active())
        GTEST_SKIP() << "no decimal-comma locale could be set up";
    // Only the leading reader is checked under this locale, with the same number written with a
    // point and with a comma.
    for (const auto* text : { "-12.5 dB", "-12,5 dB" })
        expectRead (varncomp::readLeadingNumber (text), -12.5, text);
}
