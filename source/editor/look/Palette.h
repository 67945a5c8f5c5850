#pragma once

#include <juce_graphics/juce_graphics.h>

namespace varncomp
{

// The editor's colours (ARGB). The panel, the look and feel, the sidechain
// graph and the visualisers share them so the window reads as one piece.
inline const juce::Colour background { 0xff101f2d };   // panel background; the wash over the texture
inline const juce::Colour ink { 0xfff2eadc };          // normal text, arrows, readouts
inline const juce::Colour muted { 0xffc2c5c4 };        // secondary text and unused accent captions
inline const juce::Colour red { 0xffe16361 };          // meters, reduction lines, an unlit knob's arc
inline const juce::Colour varnBorder { 0xffff0000 };   // outlines of the header, display, controls row, lower panels
inline const juce::Colour activeYellow { 0xffffdf35 }; // toggles' on-colour and the selected band node

} // namespace varncomp
