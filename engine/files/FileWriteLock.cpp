#include "FileWriteLock.h"
#include "SafeFileWriter.h"
#include "SettingsFiles.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>

#if ! JUCE_WINDOWS
 #include <cerrno>
 #include <fcntl.h>
 #include <sys/file.h>
 #include <unistd.h>
#endif

namespace
{
// The files whose lock this process holds. Two instances in one host share
// the process, and a lock between processes does not tell them apart on
// every system (or file system). One lock per file, so that a writer holding
// one file's lock (the library's) can still take another's (the notices').
struct HeldHere
{
    std::mutex mutex;
    std::condition_variable released;
    std::set<juce::String> files;
};

HeldHere& locksHeldHere()
{
    static HeldHere held;
    return held;
}
}

juce::File FileWriteLock::lockFileFor (const juce::File& file)
{
   #if JUCE_WINDOWS
    juce::ignoreUnused (file);
    return {};
   #else
    if (file == juce::File())
        return {};

    const auto target = SafeFileWriter::resolveLinks (file);
    return target.getSiblingFile (target.getFileName() + ".lock");
   #endif
}

FileWriteLock::FileWriteLock (const juce::File& file, int timeoutMs)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds (juce::jmax (0, timeoutMs));
    const auto leftMs = [deadline]
    {
        return (int) juce::jmax ((Clock::rep) 0, std::chrono::duration_cast<std::chrono::milliseconds> (deadline - Clock::now()).count());
    };

    guarded = file == juce::File() ? juce::String() : SafeFileWriter::resolveLinks (file).getFullPathName();

   #if JUCE_WINDOWS
    guarded = guarded.toLowerCase();   // one file, whatever case each way to it is written in
   #endif

    {
        auto& here = locksHeldHere();
        std::unique_lock<std::mutex> l (here.mutex);

        if (! here.released.wait_until (l, deadline, [&] { return here.files.count (guarded) == 0; }))
        {
            state = State::busyHere;
            return;
        }

        here.files.insert (guarded);
        registeredHere = true;
    }

   #if JUCE_WINDOWS
    // A system object named after the file's path: nothing is left on the disk.
    betweenProcesses = std::make_unique<juce::InterProcessLock> (
        "Tollvane-file-" + juce::String::toHexString ((juce::int64) SettingsFiles::fingerprint (guarded.toRawUTF8(), guarded.getNumBytesAsUTF8())));
    state = betweenProcesses->enter (leftMs()) ? State::held : State::busy;

    if (state != State::held)
    {
        betweenProcesses.reset();
        releaseHere();
    }
   #else
    const auto lockFile = lockFileFor (file);
    lockFile.getParentDirectory().createDirectory();
    descriptor = ::open (lockFile.getFullPathName().toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);

    if (descriptor < 0)
    {
        state = State::unavailable;
        return;
    }

    // Polled, so that the wait stays bounded.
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
    releaseHere();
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

    releaseHere();
}

void FileWriteLock::releaseHere()
{
    if (! registeredHere)
        return;

    registeredHere = false;
    auto& here = locksHeldHere();

    {
        const std::lock_guard<std::mutex> l (here.mutex);
        here.files.erase (guarded);
    }

    here.released.notify_all();
}
