#pragma once

namespace varncomp
{

// Engines that work in passes (detector, levels in dB, static law, gain
// recursion, output) hand values from pass to pass in stack arrays of at most
// this many samples; a longer call runs sub-chunk after sub-chunk.
inline constexpr int engineSubChunkLength = 256;

} // namespace varncomp
