/*
 * Remembers the user's preset folder in a small text file in the application-data folder and reads
 * it back. Reading falls back to the default folder when the file is missing, too large, not
 * UTF-8, holds a NUL, is empty or is not an absolute path. Both directions use the shared
 * small-file helpers.
 */
#include "editor/presets/PresetFolderMemory.h"

#include "editor/presets/SmallFileIo.h"
#include "processor/XmlPreScan.h"

namespace varncomp
{
namespace
{
// No path this file needs comes near it; a larger file is not ours.
constexpr std::size_t maximumRememberedBytes = 4096;

bool isUtf8WithoutNul (const juce::MemoryBlock& bytes)
{
    // Checks the whole block, so broken UTF-8 or an embedded NUL anywhere falls back to the
    // default folder.
    return session::isWellFormedUtf8WithoutNul ({ static_cast<const char*> (bytes.getData()), bytes.getSize() });
}
} // namespace

juce::File rememberedPresetFolderFile()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("RU Vovud")
        .getChildFile ("VarnComp")
        .getChildFile ("preset-folder.txt");
}

juce::File defaultPresetFolder()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile ("VARN COMP PRE-SETS");
}

juce::File readRememberedPresetFolder()
{
    const auto bytes = readSmallFile (rememberedPresetFolderFile(), maximumRememberedBytes);
    if (! bytes || ! isUtf8WithoutNul (*bytes))
        return defaultPresetFolder();

    const auto path = juce::String::fromUTF8 (static_cast<const char*> (bytes->getData()), static_cast<int> (bytes->getSize()));
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
        return defaultPresetFolder();
    return juce::File (path);
}

bool writeRememberedPresetFolder (const juce::File& folder)
{
    const auto file = rememberedPresetFolderFile();
    // The parent folders are created first, so the first write on a new machine can succeed.
    if (! file.getParentDirectory().createDirectory())
        return false;

    const auto path = folder.getFullPathName();
    // Writes the path's UTF-8 bytes with no terminator or newline, so reading back yields exactly
    // the path.
    return replaceFileContent (file, path.toRawUTF8(), path.getNumBytesAsUTF8());
}

} // namespace varncomp
