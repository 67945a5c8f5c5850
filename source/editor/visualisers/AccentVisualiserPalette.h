#pragma once

#include "editor/look/Palette.h"

#include <juce_graphics/juce_graphics.h>

// The accent panel's own colours (ARGB). Its views sit on a darker display
// than the panel, so their secondary text is a cooler grey than the panel's.
namespace varncomp::accent_palette
{

inline const juce::Colour displayFill { 0xff07131d };   // view background, readout boxes, marker outlines
inline const juce::Colour displayBorder { 0xff36596d }; // view outline, lane separator
inline const juce::Colour ink = varncomp::ink;          // legend and readout text, marker labels, hint
inline const juce::Colour muted { 0xffaeb9bd };         // titles, axis labels, lane names
inline const juce::Colour grid { 0xff9bc5d8 };          // grid lines, always with alpha
inline const juce::Colour remembered { 0xff92c9ed };    // remembered hits
inline const juce::Colour neutral { 0xffd9e2e5 };       // untreated or unscored hits; where a treatment blend starts
inline const juce::Colour expressive { 0xffffdf35 };    // treated hits with positive surprise, raised samples
inline const juce::Colour controlled { 0xff7fc8e8 };    // treated hits with negative surprise, lowered samples
inline const juce::Colour playhead { 0xffffcc79 };
inline const juce::Colour inputColour { 0xffaab7bd };   // accent-stage input level
inline const juce::Colour outputColour { 0xffe2e6e8 };  // accent-stage output level
inline const juce::Colour styleColour { 0xffe6c9a6 };   // style gain reduction
inline const juce::Colour appliedColour { 0xffef7775 }; // applied gain reduction

} // namespace varncomp::accent_palette
