#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace varncomp::layout
{

// Everything the panel's geometry depends on: its size and which lower
// panel is open. All rectangles are in the panel's own pixels.
struct PanelState
{
    int width = 0;
    int height = 0;
    bool sidechainOpen = false;
    bool accentOpen = false;
};

inline constexpr int sidechainPanelHeight = 220;
inline constexpr int accentPanelHeight = 420;

// The lower panel's nominal height for the open flags (0 with none open).
int lowerPanelHeight (bool sidechainOpen, bool accentOpen) noexcept;

int effectiveLowerPanelHeight (const PanelState& panel) noexcept;
bool sidechainControlsFit (const PanelState& panel) noexcept;
bool accentControlsFit (const PanelState& panel) noexcept;

juce::Rectangle<int> controlsBounds (const PanelState& panel) noexcept;
juce::Rectangle<float> mainDisplayBounds (const PanelState& panel) noexcept;
juce::Rectangle<int> sidechainBounds (const PanelState& panel) noexcept;
juce::Rectangle<float> accentHistoryBounds (const PanelState& panel) noexcept;
juce::Rectangle<float> accentGrooveBounds (const PanelState& panel) noexcept;

// The window inside a frame drawn after the border image, where the
// frame's control sits.
juce::Rectangle<int> varnControlBounds (juce::Rectangle<float> frame) noexcept;

struct HeaderLayout
{
    juce::Rectangle<float> presetFrame, styleFrame, sideChainFrame, accentFrame;
    juce::Rectangle<int> presetSelector, sideChainButton, accentMemoryButton, saveButton, loadButton;
    juce::Rectangle<int> saturationAmountSlider, saturationButton, styleBox, autoGainButton;
};

HeaderLayout headerLayout (int width) noexcept;

inline constexpr int numRotaries = 12;

struct RotaryCell
{
    juce::Rectangle<int> caption, knob;
};

std::array<RotaryCell, numRotaries> rotaryCells (juce::Rectangle<int> controlsRow) noexcept;

struct AccentControlsLayout
{
    std::array<juce::Rectangle<int>, 4> knobs; // bars, surprise, depth, tolerance
    juce::Rectangle<int> hold, forget, bypass;
};

AccentControlsLayout accentControlsLayout (const PanelState& panel) noexcept;

struct SidechainControlsLayout
{
    juce::Rectangle<int> externalButton;
    std::array<juce::Rectangle<int>, 6> bandButtons;
    // SHAPE, FREQUENCY, GAIN, Q, dB/oct
    std::array<juce::Rectangle<int>, 5> labels;
    juce::Rectangle<int> shapeMenu, slopeMenu;
    std::array<juce::Rectangle<int>, 3> knobs; // frequency, gain, Q
};

SidechainControlsLayout sidechainControlsLayout (const PanelState& panel) noexcept;

} // namespace varncomp::layout
