#pragma once

#include <juce_graphics/juce_graphics.h>

#include <ostream>

namespace juce
{
// GoogleTest prints rectangles and points as "x y w h" instead of raw bytes.
template <typename Value>
void PrintTo (const Rectangle<Value>& rectangle, std::ostream* stream)
{
    *stream << "(" << rectangle.toString() << ")";
}

template <typename Value>
void PrintTo (const Point<Value>& point, std::ostream* stream)
{
    *stream << "(" << point.toString() << ")";
}
} // namespace juce
