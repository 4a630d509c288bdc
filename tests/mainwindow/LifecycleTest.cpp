#include "EditorRig.h"
#include "BusySynthesizer.h"

#include <atomic>
#include <thread>

// The host opens and closes the editor at will, also while the synthesizer
// keeps sending on the MIDI input thread: every window leaves the model as it
// found it, and codes posted after it went wait for the next one.
TEST (MainWindowLifecycle, OpensAndClosesAgainAndAgainWhileTheSynthesizerSends)
{
    EditorRig rig;

    {
        BusySynthesizer frontPanel (rig, 1, 5, 25);

        for (int round = 0; round < 6; ++round)
        {
            rig.open();
            WindowTest::pump (30 + 10 * round);
            ASSERT_TRUE (rig.page().isVisible());
            rig.close();
            WindowTest::pump (5);
        }
    }

    rig.settle();
    WindowTest::pump (100);

    // Nothing listens any more: codes posted now stay in the queue.
    const auto code = makeCommand (CommandFamily::GlobalsReceived);
    const auto key = makeCommand (CommandFamily::KeyCommand, 0, KeyCommandNumber::digitBase + 3);
    rig.model().postCommand (code);
    rig.model().postStateCommand (key);
    WindowTest::pump (60);

    const auto codes = rig.takeCommands();
    EXPECT_TRUE (codes.contains (code));
    EXPECT_TRUE (codes.contains (key));

    // And a new editor shows the program the synthesizer left.
    rig.open();
    rig.settleScreen();
    EXPECT_EQ (rig.page().getProgramDisplay().program, rig.model().getCurrentFlatProgram() % 99);
}

TEST (MainWindowLifecycle, ClosingWhileKeyCommandsArriveReachesNoListener)
{
    EditorRig rig;
    rig.open();
    std::atomic<bool> stop { false };
    std::thread keys ([&]
    {
        while (! stop)
            rig.model().postStateCommand (makeCommand (CommandFamily::KeyCommand, 0, KeyCommandNumber::F9));
    });

    WindowTest::pump (20);
    rig.close();
    stop = true;
    keys.join();
    WindowTest::pump (20);
    rig.takeCommands();
}
