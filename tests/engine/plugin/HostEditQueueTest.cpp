#include "AllocationCounter.h"
#include "HostEditQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>
#include <vector>

namespace
{
using Edit = HostEditQueue::Edit;

std::vector<Edit> takeAll (HostEditQueue& queue)
{
    std::vector<Edit> edits;
    queue.takeAll (edits);
    return edits;
}
}

// Edits come out in the order they were handed over, also around program
// changes, and handing one over allocates nothing.
TEST (HostEditQueue, EditsComeOutInTheOrderTheyWereHandedOver)
{
    HostEditQueue queue;
    EXPECT_TRUE (queue.isEmpty());

    const int allocations = allocationsDuring ([&] {
        queue.pushParameter (3, 0.25f);
        queue.pushProgram (7);
        queue.pushParameter (3, 0.5f);
        queue.pushParameter (600, 1.0f);
    });

    EXPECT_EQ (allocations, 0);
    EXPECT_FALSE (queue.isEmpty());

    const auto edits = takeAll (queue);
    ASSERT_EQ (edits.size(), 4u);
    EXPECT_EQ (edits[0].kind, Edit::parameter);
    EXPECT_EQ (edits[0].index, 3);
    EXPECT_EQ (edits[0].value, 0.25f);
    EXPECT_EQ (edits[1].kind, Edit::program);
    EXPECT_EQ (edits[1].index, 7);
    EXPECT_EQ (edits[2].value, 0.5f);
    EXPECT_EQ (edits[3].index, 600);
    EXPECT_TRUE (queue.isEmpty());
    EXPECT_TRUE (takeAll (queue).empty());

    // Host parameters beyond the sound's are none of its business.
    queue.pushParameter (-1, 0.5f);
    queue.pushParameter (HostEditQueue::numParameters, 0.5f);
    EXPECT_TRUE (queue.isEmpty());
}

// A queue that nobody emptied for a while keeps every edit it had room for
// in order and then the latest edit of each parameter and the latest
// program change, each at its place: nothing handed over last is lost.
TEST (HostEditQueue, AFullQueueKeepsTheLatestEditOfEachParameterInItsPlace)
{
    HostEditQueue queue;

    for (int i = 0; i < HostEditQueue::capacity; ++i)
        queue.pushParameter (1, (float) i);

    queue.pushParameter (2, 0.5f);      // finds it full
    queue.pushParameter (2, 0.75f);     // replaces it
    queue.pushProgram (9);
    queue.pushParameter (1, -1.0f);     // after the program change
    EXPECT_EQ (queue.getNumOverflowed(), 4);

    const auto edits = takeAll (queue);
    ASSERT_EQ (edits.size(), (size_t) HostEditQueue::capacity + 3);
    EXPECT_EQ (edits[(size_t) HostEditQueue::capacity - 1].value, (float) (HostEditQueue::capacity - 1));

    const auto& last = edits.back();
    const auto& beforeLast = edits[edits.size() - 2];
    const auto& third = edits[edits.size() - 3];
    EXPECT_EQ (third.index, 2);
    EXPECT_EQ (third.value, 0.75f);
    EXPECT_EQ (beforeLast.kind, Edit::program);
    EXPECT_EQ (beforeLast.index, 9);
    EXPECT_EQ (last.index, 1);
    EXPECT_EQ (last.value, -1.0f);

    EXPECT_TRUE (queue.isEmpty());
}

// Threads that hand over at once while the consumer takes: each thread's
// edits come out in its own order, and every thread's last value arrives.
TEST (HostEditQueue, SeveralThreadsHandOverWhileTheConsumerTakes)
{
    HostEditQueue queue;
    constexpr int threads = 4, editsPerThread = 50000;
    std::atomic<int> running { threads };
    std::vector<std::thread> producers;

    for (int t = 0; t < threads; ++t)
        producers.emplace_back ([&, t] {
            for (int i = 0; i <= editsPerThread; ++i)
                queue.pushParameter (t, (float) i);

            --running;
        });

    std::map<int, float> last;
    std::vector<Edit> edits;

    const auto take = [&] {
        queue.takeAll (edits);

        for (const auto& edit : edits)
        {
            ASSERT_EQ (edit.kind, Edit::parameter);
            const auto previous = last.find (edit.index);

            if (previous != last.end())
                ASSERT_GT (edit.value, previous->second) << "thread " << edit.index;

            last[edit.index] = edit.value;
        }
    };

    while (running > 0)
        take();

    for (auto& producer : producers)
        producer.join();

    take();

    for (int t = 0; t < threads; ++t)
        EXPECT_EQ (last[t], (float) editsPerThread) << "thread " << t;
}
