#include "AllocationCounter.h"
#include "CommandQueue.h"
#include "ModelHelpers.h"
#include "ParameterTable.h"
#include "TempSettingsFolder.h"
#include "VarnixAudioProcessor.h"
#include "WindowTest.h"

#include <gtest/gtest.h>
#include <map>
#include <thread>

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

using namespace ModelHelpers;

namespace
{
const CommandCode refreshAll = makeCommand (CommandFamily::RefreshAll);

int countOf (const juce::Array<CommandCode>& codes, CommandCode code)
{
    int n = 0;

    for (auto c : codes)
        n += c == code ? 1 : 0;

    return n;
}

// Runs `work` on a thread of its own (standing in for the MIDI input or the
// audio thread) and returns the allocations that thread made meanwhile.
int allocationsOnAnotherThread (const std::function<void()>& work)
{
    int allocations = -1;
    std::thread thread ([&] { allocations = allocationsDuring (work); });
    thread.join();
    return allocations;
}
}

TEST (CommandQueueOverflow, KeepsWhatNoReReadRestoresThenOneRefreshAll)
{
    const auto key = makeCommand (CommandFamily::KeyCommand, 0, 726);
    const auto done = makeCommand (CommandFamily::BankReceiveDone);
    const auto step = [] (int program) { return makeCommand (CommandFamily::BankReceiveStep, 0, (uint32_t) program); };
    const auto wheel = [] (int channel, int value) { return makeCommand (CommandFamily::ControllerChange, (uint32_t) channel, 128u + (uint32_t) value); };
    const auto bendIn = [] (int channel, int value) { return makeCommand (CommandFamily::PitchBendIn, (uint32_t) channel, (uint32_t) value); };
    const auto hostBend = makeCommand (CommandFamily::PitchBend, 0, 9000);
    const auto noteOn = makeCommand (CommandFamily::NoteOnIn, 0, 60 * 128 + 100);

    CommandQueue queue;
    const CommandCode early[] = { wheel (0, 1), step (0), key, bendIn (3, 100), noteOn, wheel (5, 7), done, wheel (0, 3), step (1), hostBend };

    for (auto code : early)
        queue.post (code);

    // Fill it with parameter changes, then one more code tips it over.
    while (queue.size() < CommandQueue::capacity)
        queue.post (makeParameterChanged (10, queue.size() & 0xff));

    queue.post (wheel (0, 2));
    queue.post (bendIn (3, 200));

    juce::Array<CommandCode> codes;
    queue.takeAll (codes);

    // In order: what survives of the early codes, the refresh, what came after.
    const juce::Array<CommandCode> expected { key, bendIn (3, 100), wheel (5, 7), done, wheel (0, 3), step (1), hostBend,
                                              refreshAll, wheel (0, 2), bendIn (3, 200) };
    EXPECT_EQ (codes, expected);
}

TEST (CommandQueueOverflow, AFloodOfPitchBendFromTheSynthesizerLeavesABoundedQueueWithOneRefreshAll)
{
    TempSettingsFolder settings;
    MidiCntrState model;   // no window takes the queue
    model.postCommand (editBufferChanged);

    std::vector<juce::MidiMessage> bends;

    for (int i = 0; i < 1000; ++i)
        bends.push_back (juce::MidiMessage::pitchWheel (1, (i * 37) % 16384));

    const auto flood = [&] (int messages)
    {
        for (int i = 0; i < messages; ++i)
            model.handleIncomingMidiMessage (nullptr, bends[(size_t) (i % 1000)]);
    };

    // The MIDI input thread never allocates for it, however long it goes on.
    EXPECT_EQ (allocationsOnAnotherThread ([&] { flood (2'000'000); }), 0);

    const auto codes = takeCommands (model);
    EXPECT_LE (codes.size(), CommandQueue::capacity);
    EXPECT_EQ (countOf (codes, refreshAll), 1);
    EXPECT_EQ (countOf (codes, editBufferChanged), 0) << "the refresh reads the edit buffer again";

    // The wheel ends where the synthesizer left it.
    const auto lastBend = makeCommand (CommandFamily::PitchBendIn, 0, (uint32_t) ((1999'999 % 1000) * 37 % 16384));
    EXPECT_EQ (codes.getLast(), lastBend);

    // A second overflow still leaves exactly one.
    flood (CommandQueue::capacity * 2);
    flood (CommandQueue::capacity * 2);
    EXPECT_EQ (countOf (takeCommands (model), refreshAll), 1);
}

TEST (CommandQueueOverflow, HostAutomationOnTheAudioThreadNeverAllocatesForTheQueue)
{
    TempSettingsFolder settings;
    VarnixAudioProcessor processor;   // no port open, no window
    const int host = ParameterTable::get().getHostIndex (10);

    const auto automate = [&] (int changes)
    {
        for (int i = 0; i < changes; ++i)
            processor.setParameter (host, (float) (i % 128) / 127.0f);
    };

    EXPECT_EQ (allocationsOnAnotherThread ([&] { automate (3 * CommandQueue::capacity); }), 0);

    // The message thread applies them; the queue stays bounded.
    processor.applyHostEdits();
    const auto codes = takeCommands (processor.model);
    EXPECT_LE (codes.size(), CommandQueue::capacity);
    EXPECT_EQ (processor.model.getParameterValue (10), (3 * CommandQueue::capacity - 1) % 128);
}

namespace
{
// A listener that wakes the message thread as the main window does: a
// message post from commandPosted, the drain when it is delivered.
struct ScreenLikeListener : public MidiCntrStateListener,
                            private juce::AsyncUpdater
{
    void commandPosted (MidiCntrState&) override
    {
        ++posted;

        if (! juce::MessageManager::existsAndIsCurrentThread())
            ++postedOffTheMessageThread;

        triggerAsyncUpdate();
    }

    void handleAsyncUpdate() override { ++wakes; }

    std::atomic<int> posted { 0 }, postedOffTheMessageThread { 0 };
    int wakes = 0;
};
}

// With the screen open, host automation on the audio thread never posts a
// code or a message there: the message thread applies the edits and the
// screen hears of them from there, ending on the last value.
TEST (CommandQueueOverflow, HostAutomationWithTheScreenOpenAllocatesNothingAndTheScreenIsWokenFromTheMessageThread)
{
    TempSettingsFolder settings;
    VarnixAudioProcessor processor;   // never prepared: the host is stopped
    ScreenLikeListener screen;
    processor.model.addMidiCntrStateListener (&screen);
    const int host = ParameterTable::get().getHostIndex (10);

    // Of the values handed over only the last counts: it differs from the sound's.
    const int last = (processor.model.getParameterValue (10) + 64) % 128;
    const auto automate = [&] (int changes)
    {
        for (int i = 0; i < changes; ++i)
            processor.setParameter (host, (float) (i + 1 == changes ? last : i % 128) / 127.0f);
    };

    EXPECT_EQ (allocationsOnAnotherThread ([&] { automate (3 * CommandQueue::capacity); }), 0);
    EXPECT_EQ (screen.posted, 0) << "the audio thread only hands its edits over";

    WindowTest::pumpUntil ([&] { return screen.wakes > 0; });

    EXPECT_GE (screen.wakes, 1);
    EXPECT_EQ (screen.postedOffTheMessageThread, 0);
    const auto codes = takeCommands (processor.model);
    ASSERT_FALSE (codes.isEmpty());
    EXPECT_EQ (codes.getLast(), makeParameterChanged (10, last));

    // A code posted on the message thread still wakes the screen at once.
    const int posted = screen.posted;
    processor.model.postCommand (makeParameterChanged (10, 1));
    EXPECT_EQ (screen.posted, posted + 1);

    processor.model.removeMidiCntrStateListener (&screen);
}

TEST (HostParameterQueueOverflow, KeepsTheLatestChangeOfEveryParameterWithoutAllocating)
{
    TempSettingsFolder settings;
    MidiCntrState model;
    const auto& table = ParameterTable::get();
    const int parameters[] = { 10, 76, 600 };

    std::vector<juce::MidiMessage> messages;

    for (int i = 0; i < 3 * HostParameterQueue::capacity; ++i)
    {
        const int number = table.getNrpn (parameters[i % 3]);
        ASSERT_GE (number, 0);
        const int value = i % 128;

        for (auto [controller, data] : { std::pair { 99, number >> 7 }, { 98, number & 0x7f }, { 6, 0 }, { 38, value } })
            messages.push_back (juce::MidiMessage::controllerEvent (1, controller, data));
    }

    const auto receive = [&] { for (auto& m : messages) model.handleIncomingMidiMessage (nullptr, m); };
    EXPECT_EQ (allocationsOnAnotherThread (receive), 0);

    juce::Array<juce::uint32> entries;
    model.takeHostParameterQueue (entries);
    EXPECT_LE (entries.size(), HostParameterQueue::capacity);

    // Applied in order, the entries leave each parameter at its last value.
    std::map<int, int> last;

    for (auto e : entries)
        last[(int) (e >> 16)] = (int) (e & 0xffff);

    const int n = 3 * HostParameterQueue::capacity;

    for (int k = 0; k < 3; ++k)
    {
        const int lastI = n - 3 + k;
        EXPECT_EQ (last[parameters[lastI % 3]], lastI % 128) << parameters[lastI % 3];
    }
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE
