// The bundle's editor in a real window that another window covers and then
// uncovers, as windows do on a desktop: what the X server asks to be drawn
// again must show the editor as it is, also after what changed while it was
// covered. The editor keeps its panel's pixels between paints, so this is
// what those pixels are checked against.

#include "HostedEditorWindow.h"
#include "PluginHost.h"
#include "ScreenGrab.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using varncomp::test::waitUntil;

bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (! a.isValid() || ! b.isValid() || a.getBounds() != b.getBounds())
        return false;
    const juce::Image::BitmapData left (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData right (b, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (left.getPixelColour (x, y) != right.getPixelColour (x, y))
                return false;
    return true;
}

// An opaque window of one colour laid over an area of the screen.
struct Cover : juce::Component
{
    explicit Cover (juce::Rectangle<int> screenArea)
    {
        setOpaque (true);
        setBounds (screenArea);
        addToDesktop (juce::ComponentPeer::windowIsTemporary);
        setAlwaysOnTop (true);
        setVisible (true);
    }

    ~Cover() override { removeFromDesktop(); }

    void paint (juce::Graphics& g) override { g.fillAll (colour); }

    const juce::Colour colour { 0xff20c040 };
};

class HostedEditorExposed : public varntest::HostedEditorTest
{
protected:
    juce::Image grab() const { return varntest::grabScreenArea (open->editor->getScreenBounds()); }

    // The window's picture once it has stopped changing: the same in a run
    // of grabs while the editor's timer goes on ticking.
    juce::Image steadyPicture()
    {
        juce::Image previous;
        juce::Image current;
        int steady = 0;
        waitUntil (
            [&]
            {
                current = grab();
                steady = samePixels (current, previous) ? steady + 1 : 0;
                previous = current;
                return steady >= 8;
            });
        return current;
    }

    void setThreshold (float decibels)
    {
        auto* threshold = varntest::findParameter (*plugin, "Threshold");
        ASSERT_NE (threshold, nullptr);
        threshold->setValueNotifyingHost ((decibels + 60.0f) / 60.0f);
    }
};

// While covered, audio plays: the editor's ticks repaint its displays (only
// those areas) where nobody sees them. Uncovered, the window must show the
// displays as they are, the same picture a repaint of the whole panel then
// gives.
TEST_F (HostedEditorExposed, AnUncoveredWindowShowsTheDisplaysAsTheyAreNow)
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    varntest::activate (*plugin, sampleRate, blockSize);
    // A first change from the host marks the knob (and repaints the whole
    // panel); the checks below then compare like with like.
    ASSERT_NO_FATAL_FAILURE (setThreshold (-30.0f));
    const auto beforeAudio = steadyPicture();

    {
        const Cover cover (open->editor->getScreenBounds());
        ASSERT_TRUE (waitUntil (
            [&]
            {
                const auto covered = grab();
                return covered.isValid() && covered.getPixelAt (10, 10) == cover.colour &&
                       covered.getPixelAt (covered.getWidth() - 10, covered.getHeight() - 10) == cover.colour;
            }))
            << "the cover never showed";

        // Two seconds of a loud tone, the editor's messages handled between
        // blocks as a host's event loop would.
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        int blocks = 0;
        long sample = 0;
        ASSERT_TRUE (waitUntil (
            [&]
            {
                for (int i = 0; i < blockSize; ++i, ++sample)
                {
                    const auto value =
                        0.8f * std::sin (2.0 * juce::MathConstants<double>::pi * 220.0 * static_cast<double> (sample) / sampleRate);
                    buffer.setSample (0, i, static_cast<float> (value));
                    buffer.setSample (1, i, static_cast<float> (value));
                }
                plugin->processBlock (buffer, midi);
                return ++blocks >= static_cast<int> (2.0 * sampleRate / blockSize);
            },
            20000));
    }

    const auto uncovered = steadyPicture();
    // Two changes from the host repaint the whole panel.
    ASSERT_NO_FATAL_FAILURE (setThreshold (-29.0f));
    ASSERT_TRUE (waitUntil ([&] { return ! samePixels (grab(), uncovered); })) << "the threshold change never showed";
    ASSERT_NO_FATAL_FAILURE (setThreshold (-30.0f));
    juce::Image repainted;
    const bool same = waitUntil (
        [&]
        {
            repainted = grab();
            return samePixels (repainted, uncovered);
        });
    EXPECT_FALSE (samePixels (uncovered, beforeAudio)) << "the audio never showed on the displays";
    EXPECT_TRUE (same) << "the uncovered window did not show the displays as they are";
    if (! same)
    {
        varntest::saveTestImage (beforeAudio, "before-audio");
        varntest::saveTestImage (uncovered, "uncovered");
        varntest::saveTestImage (repainted, "repainted");
    }
}
} // namespace
