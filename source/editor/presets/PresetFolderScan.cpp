/*
 * Walks a folder and its subfolders once, stopping at the scan limit. It keeps only preset files
 * and sorts them, so that menu ids follow a fixed order.
 */
#include "editor/presets/PresetFolderScan.h"

#include "editor/presets/PresetCodec.h"

#include <algorithm>

namespace varncomp
{

PresetScan scanPresetFolder (const juce::File& folder)
{
    PresetScan scan;
    if (! folder.isDirectory())
        return scan;

    int examined = 0;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFiles, juce::File::FollowSymlinks::no))
    {
        // The check comes before counting, so limited is set only when a further entry exists
        // beyond the 4096 already examined.
        if (examined == presetScanLimit)
        {
            scan.limited = true;
            break;
        }
        ++examined;
        if (entry.getFile().hasFileExtension (PresetCodec::extensions))
            scan.files.add (entry.getFile());
    }

    std::sort (scan.files.begin(), scan.files.end());
    return scan;
}

} // namespace varncomp
