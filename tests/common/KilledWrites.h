#pragma once

#include <juce_core/juce_core.h>

#if JUCE_LINUX || JUCE_MAC
 #include <gtest/gtest.h>

 #include <csignal>
 #include <functional>
 #include <sys/wait.h>
 #include <unistd.h>

// Writes killed (kill -9) at random moments: a child process calls
// `writeTurn (0)`, `writeTurn (1)`... until it is killed, 1 ms to
// `maxDelayMs` after it started; then `afterKill (round)` checks what the
// kill left and says whether it cut a write short. P12_KILL_ROUNDS sets the
// number of kills (`defaultRounds` otherwise, a few to keep the suite short).
// Returns how many kills cut a write short, and prints it.
inline int killWritesAtRandomMoments (int defaultRounds, int maxDelayMs,
                                      const std::function<void (int)>& writeTurn,
                                      const std::function<bool (int)>& afterKill)
{
    const auto rounds = juce::jmax (1, juce::SystemStats::getEnvironmentVariable ("P12_KILL_ROUNDS",
                                                                                    juce::String (defaultRounds)).getIntValue());
    juce::Random random;
    int cutShort = 0;

    for (int round = 0; round < rounds; ++round)
    {
        const auto child = fork();

        if (child < 0)
        {
            ADD_FAILURE() << "no child process";
            break;
        }

        if (child == 0)
            for (int i = 0;; ++i)
                writeTurn (i);

        ::usleep ((useconds_t) random.nextInt ({ 1000, maxDelayMs * 1000 }));
        ::kill (child, SIGKILL);
        int status = 0;
        ::waitpid (child, &status, 0);

        cutShort += afterKill (round) ? 1 : 0;
    }

    std::cout << "[ info ] " << cutShort << " of " << rounds << " kills cut a write short" << std::endl;
    return cutShort;
}
#endif
