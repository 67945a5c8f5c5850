/*
 * Converts HeldAccentState to and from an XML element. The state element has four attributes and
 * one BAR child per remembered bar, written in order with its index as age; each BAR has four
 * attributes and one HIT child per hit. decode() checks everything strictly: exact tags, exactly
 * four attributes per element, ages in sequence, child counts matching the declared counts, and
 * value ranges. It then tries a restore into a scratch GrooveMemory and writes `out` only if every
 * step succeeds. integer() is built on real(), while integer64() parses the text directly.
 */
#include "accent/AccentStateCodec.h"

#include "accent/AccentRecords.h"

#include "processor/NumberText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace varncomp::accent
{
namespace
{
constexpr const char* stateTag = "AccentMemoryState";
constexpr const char* barTag = "BAR";
constexpr const char* hitTag = "HIT";
// Every element kind carries exactly four attributes: the state has version, hold, ready and bars;
// a bar has age, number, length and hits; a hit has position, lane, level and prominence.
constexpr int attributesPerElement = 4;
constexpr int formatVersion = 1;

// Early hits have negative positions. The accent memory caps its early window at 0.125 quarters,
// so -0.25 leaves a margin beyond that.
constexpr double earliestHitPosition = -0.25;
constexpr int laneCount = 4;
// A level beyond the float range would not survive the conversion to float, so such a hit is
// rejected.
constexpr double largestFloat = std::numeric_limits<float>::max();

// Tags are compared exactly: JUCE's own tag lookups ignore case in release
// builds.
bool hasShape (const juce::XmlElement* element, const char* tag)
{
    return element != nullptr && element->getTagName() == tag && element->getNumAttributes() == attributesPerElement;
}

bool readFlag (const juce::XmlElement& element, const char* name, bool& out)
{
    int value = 0;
    // Only 0 or 1 is accepted; "1.0" also passes, since integer() accepts any whole number.
    if (! AccentStateCodec::integer (element, name, value) || (value != 0 && value != 1))
        return false;
    out = value == 1;
    return true;
}

void writeHit (juce::XmlElement& bar, const GrooveMemory::BarHit& hit)
{
    auto* element = bar.createNewChildElement (hitTag);
    element->setAttribute ("position", exactNumberText (hit.position));
    element->setAttribute ("lane", static_cast<int> (hit.lane));
    element->setAttribute ("level", exactNumberText (hit.levelDb));
    element->setAttribute ("prominence", exactNumberText (hit.prominence));
}

void writeBar (juce::XmlElement& state, const GrooveMemory::Bar& bar, int age)
{
    auto* element = state.createNewChildElement (barTag);
    element->setAttribute ("age", age);
    // Written as text from a 64-bit value, and read back through integer64() rather than through a
    // double, which would lose precision above 2^53.
    element->setAttribute ("number", juce::String (static_cast<juce::int64> (bar.number)));
    element->setAttribute ("length", exactNumberText (bar.lengthQuarters));
    element->setAttribute ("hits", static_cast<int> (bar.hitCount));
    // Writes at most maxHitsPerBar hits, whatever hitCount says.
    for (int i = 0; i < bar.hitCount && i < GrooveMemory::maxHitsPerBar; ++i)
        writeHit (*element, bar.hits[i]);
}

// `barLength` is the bar's length as read, before its conversion to f32.
std::optional<GrooveMemory::BarHit> readHit (const juce::XmlElement* element, double barLength)
{
    if (! hasShape (element, hitTag))
        return std::nullopt;

    int lane = 0;
    double position = 0.0;
    double level = 0.0;
    double prominence = 0.0;
    if (! AccentStateCodec::integer (*element, "lane", lane) || lane < 0 || lane >= laneCount)
        return std::nullopt;
    // The position must lie in -0.25..barLength, checked against the double length as read.
    if (! AccentStateCodec::real (*element, "position", position) || position < earliestHitPosition || position > barLength)
        return std::nullopt;
    if (! AccentStateCodec::real (*element, "level", level) || ! AccentStateCodec::real (*element, "prominence", prominence))
        return std::nullopt;
    if (prominence < 0.0 || prominence > 1.0 || std::abs (level) > largestFloat)
        return std::nullopt;

    return GrooveMemory::BarHit { static_cast<float> (position), lane, static_cast<float> (level), static_cast<float> (prominence) };
}

bool readBar (const juce::XmlElement* element, int age, GrooveMemory::Bar& out)
{
    if (! hasShape (element, barTag))
        return false;

    int readAge = -1;
    int hits = -1;
    std::int64_t number = 0;
    double length = 0.0;
    // The age must equal the child's index, so bars are accepted only in the order they were
    // written.
    if (! AccentStateCodec::integer (*element, "age", readAge) || readAge != age)
        return false;
    if (! AccentStateCodec::integer (*element, "hits", hits) || hits < 0 || hits > GrooveMemory::maxHitsPerBar)
        return false;
    if (! AccentStateCodec::integer64 (*element, "number", number))
        return false;
    if (! AccentStateCodec::real (*element, "length", length) || length <= 0.0 || length > longestBarQuarters)
        return false;
    // Matching the child count to `hits`, which is at most maxHitsPerBar, keeps the loop below
    // within the bar's hits array.
    if (element->getNumChildElements() != hits)
        return false;

    out = GrooveMemory::Bar {};
    out.number = number;
    out.lengthQuarters = static_cast<float> (length);
    for (const auto* child : element->getChildIterator())
    {
        const auto hit = readHit (child, length);
        if (! hit)
            return false;
        out.hits[out.hitCount++] = *hit;
    }
    return true;
}
} // namespace

std::unique_ptr<juce::XmlElement> AccentStateCodec::encode (const HeldAccentState& state)
{
    auto element = std::make_unique<juce::XmlElement> (stateTag);
    element->setAttribute ("version", formatVersion);
    element->setAttribute ("hold", state.hold ? 1 : 0);
    element->setAttribute ("ready", state.ready ? 1 : 0);
    element->setAttribute ("bars", static_cast<int> (state.groove.count));
    for (int k = 0; k < state.groove.count && k < GrooveMemory::maxBars; ++k)
        writeBar (*element, state.groove.bars[k], k);
    return element;
}

bool AccentStateCodec::decode (const juce::XmlElement& element, HeldAccentState& out)
{
    if (! hasShape (&element, stateTag) || element.getIntAttribute ("version", -1) != formatVersion)
        return false;

    // Built in a local copy, so a failed decode leaves `out` unchanged.
    HeldAccentState decoded;
    int bars = -1;
    if (! readFlag (element, "hold", decoded.hold) || ! readFlag (element, "ready", decoded.ready))
        return false;
    // Requiring exactly `bars` children keeps `age` below maxBars as an index into the bars array.
    if (! integer (element, "bars", bars) || bars < 0 || bars > GrooveMemory::maxBars || element.getNumChildElements() != bars)
        return false;

    decoded.groove.count = bars;
    int age = 0;
    for (const auto* child : element.getChildIterator())
    {
        if (! readBar (child, age, decoded.groove.bars[age]))
            return false;
        ++age;
    }

    // The groove memory has the last word on what it can hold.
    GrooveMemory check;
    // A scratch restore acts as the final check and leaves no live groove memory touched.
    if (! check.restore (decoded.groove))
        return false;

    out = decoded;
    return true;
}

bool AccentStateCodec::real (const juce::XmlElement& element, const char* name, double& out)
{
    if (! element.hasAttribute (name))
        return false;
    // If readFiniteNumber() returns nothing, the read fails and `out` is left untouched.
    const auto value = readFiniteNumber (element.getStringAttribute (name));
    if (! value)
        return false;
    out = *value;
    return true;
}

bool AccentStateCodec::integer (const juce::XmlElement& element, const char* name, int& out)
{
    double value = 0.0;
    if (! real (element, name, value))
        return false;
    // For example, 3.0 gives 3, while 3.5 and 3e10 both fail.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max() || value != std::floor (value))
        return false;
    out = static_cast<int> (value);
    return true;
}

bool AccentStateCodec::integer64 (const juce::XmlElement& element, const char* name, std::int64_t& out)
{
    const auto value = readWholeInt64 (element.getStringAttribute (name));
    if (! value)
        return false;
    out = *value;
    return true;
}

} // namespace varncomp::accent
