#pragma once

#include "LibraryFile.h"
#include "UserNotices.h"

#include <juce_core/juce_core.h>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

// The default library file ("p12Lib.p12l") across the editor's openings.
// The librarian takes the library from here when its LIBRARY page is first
// shown and hands it back when it closes; the library is then written by a
// thread of its own, and only when it differs from what was read or last
// written, so neither opening nor closing the librarian ever waits for a
// write, and an instance that changed nothing writes nothing. An emptied
// library is written as such (head and tail, no program). When another
// instance wrote the file meanwhile, this instance's own additions and
// removals are made to that file, so neither instance's work is lost.
//
// Every write takes a lock shared with the other instances (FileWriteLock).
// When another process holds it longer than a short wait, the library stays
// here, the write is tried again every few seconds until the lock is free,
// and the user is told once. A file that cannot be read is never written
// over: it is set aside as "<name>.unreadable-<date>.p12l", or, when it
// cannot be moved (or is too large for the memory), left alone, and this
// instance then never writes it. A library that could not be written stays
// here until it is, so the librarian shows it again; the user is told (on
// the main window's status line) what was not written.
class LibraryKeeper : private juce::Thread
{
public:
    explicit LibraryKeeper (UserNotices& notices);
    ~LibraryKeeper() override;

    struct Opened
    {
        juce::MemoryBlock records;
        LibraryFile::Baseline baseline;
        juce::String message;   // what became of an unusable file; empty when all went well or it was told before
    };

    // Message thread; never waits for a write. The library this instance has
    // not written yet (handed back, being written, or waiting for the file),
    // else the default file's records.
    Opened open();

    // Message thread; returns at once. The library as the librarian leaves it,
    // with what it started from.
    void keep (juce::MemoryBlock records, LibraryFile::Baseline baseline);

    // Waits until the writer has done what it can do now: a library waiting
    // for another process to free the file, or whose write failed, is left
    // waiting. Tests and benchmarks.
    void waitUntilWritten();

    // At shutdown (the model's destructor): one last try of a library not
    // written yet, waiting a bounded time for another process to free the
    // file (and for a write going on), then the writer ends.
    void finish();

    bool isDefaultFileLeftAlone() const;

    // Whether the last write found the file held by another process and is to
    // be tried again.
    bool isWaitingForTheFile() const;

    // Start-up: removes every temporary file that a write of the default
    // library cut short (a crash, a kill) left behind, when no instance is
    // writing the library just now.
    static void removeStaleTemporaryFiles();

    // How long a write waits for another process to free the file before it
    // leaves the library waiting, how soon it tries again, how long the
    // plug-in's close waits for the file, and for its write to end.
    static constexpr int lockWaitMs = 500;
    static constexpr int retryAfterMs = 2000;
    static constexpr int lockWaitAtCloseMs = 3000;
    static constexpr int writeWaitAtCloseMs = 20000;

private:
    // "The file as `from` describes it, changed into `records`": what this
    // instance wants the file to hold, made to whatever the file holds when
    // it is written.
    struct Library
    {
        std::shared_ptr<const juce::MemoryBlock> records;
        LibraryFile::Baseline from;
        LibraryFile::Hashes hashes;   // of the records, once the writer took them
    };

    enum class Outcome
    {
        written,      // or nothing needed writing
        busy,         // another process holds the file
        busyHere,     // another instance in this process is writing it
        failed,       // the write failed; told
        leftAlone     // the file is not this instance's to write; told
    };

    void run() override;
    void takeHandedBack (std::unique_lock<std::mutex>&);     // the writer, with the state locked
    Outcome write (const Library& library, int lockTimeoutMs);
    void tell (const juce::File& file, const juce::String& why);
    juce::String setAsideOrLeave (const juce::File& file, SettingsFiles::ReadProblem problem);
    void startWriter();

    UserNotices& notices;

    mutable std::mutex stateMutex;
    std::condition_variable stateChanged;
    std::deque<std::shared_ptr<const Library>> handedBack;   // by the librarian, not taken by the writer yet
    std::shared_ptr<const Library> wanted;                   // taken; not written yet
    bool writeDue = false;        // the writer tries `wanted` as soon as it can
    bool working = false;         // the writer is taking a library or writing
    bool retrying = false;        // `wanted` waits for the file to be free
    double retryAtMs = 0;
    bool busyTold = false;
    bool closing = false, lastTryDone = false;
    double closeDeadlineMs = 0;
    bool defaultFileLeftAlone = false;   // could not be read and could not go aside

    JUCE_DECLARE_NON_COPYABLE (LibraryKeeper)
};
