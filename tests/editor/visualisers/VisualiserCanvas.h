#pragma once

#include "editor/refresh/AccentVisualData.h"
#include "editor/support/ImageProbe.h"

#include <juce_graphics/juce_graphics.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace varncomp::test
{

// A canvas of one known colour, so that a probe can tell drawn from untouched.
inline const juce::Colour canvasColour { 0xff000000 };

inline juce::Image makeCanvas (int width, int height)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    g.fillAll (canvasColour);
    return image;
}

// How many pixels of the region are within the tolerance of the colour. Text
// is found by its colour in a region, never by the shape of its glyphs.
inline int countPixelsNear (const juce::Image& image, juce::Rectangle<int> region, juce::Colour colour,
                            int tolerance = defaultChannelTolerance)
{
    int count = 0;
    const auto clipped = region.getIntersection (image.getBounds());
    for (int y = clipped.getY(); y < clipped.getBottom(); ++y)
        for (int x = clipped.getX(); x < clipped.getRight(); ++x)
            count += channelsNear (image.getPixelAt (x, y), colour, tolerance) ? 1 : 0;
    return count;
}

// `over` laid on `under` at the given opacity, as a flat fill would leave it.
inline juce::Colour blended (juce::Colour under, juce::Colour over, float alpha)
{
    return under.overlaidWith (over.withAlpha (alpha));
}

// Rectangles from float arithmetic compared to within a thousandth of a pixel.
inline testing::AssertionResult rectNear (juce::Rectangle<float> actual, juce::Rectangle<float> expected, float tolerance = 1e-3f)
{
    const auto near = [tolerance] (float a, float b) { return std::abs (a - b) <= tolerance; };
    if (near (actual.getX(), expected.getX()) && near (actual.getY(), expected.getY()) && near (actual.getWidth(), expected.getWidth()) &&
        near (actual.getHeight(), expected.getHeight()))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << actual.toString() << " is not " << expected.toString();
}

// History points 1/120 s apart at 48 kHz (400 samples each), the last ending
// at `lastEnd`, each level and reduction taken from the template.
inline std::vector<AccentHistoryPoint> steadyHistory (std::size_t count, std::uint64_t lastEnd, AccentHistoryPoint like = {})
{
    std::vector<AccentHistoryPoint> points (count, like);
    for (std::size_t i = 0; i < count; ++i)
        points[i].endSample = lastEnd - 400 * (count - 1 - i);
    return points;
}

} // namespace varncomp::test
