#include "editor/presets/SmallFileIo.h"

#include <cstring>

namespace varncomp
{
namespace
{
// JUCE's output stream drops the count of a short write when it flushes, so
// a full disk or a file-size limit can cut a file while its status stays
// fine: only reading the file back shows that every byte arrived.
bool holdsExactly (const juce::File& file, const void* data, std::size_t size)
{
    juce::MemoryBlock written;
    if (! file.loadFileAsData (written) || written.getSize() != size)
        return false;
    return size == 0 || std::memcmp (written.getData(), data, size) == 0;
}

// JUCE would name the temporary file after the target plus up to 13 bytes,
// which a name near the folder's limit cannot take. A short hidden name of
// its own keeps every target the folder can hold writable, and the same
// folder keeps the final rename on one file system.
juce::File temporarySiblingOf (const juce::File& target)
{
    const auto stem = ".varn-save-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt());
    return target.getParentDirectory().getNonexistentChildFile (stem, ".tmp", false);
}
} // namespace

std::optional<juce::MemoryBlock> readSmallFile (const juce::File& file, std::size_t maximumBytes)
{
    if (! file.existsAsFile())
        return std::nullopt;
    const auto reportedSize = file.getSize();
    if (reportedSize <= 0 || static_cast<std::size_t> (reportedSize) > maximumBytes)
        return std::nullopt;

    juce::FileInputStream stream (file);
    if (! stream.openedOk())
        return std::nullopt;

    // One byte more than allowed: a file that grew since its size was read
    // is caught by the length actually read.
    juce::MemoryBlock block (maximumBytes + 1);
    const auto bytesRead = stream.read (block.getData(), static_cast<int> (block.getSize()));
    if (bytesRead <= 0 || static_cast<std::size_t> (bytesRead) > maximumBytes)
        return std::nullopt;

    block.setSize (static_cast<std::size_t> (bytesRead));
    return block;
}

bool replaceFileContent (const juce::File& target, const void* data, std::size_t size)
{
    const juce::TemporaryFile temporary (target, temporarySiblingOf (target));
    {
        // The stream appends to an existing file, so it only ever writes a
        // fresh temporary one; the target is touched only by the final move.
        juce::FileOutputStream stream (temporary.getFile());
        if (! stream.openedOk() || ! stream.write (data, size))
            return false;
        stream.flush();
        if (stream.getStatus().failed())
            return false;
    }
    return holdsExactly (temporary.getFile(), data, size) && temporary.overwriteTargetFileWithTemporary();
}

} // namespace varncomp
