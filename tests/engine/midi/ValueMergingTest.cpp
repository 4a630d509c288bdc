/*
 * Checks that values merge by one rule whichever queue they wait in: the audio thread's, or the
 * queue used by a thread that holds MidiSender::MergingValues. sendBehindAHeldWrite blocks the
 * sender's first write inside the write callback, then posts the items from a thread with the
 * chosen role, then releases the write and records every write that follows. Holding the first
 * write keeps everything queued until all items are posted, so merging sees the whole sequence.
 * Each case sends what the rule should leave from a plain thread, where nothing merges, and uses
 * those bytes as the expected output. Both merging paths must produce the same bytes in the same
 * order.
 */
#include "MidiSender.h"
#include "ThreadRole.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// One rule merges values on their way out, whichever queue they wait in: the
// audio thread's, or the other threads' where the host's automation is
// applied. Behind a write the driver holds, both send exactly what the rule
// leaves, in the same order.

namespace
{
using Item = MidiSender::Item;
using Bytes = std::vector<juce::uint8>;

Item nrpn (int index, int value, int channel = 1)
{
    Item item;
    item.kind = Item::parameterNrpn;
    // The status byte encodes the channel: channel 1 gives 0xb0 and channel 2 gives 0xb1.
    item.bytes[0] = (juce::uint8) (0xb0 + channel - 1);
    item.index = index;
    // A number derived from the index, so each index has its own number.
    item.number = index + 100;
    item.value = value;
    return item;
}

Item wholeNrpn (int number, int value)
{
    // Built as a parameter value, with index -1, then turned into a whole NRPN carrying its own
    // number.
    auto item = nrpn (-1, value);
    item.kind = Item::nrpn;
    item.number = number;
    return item;
}

Item message (std::initializer_list<int> bytes)
{
    Item item;

    // size counts up as the bytes are written, so it ends equal to the message length.
    for (auto b : bytes)
        item.bytes[item.size++] = (juce::uint8) b;

    return item;
}

Item programSelect (int bank, int program)
{
    Item item;
    item.kind = Item::programSelect;
    // A program selection is three bytes on channel 1: the status, the bank, then the program.
    item.size = 3;
    item.bytes[0] = 0xb0;
    item.bytes[1] = (juce::uint8) bank;
    item.bytes[2] = (juce::uint8) program;
    return item;
}

// Where the items are posted from.
enum class From
{
    audioThread,       // the audio thread's lock-free queue
    mergingThread,     // another thread, applying the host's automation
    plainThread        // another thread where every value goes out
};

const char* nameOf (From from)
{
    return from == From::audioThread ? "the audio thread" : from == From::mergingThread ? "a thread that merges" : "a plain thread";
}

// A sender whose first write the driver holds until the items are posted;
// answers what went out after it, message by message.
std::vector<Bytes> sendBehindAHeldWrite (const std::vector<Item>& items, From from)
{
    std::mutex lock;
    std::condition_variable changed;
    bool holding = false, letGo = false;
    // Only the sender's write thread appends here. The test reads it only after isIdle reports the
    // sender done, and after finish.
    std::vector<Bytes> wire;   // written on the sender's thread, read once it is idle

    MidiSender sender ([&] (const juce::uint8* data, int size) {
        std::unique_lock<std::mutex> l (lock);

        // The first write, the note posted below, blocks here and is never recorded. Every write
        // after the release is appended to wire.
        if (! letGo)
        {
            holding = true;
            changed.notify_all();
            changed.wait (l, [&] { return letGo; });
        }
        else
        {
            wire.emplace_back (data, data + size);
        }

        return true;
    });

    // This note occupies the first write. Waiting until holding is set ensures the sender is
    // blocked before any case item is posted.
    sender.post (message ({ 0x90, 1, 1 }));
    {
        std::unique_lock<std::mutex> l (lock);
        EXPECT_TRUE (changed.wait_for (l, std::chrono::seconds (20), [&] { return holding; }));
    }

    std::thread poster ([&] {
        // The thread role decides which queue takes the posts: audio sends them to the lock-free
        // queue, unmarked to the other threads' queue.
        const ThreadRole::Scope role (from == From::audioThread ? ThreadRole::Role::audio : ThreadRole::Role::unmarked);
        // A MergingValues object held for the posting loop turns on merging for this thread;
        // plainThread leaves it off, so every value goes out.
        std::optional<MidiSender::MergingValues> merging;

        if (from == From::mergingThread)
            merging.emplace();

        for (const auto& item : items)
            sender.post (item);
    });
    // All posts finish before the write is released, so whatever merges has already merged.
    poster.join();

    {
        const std::lock_guard<std::mutex> l (lock);
        // letGo is set under the lock before notifying, so the blocked write sees it on waking and
        // cannot miss the notification.
        letGo = true;
    }
    changed.notify_all();

    // Waits up to about 20 s for the sender to drain what was queued.
    for (int i = 0; i < 20000 && ! sender.isIdle(); ++i)
        juce::Thread::sleep (1);

    EXPECT_TRUE (sender.isIdle());
    sender.finish (MidiSender::defaultFinishMs);
    return wire;
}
}

TEST (ValueMerging, BothQueuesLeaveWhatTheOneRuleLeavesInTheSameOrder)
{
    struct Case
    {
        const char* name;
        std::vector<Item> posted;
        std::vector<Item> left;   // what the rule leaves, in order
    };

    const auto cc = [] (int controller, int value) { return message ({ 0xb0, controller, value }); };

    const std::vector<Case> cases {
        { "one parameter's values merge", { nrpn (5, 1), nrpn (5, 2), nrpn (5, 3) }, { nrpn (5, 3) } },
        { "values of other parameters between pass each other",
          { nrpn (5, 1), nrpn (6, 1), cc (7, 90), nrpn (5, 2) }, { nrpn (5, 2), nrpn (6, 1), cc (7, 90) } },
        { "two parameters in turn", { cc (7, 1), cc (8, 1), cc (7, 2), cc (8, 2), cc (7, 3), cc (8, 3) }, { cc (7, 3), cc (8, 3) } },
        { "pitch bend, pressure and aftertouch by note",
          { message ({ 0xe0, 1, 2 }), message ({ 0xd0, 3 }), message ({ 0xa0, 60, 1 }), message ({ 0xa0, 61, 1 }),
            message ({ 0xe0, 3, 4 }), message ({ 0xd0, 5 }), message ({ 0xa0, 60, 9 }) },
          { message ({ 0xe0, 3, 4 }), message ({ 0xd0, 5 }), message ({ 0xa0, 60, 9 }), message ({ 0xa0, 61, 1 }) } },
        { "a note between: the newer value goes behind it, the older one is withdrawn",
          { nrpn (5, 1), message ({ 0x90, 60, 100 }), nrpn (5, 2) }, { message ({ 0x90, 60, 100 }), nrpn (5, 2) } },
        { "pointer and data-entry controllers, bank select and channel mode never merge",
          { cc (6, 1), cc (6, 2), cc (99, 1), cc (99, 2), cc (32, 1), cc (32, 2), cc (123, 0), cc (123, 0) },
          { cc (6, 1), cc (6, 2), cc (99, 1), cc (99, 2), cc (32, 1), cc (32, 2), cc (123, 0), cc (123, 0) } },
        { "whole NRPNs never merge", { wholeNrpn (1030, 1), wholeNrpn (1030, 2) }, { wholeNrpn (1030, 1), wholeNrpn (1030, 2) } },
        { "program selections right after each other merge", { programSelect (1, 5), programSelect (2, 7) }, { programSelect (2, 7) } },
        { "a value between two program selections: the older selection is withdrawn",
          { programSelect (1, 5), nrpn (5, 1), programSelect (2, 7) }, { nrpn (5, 1), programSelect (2, 7) } },
        { "a program selection between two values: the newer value follows it",
          { nrpn (5, 1), programSelect (1, 5), nrpn (5, 2) }, { programSelect (1, 5), nrpn (5, 2) } },
        { "another channel is another parameter", { nrpn (5, 1, 1), nrpn (5, 2, 2) }, { nrpn (5, 1, 1), nrpn (5, 2, 2) } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The expected bytes are what the rule's result produces from a plain thread, where
        // nothing merges. Comparing bytes, not items, also checks the encoding.
        const auto expected = sendBehindAHeldWrite (c.left, From::plainThread);
        // An empty expectation would let an empty output pass, so it is ruled out.
        ASSERT_FALSE (expected.empty());

        for (const auto from : { From::audioThread, From::mergingThread })
            EXPECT_EQ (sendBehindAHeldWrite (c.posted, from), expected) << "from " << nameOf (from);
    }
}

// However many values of two parameters come in turn behind a busy wire,
// one of each goes out: the last.
TEST (ValueMerging, ValuesOfTwoParametersInTurnBehindABusyWireLeaveOneMessageEach)
{
    // For each count, the controllers 7 and 8 alternate. Each value passes only the other
    // parameter's values, so only the last of each should go out; with 51 of each that is 102
    // posts reduced to two messages.
    for (const int each : { 2, 3, 4, 51 })
    {
        for (const auto from : { From::audioThread, From::mergingThread })
        {
            SCOPED_TRACE (juce::String (each) + " values of each from " + nameOf (from));
            std::vector<Item> posted;

            for (int i = 1; i <= each; ++i)
            {
                posted.push_back (message ({ 0xb0, 7, i }));
                posted.push_back (message ({ 0xb0, 8, i }));
            }

            EXPECT_EQ (sendBehindAHeldWrite (posted, from),
                       (std::vector<Bytes> { { 0xb0, 7, (juce::uint8) each }, { 0xb0, 8, (juce::uint8) each } }));
        }
    }
}
