#include "support/WindowManagerAtoms.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

int main (int argc, char** argv)
{
    // The runner gives this executable an X server of its own; components,
    // images, fonts and timers need JUCE's message manager and singletons.
    const varntest::WindowManagerAtoms atoms;
    varntest::tolerateXErrors(); // windows come and go while tests ask the server about them
    const juce::ScopedJuceInitialiser_GUI juceLifetime;
    testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
