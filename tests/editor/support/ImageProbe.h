#pragma once

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <string>

namespace varncomp::test
{

// How far each channel of a probed pixel may stray from the expected colour:
// anti-aliasing and gradients move edges by a few steps, never by a whole hue.
inline constexpr int defaultChannelTolerance = 12;

// Writes the image as a PNG beside the test output so a failing probe can be
// looked at. The file is named after the running test and the given label.
inline juce::File saveProbeImage (const juce::Image& image, const juce::String& label)
{
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    juce::String name = info != nullptr ? juce::String (info->test_suite_name()) + "." + info->name() : juce::String ("image");
    name = name.replaceCharacters ("/<>:\\|?* ", "_________") + (label.isEmpty() ? juce::String() : "." + label) + ".png";
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile ("editor-test-images").getChildFile (name);
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream stream (file);
    if (stream.openedOk())
        juce::PNGImageFormat().writeImageToStream (image, stream);
    return file;
}

inline bool channelsNear (juce::Colour actual, juce::Colour expected, int tolerance)
{
    const auto near = [tolerance] (int a, int b) { return std::abs (a - b) <= tolerance; };
    return near (actual.getRed(), expected.getRed()) && near (actual.getGreen(), expected.getGreen()) &&
           near (actual.getBlue(), expected.getBlue()) && near (actual.getAlpha(), expected.getAlpha());
}

// Checks one pixel against the expected colour; on a mismatch the image is
// saved and the failure names the point, both colours and the file.
inline testing::AssertionResult pixelNear (const juce::Image& image, int x, int y, juce::Colour expected,
                                           int tolerance = defaultChannelTolerance)
{
    if (! image.isValid() || x < 0 || y < 0 || x >= image.getWidth() || y >= image.getHeight())
        return testing::AssertionFailure() << "(" << x << ", " << y << ") is outside the image";

    const auto actual = image.getPixelAt (x, y);
    if (channelsNear (actual, expected, tolerance))
        return testing::AssertionSuccess();

    const auto file = saveProbeImage (image, juce::String (x) + "_" + juce::String (y));
    return testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is 0x" << actual.toDisplayString (true).toStdString()
                                       << ", expected 0x" << expected.toDisplayString (true).toStdString() << " within " << tolerance
                                       << "; image saved to " << file.getFullPathName().toStdString();
}

} // namespace varncomp::test
