/*
 * Compares a file name's UTF-8 byte length with the name limit pathconf reports for the parent
 * folder, falling back to NAME_MAX when pathconf gives none.
 */
#include "editor/presets/FileNameLimit.h"

#include <climits>
#include <unistd.h>

namespace varncomp
{

bool folderHoldsNameOf (const juce::File& file)
{
    const auto folderLimit = ::pathconf (file.getParentDirectory().getFullPathName().toRawUTF8(), _PC_NAME_MAX);
    const auto limit = folderLimit > 0 ? static_cast<std::size_t> (folderLimit) : static_cast<std::size_t> (NAME_MAX);
    return file.getFileName().getNumBytesAsUTF8() <= limit;
}

} // namespace varncomp
