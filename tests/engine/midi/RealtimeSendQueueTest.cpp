/*
 * Drives RealtimeSendQueue directly on one thread to pin down its merge rules. run plays a script
 * of steps: audio-thread pushes, places claimed by another thread, and takes by the consumer. It
 * then drains the queue and sorts everything by the order number each entry got from the shared
 * counter, so the result reads as the sender would write it. The case table states each rule as
 * text plus the number of withdrawn entries. The other tests check the bounds: a burst on one
 * parameter stays as a single entry, items that never merge are capped and counted as dropped, and
 * a full queue still merges a value whose older entry is waiting.
 */
#include "RealtimeSendQueue.h"
#include "SendItems.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// The audio thread's send queue on its own: which values of one parameter
// merge, which pass each other, and what keeps its place.

namespace
{
using Item = RealtimeSendQueue::Item;
using namespace SendItems;

// An item as a short text: what it is and its value.
std::string describe (const Item& item)
{
    // Parameter values appear as P<index>=<value>, with @<channel> added when the status byte is
    // not channel 1's 0xb0; 0xb1, for example, adds "@2". Whole NRPNs appear as N, program
    // selections as B<bank>/<program>, and anything else as M followed by its bytes in decimal, so
    // 0xb0, 7, 90 becomes "M176,7,90".
    switch (item.kind)
    {
        case Item::parameterNrpn: return "P" + std::to_string (item.index) + "=" + std::to_string (item.value)
                                         + (item.bytes[0] != 0xb0 ? "@" + std::to_string ((item.bytes[0] & 0x0f) + 1) : "");
        case Item::nrpn:          return "N" + std::to_string (item.number) + "=" + std::to_string (item.value);
        case Item::programSelect: return "B" + std::to_string (item.bytes[1]) + "/" + std::to_string (item.bytes[2]);
        case Item::message:       break;
    }

    std::string text = "M";

    for (int i = 0; i < item.size; ++i)
        text += (i > 0 ? "," : "") + std::to_string (item.bytes[i]);

    return text;
}

// A step of a case: the audio thread hands an item over, another thread
// posts something (it takes the next place), or the consumer takes the oldest.
struct Step
{
    // push hands item to the queue; otherThread only claims the next order number; take removes
    // the oldest entry at that point in the script.
    enum Kind { push, otherThread, take } kind;
    Item item {};
};

Step push (Item item) { return { Step::push, item }; }
const Step other { Step::otherThread, {} };
const Step take { Step::take, {} };

// Runs the steps, then takes everything left; answers what came out, in
// order, with "|" for what the other thread posted at its place.
std::string run (const std::vector<Step>& steps, int& withdrawnCount)
{
    RealtimeSendQueue queue;
    // A shared counter that hands out places. The queue and the simulated other thread draw from
    // it, so their order numbers interleave just as the steps do.
    std::atomic<juce::uint64> orders { 1 };
    std::vector<std::pair<juce::uint64, std::string>> out, others;
    withdrawnCount = 0;

    const auto takeOne = [&] {
        Item item;
        const auto taken = queue.take (item);

        // A withdrawn result means the consumer reached an older entry that a newer value
        // cancelled. It is counted, but nothing comes out.
        if (taken == RealtimeSendQueue::Taken::withdrawn)
            ++withdrawnCount;
        else if (taken == RealtimeSendQueue::Taken::item)
            out.emplace_back (item.order, describe (item));

        // Only none stops the drain; a withdrawn entry is not the end of the queue.
        return taken != RealtimeSendQueue::Taken::none;
    };

    for (const auto& step : steps)
    {
        if (step.kind == Step::push)
            queue.push (step.item, orders);
        else if (step.kind == Step::otherThread)
            others.emplace_back (orders++, "|");
        else
            takeOne();
    }

    // Drains whatever the script left behind.
    while (takeOne()) {}

    // Merged in the sender's way: by place.
    out.insert (out.end(), others.begin(), others.end());
    // A stable sort keeps entries that share an order number in the order they came out. For
    // example, the steps push, other, push give "| P5=2", because the newer value drew a number
    // after the other thread's.
    std::stable_sort (out.begin(), out.end(), [] (const auto& a, const auto& b) { return a.first < b.first; });
    std::string result;

    for (const auto& o : out)
        result += (result.empty() ? "" : " ") + o.second;

    return result;
}
}

TEST (RealtimeSendQueue, AParametersNewerValueTakesTheOlderOnesPlaceOnlyWhenItPassesNothingButOtherValues)
{
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
        const char* expected;
        int withdrawn;
    };

    // The withdrawn counts show where a newer value could not simply take its older entry's place.
    // When something it may not pass stands between them, the older entry is withdrawn and the
    // newer one queues at a new place.
    const std::vector<Case> cases {
        { "one parameter's values merge", { push (nrpn (5, 1)), push (nrpn (5, 2)), push (nrpn (5, 3)) }, "P5=3", 0 },
        { "values of other parameters between pass each other",
          { push (nrpn (5, 1)), push (nrpn (6, 1)), push (message ({ 0xb0, 7, 90 })), push (nrpn (5, 2)) },
          "P5=2 P6=1 M176,7,90", 0 },
        { "a plain controller's values merge", { push (message ({ 0xb0, 7, 1 })), push (message ({ 0xb0, 7, 2 })) }, "M176,7,2", 0 },
        { "pitch bend, pressure and aftertouch by note merge",
          { push (message ({ 0xe0, 1, 2 })), push (message ({ 0xd0, 3 })), push (message ({ 0xa0, 60, 1 })),
            push (message ({ 0xa0, 61, 1 })), push (message ({ 0xe0, 3, 4 })), push (message ({ 0xd0, 5 })),
            push (message ({ 0xa0, 60, 9 })) },
          "M224,3,4 M208,5 M160,60,9 M160,61,1", 0 },
        { "another thread posted between: the newer value goes after it, the older one is withdrawn",
          { push (nrpn (5, 1)), other, push (nrpn (5, 2)) }, "| P5=2", 1 },
        { "a note between: the value does not pass it",
          { push (nrpn (5, 1)), push (message ({ 0x90, 60, 100 })), push (nrpn (5, 2)) }, "M144,60,100 P5=2", 1 },
        { "pointer and data-entry controllers, bank select and channel mode never merge",
          { push (message ({ 0xb0, 6, 1 })), push (message ({ 0xb0, 6, 2 })), push (message ({ 0xb0, 99, 1 })),
            push (message ({ 0xb0, 99, 2 })), push (message ({ 0xb0, 32, 1 })), push (message ({ 0xb0, 32, 2 })),
            push (message ({ 0xb0, 123, 0 })), push (message ({ 0xb0, 123, 0 })) },
          "M176,6,1 M176,6,2 M176,99,1 M176,99,2 M176,32,1 M176,32,2 M176,123,0 M176,123,0", 0 },
        { "whole NRPNs never merge", { push ([] { auto i = nrpn (-1, 1); i.kind = Item::nrpn; return i; }()),
                                       push ([] { auto i = nrpn (-1, 2); i.kind = Item::nrpn; return i; }()) },
          "N99=1 N99=2", 0 },
        { "program selections right after each other merge", { push (programSelect (1, 5)), push (programSelect (2, 7)) }, "B2/7", 0 },
        { "a value between two program selections: the older selection is withdrawn",
          { push (programSelect (1, 5)), push (nrpn (5, 1)), push (programSelect (2, 7)) }, "P5=1 B2/7", 1 },
        { "a program selection between two values: the newer value follows it",
          { push (nrpn (5, 1)), push (programSelect (1, 5)), push (nrpn (5, 2)) }, "B1/5 P5=2", 1 },
        { "a value the consumer took already stays sent; the newer goes out after it",
          { push (nrpn (5, 1)), take, push (nrpn (5, 2)) }, "P5=1 P5=2", 0 },
        { "another channel is another parameter", { push (nrpn (5, 1, 1)), push (nrpn (5, 2, 2)) }, "P5=1 P5=2@2", 0 },
    };

    for (const auto& c : cases)
    {
        int withdrawn = 0;
        EXPECT_EQ (run (c.steps, withdrawn), c.expected) << c.name;
        EXPECT_EQ (withdrawn, c.withdrawn) << c.name;
    }
}

TEST (RealtimeSendQueue, ABurstOfOneParameterHoldsOneEntryAndItemsThatNeverMergeAreBoundedAndCounted)
{
    RealtimeSendQueue queue;
    std::atomic<juce::uint64> orders { 1 };

    // Ten times the capacity in values for one parameter. Each value merges into the same entry,
    // so the queue never fills.
    for (int i = 0; i < 10 * RealtimeSendQueue::capacity; ++i)
        queue.push (nrpn (5, i & 0x3fff), orders);

    EXPECT_EQ (queue.getNumReady(), 1);
    EXPECT_EQ (queue.getNumDropped(), 0);

    Item item;
    ASSERT_EQ (queue.take (item), RealtimeSendQueue::Taken::item);
    // The surviving value is the last one pushed, masked to 14 bits like every value pushed.
    EXPECT_EQ (item.value, (10 * RealtimeSendQueue::capacity - 1) & 0x3fff);

    int accepted = 0;

    // Notes never merge. Pushing capacity + 10 of them must overflow the queue, and push then
    // reports something other than queued.
    for (int i = 0; i < RealtimeSendQueue::capacity + 10; ++i)
        accepted += queue.push (message ({ 0x90, i & 0x7f, 100 }), orders) == RealtimeSendQueue::Pushed::queued ? 1 : 0;

    EXPECT_LT (accepted, RealtimeSendQueue::capacity + 10);
    // Each refused note is counted as dropped, exactly once.
    EXPECT_EQ (queue.getNumDropped(), RealtimeSendQueue::capacity + 10 - accepted);

    // Oldest first.
    for (int i = 0; i < accepted; ++i)
    {
        ASSERT_EQ (queue.take (item), RealtimeSendQueue::Taken::item);
        // Note numbers i & 0x7f follow push order, so this checks that the accepted notes come out
        // oldest first.
        ASSERT_EQ (item.bytes[1], i & 0x7f);
    }

    EXPECT_TRUE (queue.isEmpty());
}

TEST (RealtimeSendQueue, WhenItemsThatNeverMergeFillItTheLastValueStillTakesItsOlderOnesPlace)
{
    RealtimeSendQueue queue;
    std::atomic<juce::uint64> orders { 1 };
    queue.push (nrpn (5, 1), orders);

    // Fills the queue with notes that never merge until push stops answering queued.
    while (queue.push (message ({ 0x90, 60, 100 }), orders) == RealtimeSendQueue::Pushed::queued) {}

    // The queue is full, yet this value merges into the entry parameter 5 already has waiting.
    EXPECT_EQ (queue.push (nrpn (5, 2), orders), RealtimeSendQueue::Pushed::merged);
    // Parameter 6 has no entry to merge into, so a full queue refuses it.
    EXPECT_EQ (queue.push (nrpn (6, 1), orders), RealtimeSendQueue::Pushed::full) << "nothing of its own waits";

    Item item;
    ASSERT_EQ (queue.take (item), RealtimeSendQueue::Taken::item);
    EXPECT_EQ (describe (item), "P5=2");
}
