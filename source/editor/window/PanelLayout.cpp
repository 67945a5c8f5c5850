/*
 * Pure geometry functions that turn the panel's size and open flags into rectangles for the
 * header, the main display, the row of rotaries and the lower accent or sidechain panel. The lower
 * panel takes its height from the bottom. The main area above it holds the display, with the
 * rotary row at its foot. Header controls sit inside frames, placed by scaling the window of a
 * frame image. Nothing here keeps state, so the results depend only on the arguments.
 */
#include "editor/window/PanelLayout.h"

#include <algorithm>

namespace varncomp::layout
{

namespace
{
// The frame image's interior window (x 110, y 125, 804 x 100 of 1024 x 341).
constexpr float frameImageWidth = 1024.0f;
// These dimensions scale the frame image's interior window in varnControlBounds.
constexpr float frameImageHeight = 341.0f;

// Lower panels need this much height before any of them is shown.
constexpr int minimumHeightForLowerPanel = 420;

// The twelve knobs' row sits at the bottom of the main area.
int controlsRowHeight (int mainHeight) noexcept
{
    // For a main height of 600, the cap is min(200, 195) = 195 and the row is min(560, 195) = 195.
    // For 400, the cap is 150 and the row is 150. For 30, the row is 0.
    const int cap = mainHeight < 450 ? 150 : std::min (mainHeight / 3, 195);
    return std::min (std::max (mainHeight - 40, 0), cap);
}

// Takes up to `amount` pixels from the left of `area`.
juce::Rectangle<int> takeLeft (juce::Rectangle<int>& area, int amount) noexcept
{
    // The amount is clamped to the area's width, so the result never extends past the area.
    return area.removeFromLeft (std::min (amount, area.getWidth()));
}

juce::Rectangle<int> withoutSides (juce::Rectangle<int> cell, int horizontal, int vertical) noexcept
{
    // The cell shrinks by the given margins on both sides. The width and height clamp at 0 rather
    // than going negative.
    return { cell.getX() + horizontal, cell.getY() + vertical, std::max (cell.getWidth() - 2 * horizontal, 0),
             std::max (cell.getHeight() - 2 * vertical, 0) };
}
} // namespace

int lowerPanelHeight (bool sidechainOpen, bool accentOpen) noexcept
{
    // If both flags are set, the accent height wins.
    if (accentOpen)
        return accentPanelHeight;
    return sidechainOpen ? sidechainPanelHeight : 0;
}

int effectiveLowerPanelHeight (const PanelState& panel) noexcept
{
    if (panel.height < minimumHeightForLowerPanel)
        return 0;
    // The lower panel never leaves less than 420 for the rest. For example, a height of 700 with
    // accent open gives min(420, 280) = 280. A height of 419 gives 0.
    return std::min (lowerPanelHeight (panel.sidechainOpen, panel.accentOpen), panel.height - minimumHeightForLowerPanel);
}

bool sidechainControlsFit (const PanelState& panel) noexcept
{
    return panel.sidechainOpen && panel.height >= 630;
}

bool accentControlsFit (const PanelState& panel) noexcept
{
    return panel.accentOpen && panel.height >= 820;
}

juce::Rectangle<int> controlsBounds (const PanelState& panel) noexcept
{
    const int lower = effectiveLowerPanelHeight (panel);
    // Example: height 900 with the sidechain open gives lower 220 and main 680. The row is
    // min(640, min(226, 195)) = 195, so the row's y is 20 + 640 - 195 = 465.
    const int mainHeight = panel.height - std::min (lower, panel.height);
    const int row = controlsRowHeight (mainHeight);
    return { 20, 20 + std::max (mainHeight - 40, 0) - row, std::max (panel.width - 40, 0), row };
}

juce::Rectangle<float> mainDisplayBounds (const PanelState& panel) noexcept
{
    const int rowTop = controlsBounds (panel).getY();
    // The display starts at y 145 and ends 10 above the rotary row, with at least 1 pixel of
    // height. A row top of 465 gives a height of 310.
    return { 20.0f, 145.0f, static_cast<float> (std::max (panel.width - 40, 1)), static_cast<float> (std::max (rowTop - 155, 1)) };
}

juce::Rectangle<int> sidechainBounds (const PanelState& panel) noexcept
{
    const int lower = std::min (effectiveLowerPanelHeight (panel), panel.height);
    // The lower panel is inset 8 at the top and bottom and 20 at the sides. A height of 900 with
    // lower 220 gives y 688 and height 204.
    return { 20, panel.height - lower + 8, std::max (panel.width - 40, 0), std::max (lower - 16, 0) };
}

juce::Rectangle<float> accentHistoryBounds (const PanelState& panel) noexcept
{
    const auto r = sidechainBounds (panel);
    const int w = std::max (r.getWidth() - 20, 0);
    const int h = std::max (r.getHeight() - 20, 0);
    const int strip = std::min (22, h);
    // The history sits below a strip of up to 22 pixels and is at most 170 tall.
    return juce::Rectangle<int> (r.getX() + 10, r.getY() + 10 + strip, w, std::min (h - strip, 170)).toFloat();
}

juce::Rectangle<float> accentGrooveBounds (const PanelState& panel) noexcept
{
    const auto r = sidechainBounds (panel);
    const int w = std::max (r.getWidth() - 20, 0);
    const int h = std::max (r.getHeight() - 20, 0);
    const int left = std::min (392, w);
    const int top = std::min (200, h);
    // The groove takes the area to the right of the first 392 pixels and below the first 200, with
    // both offsets clamped to the available space.
    return juce::Rectangle<int> (r.getX() + 10 + left, r.getY() + 10 + top, w - left, h - top).toFloat();
}

juce::Rectangle<int> varnControlBounds (juce::Rectangle<float> frame) noexcept
{
    // With a 1024-wide frame, the scale is 1, so x = frame x + 110 + 2. The 2 and 1 pixel insets
    // keep the control off the window's edge.
    const float x = frame.getX() + frame.getWidth() * 110.0f / frameImageWidth + 2.0f;
    const float y = frame.getY() + frame.getHeight() * 125.0f / frameImageHeight + 1.0f;
    const float w = std::max (frame.getWidth() * 804.0f / frameImageWidth - 4.0f, 0.0f);
    const float h = std::max (frame.getHeight() * 100.0f / frameImageHeight - 2.0f, 0.0f);
    return { juce::roundToInt (x), juce::roundToInt (y), juce::roundToInt (w), juce::roundToInt (h) };
}

HeaderLayout headerLayout (int width) noexcept
{
    // Header frames are centred on half the width, and the style frame and saturation controls are
    // placed from the right edge sx. For a width of 1000: wide is true, the preset frame x is 500
    // - 110 = 390, sx is 844 and the style frame x is 660.
    const int half = width / 2;
    const bool wide = width >= 1000;
    const int frameWidth = wide ? 220 : 160;
    const int sx = width - 156;

    HeaderLayout header;
    header.presetFrame = juce::Rectangle<int> (half - frameWidth / 2, 0, frameWidth, 64).toFloat();
    header.sideChainFrame = juce::Rectangle<int> (half - 145, 64, 140, 64).toFloat();
    header.accentFrame = juce::Rectangle<int> (half + 5, 64, 140, 64).toFloat();
    header.styleFrame = (wide ? juce::Rectangle<int> (sx - 184, 0, 126, 64) : juce::Rectangle<int> (sx - 158, 0, 100, 64)).toFloat();

    header.presetSelector = varnControlBounds (header.presetFrame);
    header.sideChainButton = varnControlBounds (header.sideChainFrame);
    header.accentMemoryButton = varnControlBounds (header.accentFrame);
    header.styleBox = varnControlBounds (header.styleFrame);
    header.saveButton = { half - 205, 85, 44, 24 };
    header.loadButton = { half + 161, 85, 44, 24 };
    header.saturationAmountSlider = { sx, 12, 64, 68 };
    header.saturationButton = { sx - 42, 20, 26, 26 };
    // When wide, the auto-gain button sits just left of the style frame; otherwise it sits left of
    // the preset frame.
    const int autoGainRight = wide ? juce::roundToInt (header.styleFrame.getX()) + 4 : juce::roundToInt (header.presetFrame.getX());
    header.autoGainButton = { autoGainRight - 46, 20, 26, 26 };
    return header;
}

std::array<RotaryCell, numRotaries> rotaryCells (juce::Rectangle<int> controlsRow) noexcept
{
    auto inner = withoutSides (controlsRow, 5, 5);
    const int columnWidth = inner.getWidth() / numRotaries;

    std::array<RotaryCell, numRotaries> cells;
    for (size_t j = 0; j < cells.size(); ++j)
    {
        // The last column takes whatever is left. For a 1200 row, inner is 1190, each column is
        // 99, and the last column is 1190 - 11 * 99 = 101.
        const auto column = j + 1 < cells.size() ? takeLeft (inner, columnWidth) : inner;
        auto cell = withoutSides (column, 1, 2);
        // Each cell's caption takes up to 18 pixels from the top, and the knob gets the rest.
        cells[j].caption = cell.removeFromTop (std::min (18, cell.getHeight()));
        cells[j].knob = cell;
    }
    return cells;
}

AccentControlsLayout accentControlsLayout (const PanelState& panel) noexcept
{
    const auto lower = sidechainBounds (panel);
    const int inside = std::max (lower.getHeight() - 20, 0);
    // The controls sit below a history part of up to 208 pixels. Their area starts at x 34 and is
    // at most 368 wide.
    const int historyPart = std::min (inside, 208);
    const int areaWidth = std::clamp (panel.width - 68, 0, 368);
    juce::Rectangle<int> area (34, lower.getY() + 10 + historyPart, areaWidth, inside - historyPart);

    AccentControlsLayout controls;
    // The buttons take up to 34 pixels at the bottom, with a 4 pixel gap above them. The knobs
    // fill what remains.
    auto buttonRow = area.removeFromBottom (std::min (34, area.getHeight()));
    area.removeFromBottom (std::min (4, area.getHeight()));

    auto knobRow = area;
    for (auto& knob : controls.knobs)
        knob = withoutSides (takeLeft (knobRow, areaWidth / 4), 3, 0);

    // There are three buttons with two 5 pixel gaps. For an area width of 368, each button is 119
    // wide.
    const int buttonWidth = (areaWidth - 10) / 3;
    controls.hold = takeLeft (buttonRow, buttonWidth);
    takeLeft (buttonRow, 5);
    controls.forget = takeLeft (buttonRow, buttonWidth);
    takeLeft (buttonRow, 5);
    controls.bypass = takeLeft (buttonRow, buttonWidth);
    return controls;
}

SidechainControlsLayout sidechainControlsLayout (const PanelState& panel) noexcept
{
    // The top of the lower panel. Every rectangle below is a fixed offset from it and does not
    // scale with the width.
    const int top = panel.height - effectiveLowerPanelHeight (panel);

    SidechainControlsLayout controls;
    controls.externalButton = { 30, top + 16, 105, 24 };
    for (size_t k = 0; k < controls.bandButtons.size(); ++k)
        controls.bandButtons[k] = { 142 + 29 * static_cast<int> (k), top + 16, 25, 24 };

    controls.labels = { juce::Rectangle<int> (30, top + 47, 55, 25), juce::Rectangle<int> (30, top + 78, 95, 16),
                        juce::Rectangle<int> (130, top + 78, 95, 16), juce::Rectangle<int> (230, top + 78, 95, 16),
                        juce::Rectangle<int> (210, top + 47, 46, 25) };
    controls.shapeMenu = { 85, top + 47, 125, 25 };
    controls.slopeMenu = { 256, top + 47, 64, 25 };
    controls.knobs = { juce::Rectangle<int> (30, top + 94, 95, 108), juce::Rectangle<int> (130, top + 94, 95, 108),
                       juce::Rectangle<int> (230, top + 94, 95, 108) };
    return controls;
}

} // namespace varncomp::layout
