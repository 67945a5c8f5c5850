/*
 * A look-and-feel type that adds nothing to LookAndFeel_V4's drawing.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace varncomp
{
class SteelLookAndFeel : public juce::LookAndFeel_V4
{
};
} // namespace varncomp
