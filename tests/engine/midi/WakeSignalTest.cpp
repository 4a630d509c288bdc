#include "ChildTestRun.h"
#include "WakeSignal.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

// The sender's store pause and the processor's poll wait on a WakeSignal.
// Its timed wait follows a monotonic clock: a step of the system's clock
// neither stretches nor cuts it.

TEST (WakeSignal, ADeadlineCarriesWholeSecondsAndTakesNoNegativeTimeout)
{
    using Time = WakeSignal::ClockTime;

    struct Case
    {
        Time from;
        int timeoutMs;
        Time expected;
    };

    const Case cases[] {
        { { 100, 0 }, 10, { 100, 10000000 } },
        { { 100, 995000000 }, 10, { 101, 5000000 } },
        { { 100, 999999999 }, 1, { 101, 999999 } },
        { { 100, 500000000 }, 2500, { 103, 0 } },
        { { 5, 1 }, 0, { 5, 1 } },
        { { 5, 1 }, -1, { 5, 1 } },
        { { 0, 0 }, 2147483647, { 2147483, 647000000 } },
    };

    for (const auto& c : cases)
    {
        const auto deadline = WakeSignal::deadlineAfter (c.from, c.timeoutMs);
        EXPECT_EQ (deadline.seconds, c.expected.seconds) << c.from.seconds << " s " << c.from.nanoseconds << " ns + " << c.timeoutMs << " ms";
        EXPECT_EQ (deadline.nanoseconds, c.expected.nanoseconds) << c.from.seconds << " s " << c.from.nanoseconds << " ns + " << c.timeoutMs << " ms";
    }
}

TEST (WakeSignal, ASignalGivenBeforeTheWaitEndsItAtOnceAndOnlyOnce)
{
    WakeSignal wake;
    wake.signal();
    wake.signal();

    const auto start = std::chrono::steady_clock::now();
    wake.wait (60000);
    EXPECT_LT (std::chrono::steady_clock::now() - start, std::chrono::seconds (30));

    // Both signals woke that one wait: the next one times out.
    const auto second = std::chrono::steady_clock::now();
    wake.wait (20);
    EXPECT_GE (std::chrono::steady_clock::now() - second, std::chrono::milliseconds (20));
}

// In a process whose system clock reads 3 s ahead of the kernel's timers (as
// right after the clock was stepped back by 3 s), a wait of 10 ms still ends
// in about 10 ms, not 3 s later. Run as a child with the clock shifted by a
// preloaded library; where the shift does not take, the test says so.
TEST (WakeSignal, ATimedWaitKeepsItsLengthWhenTheSystemClockIsSteppedBack)
{
   #if JUCE_LINUX && defined (P12_CLOCK_STEP_SHIM)
    std::string asanOptions = "ASAN_OPTIONS=verify_asan_link_order=0";

    if (const char* inherited = std::getenv ("ASAN_OPTIONS"))
        asanOptions += std::string (":") + inherited;

    const auto child = ChildTestRun::run ("WakeSignalChild.*",
                                          { "P12_CLOCK_STEP_CHILD=1", "P12_REALTIME_STEP_MS=3000",
                                            "LD_PRELOAD=" P12_CLOCK_STEP_SHIM, asanOptions });

    if (child.output.find ("the clock could not be shifted") != std::string::npos)
        GTEST_SKIP() << child.output;

    EXPECT_TRUE (child.endedNormally()) << child.describe();
    EXPECT_NE (child.output.find ("[  PASSED  ] 1 test"), std::string::npos) << child.output;
   #else
    GTEST_SKIP() << "the system's clock is shifted through a preloaded library on Linux only";
   #endif
}

TEST (WakeSignalChild, ATimedWaitBesideASystemClockThreeSecondsAhead)
{
    if (std::getenv ("P12_CLOCK_STEP_CHILD") == nullptr)
        GTEST_SKIP() << "run by WakeSignal.ATimedWaitKeepsItsLengthWhenTheSystemClockIsSteppedBack";

   #if JUCE_LINUX
    // The shift is in force: the system's clock, read the usual way, is 3 s
    // ahead of the time the kernel tells without it.
    timespec shifted {};
    clock_gettime (CLOCK_REALTIME, &shifted);
    const auto ahead = (long long) shifted.tv_sec - (long long) std::time (nullptr);

    if (ahead < 2 || ahead > 4)
    {
        std::printf ("the clock could not be shifted (%lld s ahead)\n", ahead);
        return;
    }

    WakeSignal wake;

    for (int i = 0; i < 3; ++i)
    {
        const auto start = std::chrono::steady_clock::now();
        wake.wait (10);
        EXPECT_LT (std::chrono::steady_clock::now() - start, std::chrono::milliseconds (1500)) << "the wait followed the system's clock";
    }
   #endif
}
