#include "MessageThreadPoll.h"

#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <thread>

// A poll that takes longer than its interval (a flood of host edits applied
// on a slow machine) still leaves the message loop free between two calls:
// the next call is posted only once the last has returned, so a short turn
// of the loop comes back after the call in hand instead of running calls
// back to back for good (JUCE's Linux loop runs every message posted while
// it drains its queue).
TEST (MessageThreadPoll, ACallLongerThanTheIntervalLeavesTheMessageLoopFreeBetweenCalls)
{
    std::atomic<int> calls { 0 };
    std::atomic<bool> slow { true };

    MessageThreadPoll poll ([&] {
        ++calls;

        if (slow)
            std::this_thread::sleep_for (std::chrono::milliseconds (3 * MessageThreadPoll::intervalMs));
    });

    // Should the loop not come back, the calls turn quick after a while, so
    // the queue drains and the test ends (and fails) instead of hanging.
    std::thread fallback ([&] {
        for (int ms = 0; ms < 5000 && slow; ms += 10)
            std::this_thread::sleep_for (std::chrono::milliseconds (10));

        slow = false;
    });

    // Each turn of the loop runs the call in hand and, on a loaded machine,
    // perhaps one more that was posted as it returned; never a run of them.
    auto* messages = juce::MessageManager::getInstance();
    int mostCallsInOneTurn = 0;

    for (int turn = 0; turn < 100000 && calls < 10; ++turn)
    {
        const int before = calls;
        messages->runDispatchLoopUntil (1);
        mostCallsInOneTurn = std::max (mostCallsInOneTurn, calls - before);
    }

    slow = false;
    fallback.join();
    EXPECT_GE (calls.load(), 10);
    EXPECT_LE (mostCallsInOneTurn, 3);
}
