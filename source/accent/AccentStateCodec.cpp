#include "accent/AccentStateCodec.h"

#include "processor/NumberText.h"

#include <optional>

namespace varncomp::accent
{
namespace
{
constexpr const char* elementTag = "AccentMemoryState";
constexpr int attributeCount = 4;

// A flag stored as a whole number that must be 0 or 1.
std::optional<bool> readFlag (const juce::XmlElement& element, const char* name)
{
    if (! element.hasAttribute (name))
        return std::nullopt;
    const auto value = readFiniteNumber (element.getStringAttribute (name));
    if (! value || (*value != 0.0 && *value != 1.0))
        return std::nullopt;
    return *value == 1.0;
}
} // namespace

std::unique_ptr<juce::XmlElement> AccentStateCodec::encode (const HeldAccentState& state)
{
    if (state.groove.count != 0)
        return nullptr;

    auto element = std::make_unique<juce::XmlElement> (elementTag);
    element->setAttribute ("version", 1);
    element->setAttribute ("hold", state.hold ? 1 : 0);
    element->setAttribute ("ready", state.ready ? 1 : 0);
    element->setAttribute ("bars", 0);
    return element;
}

bool AccentStateCodec::decode (const juce::XmlElement& element, HeldAccentState& out)
{
    if (element.getTagName() != elementTag || element.getNumAttributes() != attributeCount)
        return false;
    if (element.getIntAttribute ("version", -1) != 1)
        return false;

    const auto hold = readFlag (element, "hold");
    const auto ready = readFlag (element, "ready");
    const auto bars = element.hasAttribute ("bars") ? readFiniteNumber (element.getStringAttribute ("bars")) : std::nullopt;
    if (! hold || ! ready || ! bars || *bars != 0.0 || element.getNumChildElements() != 0)
        return false;

    HeldAccentState decoded;
    decoded.hold = *hold;
    decoded.ready = *ready;
    out = decoded;
    return true;
}

} // namespace varncomp::accent
