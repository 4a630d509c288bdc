#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// The test programs run on the message thread of their own JUCE instance, as
// the host's message thread runs the plug-in.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
