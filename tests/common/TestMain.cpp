#include "TempSettingsFolder.h"
#include "TestWatchdog.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// The test programs run on the message thread of their own JUCE instance, as
// the host's message thread runs the plug-in. Every model and processor built
// here reads and writes its files in temporary folders, never in the user's
// own settings folder: one for the whole run, and an empty one of its own for
// each test. A test that runs far too long ends the program and is named.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;

    const TempSettingsFolder settingsForThisRun;
    TempSettingsFolder::installForEveryTest();

    // A test that hangs ends the program and is named (the listeners list
    // owns the watchdog and deletes it after the run).
    if (const int limit = TestWatchdog::limitFromEnvironment(); limit > 0)
        ::testing::UnitTest::GetInstance()->listeners().Append (new TestWatchdog (limit));

    return RUN_ALL_TESTS();
}
