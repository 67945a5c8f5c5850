#pragma once

#include "editor/presets/PresetCodec.h"

#include <juce_core/juce_core.h>

#include <variant>

namespace varncomp
{

// Why a preset file could not be used; each has its own message.
enum class PresetReadProblem
{
    missingEmptyOrTooLarge,
    unsupported,
    unavailableStyle
};

const char* messageFor (PresetReadProblem problem);

using PresetReadResult = std::variant<PresetCodec::Values, PresetReadProblem>;

// Reads a preset file that may come from anywhere: bounded in size, checked
// before JUCE's XML parser sees it (which would expand DOCTYPE entities,
// read files they name and recurse without limit), then decoded, and its
// style must still be available.
PresetReadResult readPresetFile (const juce::File& file, const PresetCodec::Ranges& ranges);

// The same checks on a file's bytes (after the size checks).
PresetReadResult readPresetText (const juce::MemoryBlock& bytes, const PresetCodec::Ranges& ranges);

} // namespace varncomp
