#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// Keeps the writes of one file from crossing: while one writer holds it,
// every other writer of that file, in this process or in another, waits for
// it or gives up. The lock guards the file a write really replaces: a file
// reached through symbolic links (a library kept in a synced folder, linked
// from several settings folders) is locked at the end of the links, so every
// way to it shares one lock. On Linux and macOS it is a lock (flock) on one
// small file beside that file, "<name>.lock", which stays there for the
// next writer: nothing piles up elsewhere. On Windows it is a named system
// mutex, which leaves nothing on the disk.
class FileWriteLock
{
public:
    enum class State
    {
        held,
        busy,          // another process held it for the whole wait
        busyHere,      // another writer in this process (another instance) held it
        unavailable    // there is no lock to take (no lock file can be made
                       // beside the file): the write goes on without it
    };

    // Waits up to `timeoutMs` for the lock (0: tries once).
    FileWriteLock (const juce::File& file, int timeoutMs);
    ~FileWriteLock();

    State getState() const noexcept { return state; }
    bool isHeld() const noexcept { return state == State::held; }
    bool isBusy() const noexcept { return state == State::busy || state == State::busyHere; }

    // Where the lock of `file` lives on a system that keeps it in a file (an
    // empty File elsewhere): beside the file at the end of its links.
    static juce::File lockFileFor (const juce::File& file);

private:
    void releaseHere();

    juce::String guarded;   // the path of the file at the end of the links
    bool registeredHere = false;
    State state = State::busy;

   #if JUCE_WINDOWS
    std::unique_ptr<juce::InterProcessLock> betweenProcesses;
   #else
    int descriptor = -1;
   #endif

    JUCE_DECLARE_NON_COPYABLE (FileWriteLock)
};
