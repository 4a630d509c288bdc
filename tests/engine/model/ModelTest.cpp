/*
 * Tests for MidiCntrState, the model behind the editor. They check what it holds at start-up, how
 * listeners are registered and removed (also while another thread posts), and how the command
 * queue collects codes from any thread until takeCommands drains them in order. They also cover
 * parameter reads and writes with the special indexes 1024..1029, splitting flat program numbers
 * into bank and program, display names, and selecting, storing and loading programs. Each test
 * builds its own model, and most first drain the start-up code so later checks see only the codes
 * their own calls queued.
 */
#include "MidiCntrState.h"
#include "DSI_Program.h"
#include "ModelHelpers.h"
#include <gtest/gtest.h>
#include <atomic>
#include <thread>

using namespace ModelHelpers;

namespace
{
// Counts commandPosted calls. The counter is atomic because in one test a poster thread increments
// it while the test thread reads it.
struct CountingListener : public MidiCntrStateListener
{
    void commandPosted (MidiCntrState&) override { ++calls; }
    std::atomic<int> calls { 0 };
};
}

TEST (Model, StartsWithEightNamedBanksAndTheProgramBank)
{
    MidiCntrState model;
    ASSERT_EQ (model.synthBanks.size(), 8);
    EXPECT_EQ (model.synthBanks[0]->name, "User Bank 1");
    EXPECT_EQ (model.synthBanks[7]->name, "Factory Bank 4");
    EXPECT_EQ (model.programBank->name, "Program Bank");
    for (auto* bank : model.synthBanks)
        EXPECT_EQ (bank->data.getSize(), Bank_Program::bankBytes);
    // Global parameters take 100 bytes and the app settings 400, whatever they contain.
    EXPECT_EQ (model.globalParameters.getSize(), 100u);
    EXPECT_EQ (model.appSettings.getSize(), 400u);
    EXPECT_EQ (model.programBank->data, model.synthBanks[4]->data);   // a copy of factory bank 1
}

// Without a start-up preset the model starts as if the host had chosen its
// program 0: a real sound, never 1024 zero bytes. The first main window
// hears of it; nothing goes to the synthesizer.
TEST (Model, AFirstStartWithoutAStartupPresetEditsHostProgramZero)
{
    MidiCntrState model;
    EXPECT_EQ (model.getCurrentHostProgram(), 0);
    EXPECT_EQ (model.getEditBuffer(), model.getProgramBankSlot (0));
    EXPECT_EQ (model.getProgramBankSlot (0), model.getSynthBankProgram (4, 0));
    EXPECT_FALSE (model.programBank->getCurrentProgramName().trim().isEmpty());

    // Construction queues exactly one code, editBufferChanged. This is why the other tests drain
    // the queue before checking their own codes.
    EXPECT_EQ (takeCommands (model), juce::Array<CommandCode> (editBufferChanged));
}

// Adding the same listener twice must not register it twice, so one post gives one call. After
// removal a post gives none.
TEST (Model, ListenerRegisteredTwiceIsCalledOnceAndNeverAfterRemoval)
{
    MidiCntrState model;
    CountingListener listener;
    model.addMidiCntrStateListener (&listener);
    model.addMidiCntrStateListener (&listener);
    model.postCommand (editBufferChanged);
    EXPECT_EQ (listener.calls, 1);

    model.removeMidiCntrStateListener (&listener);
    model.postCommand (editBufferChanged);
    EXPECT_EQ (listener.calls, 1);
}

// The poster thread posts without pause while the test removes the listener. Once removal has
// returned, the count must stay frozen.
TEST (Model, ARemovedListenerIsNotCalledByAnotherThread)
{
    MidiCntrState model;
    CountingListener listener;
    model.addMidiCntrStateListener (&listener);

    std::atomic<bool> stop { false };
    std::thread poster ([&] { while (! stop) model.postCommand (bankChanged); });

    // Waiting for 100 calls proves the poster is running and calling the listener before removal
    // is tried.
    while (listener.calls < 100)
        std::this_thread::yield();

    model.removeMidiCntrStateListener (&listener);
    const int callsAtRemoval = listener.calls;
    for (int i = 0; i < 1000; ++i)
        std::this_thread::yield();
    EXPECT_EQ (listener.calls, callsAtRemoval);

    // The poster only stops on this flag, so it must be set before join or join would wait
    // forever.
    stop = true;
    poster.join();
}

// Three threads each post 5000 codes carrying their thread number in the field and a running count
// 0..4999 as payload. The codes of different threads may interleave freely, but each thread's
// payloads must come out in sequence.
TEST (Model, CodesFromSeveralThreadsArriveWholeAndInEachThreadsOrder)
{
    MidiCntrState model;
    takeCommands (model);   // the start-up's
    constexpr int perThread = 5000;
    std::vector<std::thread> threads;

    for (uint32_t t = 0; t < 3; ++t)
        threads.emplace_back ([&model, t] {
            for (uint32_t i = 0; i < (uint32_t) perThread; ++i)
                model.postCommand (makeCommand (CommandFamily::BankReceiveStep, t, i));
        });

    juce::Array<CommandCode> codes;
    for (auto& thread : threads)
    {
        // Draining while other threads are still posting exercises takeCommands against concurrent
        // postCommand calls. Codes taken here and in the final call are appended to the same
        // array.
        model.takeCommands (codes);   // take while others still post
        thread.join();
    }
    model.takeCommands (codes);

    // Exactly 15000 codes means none was lost or doubled across the concurrent takes.
    ASSERT_EQ (codes.size(), 3 * perThread);
    // next[t] is the payload expected next from thread t. Any gap or reordering within a thread
    // fails the payload check below.
    uint32_t next[3] = { 0, 0, 0 };
    for (auto code : codes)
    {
        ASSERT_EQ (commandFamily (code), (uint32_t) CommandFamily::BankReceiveStep);
        const auto t = commandField (code);
        ASSERT_LT (t, 3u);
        ASSERT_EQ (commandPayload (code), next[t]++);
    }
}

// postCommand and postStateCommand feed one queue and keep the order of posting.
TEST (Model, CodesWaitInOrderUntilSomeoneTakesThem)
{
    MidiCntrState model;
    takeCommands (model);   // the start-up's
    model.postCommand (editBufferChanged);
    model.postCommand (bankChanged);
    model.postStateCommand (makeCommand (CommandFamily::KeyCommand, 0, 726));
    const auto codes = takeCommands (model);
    ASSERT_EQ (codes.size(), 3);
    // The raw values pin the bit layout of the codes, so any change to the encoding fails here.
    EXPECT_EQ (codes[0], 0x11000000u);
    EXPECT_EQ (codes[1], 0x19000000u);
    EXPECT_EQ (codes[2], 0x210002d6u);
    // Taking empties the queue, so a second take right after finds nothing.
    EXPECT_TRUE (takeCommands (model).isEmpty());
}

// Indexes outside 0..1029 are ignored on write and read back as 0.
TEST (Model, ParameterValues)
{
    MidiCntrState model;
    model.setParameterValue (1030, 5);
    model.setParameterValue (-1, 5);
    EXPECT_EQ (model.getParameterValue (1030), 0);
    EXPECT_EQ (model.getParameterValue (-1), 0);

    model.setParameterValue (100, 200);
    EXPECT_EQ (model.getParameterValue (100), 200);
    model.setParameterValue (612, 0x1ff);   // only the low 8 bits are stored
    EXPECT_EQ (model.getParameterValue (612), 0xff);

    // Index 1024 is the flat program number. For 400, the bank is 400 / 99 = 4 and the program is
    // 400 - 396 = 4.
    model.setParameterValue (1024, 400);
    EXPECT_EQ (model.currentBank, 4);
    EXPECT_EQ (model.currentProgram, 4);
    EXPECT_EQ (model.getParameterValue (1024), 400);

    // Each special index gets index - 1000 as its value, so 1025 gets 25, 1026 gets 26 and so on.
    const int specials[] = { 1025, 1026, 1027, 1028, 1029 };
    for (int index : specials)
    {
        model.setParameterValue (index, index - 1000);
        EXPECT_EQ (model.getParameterValue (index), index - 1000);
    }
    // The sliders' values are the ones last sent; what they show is the screen's.
    EXPECT_EQ (model.latestSlider1, 25);
    EXPECT_EQ (model.latestSlider2, 26);
    EXPECT_EQ (model.latestSliderPress, 27);
    EXPECT_EQ (model.slider1, 0);
    EXPECT_EQ (model.sliderPress, 0);
}

// Bank is number / 99 and program is number % 99. For example, 791 gives 7 * 99 = 693, so bank 7,
// program 98.
TEST (Model, SplitProgramIndex)
{
    struct Case { int number, bank, program; };
    const Case cases[] = { { 98, 0, 98 }, { 99, 1, 0 }, { 396, 4, 0 }, { 791, 7, 98 }, { 0, 0, 0 } };

    MidiCntrState model;
    for (const auto& c : cases)
    {
        model.splitProgramIndex (c.number, -1, -1);
        EXPECT_EQ (model.currentBank, c.bank) << c.number;
        EXPECT_EQ (model.currentProgram, c.program) << c.number;
    }

    // 792 lies past the last program 791, so the second call must leave the 500 set by the first.
    model.splitProgramIndex (500, -1, -1);
    model.splitProgramIndex (792, -1, -1);
    EXPECT_EQ (model.getCurrentFlatProgram(), 500);

    // A negative number takes the bank and program passed after it, here 2 and 7.
    model.splitProgramIndex (-3, 2, 7);
    EXPECT_EQ (model.currentBank, 2);
    EXPECT_EQ (model.currentProgram, 7);
}

TEST (Model, ProgramDisplayName)
{
    MidiCntrState model;
    // The program name is the 16 bytes 402..417 of the block. They are read through uint8 so bytes
    // above 127 don't sign-extend into wrong characters.
    const auto factoryName = model.synthBanks[4]->getProgramBlock (4);
    juce::String name16;
    for (int i = 402; i < 418; ++i)
        name16 += (juce::juce_wchar) (juce::uint8) factoryName[(size_t) i];

    // 400 is bank 4, program 4, shown as "F 1" and the one-based "P 5", followed by the raw
    // 16-character name.
    EXPECT_EQ (model.programDisplayName (400), "F 1: P 5 " + name16);
    model.synthBanks[0]->renameProgram (0, "Mine");
    // A shorter name is padded with spaces to 16 characters.
    EXPECT_EQ (model.programDisplayName (0), "U 1: P 1 Mine            ");
    // 199 is bank 2, program 1, shown one-based as U 3 and P 2.
    EXPECT_TRUE (model.programDisplayName (199).startsWith ("U 3: P 2 "));
    // A number past 791 gives an empty name.
    EXPECT_EQ (model.programDisplayName (792), "");
}

// Selecting copies the slot's bytes into the edit buffer, records the flat number (2 * 99 + 10 =
// 208) and queues only editBufferChanged.
TEST (Model, SelectProgramCopiesTheSlotIntoTheEditBuffer)
{
    MidiCntrState model;
    model.synthBanks[2]->setProgramBytes (10, programNamed ("Selected"));
    takeCommands (model);

    model.selectProgram (2 * 99 + 10, false, false);
    EXPECT_EQ (model.getEditBuffer(), model.synthBanks[2]->getProgramBlock (10));
    EXPECT_EQ (model.getCurrentFlatProgram(), 208);
    EXPECT_EQ (takeCommands (model), juce::Array<CommandCode> (editBufferChanged));

    // Numbers outside 0..791 select nothing.
    const auto before = model.getEditBuffer();
    model.selectProgram (792, false, false);
    model.selectProgram (-1, false, false);
    EXPECT_EQ (model.getEditBuffer(), before);
    EXPECT_EQ (model.getCurrentFlatProgram(), 208);
    EXPECT_TRUE (takeCommands (model).isEmpty());
}

// With the first argument true, storeProgram writes into a synth bank slot and leaves the edit
// buffer alone, yet still queues bankChanged followed by editBufferChanged.
TEST (Model, StoreProgram)
{
    MidiCntrState model;
    takeCommands (model);
    const auto editBufferBefore = model.getEditBuffer();

    EXPECT_TRUE (model.storeProgram (true, 3, 98, programNamed ("Stored")));
    EXPECT_EQ (model.synthBanks[3]->getProgramName (98), "Stored");
    EXPECT_EQ (model.getEditBuffer(), editBufferBefore);
    const juce::Array<CommandCode> bankThenEdit { bankChanged, editBufferChanged };
    EXPECT_EQ (takeCommands (model), bankThenEdit);

    // With false, the bytes go to the program bank's current program, and only editBufferChanged
    // is queued.
    EXPECT_TRUE (model.storeProgram (false, 0, 0, programNamed ("Edited")));
    EXPECT_EQ (model.programBank->getCurrentProgramName().trimEnd(), "Edited");
    EXPECT_EQ (takeCommands (model), juce::Array<CommandCode> (editBufferChanged));

    // A bank outside 0..7 or a slot outside 0..98 is refused and changes nothing.
    juce::Array<juce::MemoryBlock> banksBefore;
    for (auto* bank : model.synthBanks)
        banksBefore.add (bank->data);

    EXPECT_FALSE (model.storeProgram (true, 8, 0, programNamed ("X")));
    EXPECT_FALSE (model.storeProgram (true, -1, 0, programNamed ("X")));
    EXPECT_FALSE (model.storeProgram (true, 0, 99, programNamed ("X")));
    for (int b = 0; b < 8; ++b)
        EXPECT_EQ (model.synthBanks[b]->data, banksBefore[b]);
    EXPECT_TRUE (takeCommands (model).isEmpty());
}

// The host program stays 0, and the program bank slot written before is reported as the current
// program. The load queues editBufferChanged.
TEST (Model, LoadCurrentProgram)
{
    MidiCntrState model;
    model.programBank->setProgramBytes (0, programNamed ("Host zero"));
    takeCommands (model);
    model.loadCurrentProgram();
    EXPECT_EQ (model.getCurrentHostProgram(), 0);
    EXPECT_EQ (model.programBank->getCurrentProgramName().trimEnd(), "Host zero");
    EXPECT_EQ (takeCommands (model), juce::Array<CommandCode> (editBufferChanged));
}
