/*
 * Copies an area of the X server's root window into a JUCE image, and saves images as PNG files
 * named after the running test. Each grab opens and closes its own display connection.
 */
#include "ScreenGrab.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>

namespace varntest
{

namespace
{
struct DisplayCloser
{
    void operator() (Display* display) const { XCloseDisplay (display); }
};

struct ImageDestroyer
{
    void operator() (XImage* image) const { XDestroyImage (image); }
};

// Scales the field that `mask` selects to 0..255. For mask 0xff0000 and pixel 0x804020, the shift
// is 16 and the field is 0x80, so the result is 128; a 5-bit field of 31 gives 255.
juce::uint8 channel (unsigned long pixel, unsigned long mask)
{
    // A zero mask would never find a set bit, so it yields 0 before the search.
    if (mask == 0)
        return 0;
    int shift = 0;
    while (((mask >> shift) & 1u) == 0)
        ++shift;
    const auto bits = mask >> shift;
    return static_cast<juce::uint8> ((((pixel & mask) >> shift) * 255u) / bits);
}
} // namespace

juce::Image grabScreenArea (juce::Rectangle<int> area)
{
    const std::unique_ptr<Display, DisplayCloser> display (XOpenDisplay (nullptr));
    // A missing display or empty area yields a null image, as does a failed grab below.
    if (display == nullptr || area.isEmpty())
        return {};
    const std::unique_ptr<XImage, ImageDestroyer> grabbed (XGetImage (display.get(), DefaultRootWindow (display.get()), area.getX(),
                                                                      area.getY(), static_cast<unsigned int> (area.getWidth()),
                                                                      static_cast<unsigned int> (area.getHeight()), AllPlanes, ZPixmap));
    if (grabbed == nullptr)
        return {};

    juce::Image image (juce::Image::ARGB, area.getWidth(), area.getHeight(), false);
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < area.getHeight(); ++y)
        for (int x = 0; x < area.getWidth(); ++x)
        {
            const auto pixel = XGetPixel (grabbed.get(), x, y);
            // juce::Colour built from three channels is opaque, so every pixel has full alpha.
            pixels.setPixelColour (x, y,
                                   juce::Colour (channel (pixel, grabbed->red_mask), channel (pixel, grabbed->green_mask),
                                                 channel (pixel, grabbed->blue_mask)));
        }
    return image;
}

void saveTestImage (const juce::Image& image, const juce::String& label)
{
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    // The file is host-test-images/<suite>.<test>.<label>.png under the working directory, so the
    // same label in the same test overwrites it.
    const auto file = juce::File::getCurrentWorkingDirectory()
                          .getChildFile ("host-test-images")
                          .getChildFile (juce::String (info->test_suite_name()) + "." + info->name() + "." + label + ".png");
    file.getParentDirectory().createDirectory();
    // FileOutputStream appends to an existing file, so the old image is deleted first.
    file.deleteFile();
    juce::FileOutputStream stream (file);
    // When the file cannot be opened, nothing is written and no failure is reported.
    if (stream.openedOk())
        juce::PNGImageFormat().writeImageToStream (image, stream);
}

} // namespace varntest
