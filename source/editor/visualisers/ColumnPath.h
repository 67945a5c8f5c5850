#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstddef>
#include <optional>

namespace varncomp
{

// A line through a table of columns: pointAt(i) gives the column's point, or
// nothing for a column without data, and a column after such a gap starts a
// new sub-path so the line is never joined across it.
template <typename PointAt>
juce::Path pathThroughColumns (std::size_t count, PointAt&& pointAt)
{
    juce::Path path;
    bool drawing = false;
    for (std::size_t i = 0; i < count; ++i)
    {
        const std::optional<juce::Point<float>> point = pointAt (i);
        if (! point.has_value())
        {
            drawing = false;
            continue;
        }
        if (drawing)
            path.lineTo (*point);
        else
            path.startNewSubPath (*point);
        drawing = true;
    }
    return path;
}

} // namespace varncomp
