#include "processor/SessionRules.h"

#include "processor/CheckedXml.h"
#include "processor/NumberText.h"
#include "processor/ParameterLayout.h"
#include "processor/SessionTree.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>

namespace varncomp::session
{
namespace
{
enum class RuleKind : std::int32_t
{
    inRange = 0, // any value inside the parameter's range
    toggle = 1,  // exactly 0 or 1
    whole = 2    // a whole number: choice index, bar count
};

// A document holds all members of a group or none.
enum class RuleGroup : std::int32_t
{
    none = 0,
    gains = 1,
    cutSlopes = 2
};

struct SessionRule
{
    juce::String id;
    double defaultValue = 0.0;
    RuleKind kind = RuleKind::inRange;
    RuleGroup group = RuleGroup::none;
    bool required = false;
};

using RuleTable = std::array<SessionRule, param::count>;

RuleTable makeSessionRules()
{
    RuleTable rules {};
    const auto rule = [&rules] (int index, double defaultValue, RuleKind kind, RuleGroup group = RuleGroup::none, bool required = false) {
        rules[static_cast<std::size_t> (index)] = { parameterIdAt (index), defaultValue, kind, group, required };
    };
    const auto requiredRule = [&rule] (int index, double defaultValue)
    { rule (index, defaultValue, RuleKind::inRange, RuleGroup::none, true); };

    requiredRule (param::thresholdDb, -18.0);
    requiredRule (param::ratio, 4.0);
    requiredRule (param::kneeDb, 6.0);
    requiredRule (param::rangeDb, 60.0);
    requiredRule (param::attackMs, 10.0);
    requiredRule (param::releaseMs, 100.0);
    requiredRule (param::holdMs, 0.0);
    requiredRule (param::wetDb, 0.0);
    requiredRule (param::dryDb, -60.0);
    rule (param::inputGainDb, 0.0, RuleKind::inRange, RuleGroup::gains);
    rule (param::outputGainDb, 0.0, RuleKind::inRange, RuleGroup::gains);
    rule (param::bypass, 0.0, RuleKind::toggle);
    rule (param::stereoLink, 100.0, RuleKind::inRange);
    rule (param::sidechainExternal, 0.0, RuleKind::toggle);

    for (int b = 0; b < param::numBands; ++b)
    {
        rule (param::bandShape (b), 0.0, RuleKind::whole);
        rule (param::bandFreq (b), 1000.0, RuleKind::inRange);
        rule (param::bandGain (b), 0.0, RuleKind::inRange);
        rule (param::bandQ (b), 0.707, RuleKind::inRange);
    }

    rule (param::autoGain, 0.0, RuleKind::toggle);
    for (int b = 0; b < param::numBands; ++b)
        rule (param::bandShapeExt (b), 0.0, RuleKind::whole);
    for (int b = 0; b < param::numBands; ++b)
        rule (param::bandSlope (b), 1.0, RuleKind::whole, RuleGroup::cutSlopes);

    // Older states carry no style and were made with Clean, whatever the
    // parameter's own default is.
    rule (param::style, 0.0, RuleKind::whole);
    rule (param::saturationEnabled, 0.0, RuleKind::toggle);
    rule (param::saturationAmount, 25.0, RuleKind::inRange);
    rule (param::accentMemoryBars, 4.0, RuleKind::whole);
    rule (param::accentSurprise, 0.0, RuleKind::inRange);
    rule (param::accentTolerance, 50.0, RuleKind::inRange);
    rule (param::accentHold, 0.0, RuleKind::toggle);
    rule (param::accentDepth, 6.0, RuleKind::inRange);
    return rules;
}

// Built on first use rather than at load time, so that it never depends on
// the order in which the parameter IDs were initialised.
const RuleTable& sessionRules()
{
    static const RuleTable rules = makeSessionRules();
    return rules;
}

constexpr const char* schemaAttribute = "varncomp_schema";
constexpr const char* paramTag = "PARAM";

// Mirrors the framing of juce::AudioProcessor::getXmlFromBinary, so that the
// text checked is exactly the text that gets parsed.
std::optional<std::string_view> xmlTextOfBlob (const void* data, int sizeInBytes)
{
    constexpr std::uint32_t binaryXmlMagic = 0x21324356;
    constexpr int headerBytes = 8;
    if (sizeInBytes <= headerBytes || juce::ByteOrder::littleEndianInt (data) != binaryXmlMagic)
        return std::nullopt;

    const auto declaredLength = static_cast<int> (juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4)));
    if (declaredLength <= 0)
        return std::nullopt;

    const auto length = std::min (sizeInBytes - headerBytes, declaredLength);
    return std::string_view (static_cast<const char*> (data) + headerBytes, static_cast<std::size_t> (length));
}

std::unique_ptr<juce::XmlElement> parseBlobXml (const void* data, int sizeInBytes)
{
    const auto text = xmlTextOfBlob (data, sizeInBytes);
    return text ? parseCheckedXml (*text) : nullptr;
}

std::optional<double> acceptedValue (const SessionRule& rule, const juce::String& text, const juce::NormalisableRange<float>& range)
{
    const auto value = readFiniteNumber (text);
    constexpr auto largestSingle = static_cast<double> (std::numeric_limits<float>::max());
    if (! value || std::abs (*value) > largestSingle)
        return std::nullopt;

    const double v = *value;
    const auto single = static_cast<float> (v);
    if ((v < 0.0 && range.start >= 0.0f) || (v > 0.0 && range.end <= 0.0f) || range.start > single || single > range.end)
        return std::nullopt;
    if (rule.kind == RuleKind::toggle && v != 0.0 && v != 1.0)
        return std::nullopt;
    if (rule.kind == RuleKind::whole && v != std::floor (v))
        return std::nullopt;
    return v;
}

// The parameter tree reads a value with JUCE's own number reader, which
// differs from strtod on some texts (hexadecimal numbers, very long
// mantissas). Such a text is replaced by the validated value, written so
// that JUCE reads back exactly the same single-precision number.
void makeValueReadAsValidated (juce::XmlElement& param, double validated)
{
    const auto single = static_cast<float> (validated);
    if (static_cast<float> (param.getStringAttribute ("value").getDoubleValue()) != single)
        param.setAttribute ("value", exactNumberText (static_cast<double> (single)));
}

using SeenFlags = std::array<bool, param::count>;

bool groupIsAllOrNothing (const SeenFlags& seen, RuleGroup group)
{
    const auto& rules = sessionRules();
    int members = 0;
    int present = 0;
    for (std::size_t i = 0; i < rules.size(); ++i)
    {
        if (rules[i].group != group)
            continue;
        ++members;
        present += seen[i] ? 1 : 0;
    }
    return present == 0 || present == members;
}

bool holdsEveryRequiredValue (const SeenFlags& seen)
{
    const auto& rules = sessionRules();
    for (std::size_t i = 0; i < rules.size(); ++i)
        if (rules[i].required && ! seen[i])
            return false;
    return true;
}

// What the rules need to know of a child's attributes, read in one walk over
// them: JUCE keeps them in a list that each lookup walks from the start, and
// the pre-scan bounds how long it may be.
struct ChildAttributes
{
    int ids = 0;
    int values = 0;
    bool base64Id = false;
    bool base64Value = false;
};

ChildAttributes readChildAttributes (const juce::XmlElement& child)
{
    ChildAttributes found;
    const int count = child.getNumAttributes();
    for (int i = 0; i < count; ++i)
    {
        const auto& name = child.getAttributeName (i);
        found.ids += name == "id" ? 1 : 0;
        found.values += name == "value" ? 1 : 0;
        found.base64Id = found.base64Id || name == "base64:id";
        found.base64Value = found.base64Value || name == "base64:value";
    }
    return found;
}

// JUCE's tree reads attributes into properties by rules of its own: an
// attribute "base64:<name>" becomes the property <name>, and of two
// attributes with one name the first is read but the last is saved. On an id,
// or on the value of a parameter, either would let a value past the rules or
// make the next save unloadable.
bool idIsPlain (const ChildAttributes& attributes)
{
    return attributes.ids <= 1 && ! attributes.base64Id;
}

// The tree also takes a parameter's value from any child whose id names it,
// whatever the child's tag.
bool isPlainParam (const juce::XmlElement& child, const ChildAttributes& attributes)
{
    return child.getTagName() == paramTag && attributes.values == 1 && ! attributes.base64Value;
}

// Validates every "PARAM" that names a parameter, marking it seen, and leaves
// other children alone unless they could slip a value past the rules.
bool validateChildren (juce::XmlElement& root, const juce::AudioProcessorValueTreeState& parameters, SeenFlags& seen)
{
    const auto& rules = sessionRules();
    for (auto* child : root.getChildIterator())
    {
        const auto attributes = readChildAttributes (*child);
        if (! idIsPlain (attributes))
            return false;
        // The rules follow the layout's order.
        const int index = parameterIndexOf (child->getStringAttribute ("id"));
        if (index < 0)
            continue;
        if (! isPlainParam (*child, attributes))
            return false;

        const auto slot = static_cast<std::size_t> (index);
        if (seen[slot])
            return false;

        const auto& rule = rules[slot];
        const auto value = acceptedValue (rule, child->getStringAttribute ("value"), parameters.getParameterRange (rule.id));
        if (! value)
            return false;

        makeValueReadAsValidated (*child, *value);
        seen[slot] = true;
    }
    return true;
}

void appendRuleDefaults (juce::XmlElement& root, const SeenFlags& seen)
{
    const auto& rules = sessionRules();
    for (std::size_t i = 0; i < rules.size(); ++i)
    {
        if (seen[i])
            continue;
        auto* param = root.createNewChildElement (paramTag);
        param->setAttribute ("id", rules[i].id);
        param->setAttribute ("value", exactNumberText (rules[i].defaultValue));
    }
}
} // namespace

std::unique_ptr<juce::XmlElement> parseSession (const void* data, int sizeInBytes, const juce::AudioProcessorValueTreeState& parameters)
{
    if (data == nullptr || sizeInBytes < 1 || sizeInBytes > maximumStateBytes)
        return nullptr;

    auto xml = parseBlobXml (data, sizeInBytes);
    if (xml == nullptr || xml->getTagName() != stateType.toString())
        return nullptr;

    const bool schemaPresent = xml->hasAttribute (schemaAttribute);
    if (schemaPresent && xml->getStringAttribute (schemaAttribute) != "1")
        return nullptr;

    SeenFlags seen {};
    if (! validateChildren (*xml, parameters, seen))
        return nullptr;

    // A state made since the schema was introduced always holds its style,
    // and an older one never does.
    if (seen[static_cast<std::size_t> (param::style)] != schemaPresent)
        return nullptr;
    if (! holdsEveryRequiredValue (seen) || ! groupIsAllOrNothing (seen, RuleGroup::gains) ||
        ! groupIsAllOrNothing (seen, RuleGroup::cutSlopes))
        return nullptr;

    appendRuleDefaults (*xml, seen);
    return xml;
}

} // namespace varncomp::session
