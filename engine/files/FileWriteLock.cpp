#include "FileWriteLock.h"
#include "SettingsFiles.h"


#if ! JUCE_WINDOWS
 #include <cerrno>
 #include <fcntl.h>
 #include <sys/file.h>
 #include <unistd.h>
#endif

std::mutex& FileWriteLock::localMutex()
{
    static std::mutex m;
    return m;
}

juce::File FileWriteLock::lockFileFor (const juce::File& file)
{
   #if JUCE_WINDOWS
    juce::ignoreUnused (file);
    return {};
   #else
    return file == juce::File() ? juce::File() : file.getSiblingFile (file.getFileName() + ".lock");
   #endif
}

FileWriteLock::FileWriteLock (const juce::File& file, int timeoutMs)
    : local (localMutex(), std::defer_lock)
{
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + juce::jmax (0, timeoutMs);
    const auto leftMs = [deadline] { return juce::jmax (0, (int) (deadline - juce::Time::getMillisecondCounterHiRes())); };

    // Polled, here and below, so that every wait stays bounded.
    while (! local.try_lock())
    {
        if (leftMs() == 0)
        {
            state = State::busyHere;
            return;
        }

        juce::Thread::sleep (juce::jmin (5, leftMs()));
    }

   #if JUCE_WINDOWS
    // A system object named after the file's path: nothing is left on the disk.
    const auto path = file.getFullPathName();
    betweenProcesses = std::make_unique<juce::InterProcessLock> (
        "Tollvane-library-" + juce::String::toHexString ((juce::int64) SettingsFiles::fingerprint (path.toRawUTF8(), path.getNumBytesAsUTF8())));
    state = betweenProcesses->enter (leftMs()) ? State::held : State::busy;

    if (state != State::held)
        betweenProcesses.reset();
   #else
    const auto lockFile = lockFileFor (file);
    lockFile.getParentDirectory().createDirectory();
    descriptor = ::open (lockFile.getFullPathName().toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);

    if (descriptor < 0)
    {
        state = State::unavailable;
        return;
    }

    for (;;)
    {
        if (::flock (descriptor, LOCK_EX | LOCK_NB) == 0)
        {
            state = State::held;
            return;
        }

        if (errno == EINTR)
            continue;

        if (errno != EWOULDBLOCK)
        {
            state = State::unavailable;   // a file system without locks
            return;
        }

        if (leftMs() == 0)
            break;

        juce::Thread::sleep (juce::jmin (10, leftMs()));
    }

    ::close (descriptor);
    descriptor = -1;
    state = State::busy;
   #endif
}

FileWriteLock::~FileWriteLock()
{
   #if JUCE_WINDOWS
    if (betweenProcesses != nullptr)
        betweenProcesses->exit();
   #else
    if (descriptor >= 0)
        ::close (descriptor);   // releases the lock
   #endif
}
