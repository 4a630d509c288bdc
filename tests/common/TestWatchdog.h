#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

// Ends the test program when one test runs far longer than any test takes on
// a loaded machine under the sanitizers, naming that test: a hang then fails
// at once and says where, instead of holding the run until the CI's limit.
// The bound is P12_TEST_LIMIT_SECONDS (600 by default; 0 turns it off).
class TestWatchdog final : public ::testing::EmptyTestEventListener
{
public:
    explicit TestWatchdog (int limitSeconds);
    ~TestWatchdog() override;

    static int limitFromEnvironment();

    void OnTestStart (const ::testing::TestInfo& info) override;
    void OnTestEnd (const ::testing::TestInfo& info) override;

private:
    void watch();

    const int limitSeconds;
    std::mutex mutex;
    std::condition_variable changed;
    std::string running;   // "Suite.Name" of the test running, empty between tests
    std::chrono::steady_clock::time_point deadline;
    int generation = 0;
    bool ending = false;
    std::thread thread;
};
