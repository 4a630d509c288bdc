/*
 * Starts this same test executable again with a gtest filter and a merged environment, and sends
 * its standard output and error to a temporary log. It then polls every 5 ms for the child's end
 * and kills the child once the deadline has passed. The exit status is split into an exit code and
 * a signal, the log is read into output, and the file is deleted. On other platforms nothing runs,
 * and the result reports that the child did not start.
 */
#include "ChildTestRun.h"

#include <juce_core/juce_core.h>

#include <atomic>

#if JUCE_LINUX
 #include <fcntl.h>
 #include <signal.h>
 #include <spawn.h>
 #include <sys/wait.h>
 #include <unistd.h>

extern char** environ;
#endif

ChildTestRun ChildTestRun::run (const std::string& gtestFilter, const std::vector<std::string>& environment, int timeoutMs)
{
    ChildTestRun result;

   #if JUCE_LINUX
    // Named without the framework's shared random numbers: children may be started from several threads at once.
    static std::atomic<int> runs { 0 };
    // The process id keeps log names apart between test processes, and the counter keeps them
    // apart between calls within one process.
    const auto outputFile = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getChildFile ("child-test-" + juce::String (getpid()) + "-" + juce::String (++runs) + ".log");
    const auto program = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName().toStdString();
    const auto filter = "--gtest_filter=" + gtestFilter;

    std::vector<std::string> variables;
    const auto nameOf = [] (const std::string& variable) { return variable.substr (0, variable.find ('=')); };

    // An inherited variable is dropped when a given variable has the same name, and the given ones
    // are appended. With FOO=bar inherited and FOO=1 given, the child sees only FOO=1. A variable
    // without '=' has its whole text as its name.
    for (char** e = environ; *e != nullptr; ++e)
    {
        const std::string variable (*e);
        bool replaced = false;

        for (const auto& added : environment)
            replaced = replaced || nameOf (added) == nameOf (variable);

        if (! replaced)
            variables.push_back (variable);
    }

    variables.insert (variables.end(), environment.begin(), environment.end());

    // argv and envp point into program, filter and variables, which must stay unchanged until
    // posix_spawn has returned.
    std::vector<char*> argv { const_cast<char*> (program.c_str()), const_cast<char*> (filter.c_str()), nullptr };
    std::vector<char*> envp;

    for (auto& variable : variables)
        envp.push_back (variable.data());

    envp.push_back (nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    const auto path = outputFile.getFullPathName().toStdString();
    // Standard output is opened on the log first, and standard error is then made a copy of it, so
    // both go into one file in the order they are written.
    posix_spawn_file_actions_addopen (&actions, STDOUT_FILENO, path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2 (&actions, STDOUT_FILENO, STDERR_FILENO);

    pid_t child = 0;
    result.started = posix_spawn (&child, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0;
    posix_spawn_file_actions_destroy (&actions);

    if (result.started)
    {
        int status = 0;
        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

        for (;;)
        {
            const auto ended = waitpid (child, &status, WNOHANG);

            if (ended == child)
            {
                result.endedInTime = true;
                break;
            }

            // A failed waitpid is handled like a passed deadline: the child is killed and reaped,
            // and endedInTime stays false.
            if (ended < 0 || juce::Time::getMillisecondCounter() > deadline)
            {
                // Our own child, past its bound.
                kill (child, SIGKILL);
                // Reaping after the kill fills status, so signal then reads SIGKILL.
                waitpid (child, &status, 0);
                break;
            }

            juce::Thread::sleep (5);
        }

        result.exited = WIFEXITED (status);
        result.exitCode = result.exited ? WEXITSTATUS (status) : -1;
        result.signal = WIFSIGNALED (status) ? WTERMSIG (status) : 0;
    }

    // The log is read and deleted whether or not the child started.
    result.output = outputFile.loadFileAsString().toStdString();
    outputFile.deleteFile();
   #else
    juce::ignoreUnused (gtestFilter, environment, timeoutMs);
   #endif

    return result;
}

std::string ChildTestRun::describe() const
{
    if (! started)
        return "the child did not start";

    // A child stopped at its bound is reported as such even though it also has a signal; the exit
    // code and signal are reported only for children that ended in time.
    std::string what = ! endedInTime ? "stopped at its bound" : exited ? "exit code " + std::to_string (exitCode)
                                                                      : "ended by signal " + std::to_string (signal);
    return what + "; its output:\n" + output;
}
