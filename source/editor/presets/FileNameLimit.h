#pragma once

#include <juce_core/juce_core.h>

namespace varncomp
{

// Whether the folder a file would live in can hold its name: the name's
// length in UTF-8 bytes against the file system's own limit for one name,
// or the usual 255 bytes where the folder gives none (it may not exist yet).
bool folderHoldsNameOf (const juce::File& file);

} // namespace varncomp
