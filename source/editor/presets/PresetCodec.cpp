#include "editor/presets/PresetCodec.h"

#include "processor/NumberText.h"

#include <cmath>
#include <limits>
#include <optional>

namespace varncomp
{
namespace
{
// How many leading values each version carries, for versions 1 to 9.
constexpr std::array<std::size_t, 9> requiredCountOfVersion { 9, 11, 12, 37, 38, 44, 50, 51, 53 };

// What an older file leaves out takes these values; the first nine are
// required by every version.
constexpr PresetCodec::Values makeDefaults()
{
    PresetCodec::Values defaults {};
    defaults[11] = 100.0f;
    for (std::size_t band = 0; band < 6; ++band)
    {
        defaults[14 + 4 * band] = 1000.0f;
        defaults[16 + 4 * band] = 0.70710677f;
        defaults[44 + band] = 1.0f;
    }
    defaults[52] = 25.0f;
    return defaults;
}

constexpr PresetCodec::Values defaultValues = makeDefaults();

enum class ValueKind
{
    inRange,   // any value inside the parameter's range
    toggle,    // exactly 0 or 1
    bandShape, // exactly 0, 1 or 2
    whole      // a whole number: an extended shape, a slope or the style
};

constexpr ValueKind kindOf (std::size_t index)
{
    if (index == 12 || index == 37 || index == 51)
        return ValueKind::toggle;
    if (index >= 13 && index <= 36 && (index - 13) % 4 == 0)
        return ValueKind::bandShape;
    if (index >= 38 && index <= 50)
        return ValueKind::whole;
    return ValueKind::inRange;
}

// "1" to "9" exactly: no blanks, signs, leading zeros or decimals.
std::optional<std::size_t> requiredCountFor (const juce::String& versionText)
{
    if (versionText.length() != 1)
        return std::nullopt;
    const auto digit = versionText[0];
    if (digit < '1' || digit > '9')
        return std::nullopt;
    return requiredCountOfVersion[static_cast<std::size_t> (digit - '1')];
}

bool fitsKind (ValueKind kind, double v)
{
    switch (kind)
    {
        case ValueKind::toggle:
            return v == 0.0 || v == 1.0;
        case ValueKind::bandShape:
            return v == 0.0 || v == 1.0 || v == 2.0;
        case ValueKind::whole:
            return v == std::floor (v);
        case ValueKind::inRange:
            break;
    }
    return true;
}

std::optional<float> acceptedValue (std::size_t index, const juce::String& text, const std::pair<float, float>& range)
{
    const auto number = readFiniteNumber (text);
    constexpr auto largestSingle = static_cast<double> (std::numeric_limits<float>::max());
    if (! number || std::abs (*number) > largestSingle)
        return std::nullopt;

    // The sign checks catch what rounding to single precision would hide,
    // such as -1e-50 becoming -0 inside a range that starts at 0.
    const double v = *number;
    const auto [start, end] = range;
    const auto single = static_cast<float> (v);
    if ((v < 0.0 && start >= 0.0f) || (v > 0.0 && end <= 0.0f) || single < start || single > end)
        return std::nullopt;
    if (! fitsKind (kindOf (index), v))
        return std::nullopt;
    return single;
}
} // namespace

std::unique_ptr<juce::XmlElement> PresetCodec::encode (const Values& values)
{
    auto xml = std::make_unique<juce::XmlElement> (rootTag);
    // The int overload: the double one would write "9.0", which no reader accepts.
    xml->setAttribute ("version", currentVersion);
    for (std::size_t i = 0; i < presetValueCount; ++i)
        xml->setAttribute (allIds[i], exactNumberText (static_cast<double> (values[i])));
    return xml;
}

bool PresetCodec::decode (const juce::XmlElement& xml, const Ranges& ranges, Values& values)
{
    // Compared exactly: hasTagName ignores case in release builds.
    if (xml.getTagName() != rootTag || xml.getNumChildElements() != 0 || ! xml.hasAttribute ("version"))
        return false;

    const auto requiredCount = requiredCountFor (xml.getStringAttribute ("version"));
    if (! requiredCount)
        return false;

    auto working = defaultValues;
    for (std::size_t i = 0; i < *requiredCount; ++i)
    {
        if (! xml.hasAttribute (allIds[i]))
            return false;
        const auto value = acceptedValue (i, xml.getStringAttribute (allIds[i]), ranges[i]);
        if (! value)
            return false;
        working[i] = *value;
    }

    values = working;
    return true;
}

} // namespace varncomp
