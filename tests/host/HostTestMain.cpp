#include "support/WindowManagerAtoms.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

int main (int argc, char** argv)
{
    // Each test runs against an X server of its own (the editor tests open
    // the bundle's window); the atoms must exist before any window does.
    const varntest::WindowManagerAtoms atoms;
    varntest::tolerateXErrors();
    const juce::ScopedJuceInitialiser_GUI juceLifetime;
    testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
