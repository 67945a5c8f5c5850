#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <optional>

namespace varncomp
{

// Reads a small file that comes from outside: the size is checked before the
// file is opened (FIFOs and devices report 0 and are never opened, so nothing
// blocks), then one read of at most maximumBytes + 1 bytes, whose length
// decides. Gives nothing for a missing, empty or larger file, a folder, or a
// failed read.
std::optional<juce::MemoryBlock> readSmallFile (const juce::File& file, std::size_t maximumBytes);

// Replaces a file's content with exactly these bytes: they are written into
// a fresh temporary sibling with a short name of its own through a checked
// stream and read back, and only a temporary file that holds every one of
// them takes the target's place. On any failure the target is left as it was
// and the temporary file is removed.
bool replaceFileContent (const juce::File& target, const void* data, std::size_t size);

} // namespace varncomp
