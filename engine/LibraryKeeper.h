#pragma once

#include "LibraryFile.h"
#include "UserNotices.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <thread>

// The default library file ("p12Lib.p12l") across the editor's openings.
// The librarian takes the library from here when its LIBRARY page is first
// shown and hands it back when it closes; the library is then written off
// the message thread, and only when it differs from what was read or last
// written, so closing the editor costs nothing and an instance that changed
// nothing writes nothing. When another instance wrote the file meanwhile,
// this instance's own additions and removals are made to that file, so
// neither instance's work is lost. A file that cannot be read is never
// written over: it is set aside as "<name>.unreadable-<date>.p12l", or, when
// it cannot be moved (or is too large for the memory), left alone, and this
// instance then never writes it. A library that could not be written stays
// here until it is, so the librarian shows it again; the user is told (on
// the main window's status line) what was not written.
class LibraryKeeper
{
public:
    explicit LibraryKeeper (UserNotices& notices);
    ~LibraryKeeper();

    struct Opened
    {
        juce::MemoryBlock records;
        LibraryFile::Baseline baseline;
        juce::String message;   // what became of an unusable file; empty when all went well or it was told before
    };

    // Message thread. The library this instance could not write yet, else the
    // default file's records (after this instance's own write has finished).
    Opened open();

    // Message thread; returns at once. The library as the librarian leaves it,
    // with what it started from.
    void keep (juce::MemoryBlock records, LibraryFile::Baseline baseline);

    // Waits for the write going on, if any.
    void waitUntilWritten();

    // At shutdown (the model's destructor): waits for the write going on, and
    // tries once more to write a library that could not be written.
    void finish();

    bool isDefaultFileLeftAlone() const;

    // Start-up: removes every temporary file that a write of the default
    // library cut short (a crash, a kill) left behind, when no instance is
    // writing the library just now.
    static void removeStaleTemporaryFiles();

private:
    struct Library
    {
        juce::MemoryBlock records;
        LibraryFile::Baseline baseline;
    };

    void write (Library library);   // off the message thread
    void holdUnsaved (Library library, const juce::File& file, const juce::String& why);
    juce::String setAsideOrLeave (const juce::File& file, SettingsFiles::ReadProblem problem);

    UserNotices& notices;
    std::thread writer;

    mutable juce::CriticalSection stateLock;
    std::optional<Library> unsaved;
    bool defaultFileLeftAlone = false;   // could not be read and could not go aside

    JUCE_DECLARE_NON_COPYABLE (LibraryKeeper)
};
