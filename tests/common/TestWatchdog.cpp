/*
 * Runs a background thread that sleeps until the running test's deadline. Each test start or end
 * bumps a generation counter and wakes the thread; a deadline passing within one generation prints
 * the test's name and ends the process.
 */
#include "TestWatchdog.h"

#include <cstdio>
#include <cstdlib>

// The thread is the last member declared, so every other member is initialised before watch runs.
TestWatchdog::TestWatchdog (int limit)
    : limitSeconds (limit),
      thread ([this] { watch(); })
{
}

TestWatchdog::~TestWatchdog()
{
    {
        const std::lock_guard<std::mutex> l (mutex);
        // Set under the mutex so watch cannot miss it between its check and its wait.
        ending = true;
    }

    changed.notify_all();
    thread.join();
}

int TestWatchdog::limitFromEnvironment()
{
    if (const char* text = std::getenv ("P12_TEST_LIMIT_SECONDS"))
        return std::atoi (text);

    return 600;
}

void TestWatchdog::OnTestStart (const ::testing::TestInfo& info)
{
    {
        const std::lock_guard<std::mutex> l (mutex);
        running = std::string (info.test_suite_name()) + "." + info.name();
        deadline = std::chrono::steady_clock::now() + std::chrono::seconds (limitSeconds);
        ++generation;
    }

    changed.notify_all();
}

void TestWatchdog::OnTestEnd (const ::testing::TestInfo&)
{
    {
        const std::lock_guard<std::mutex> l (mutex);
        running.clear();
        ++generation;
    }

    changed.notify_all();
}

void TestWatchdog::watch()
{
    std::unique_lock<std::mutex> l (mutex);

    while (! ending)
    {
        if (running.empty())
        {
            changed.wait (l);
            continue;
        }

        const int watched = generation;
        const auto until = deadline;

        // The predicate is true when a test started or ended, or on shutdown; false means this
        // test's deadline passed.
        if (changed.wait_until (l, until, [&] { return ending || generation != watched; }))
            continue;

        std::fprintf (stderr, "\n[  HUNG    ] %s ran over %d s (P12_TEST_LIMIT_SECONDS): the program ends here\n",
                      running.c_str(), limitSeconds);
        std::fflush (stdout);
        std::fflush (stderr);
        // _Exit skips destructors and does not flush stdio, hence the flushes just above.
        std::_Exit (70);
    }
}
