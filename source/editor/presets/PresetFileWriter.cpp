/*
 * Saves a preset. It checks the style, works out the target file, and checks the name length and
 * any clash with an existing sibling. It encodes the values, decodes them again with the same
 * ranges to prove they would load, and writes the bytes only when they fit the size limit. The
 * result is the written file or a message explaining the refusal.
 */
#include "editor/presets/PresetFileWriter.h"

#include "editor/presets/FileNameLimit.h"
#include "editor/presets/PresetMessages.h"
#include "editor/presets/PresetStyleRule.h"
#include "editor/presets/SmallFileIo.h"

namespace varncomp
{
namespace
{
juce::MemoryBlock presetFileBytes (const juce::XmlElement& xml)
{
    juce::MemoryOutputStream stream;
    xml.writeTo (stream, {});
    return stream.getMemoryBlock();
}
} // namespace

juce::File presetSaveTarget (const juce::File& chosen)
{
    // For example, "Kick.varncompreset" becomes "Kick.varncomp-toolbar-preset", while "Kick"
    // becomes "Kick.varncomp-toolbar-preset".
    if (chosen.hasFileExtension (PresetCodec::extensions))
        return chosen.withFileExtension (PresetCodec::savedExtension);
    return chosen.getSiblingFile (chosen.getFileName() + PresetCodec::savedExtension);
}

PresetWriteResult writePresetFile (const juce::File& chosen, const PresetCodec::Values& values, const PresetCodec::Ranges& ranges)
{
    if (! isPresetStyleAvailable (values[PresetCodec::styleIndex]))
        return preset_messages::unavailableStyleForSave;

    const auto target = presetSaveTarget (chosen);
    if (! folderHoldsNameOf (target))
        return preset_messages::nameTooLong;
    // When the target is the chosen file, the chooser has already asked about overwriting it.
    if (target != chosen && target.exists())
        return preset_messages::existingSibling;

    const auto xml = PresetCodec::encode (values);
    PresetCodec::Values readBack {};
    // A decode failure here means the values would not load again, so nothing is written.
    if (! PresetCodec::decode (*xml, ranges, readBack))
        return preset_messages::notSaved;

    const auto bytes = presetFileBytes (*xml);
    if (bytes.getSize() > PresetCodec::maximumFileBytes || ! replaceFileContent (target, bytes.getData(), bytes.getSize()))
        return preset_messages::notSaved;
    return target;
}

} // namespace varncomp
