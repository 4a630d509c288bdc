#include "AllocationCounter.h"
#include "HostStateChunks.h"
#include "ParameterTable.h"
#include "ProcessorRig.h"
#include "SettingsFiles.h"
#include "ThreadRole.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <utility>

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

// The host's view of the parameters when the EditBuffer is replaced as a
// whole: one refresh, on the message thread, after which the host holds
// every value the plug-in holds; no gestures, and nothing for a single
// parameter change, which reports itself.

namespace
{
constexpr int mappedHostParameters = 618;   // the program bytes of both layers

bool hostHoldsEveryValue (ProcessorRig& rig)
{
    for (int h = 0; h < mappedHostParameters; ++h)
        if (rig.host.heldValue (h) != rig.processor->getParameter (h))
            return false;

    return true;
}

// Runs the message loop until the host has had `refreshes` refreshes and
// holds every value; then a while longer, in which a refresh too many would
// show (the counts that follow are exact).
bool refreshed (ProcessorRig& rig, int refreshes = 1)
{
    const bool came = rig.runMessageLoopUntil ([&] { return rig.host.displayUpdates.load() >= refreshes && hostHoldsEveryValue (rig); });
    rig.runMessageLoop (100);
    return came;
}

// Every program byte the host lists reads as the plug-in's own value.
void expectHostHoldsEveryValue (ProcessorRig& rig)
{
    for (int h = 0; h < mappedHostParameters; ++h)
    {
        const auto held = rig.host.heldValue (h);
        ASSERT_TRUE (held.has_value()) << rig.processor->getParameterName (h);
        ASSERT_EQ (*held, rig.processor->getParameter (h)) << rig.processor->getParameterName (h);
    }
}

// Restores a session saved while program 6 was edited.
void restoreASessionEditingProgram6 (ProcessorRig& rig)
{
    juce::MemoryBlock state;
    rig.processor->getStateInformation (state);
    const auto slot6 = rig.model().getProgramBankSlot (6);
    state.copyFrom (slot6.getData(), (int) HostStateChunks::bankSlotsEnd, slot6.getSize());
    state[HostStateChunks::bankChunkSize - 1] = 6;
    rig.processor->setStateInformation (state.getData(), (int) state.getSize());
}

// The first host parameter whose program byte differs in two programs.
int firstHostParameterDiffering (const juce::MemoryBlock& a, const juce::MemoryBlock& b)
{
    int h = 0;

    while (h < mappedHostParameters - 1 && a[(size_t) ParameterTable::get().getParameterForHostIndex (h)]
                                           == b[(size_t) ParameterTable::get().getParameterForHostIndex (h)])
        ++h;

    return h;
}

int gesturesOtherThan (const RecordingHost& host, int hostIndex)
{
    int n = 0;

    for (const auto& event : host.events)
        n += event.fromFirstOccurrenceOf (" ", false, false).getIntValue() != hostIndex ? 1 : 0;

    return n;
}

// A rig whose host already heard of every value once, as a host that has run
// the plug-in for a while.
struct RefreshRig : ProcessorRig
{
    RefreshRig()
    {
        processor->setCurrentProgram (0);
        EXPECT_TRUE (refreshed (*this));
        host.forget();
    }
};

// Every path that replaces the EditBuffer as a whole refreshes the host once.
struct Replacement
{
    const char* name;
    std::function<void (RefreshRig&)> replace;
    bool reportsProgramNumber;   // a program change from the synthesizer moves "Program No." too
    bool bringsProgramNames = false;   // a bank restored tells the host its program names changed, once more
};

juce::MemoryBlock programStateChunk (const SimulatedProphet12::Bytes& program)
{
    juce::MemoryBlock chunk;
    VarnixAudioProcessor::makeProgramStateChunk (juce::MemoryBlock (program.data(), program.size()), chunk);
    return chunk;
}

const auto anotherProgram = SimulatedProphet12::makeProgram (6, 60);

const Replacement replacements[] = {
    { "host program change", [] (RefreshRig& rig) { rig.processor->setCurrentProgram (5); }, false },
    { "program state chunk", [] (RefreshRig& rig) {
          const auto chunk = programStateChunk (anotherProgram);
          rig.processor->setCurrentProgramStateInformation (chunk.getData(), (int) chunk.getSize());
      }, false },
    { "bank state chunk", [] (RefreshRig& rig) {
          // A state whose sound being edited is another program, in host program 12.
          juce::MemoryBlock state;
          rig.processor->getStateInformation (state);
          state.copyFrom (anotherProgram.data(), (int) HostStateChunks::bankSlotsEnd, anotherProgram.size());
          state[HostStateChunks::bankChunkSize - 1] = 12;
          rig.processor->setStateInformation (state.getData(), (int) state.getSize());
      }, false, true },
    { "bank state chunk of the programs alone", [] (RefreshRig& rig) {
          // The current host program's slot is another program; no sound being edited follows the slots.
          juce::MemoryBlock state;
          rig.processor->getStateInformation (state);
          const auto slot = (size_t) rig.processor->getCurrentProgram() * 1024;
          state.copyFrom (anotherProgram.data(), (int) (HostStateChunks::bankHeaderSize + slot), anotherProgram.size());
          rig.processor->setStateInformation (state.getData(), (int) HostStateChunks::bankSlotsEnd);
      }, false, true },
    { "start-up preset", [] (RefreshRig& rig) {
          TempSettingsFolder::put (SettingsFiles::getStartupPresetFile(), programStateChunk (anotherProgram));
          ASSERT_TRUE (rig.model().loadStartupPresetFile());
      }, false },
    { "edit-buffer dump from the synthesizer", [] (RefreshRig& rig) {
          rig.synth.sendRaw (SimulatedProphet12::makeEditBufferDump (0x2b, anotherProgram));
          rig.settle();
      }, false },
    { "program dump from the synthesizer", [] (RefreshRig& rig) {
          rig.synth.sendRaw (SimulatedProphet12::makeProgramDump (0x2b, 2, 10, anotherProgram));
          rig.settle();
      }, false },
    { "program change from the synthesizer", [] (RefreshRig& rig) {
          rig.model().selectProgram (0, false, false);   // slot 0 of user bank 1 as on the synthesizer
          ASSERT_TRUE (refreshed (rig));
          rig.host.forget();
          rig.synth.sendProgramChange (8);
          rig.settle();
      }, true },
};
}

TEST (HostRefresh, EveryReplacementOfTheEditBufferBringsTheHostsValuesAlongOnce)
{
    for (const auto& replacement : replacements)
    {
        SCOPED_TRACE (replacement.name);
        RefreshRig rig;
        replacement.replace (rig);
        EXPECT_TRUE (refreshed (rig));

        EXPECT_EQ (rig.host.displayUpdates.load(), replacement.bringsProgramNames ? 2 : 1);
        EXPECT_FALSE (rig.host.changes.empty()) << "the sound changed, and the host heard of it";
        expectHostHoldsEveryValue (rig);

        if (replacement.reportsProgramNumber)
        {
            EXPECT_EQ (gesturesOtherThan (rig.host, 618), 0) << "only the program number opens a gesture";
        }
        else
        {
            EXPECT_TRUE (rig.host.events.empty()) << "the host edited nothing";
            EXPECT_TRUE (rig.sent().empty()) << "nothing goes to the synthesizer";
        }
    }
}

// A host hands each of its edits to the processor a second time in a later
// block, and hands the values the plug-in reports back the same way. When
// the host changed programs or restored a session in between (the report of
// the program it chose first may reach it only after the restore), such a
// late value is no edit: the new sound stays as it is, and nothing goes to
// the synthesizer.
TEST (HostRefresh, AValueTheHostHeldBeforeTheSoundWasReplacedArrivingLateLeavesTheNewSoundAlone)
{
    const auto& table = ParameterTable::get();
    const std::pair<const char*, std::function<void (RefreshRig&)>> replacements[] = {
        { "program change", [] (RefreshRig& rig) { rig.processor->setCurrentProgram (6); } },
        { "session restored", restoreASessionEditingProgram6 },
    };

    for (const auto& [replacement, replace] : replacements)
    {
        for (bool theHostsOwnEdit : { true, false })
        {
            SCOPED_TRACE (juce::String (replacement) + (theHostsOwnEdit ? ": the host's own edit, delivered again"
                                                                        : ": the host's echo of a report"));
            RefreshRig rig;
            rig.processor->setCurrentProgram (5);
            ASSERT_TRUE (refreshed (rig));

            const auto slot5 = rig.model().getProgramBankSlot (5), slot6 = rig.model().getProgramBankSlot (6);
            const int h = firstHostParameterDiffering (slot5, slot6), p = table.getParameterForHostIndex (h);

            // What the host holds for it: its own edit, or the refresh's report.
            float held = rig.processor->getParameter (h);

            if (theHostsOwnEdit)
            {
                held = held < 0.5f ? 0.8f : 0.2f;
                rig.processor->setParameter (h, held);
                ASSERT_NE (rig.model().getParameterValue (p), (int) (juce::uint8) slot5[(size_t) p]);
            }

            replace (rig);
            rig.settle();
            ASSERT_EQ (rig.model().getEditBuffer(), slot6);
            rig.forgetSent();
            rig.takeCommands();

            std::thread audio ([&] { rig.processor->setParameter (h, held); });
            audio.join();
            rig.processor->applyHostEdits();

            EXPECT_EQ (rig.model().getEditBuffer(), slot6);
            EXPECT_TRUE (rig.sent().empty());
            EXPECT_TRUE (rig.takeCommands().isEmpty());

            // The refresh then tells the host the new sound.
            EXPECT_TRUE (rig.runMessageLoopUntil ([&] { return hostHoldsEveryValue (rig); }));
            expectHostHoldsEveryValue (rig);
        }
    }
}

// The host takes a block's values after the previous block ended, and a
// refresh may tell it newer ones before that block reaches the processor
// (several, when the audio thread is held up between taking its values and
// handing them over): the block then carries a value the host held a moment
// ago. On the thread that runs the blocks, such a value is no edit until the
// next block has ended; after that it is the host's edit again.
TEST (HostRefresh, ABlocksCopyOfAValueTheHostHeldBeforeTheLatestRefreshIsNoEdit)
{
    const auto& table = ParameterTable::get();

    // The programs whose refreshes come after the host took program 5's value.
    for (const auto& later : { std::vector<int> { 6 }, std::vector<int> { 6, 7, 8 } })
    {
        SCOPED_TRACE ("refreshes after the copy: " + juce::String ((int) later.size()));
        RefreshRig rig;
        rig.processor->setPlayConfigDetails (2, 2, 44100.0, 512);
        rig.processor->prepareToPlay (44100.0, 512);

        // The host's audio thread: one thread running blocks and the values in them.
        juce::ThreadPool audioThread (1);
        const auto onAudioThread = [&] (std::function<void()> work)
        {
            audioThread.addJob (std::move (work));

            for (int ms = 0; ms < 60000 && audioThread.getNumJobs() > 0; ++ms)
                juce::Thread::sleep (1);
        };
        const auto block = [&] {
            juce::AudioBuffer<float> audio (2, 512);
            juce::MidiBuffer midi;
            rig.processor->processBlock (audio, midi);
        };

        onAudioThread (block);
        rig.processor->setCurrentProgram (5);
        ASSERT_TRUE (refreshed (rig));

        // A parameter whose value in program 5 differs from those of the
        // programs before and after it.
        const auto slot5 = rig.model().getProgramBankSlot (5), last = rig.model().getProgramBankSlot (later.back());
        int h = 0;

        for (; h < mappedHostParameters; ++h)
        {
            const auto p = (size_t) table.getParameterForHostIndex (h);
            bool differs = slot5[p] != rig.model().getProgramBankSlot (0)[p];

            for (const int program : later)
                differs = differs && slot5[p] != rig.model().getProgramBankSlot (program)[p];

            if (differs)
                break;
        }

        ASSERT_LT (h, mappedHostParameters);
        const int p = table.getParameterForHostIndex (h);
        const float toldForProgram5 = rig.processor->getParameter (h);

        // The host took program 5's value for the next block; the later
        // programs' refreshes came before that block reached the processor.
        for (int i = 0; i < (int) later.size(); ++i)
        {
            rig.processor->setCurrentProgram (later[(size_t) i]);
            ASSERT_TRUE (refreshed (rig, 2 + i));
        }

        ASSERT_EQ (rig.host.heldValue (h), rig.processor->getParameter (h));
        rig.forgetSent();

        onAudioThread ([&] { rig.processor->setParameter (h, toldForProgram5); });
        rig.processor->applyHostEdits();
        EXPECT_EQ (rig.model().getEditBuffer(), last);
        EXPECT_TRUE (rig.sent().empty());

        // A block later the same value is the host's edit.
        onAudioThread (block);
        onAudioThread ([&] { rig.processor->setParameter (h, toldForProgram5); });
        rig.processor->applyHostEdits();
        EXPECT_EQ (rig.model().getParameterValue (p), (int) (juce::uint8) slot5[(size_t) p]);

        rig.processor->releaseResources();
    }
}

// A first start whose host chooses a program at once and then hands back, in
// its blocks and from its message thread, every value it read at load
// (hosts re-send their controls): those are values it held from the start,
// no edits. The program keeps its sound, nothing goes to the synthesizer,
// and a save keeps the program's slot as it was.
TEST (HostRefresh, AHostThatChoosesAProgramAtOnceAndHandsBackWhatItReadAtLoadEditsNothing)
{
    constexpr int program = 42;

    for (const bool inABlock : { true, false })
    {
        SCOPED_TRACE (inABlock ? "on the audio thread" : "on the message thread");
        ProcessorRig rig;
        std::vector<float> readAtLoad;

        for (int h = 0; h < mappedHostParameters; ++h)
            readAtLoad.push_back (rig.processor->getParameter (h));

        const auto slot = rig.model().getProgramBankSlot (program);
        rig.forgetSent();
        rig.processor->setCurrentProgram (program);

        const auto handBack = [&] {
            for (int h = 0; h < mappedHostParameters; ++h)
                rig.processor->setParameter (h, readAtLoad[(size_t) h]);
        };

        if (inABlock)
        {
            std::thread audio (handBack);
            audio.join();
        }
        else
        {
            handBack();
        }

        rig.processor->applyHostEdits();
        rig.runMessageLoop (100);

        EXPECT_EQ (rig.model().getEditBuffer(), slot);
        EXPECT_TRUE (rig.sent().empty());

        juce::MemoryBlock state;
        rig.processor->getStateInformation (state);
        EXPECT_EQ (juce::MemoryBlock (static_cast<const char*> (state.getData()) + HostStateChunks::bankHeaderSize + (size_t) program * 1024, 1024), slot);
    }
}

// The host hands its values over in every block, also while it bypasses the
// plug-in (JUCE's VST3 wrapper then calls processBlockBypassed), and the
// synthesizer still follows them: automation that goes from a baseline to a
// bump and back ends on the baseline, in the model and on the synthesizer.
// The blocks that end the host's periods are this instance's own: another
// instance's blocks on the same thread end none of them.
TEST (HostRefresh, AutomationBackToItsBaselineEndsOnItInEveryKindOfBlock)
{
    constexpr int lpfFreq = 85, baseline = 24, bump = 108;
    const auto& table = ParameterTable::get();
    const int h = table.getHostIndex (lpfFreq);
    const auto hostValue = [&] (int value) { return (float) value / (float) table.getMaximum (lpfFreq); };

    for (const bool bypassed : { false, true })
    {
        for (const bool twoInstances : { false, true })
        {
            SCOPED_TRACE (juce::String (bypassed ? "processBlockBypassed" : "processBlock")
                          + (twoInstances ? ", two instances on one thread" : ", one instance"));
            RefreshRig rig;
            auto& processor = *rig.processor;
            VarnixAudioProcessor other;

            for (auto* p : { &processor, &other })
            {
                p->setPlayConfigDetails (2, 2, 44100.0, 512);
                p->prepareToPlay (44100.0, 512);
            }

            ASSERT_NE (rig.model().getParameterValue (lpfFreq), baseline);
            ASSERT_NE (rig.model().getParameterValue (lpfFreq), bump);
            rig.forgetSent();

            juce::ThreadPool audioThread (1);
            const auto onAudioThread = [&] (std::function<void()> work)
            {
                audioThread.addJob (std::move (work));

                for (int ms = 0; ms < 10000 && audioThread.getNumJobs() > 0; ++ms)
                    juce::Thread::sleep (1);
            };

            // The host played the plug-in on this thread before it bypassed
            // it; or another instance played there.
            onAudioThread ([&] {
                juce::AudioBuffer<float> audio (2, 512);
                juce::MidiBuffer midi;
                (twoInstances ? other : processor).processBlock (audio, midi);
            });

            for (const int value : { baseline, bump, baseline })
            {
                onAudioThread ([&] {
                    juce::AudioBuffer<float> audio (2, 512);
                    juce::MidiBuffer midi;

                    if (twoInstances)
                        other.processBlock (audio, midi);

                    processor.setParameter (h, hostValue (value));

                    if (bypassed)
                        processor.processBlockBypassed (audio, midi);
                    else
                        processor.processBlock (audio, midi);
                });
            }

            processor.applyHostEdits();
            rig.runMessageLoop (50);
            EXPECT_EQ (rig.model().getParameterValue (lpfFreq), baseline);

            rig.settle();
            EXPECT_EQ ((int) rig.synth.getEditBuffer()[(size_t) lpfFreq], baseline);

            for (auto* p : { &processor, &other })
                p->releaseResources();
        }
    }
}

// A program change from the synthesizer tells the host of the program
// number on the MIDI input thread, while the message thread tells it the new
// sound's values: a host takes listener calls from several threads at once.
// At 500 program changes a second every call is recorded.
TEST (HostRefresh, AFloodOfProgramChangesFromTheSynthesizerReachesTheHostFromTwoThreadsAtOnce)
{
    RefreshRig rig;
    rig.model().selectProgram (0, false, false);
    ASSERT_TRUE (refreshed (rig));
    rig.host.forget();

    constexpr int programChanges = 300;
    std::atomic<bool> allSent { false };
    std::thread synthesizer ([&] {
        for (int i = 0; i < programChanges; ++i)
        {
            rig.synth.sendProgramChange (i % 2 == 0 ? 8 : 9);
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }

        allSent = true;
    });

    while (! allSent)
        rig.runMessageLoop (5);

    synthesizer.join();
    rig.settle();
    EXPECT_TRUE (rig.runMessageLoopUntil ([&] { return hostHoldsEveryValue (rig); }));

    const auto events = rig.host.events.snapshot();
    const auto programNumber = juce::String (ParameterTable::get().getHostIndex (MidiCntrState::programNumberIndex));
    EXPECT_EQ (std::count (events.begin(), events.end(), "begin " + programNumber), programChanges);
    EXPECT_EQ (std::count (events.begin(), events.end(), "end " + programNumber), programChanges);
    expectHostHoldsEveryValue (rig);
}

TEST (HostRefresh, ASingleParameterChangeReportsItselfAndRefreshesNothing)
{
    RefreshRig rig;
    const int byte = 76;
    rig.synth.turnNrpn (ParameterTable::get().getNrpn (byte), 3);
    rig.settle();
    EXPECT_TRUE (rig.runMessageLoopUntil ([&] { return ! rig.host.changes.empty(); }));
    rig.runMessageLoop (100);   // a refresh, or a second report, would show by now

    EXPECT_EQ (rig.host.displayUpdates.load(), 0);
    ASSERT_EQ (rig.host.changes.size(), 1u);
    EXPECT_EQ (rig.host.changes[0].first, ParameterTable::get().getHostIndex (byte));
}

TEST (HostRefresh, ReplacementsInABurstMakeOneRefreshThatTellsOnlyWhatChanged)
{
    RefreshRig rig;
    rig.processor->setCurrentProgram (5);
    rig.processor->setCurrentProgram (6);
    rig.processor->setCurrentProgram (5);
    EXPECT_TRUE (refreshed (rig));

    EXPECT_EQ (rig.host.displayUpdates.load(), 1);
    expectHostHoldsEveryValue (rig);

    // Values that slot 5 shares with slot 0 were not told again.
    int differing = 0;
    const auto slot0 = rig.model().getProgramBankSlot (0), slot5 = rig.model().getProgramBankSlot (5);

    for (int h = 0; h < mappedHostParameters; ++h)
    {
        const int p = ParameterTable::get().getParameterForHostIndex (h);
        differing += slot0[(size_t) p] != slot5[(size_t) p] ? 1 : 0;
    }

    EXPECT_LE ((int) rig.host.changes.size(), differing);
    EXPECT_TRUE (rig.host.events.empty());
}

TEST (HostRefresh, AProgramChangeOnTheAudioThreadIsHandedOverWithoutAllocating)
{
    RefreshRig rig;
    rig.processor->setPlayConfigDetails (2, 2, 44100.0, 512);
    rig.processor->prepareToPlay (44100.0, 512);
    rig.runMessageLoop (100);
    rig.host.forget();

    // Host automation of "Program No." while the host plays.
    std::thread audio ([&] { rig.processor->setParameter (618, 120.0f / 791.0f); });
    audio.join();
    EXPECT_EQ (rig.host.displayUpdates.load(), 0) << "nothing happens on the audio thread";

    EXPECT_TRUE (refreshed (rig));
    EXPECT_EQ (rig.host.displayUpdates.load(), 1);
    expectHostHoldsEveryValue (rig);

    // The hand-over itself: a flag.
    int allocations = -1;
    std::thread measured ([&] {
        const ThreadRole::Scope role (ThreadRole::Role::audio);
        allocations = allocationsDuring ([&] { rig.model().postCommand (makeCommand (CommandFamily::EditBufferChanged)); });
    });
    measured.join();
    EXPECT_EQ (allocations, 0);

    rig.processor->releaseResources();
}

// A host without the plug-in's window (Ardour) hands its edits over only in
// its next block, so its edit may come while the refresh's report of the same
// parameter is on its way, read from the model that does not have the edit
// yet: the host keeps the report over its own edit. Once the edit is applied,
// by the message thread or by a save on a thread of the host's, the host is
// told it from the message thread (a report from the host's thread would
// reach it only with its next block, after what the message thread tells it
// meanwhile): host and model end on the edit's value.
TEST (HostRefresh, AnEditWaitingWhileTheRefreshToldTheHostAnotherValueIsToldOnceApplied)
{
    const auto& table = ParameterTable::get();
    const std::pair<const char*, std::function<void (RefreshRig&)>> replacements[] = {
        { "host program change", [] (RefreshRig& rig) { rig.processor->setCurrentProgram (6); } },
        { "host program change from a worker thread", [] (RefreshRig& rig) {
              std::thread worker ([&] { rig.processor->setCurrentProgram (6); });
              worker.join();
          } },
        { "session restored", restoreASessionEditingProgram6 },
    };

    for (const auto& [replacement, replace] : replacements)
    for (bool savedOnAHostThread : { false, true })
    {
        SCOPED_TRACE (juce::String (replacement) + (savedOnAHostThread ? ", the edit applied by a save on a thread of the host's"
                                                                       : ", the edit applied by the message thread"));
        RefreshRig rig;
        const auto slot0 = rig.model().getProgramBankSlot (0), slot6 = rig.model().getProgramBankSlot (6);
        const int h = firstHostParameterDiffering (slot0, slot6), p = table.getParameterForHostIndex (h);
        ASSERT_GE (table.getMinimum (p), 0);

        // A byte on the parameter's grid that neither program holds.
        int byte = table.getMaximum (p);
        while (byte == (int) (juce::uint8) slot0[(size_t) p] || byte == (int) (juce::uint8) slot6[(size_t) p])
            --byte;
        const float edit = (float) byte / (float) table.getMaximum (p);

        // The host's edit in its next block, made before the refresh's report
        // of the parameter reaches it.
        std::atomic<bool> edited { false };
        std::atomic<int> reportsOffTheMessageThread { 0 };
        rig.host.beforeAReportLands = [&] (int index, float) {
            if (index != h)
                return;

            if (! juce::MessageManager::existsAndIsCurrentThread())
                ++reportsOffTheMessageThread;

            if (edited.exchange (true))
                return;

            rig.host.edited (h, edit);
            std::thread audio ([&] { rig.processor->setParameter (h, edit); });
            audio.join();

            if (savedOnAHostThread)
            {
                std::thread save ([&] { juce::MemoryBlock state; rig.processor->getStateInformation (state); });
                save.join();
                EXPECT_EQ (rig.model().getParameterValue (p), byte);
            }
        };

        replace (rig);

        EXPECT_TRUE (rig.runMessageLoopUntil ([&] {
            return edited.load() && rig.model().getParameterValue (p) == byte && rig.host.heldValue (h) == std::optional<float> (edit);
        }));
        rig.runMessageLoop (100);
        rig.host.beforeAReportLands = nullptr;
        EXPECT_EQ (rig.model().getParameterValue (p), byte);
        EXPECT_EQ (reportsOffTheMessageThread.load(), 0);
        expectHostHoldsEveryValue (rig);
    }
}

// A host program change handed over from a thread of the host's is its
// program at once, also when the message thread asks before the model took
// it: JUCE's VST3 wrapper compares that answer with the host's program
// parameter, and an older answer makes it set the parameter back and ask the
// host to read every value again from the edit controller. Asking leaves
// the audio thread's copy on the host's choice, so a change back to the
// model's program, which the wrapper makes only when the answer differs,
// is not lost.
TEST (HostRefresh, AHostProgramChangeStillWaitingIsTheCurrentProgramOnEveryThread)
{
    RefreshRig rig;
    std::thread worker ([&] { rig.processor->setCurrentProgram (9); });
    worker.join();

    EXPECT_EQ (rig.processor->getCurrentProgram(), 9) << "on the message thread";

    // The host chooses program 0 again, as JUCE's wrapper hands a program over.
    int seenByTheHost = -1;
    std::thread back ([&] {
        seenByTheHost = rig.processor->getCurrentProgram();

        if (seenByTheHost != 0)
            rig.processor->setCurrentProgram (0);
    });
    back.join();
    EXPECT_EQ (seenByTheHost, 9);

    EXPECT_TRUE (rig.runMessageLoopUntil ([&] { return rig.processor->getCurrentProgram() == 0 && hostHoldsEveryValue (rig); }));
    rig.runMessageLoop (100);
    EXPECT_EQ (rig.model().getCurrentHostProgram(), 0);
    EXPECT_EQ (rig.model().getEditBuffer(), rig.model().getProgramBankSlot (0));
    expectHostHoldsEveryValue (rig);
}

// A host may change programs from a worker thread while it is stopped
// (never prepared to play): the refresh still comes, from the message thread.
TEST (HostRefresh, AProgramChangeFromAWorkerThreadWhileTheHostIsStoppedRefreshesTheHost)
{
    RefreshRig rig;
    std::thread worker ([&] { rig.processor->setCurrentProgram (9); });
    worker.join();

    EXPECT_TRUE (refreshed (rig));

    EXPECT_EQ (rig.host.displayUpdates.load(), 1);
    expectHostHoldsEveryValue (rig);
    EXPECT_TRUE (rig.host.events.empty());
}

// A host hands every value it was told back to the processor in its next
// block, on the audio thread. A stored byte the host cannot represent (above
// the maximum, below a positive minimum) comes back standing for another
// byte: that echo changes nothing and sends nothing, while the host's own
// edits of such a parameter still go out.
TEST (HostRefresh, TheHostsEchoOfARefreshLeavesTheSoundAndTheWireAlone)
{
    constexpr int program = 7, lpfFreq = 85, bpm = 256;   // "LPF Freq" 0..164, "BPM" 30..250
    const auto& table = ParameterTable::get();
    RefreshRig rig;

    {
        auto bytes = rig.model().getProgramBankSlot (program);
        bytes[lpfFreq] = static_cast<char> (200);   // a byte outside its range
        bytes[bpm] = 0;
        const juce::ScopedLock sl (rig.model().lock);
        rig.model().programBank->setProgramBytes (program, bytes);
    }

    rig.processor->setCurrentProgram (program);
    ASSERT_TRUE (refreshed (rig));
    ASSERT_EQ (rig.host.displayUpdates.load(), 1);
    ASSERT_EQ (rig.host.heldValue (table.getHostIndex (lpfFreq)), 1.0f);
    ASSERT_EQ (rig.host.heldValue (table.getHostIndex (bpm)), 0.0f);

    const auto sound = rig.model().getEditBuffer();
    const auto told = rig.host.changes.snapshot();
    rig.forgetSent();
    rig.takeCommands();

    std::thread audio ([&] {
        for (auto [hostIndex, value] : told)
            rig.processor->setParameter (hostIndex, value);
    });
    audio.join();
    rig.runMessageLoop (100);

    EXPECT_EQ (rig.model().getEditBuffer(), sound);
    EXPECT_TRUE (rig.sent().empty());
    EXPECT_TRUE (rig.takeCommands().isEmpty());

    // The host's own edits of both parameters.
    std::thread edit ([&] {
        rig.processor->setParameter (table.getHostIndex (lpfFreq), 0.5f);
        rig.processor->setParameter (table.getHostIndex (bpm), 0.5f);
    });
    edit.join();
    rig.processor->applyHostEdits();
    rig.settle();

    EXPECT_EQ (rig.model().getParameterValue (lpfFreq), 82);
    EXPECT_EQ (rig.model().getParameterValue (bpm), 125);
    const auto nrpn = rig.synth.getReceivedNrpn();
    ASSERT_EQ (nrpn.size(), 2u);
    EXPECT_EQ (nrpn[0].number, table.getNrpn (lpfFreq));
    EXPECT_EQ (nrpn[0].value, 82);
    EXPECT_EQ (nrpn[1].number, table.getNrpn (bpm));
    EXPECT_EQ (nrpn[1].value, 125);
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE
