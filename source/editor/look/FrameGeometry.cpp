/*
 * Maps a frame rectangle to the whole-pixel box of the control placed in its window, and to the
 * glowing capsule around that box. The capsule is built from the rounded control box, so the
 * capsule and the control share their edges.
 */
#include "editor/look/FrameGeometry.h"

#include <algorithm>

namespace varncomp
{

namespace
{
constexpr float imageWidth = 1024.0f;
constexpr float imageHeight = 341.0f;
constexpr float windowLeft = 110.0f;
constexpr float windowTop = 125.0f;
constexpr float windowWidth = 804.0f;
constexpr float windowHeight = 100.0f;
} // namespace

juce::Rectangle<int> varnControlBounds (juce::Rectangle<float> frame)
{
    const auto w = frame.getWidth();
    const auto h = frame.getHeight();
    // A 1024 x 341 frame at the origin gives x 112, y 126, width 800 and height 98: 2 pixels in
    // from each side of the window and 1 from its top and bottom. A frame too small for that
    // clamps width and height to 0.
    return { juce::roundToInt (frame.getX() + w * windowLeft / imageWidth + 2.0f),
             juce::roundToInt (frame.getY() + h * windowTop / imageHeight + 1.0f),
             juce::roundToInt (std::max (w * windowWidth / imageWidth - 4.0f, 0.0f)),
             juce::roundToInt (std::max (h * windowHeight / imageHeight - 2.0f, 0.0f)) };
}

juce::Rectangle<float> varnFrameCapsule (juce::Rectangle<float> frame)
{
    const auto interior = varnControlBounds (frame).toFloat();
    return { interior.getX() - 7.5f, interior.getY() - 4.5f, std::max (0.0f, interior.getWidth() + 15.0f),
             std::max (0.0f, interior.getHeight() + 9.0f) };
}

} // namespace varncomp
