/*
 * Turns a preset file into values or a reason it cannot be used. The file is read within the size
 * bound, and a leading UTF-8 byte order mark is dropped. The text then passes the checked XML
 * parse and PresetCodec::decode, and the style is checked last. Each failure maps to one
 * PresetReadProblem, which messageFor turns into text.
 */
#include "editor/presets/PresetFileReader.h"

#include "editor/presets/PresetMessages.h"
#include "editor/presets/PresetStyleRule.h"
#include "editor/presets/SmallFileIo.h"
#include "processor/CheckedXml.h"

#include <string_view>

namespace varncomp
{
namespace
{
std::string_view withoutByteOrderMark (std::string_view text)
{
    // Text shorter than the three-byte mark compares unequal and is returned whole.
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    if (text.substr (0, byteOrderMark.size()) == byteOrderMark)
        text.remove_prefix (byteOrderMark.size());
    return text;
}
} // namespace

const char* messageFor (PresetReadProblem problem)
{
    switch (problem)
    {
        case PresetReadProblem::missingEmptyOrTooLarge:
            return preset_messages::missingEmptyOrTooLarge;
        case PresetReadProblem::unavailableStyle:
            return preset_messages::unavailableStyleInPreset;
        case PresetReadProblem::unsupported:
            break;
    }
    // Unsupported, and any value not listed above, gets the general message.
    return preset_messages::unsupported;
}

PresetReadResult readPresetFile (const juce::File& file, const PresetCodec::Ranges& ranges)
{
    const auto bytes = readSmallFile (file, PresetCodec::maximumFileBytes);
    if (! bytes)
        return PresetReadProblem::missingEmptyOrTooLarge;
    return readPresetText (*bytes, ranges);
}

PresetReadResult readPresetText (const juce::MemoryBlock& bytes, const PresetCodec::Ranges& ranges)
{
    const std::string_view text (static_cast<const char*> (bytes.getData()), bytes.getSize());
    const auto xml = session::parseCheckedXml (withoutByteOrderMark (text));
    PresetCodec::Values values {};
    // A parse failure and a rejected element both count as unsupported. values is filled only when
    // decode accepts.
    if (xml == nullptr || ! PresetCodec::decode (*xml, ranges, values))
        return PresetReadProblem::unsupported;
    if (! isPresetStyleAvailable (values[PresetCodec::styleIndex]))
        return PresetReadProblem::unavailableStyle;
    return values;
}

} // namespace varncomp
