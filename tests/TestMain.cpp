#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

int main (int argc, char** argv)
{
    // JUCE's message manager and singletons must exist for parameter trees,
    // timers and hosting.
    const juce::ScopedJuceInitialiser_GUI juceLifetime;
    testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
