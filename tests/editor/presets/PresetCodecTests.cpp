#include "editor/presets/PresetCodec.h"
#include "editor/presets/PresetTestSupport.h"

#include <cstring>

namespace
{
using varncomp::PresetCodec;
using namespace varntest;

bool sameBits (const PresetCodec::Values& a, const PresetCodec::Values& b)
{
    return std::memcmp (a.data(), b.data(), sizeof (a)) == 0;
}

// The element starts with version "9" (not "9.0"), then carries the 53
// values in preset order, each as the shortest text that reads back as the
// float widened to double: the defaults give the texts typed in
// defaultsAsWritten (JUCE's form) without the ".0" of whole numbers.
TEST (PresetCodecEncode, WritesVersionThenEveryValueInPresetOrder)
{
    const auto xml = PresetCodec::encode (defaultFloats());
    auto expected = defaultsAsWritten();
    for (auto& attribute : expected)
        if (attribute.second.ends_with (".0"))
            attribute.second.resize (attribute.second.size() - 2);

    EXPECT_EQ (xml->getTagName(), "VarnCompPreset");
    EXPECT_EQ (xml->getNumChildElements(), 0);
    ASSERT_EQ (xml->getNumAttributes(), 54);
    for (int i = 0; i < 54; ++i)
    {
        EXPECT_EQ (xml->getAttributeName (i).toStdString(), expected[static_cast<std::size_t> (i)].first);
        EXPECT_EQ (xml->getAttributeValue (i).toStdString(), expected[static_cast<std::size_t> (i)].second)
            << expected[static_cast<std::size_t> (i)].first;
    }
}

// What encode writes, decode reads back to the same bits: the defaults, each
// range's ends, and values spread over the ranges (whole where the
// parameter is a switch or a choice).
TEST (PresetCodecRoundTrip, GivesBackEveryValueBitForBit)
{
    const auto& ranges = pluginRanges();
    const auto isSwitch = [] (std::size_t i) { return i == 12 || i == 37 || i == 51; };
    const auto isBandShape = [] (std::size_t i) { return i >= 13 && i <= 36 && (i - 13) % 4 == 0; };
    const auto isChoice = [] (std::size_t i) { return i >= 38 && i <= 50; };

    std::vector<PresetCodec::Values> cases { defaultFloats() };
    PresetCodec::Values starts {}, ends {};
    for (std::size_t i = 0; i < starts.size(); ++i)
    {
        starts[i] = ranges[i].first;
        ends[i] = isBandShape (i) ? 2.0f : ranges[i].second;
    }
    ends[50] = 13.0f;
    cases.push_back (starts);
    cases.push_back (ends);

    juce::Random random (20);
    for (int n = 0; n < 200; ++n)
    {
        PresetCodec::Values values {};
        for (std::size_t i = 0; i < values.size(); ++i)
        {
            const auto [start, end] = ranges[i];
            values[i] = start + random.nextFloat() * (end - start);
            if (isSwitch (i) || isBandShape (i) || isChoice (i))
                values[i] = std::floor (values[i]);
            if (isBandShape (i))
                values[i] = std::min (values[i], 2.0f);
        }
        values[50] = (n % 2 == 0) ? 0.0f : 11.0f; // an available style
        cases.push_back (values);
    }

    for (const auto& values : cases)
    {
        PresetCodec::Values decoded {};
        ASSERT_TRUE (PresetCodec::decode (*PresetCodec::encode (values), ranges, decoded));
        EXPECT_TRUE (sameBits (decoded, values));
    }
}

// A refused element leaves the caller's values alone, even when the fault is
// in the last value read.
TEST (PresetCodecDecode, WritesNothingWhenRefused)
{
    const auto xml = juce::parseXML (juce::String (presetText (withValue (defaultsAsWritten(), "saturation_amount", "101"))));
    ASSERT_NE (xml, nullptr);
    PresetCodec::Values values {};
    values.fill (123.0f);
    const auto before = values;

    EXPECT_FALSE (PresetCodec::decode (*xml, pluginRanges(), values));
    EXPECT_TRUE (sameBits (values, before));
}

} // namespace
