#pragma once

#include <string>
#include <vector>

// Runs tests of this test program again in a child process of its own, with
// variables added to its environment (NAME=value; a name given replaces the
// inherited one), and waits for its end with a bound. For what may take a
// process down, or what must be set before a process starts. Linux.
struct ChildTestRun
{
    static ChildTestRun run (const std::string& gtestFilter, const std::vector<std::string>& environment,
                             int timeoutMs = 120000);

    bool started = false;
    bool endedInTime = false;   // false: it was stopped at the bound
    bool exited = false;        // it ended by exit(), not by a signal
    int exitCode = -1;
    int signal = 0;             // what ended it otherwise
    std::string output;         // its standard output and error

    bool endedNormally() const { return endedInTime && exited && exitCode == 0; }
    std::string describe() const;
};
