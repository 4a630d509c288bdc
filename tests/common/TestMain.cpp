#include "TempSettingsFolder.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// The test programs run on the message thread of their own JUCE instance, as
// the host's message thread runs the plug-in. Every model and processor built
// here reads and writes its files in temporary folders, never in the user's
// own settings folder: one for the whole run, and an empty one of its own for
// each test.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;

    const TempSettingsFolder settingsForThisRun;
    TempSettingsFolder::installForEveryTest();

    return RUN_ALL_TESTS();
}
