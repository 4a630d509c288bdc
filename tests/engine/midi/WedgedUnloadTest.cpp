#include "ChildTestRun.h"
#include "LoopbackMidi.h"
#include "MidiSender.h"
#include "RealtimeSendQueue.h"
#include "SimulatedProphet12.h"
#include "TempSettingsFolder.h"
#include "ThreadRole.h"
#include "VarnixAudioProcessor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <thread>

// A host unloads the plug-in while the MIDI driver holds the sender's write
// and everything else waits behind it: the unload ends within its bound and
// the host's process lives on. The thread the driver holds is never killed;
// it ends on its own once the driver lets it go, touching nothing of the
// unloaded plug-in, or the process ends with it still held. Each run is a
// process of its own, as a host's is.

namespace
{
constexpr int unloadBoundMs = 15000;   // the sender gives up after about five seconds

bool waitFor (const std::function<bool()>& condition, int timeoutMs = 20000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);

    while (! condition() && std::chrono::steady_clock::now() < deadline)
        juce::Thread::sleep (1);

    return condition();
}
}

TEST (WedgedUnload, TheProcessLivesOnAndEndsNormallyInEveryRun)
{
   #if JUCE_LINUX
    struct Row
    {
        const char* name;
        const char* driver;
    };

    const Row rows[] {
        { "the driver lets go after the unload", "letsGo" },
        { "the driver never lets go", "holds" },
    };

    constexpr int runsOfEach = 5;

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        std::vector<ChildTestRun> runs ((size_t) runsOfEach);
        std::vector<std::thread> starters;

        // Side by side: each run waits out the sender's bound.
        for (auto& run : runs)
            starters.emplace_back ([&run, &row] {
                run = ChildTestRun::run ("WedgedUnloadChild.*", { std::string ("P12_WEDGED_UNLOAD_CHILD=") + row.driver });
            });

        for (auto& starter : starters)
            starter.join();

        for (const auto& run : runs)
        {
            if (const auto at = run.output.find ("unload took"); at != std::string::npos)
                std::cout << "  " << row.name << ": " << run.output.substr (at, run.output.find ('\n', at) - at) << std::endl;

            EXPECT_TRUE (run.endedNormally()) << run.describe();
            EXPECT_NE (run.output.find ("[  PASSED  ] 1 test"), std::string::npos) << run.output;
        }
    }
   #else
    GTEST_SKIP() << "runs its children on Linux";
   #endif
}

TEST (WedgedUnloadChild, AnUnloadWhileTheDriverHoldsTheSendersWriteAndTheQueuesAreFull)
{
    const char* driver = std::getenv ("P12_WEDGED_UNLOAD_CHILD");

    if (driver == nullptr)
        GTEST_SKIP() << "run by WedgedUnload.TheProcessLivesOnAndEndsNormallyInEveryRun";

    const bool letsGo = juce::String (driver) == "letsGo";
    TempSettingsFolder settings;
    LoopbackMidi midi;
    ScopedLoopbackMidi useLoopback { midi };
    SimulatedProphet12 synth { midi };
    auto processor = std::make_unique<VarnixAudioProcessor>();
    auto& model = processor->model;
    model.selectInputPort (model.findInputPort (synth.fromSynth));
    model.selectOutputPort (model.findOutputPort (synth.toSynth));

    // The driver holds the first write.
    midi.wedgeOutputs (true);
    model.sendController (7, 1);
    ASSERT_TRUE (waitFor ([&] { return midi.writesHeldByTheWedge() > 0; }));

    // Behind it: a dump whose callbacks reach into the model, a request,
    // notes, and the audio thread's queue filled until it drops.
    model.sendProgram (0, -1, model.getEditBuffer());
    model.sendRequest (MidiCntrState::programDumpRequest, 1, 2);

    for (int i = 0; i < 2000; ++i)
        model.sendNoteOn (1, i % 128, 100);

    std::thread audio ([&] {
        const ThreadRole::Scope role (ThreadRole::Role::audio);

        for (int i = 0; i < 2 * RealtimeSendQueue::capacity && model.getDroppedRealtimeSends() == 0; ++i)
            model.sendNoteOn (1, i % 128, 100);
    });
    audio.join();
    ASSERT_GT (model.getDroppedRealtimeSends(), 0) << "the audio thread's queue is full";

    const auto start = std::chrono::steady_clock::now();
    processor.reset();
    const auto unloadMs = std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
    std::printf ("unload took %.0f ms\n", unloadMs);
    EXPECT_LT (unloadMs, unloadBoundMs);

    // The write is still held: its thread lives on, given up on.
    EXPECT_EQ (midi.writesHeldByTheWedge(), 1);
    EXPECT_EQ (MidiSender::getNumThreadsAlive(), 1);
    EXPECT_TRUE (MidiSender::allIdle()) << "nothing of the unloaded plug-in is still on its way";

    if (letsGo)
    {
        // It ends on its own: the held write goes through, nothing after it.
        const auto sentBefore = midi.getTransmitted (synth.toSynth).size();
        midi.wedgeOutputs (false);
        EXPECT_TRUE (waitFor ([] { return MidiSender::getNumThreadsAlive() == 0; }));
        EXPECT_EQ (midi.getTransmitted (synth.toSynth).size(), sentBefore + 1);
    }

    std::fflush (nullptr);
}
