/*
 * Tests AccentStateCodec, which writes a HeldAccentState as an AccentMemoryState XML element with
 * BAR and HIT children and reads such an element back. The state holds the hold and ready flags
 * plus a GrooveMemory snapshot of up to maxBars bars, each with up to maxHitsPerBar hits. The
 * tests check an exact round trip of extreme values through XML text and the exact text written.
 * They also check single breakages that decode must refuse while leaving its output untouched,
 * edge texts it must accept, agreement with GrooveMemory::restore when denormals are flushed, and
 * numbers under a decimal-comma locale.
 */
#include "accent/AccentStateCodec.h"
#include "support/DecimalCommaLocale.h"
#include "support/GrooveRecords.h"

#include <gtest/gtest.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>

namespace
{
using varncomp::accent::AccentStateCodec;
using varncomp::accent::GrooveMemory;
using varncomp::accent::HeldAccentState;

constexpr float largest = std::numeric_limits<float>::max();
constexpr float tiniest = std::numeric_limits<float>::denorm_min();

// Eight bars of 128 hits with values at and next to every limit the groove
// memory accepts: 64-bit bar numbers, bar lengths from the smallest normal f32 to
// 32 quarters (a bar of 16/2), hits from -0.25 quarters to exactly the bar length, levels up
// to the largest f32, prominences 0 to 1.
HeldAccentState fullGroove()
{
    // Bar numbers at both int64 limits, around 2^31, past 32 bits and negative, one per bar.
    constexpr std::int64_t numbers[] { std::numeric_limits<std::int64_t>::max(),
                                       (std::int64_t { 1 } << 31) + 7,
                                       std::int64_t { 1 } << 40,
                                       0,
                                       -1,
                                       -5,
                                       -(std::int64_t { 1 } << 33),
                                       std::numeric_limits<std::int64_t>::min() };
    // Lengths include exactly 32, the float just below it, the smallest normal float and 7/3,
    // which no float holds exactly.
    const float lengths[] { 32.0f, 4.0f, 0.1f, 3.0f, std::nextafter (32.0f, 0.0f), std::numeric_limits<float>::min(), 7.0f / 3.0f, 0.25f };
    // Levels span both float extremes, the smallest subnormal and negative zero.
    const float levels[] { largest, -largest, tiniest, -0.0f, -120.0f, 0.1f, -60.123456f, std::nextafter (largest, 0.0f), 12.5f };
    const float prominences[] { 0.0f, 1.0f, tiniest, std::nextafter (1.0f, 0.0f), 0.3f, 1.0e-7f };

    HeldAccentState state;
    state.hold = true;
    state.ready = false;
    // Every bar and every hit slot is filled, so the element is as large as the memory allows.
    state.groove.count = GrooveMemory::maxBars;
    for (int k = 0; k < GrooveMemory::maxBars; ++k)
    {
        auto& bar = state.groove.bars[k];
        bar.number = numbers[k];
        bar.lengthQuarters = lengths[k];
        bar.hitCount = GrooveMemory::maxHitsPerBar;
        for (int i = 0; i < GrooveMemory::maxHitsPerBar; ++i)
        {
            auto& hit = bar.hits[i];
            const double span = static_cast<double> (bar.lengthQuarters) + 0.25;
            // Positions step evenly over 127 intervals from -0.25 towards the bar length. The last
            // is set to the length exactly, since the computed value may round to a nearby float.
            hit.position = i == GrooveMemory::maxHitsPerBar - 1 ? bar.lengthQuarters : static_cast<float> (-0.25 + span * i / 127.0);
            // Adding k, or 2k for prominence, shifts the lane, level and prominence patterns from
            // bar to bar, so each bar pairs them differently.
            hit.lane = (i + k) % 4;
            hit.levelDb = levels[static_cast<size_t> (i + k) % std::size (levels)];
            hit.prominence = prominences[static_cast<size_t> (i + 2 * k) % std::size (prominences)];
        }
    }
    return state;
}

std::unique_ptr<juce::XmlElement> throughText (const juce::XmlElement& element)
{
    // Writes the element to text and parses it back, so every number passes through its written
    // form.
    return juce::parseXML (element.toString());
}

void expectSameState (const HeldAccentState& expected, const HeldAccentState& actual)
{
    EXPECT_EQ (actual.hold, expected.hold);
    EXPECT_EQ (actual.ready, expected.ready);
    varntest::expectSameGroove (expected.groove, actual.groove);
}

TEST (AccentStateCodec, AFullGrooveSurvivesEncodingAndDecodingExactly)
{
    const auto state = fullGroove();
    const auto element = AccentStateCodec::encode (state);
    ASSERT_NE (element, nullptr);
    // The same groove must pass GrooveMemory::restore, so the round trip is checked on a state the
    // memory would accept.
    ASSERT_TRUE (GrooveMemory {}.restore (state.groove)) << "the groove itself must be valid";

    const auto parsed = throughText (*element);
    ASSERT_NE (parsed, nullptr);
    HeldAccentState decoded;
    ASSERT_TRUE (AccentStateCodec::decode (*parsed, decoded));
    expectSameState (state, decoded);
}

TEST (AccentStateCodec, WritesTheDocumentedElements)
{
    HeldAccentState state;
    state.hold = true;
    state.ready = true;
    state.groove.count = 1;
    auto& bar = state.groove.bars[0];
    // 2^32, so the number must be written in full as a 64-bit value.
    bar.number = std::int64_t { 1 } << 32;
    bar.lengthQuarters = 3.5f;
    bar.hitCount = 1;
    // Fields in order: position, lane, level, prominence.
    bar.hits[0] = { -0.25f, 2, -6.5f, 0.75f };

    const auto element = AccentStateCodec::encode (state);
    // Every value here is exact in binary, so its shortest text is short.
    EXPECT_EQ (element->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()),
               "<AccentMemoryState version=\"1\" hold=\"1\" ready=\"1\" bars=\"1\">"
               "<BAR age=\"0\" number=\"4294967296\" length=\"3.5\" hits=\"1\">"
               "<HIT position=\"-0.25\" lane=\"2\" level=\"-6.5\" prominence=\"0.75\"/></BAR></AccentMemoryState>");
}

// A valid element of two bars (three hits) that each row below breaks in one
// place.
std::unique_ptr<juce::XmlElement> validElement()
{
    HeldAccentState state;
    state.hold = true;
    state.groove.count = 2;
    state.groove.bars[0].number = 12;
    state.groove.bars[0].lengthQuarters = 4.0f;
    state.groove.bars[0].hitCount = 2;
    state.groove.bars[0].hits[0] = { 0.0f, 0, -10.0f, 0.5f };
    state.groove.bars[0].hits[1] = { 2.0f, 3, -20.0f, 1.0f };
    // The second bar is numbered one lower and has its own length and hit, so copies of it made by
    // the edits are distinct from bar 0.
    state.groove.bars[1].number = 11;
    state.groove.bars[1].lengthQuarters = 3.0f;
    state.groove.bars[1].hitCount = 1;
    state.groove.bars[1].hits[0] = { 1.0f, 1, -15.0f, 0.25f };
    return AccentStateCodec::encode (state);
}

juce::XmlElement& barOf (juce::XmlElement& state, int k)
{
    // The k-th child of the state element; callers ask only for children that exist.
    return *state.getChildElement (k);
}

juce::XmlElement& hitOf (juce::XmlElement& state, int k, int i)
{
    return *barOf (state, k).getChildElement (i);
}

using Edit = std::function<void (juce::XmlElement&)>;

Edit setting (std::function<juce::XmlElement&(juce::XmlElement&)> where, const char* name, const char* text)
{
    // Sets the attribute as raw text, so texts no encoder would write, such as 1e3 or 3,5, can be
    // fed to decode.
    return [=] (juce::XmlElement& state) { where (state).setAttribute (name, text); };
}

Edit onState (const char* name, const char* text)
{
    return setting ([] (juce::XmlElement& s) -> juce::XmlElement& { return s; }, name, text);
}

Edit onBar (const char* name, const char* text)
{
    return setting ([] (juce::XmlElement& s) -> juce::XmlElement& { return barOf (s, 0); }, name, text);
}

Edit onHit (const char* name, const char* text)
{
    return setting ([] (juce::XmlElement& s) -> juce::XmlElement& { return hitOf (s, 0, 1); }, name, text);
}

Edit renaming (std::function<juce::XmlElement&(juce::XmlElement&)> where, const char* from, const char* to)
{
    // Moves a value to a new attribute name, so only the name differs from the valid element.
    return [=] (juce::XmlElement& state)
    {
        auto& element = where (state);
        element.setAttribute (to, element.getStringAttribute (from));
        element.removeAttribute (from);
    };
}

// A bar of 129 hits, or nine bars, each consistent in itself.
void addHitsUpTo (juce::XmlElement& bar, int hits)
{
    // Adds copies of the first hit and raises the hits attribute to match, so the only fault is a
    // count past the limit.
    while (bar.getNumChildElements() < hits)
        bar.addChildElement (new juce::XmlElement (*bar.getChildElement (0)));
    bar.setAttribute ("hits", hits);
}

void addBarsUpTo (juce::XmlElement& state, int bars)
{
    while (state.getNumChildElements() < bars)
    {
        // Copies of bar 1 with ages equal to their index, which keeps the ages ordered and the
        // bars count consistent.
        auto* bar = new juce::XmlElement (barOf (state, 1));
        bar->setAttribute ("age", state.getNumChildElements());
        state.addChildElement (bar);
    }
    state.setAttribute ("bars", bars);
}

struct RefusedCase
{
    const char* name;
    Edit edit;
};

TEST (AccentStateCodec, RefusesInvalidElementsAndLeavesTheOutputUntouched)
{
    const auto stateItself = [] (juce::XmlElement& s) -> juce::XmlElement& { return s; };
    const auto firstBar = [] (juce::XmlElement& s) -> juce::XmlElement& { return barOf (s, 0); };
    const auto secondHit = [] (juce::XmlElement& s) -> juce::XmlElement& { return hitOf (s, 0, 1); };

    // Each edit breaks a single rule. The rules are exact tag and attribute names and counts,
    // version 1, flags 0 or 1, and counts equal to the children. They also cover ages rising from
    // 0 in order, plain integer bar numbers within int64, lengths above 0 up to 32 and at least
    // the smallest normal float, lanes 0 to 3, positions from -0.25 to the bar length, finite
    // float levels, prominences 0 to 1, and no text inside a bar.
    const RefusedCase cases[] {
        { "tag in other case", [] (juce::XmlElement& s) { s.setTagName ("accentMemoryState"); } },
        { "fifth attribute", onState ("extra", "0") },
        { "attribute renamed", renaming (stateItself, "ready", "Ready") },
        { "attribute missing", [] (juce::XmlElement& s) { s.removeAttribute ("ready"); } },
        { "version 2", onState ("version", "2") },
        { "version missing, another in its place", renaming (stateItself, "version", "versions") },
        { "hold 1.5", onState ("hold", "1.5") },
        { "hold 2", onState ("hold", "2") },
        { "hold empty", onState ("hold", "") },
        { "hold 1x", onState ("hold", "1x") },
        { "ready -1", onState ("ready", "-1") },
        { "ready nan", onState ("ready", "nan") },
        { "bars more than children", onState ("bars", "3") },
        { "bars fewer than children", onState ("bars", "1") },
        { "bars -1", onState ("bars", "-1") },
        { "bars 1e10 (beyond 32 bits)", onState ("bars", "1e10") },
        { "nine bars", [] (juce::XmlElement& s) { addBarsUpTo (s, 9); } },
        { "bar tag in other case", [] (juce::XmlElement& s) { barOf (s, 0).setTagName ("Bar"); } },
        { "bar with a fifth attribute", onBar ("extra", "0") },
        { "bar attribute renamed", renaming (firstBar, "length", "len") },
        { "first bar of age 1", onBar ("age", "1") },
        { "bars in the wrong age order",
          [] (juce::XmlElement& s)
          {
              barOf (s, 0).setAttribute ("age", 1);
              barOf (s, 1).setAttribute ("age", 0);
          } },
        { "number +5", onBar ("number", "+5") },
        { "number 1e3", onBar ("number", "1e3") },
        { "number 5.0", onBar ("number", "5.0") },
        { "number 2^63", onBar ("number", "9223372036854775808") },
        { "number below -2^63", onBar ("number", "-9223372036854775809") },
        { "number empty", onBar ("number", "") },
        { "length 32.0001", onBar ("length", "32.0001") },
        { "length 0", onBar ("length", "0") },
        { "length -4", onBar ("length", "-4") },
        { "length inf", onBar ("length", "inf") },
        { "length with a decimal comma", onBar ("length", "3,5") },
        { "length below the smallest f32", onBar ("length", "1e-50") },
        { "hits more than children", onBar ("hits", "3") },
        { "hits fewer than children", onBar ("hits", "1") },
        { "129 hits", [] (juce::XmlElement& s) { addHitsUpTo (barOf (s, 0), 129); } },
        { "text inside a bar", [] (juce::XmlElement& s) { barOf (s, 1).addTextElement ("x"); } },
        { "hit tag in other case", [] (juce::XmlElement& s) { hitOf (s, 0, 1).setTagName ("hit"); } },
        { "hit with a fifth attribute", onHit ("extra", "0") },
        { "hit attribute renamed", renaming (secondHit, "level", "levelDb") },
        { "lane 4", onHit ("lane", "4") },
        { "lane -1", onHit ("lane", "-1") },
        { "lane 1.5", onHit ("lane", "1.5") },
        { "position -0.26", onHit ("position", "-0.26") },
        { "position past the bar length", onHit ("position", "4.0001") },
        { "position nan", onHit ("position", "nan") },
        { "level 1e39 (beyond f32)", onHit ("level", "1e39") },
        { "level -inf", onHit ("level", "-inf") },
        { "level not a number", onHit ("level", "loud") },
        { "level with a unit", onHit ("level", "-6dB") },
        { "prominence 1.0000001", onHit ("prominence", "1.0000001") },
        { "prominence -0.001", onHit ("prominence", "-0.001") },
    };

    // Distinct values in every field, so any write to out before a refusal shows up in the
    // comparison.
    HeldAccentState sentinel;
    sentinel.hold = true;
    sentinel.ready = true;
    sentinel.groove.count = 1;
    sentinel.groove.bars[0].number = 99;
    sentinel.groove.bars[0].hitCount = 1;
    sentinel.groove.bars[0].hits[0] = { 0.5f, 2, -3.0f, 0.125f };

    {
        HeldAccentState out;
        // The unedited element must decode, so each refusal below comes from its edit alone.
        ASSERT_TRUE (AccentStateCodec::decode (*validElement(), out)) << "the unbroken element must decode";
    }
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto element = validElement();
        c.edit (*element);
        HeldAccentState out = sentinel;
        EXPECT_FALSE (AccentStateCodec::decode (*element, out));
        expectSameState (sentinel, out);
    }
}

TEST (AccentStateCodec, RefusesADuplicatedAttribute)
{
    // The parser keeps both; the lookup by name would see only the first.
    const auto element = juce::parseXML ("<AccentMemoryState version=\"1\" hold=\"1\" hold=\"1\" bars=\"0\"/>");
    ASSERT_NE (element, nullptr);
    ASSERT_EQ (element->getNumAttributes(), 4);
    HeldAccentState out;
    EXPECT_FALSE (AccentStateCodec::decode (*element, out));
}

struct AcceptedCase
{
    const char* name;
    Edit edit;
    std::function<void (const HeldAccentState&)> check;
};

TEST (AccentStateCodec, AcceptsTextsAtTheEdgesOfTheRules)
{
    // Each edit sits right at a limit the refused cases cross: flags written as 1.0 or padded with
    // blanks, bar numbers -5 and int64 max, lengths up to 32, positions at -0.25 and at the bar
    // length, and an empty groove.
    const AcceptedCase cases[] {
        { "hold 1.0", onState ("hold", "1.0"), [] (const HeldAccentState& s) { EXPECT_TRUE (s.hold); } },
        { "hold 1 with blanks", onState ("hold", " 1 "), [] (const HeldAccentState& s) { EXPECT_TRUE (s.hold); } },
        { "hold off (the stored state refuses it, the codec does not)", onState ("hold", "0"),
          [] (const HeldAccentState& s) { EXPECT_FALSE (s.hold); } },
        { "ready on", onState ("ready", "1"), [] (const HeldAccentState& s) { EXPECT_TRUE (s.ready); } },
        { "number -5", onBar ("number", "-5"), [] (const HeldAccentState& s) { EXPECT_EQ (s.groove.bars[0].number, -5); } },
        { "number 2^63 - 1", onBar ("number", "9223372036854775807"),
          [] (const HeldAccentState& s) { EXPECT_EQ (s.groove.bars[0].number, std::numeric_limits<std::int64_t>::max()); } },
        { "number with blanks", onBar ("number", " 12 "), [] (const HeldAccentState& s) { EXPECT_EQ (s.groove.bars[0].number, 12); } },
        { "length 16", onBar ("length", "16"), [] (const HeldAccentState& s) { EXPECT_EQ (s.groove.bars[0].lengthQuarters, 16.0f); } },
        { "length 18 (9/2)", onBar ("length", "18"),
          [] (const HeldAccentState& s) { EXPECT_EQ (s.groove.bars[0].lengthQuarters, 18.0f); } },
        { "length 32 (16/2)", onBar ("length", "32"),
          [] (const HeldAccentState& s) { EXPECT_EQ (s.groove.bars[0].lengthQuarters, 32.0f); } },
        { "position -0.25", onHit ("position", "-0.25"),
          [] (const HeldAccentState& s) { EXPECT_EQ (s.groove.bars[0].hits[1].position, -0.25f); } },
        { "position at the bar length", onHit ("position", "4"),
          [] (const HeldAccentState& s) { EXPECT_EQ (s.groove.bars[0].hits[1].position, 4.0f); } },
        { "bars 0 without children",
          [] (juce::XmlElement& s)
          {
              // Having no bars at all is valid when the bars attribute agrees.
              s.deleteAllChildElements();
              s.setAttribute ("bars", 0);
          },
          [] (const HeldAccentState& s)
          {
              EXPECT_TRUE (s.hold);
              EXPECT_EQ (s.groove.count, 0);
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto element = validElement();
        c.edit (*element);
        HeldAccentState out;
        ASSERT_TRUE (AccentStateCodec::decode (*element, out));
        c.check (out);
    }
}

// The block restores a loaded groove with denormals flushed, where a
// subnormal float reads as zero. Whatever the codec takes on the message
// thread the block's restore takes too, so a groove that loaded is never
// dropped; a bar too short to be anything but zero there is refused here.
TEST (AccentStateCodec, WhatItTakesTheBlockRestoresWithDenormalsFlushed)
{
    // Texts in and below the subnormal range, the exact smallest normal float and the float just
    // below it, zeros of both signs, plain values and both finite extremes.
    const char* const texts[] { "1e-39",
                                "-1e-39",
                                "1.4e-45",
                                "-1.4e-45",
                                "1e-46",
                                "-1e-46",
                                "1.1754942e-38",
                                "1.1754943508222875e-38",
                                "0",
                                "-0",
                                "0.5",
                                "4",
                                "3.4028234663852886e38",
                                "-3.4028234663852886e38" };
    struct Field
    {
        const char* name;
        Edit (*edit) (const char*, const char*);
    };
    // The first bar's hits moved to its start, so that any length holds them.
    const auto lengthOfAnEarlyBar = [] (const char* name, const char* text) -> Edit
    {
        return [=] (juce::XmlElement& state)
        {
            onBar (name, text) (state);
            for (auto* hit : barOf (state, 0).getChildIterator())
                hit->setAttribute ("position", "0");
        };
    };
    // The position, level and prominence edits go to the second hit of the first bar.
    const Field fields[] { { "length", lengthOfAnEarlyBar }, { "position", onHit }, { "level", onHit }, { "prominence", onHit } };

    int taken = 0;
    for (const auto& field : fields)
        for (const auto* text : texts)
        {
            SCOPED_TRACE (std::string (field.name) + " " + text);
            auto element = validElement();
            field.edit (field.name, text) (*element);
            HeldAccentState decoded;
            // A refused text needs no further check; only accepted ones must also restore.
            if (! AccentStateCodec::decode (*element, decoded))
                continue;
            ++taken;

            GrooveMemory memory;
            // Flushing is turned on only for this iteration's scope.
            const juce::ScopedNoDenormals flushed;
            // volatile keeps the compiler from folding the comparison, so the check reads the
            // value at run time with flushing on.
            volatile float subnormal = 1.0e-39f;
            ASSERT_EQ (subnormal, 0.0f) << "denormals are not flushed here";
            EXPECT_TRUE (memory.restore (decoded.groove));
        }
    // More than 20 of the 56 field and text pairs must decode, so the restore check has something
    // to test.
    EXPECT_GT (taken, 20);

    HeldAccentState decoded;
    auto subnormalBar = validElement();
    lengthOfAnEarlyBar ("length", "1e-39") (*subnormalBar);
    EXPECT_FALSE (AccentStateCodec::decode (*subnormalBar, decoded));
}

// Searches every attribute value of the element, and recursively of its children, for a comma.
bool anyTextHasAComma (const juce::XmlElement& element)
{
    for (int i = 0; i < element.getNumAttributes(); ++i)
        if (element.getAttributeValue (i).containsChar (','))
            return true;
    for (const auto* child : element.getChildIterator())
        if (anyTextHasAComma (*child))
            return true;
    return false;
}

TEST (AccentStateCodec, NumbersIgnoreADecimalCommaLocale)
{
    varntest::DecimalCommaLocale commaLocale;
    if (! commaLocale.active())
        GTEST_SKIP() << "no decimal-comma locale is installed and none could be built with localedef";
    // Confirms the locale took hold: strtod now reads 0.5 as 0, so the codec passes only by
    // parsing independently of the locale.
    ASSERT_EQ (std::strtod ("0.5", nullptr), 0.0) << "the process's own strtod now stops at a decimal point";

    const auto state = fullGroove();
    const auto element = AccentStateCodec::encode (state);
    // Written numbers must keep the decimal point under this locale.
    EXPECT_FALSE (anyTextHasAComma (*element));
    HeldAccentState decoded;
    ASSERT_TRUE (AccentStateCodec::decode (*throughText (*element), decoded));
    expectSameState (state, decoded);

    auto handWritten = validElement();
    // A dot-decimal text written by hand must also decode under the comma locale.
    barOf (*handWritten, 0).setAttribute ("length", "3.5");
    ASSERT_TRUE (AccentStateCodec::decode (*handWritten, decoded));
    EXPECT_EQ (decoded.groove.bars[0].lengthQuarters, 3.5f);
}

} // namespace
