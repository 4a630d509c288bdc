#include "LibraryKeeper.h"
#include "SafeFileWriter.h"

#include <mutex>

namespace
{
// Every write of the default library, by any instance in this process or in
// another, runs under this lock: another instance's write never comes
// between reading the file for a merge and replacing it.
class LibraryWriteLock
{
public:
    // A negative timeout waits as long as it takes; 0 only tries.
    LibraryWriteLock (const juce::File& file, int timeoutMs)
        : local (mutex(), std::defer_lock),
          betweenProcesses ("Tollvane-library-" + juce::String::toHexString ((juce::int64) SettingsFiles::fingerprint (
                                file.getFullPathName().toRawUTF8(), file.getFullPathName().getNumBytesAsUTF8())))
    {
        if (timeoutMs == 0 ? local.try_lock() : (local.lock(), true))
            held = betweenProcesses.enter (timeoutMs);
    }

    ~LibraryWriteLock()
    {
        if (held)
            betweenProcesses.exit();
    }

    bool isHeld() const noexcept { return held; }

private:
    // Two instances in one host share the process, and the lock between
    // processes does not tell them apart on every system.
    static std::mutex& mutex()
    {
        static std::mutex m;
        return m;
    }

    std::unique_lock<std::mutex> local;
    juce::InterProcessLock betweenProcesses;
    bool held = false;
};

constexpr int writeLockTimeoutMs = 30000;

juce::String sizeText (const juce::File& file)
{
    return juce::File::descriptionOfSizeInBytes (file.getSize());
}

const juce::String useSaveElsewhere ("Nothing you change in the library here is saved to it: use SAVE to keep "
                                     "the library in another file.");
}

LibraryKeeper::LibraryKeeper (UserNotices& n) : notices (n) {}

LibraryKeeper::~LibraryKeeper()
{
    waitUntilWritten();
}

void LibraryKeeper::waitUntilWritten()
{
    if (writer.joinable())
        writer.join();
}

bool LibraryKeeper::isDefaultFileLeftAlone() const
{
    const juce::ScopedLock sl (stateLock);
    return defaultFileLeftAlone;
}

//==============================================================================
juce::String LibraryKeeper::setAsideOrLeave (const juce::File& file, SettingsFiles::ReadProblem problem)
{
    using Problem = SettingsFiles::ReadProblem;

    // A library too large for the memory is whole: it stays where it is.
    const bool tooLarge = problem == Problem::tooLarge || problem == Problem::notEnoughMemory;
    const auto aside = tooLarge ? juce::File() : SettingsFiles::keepAside (file);

    if (aside != juce::File())
        return "The library file " + file.getFileName() + " could not be read (" + SettingsFiles::describe (problem)
             + "). It was set aside as " + aside.getFileName() + " in " + file.getParentDirectory().getFullPathName()
             + ", and the library is saved anew.";

    {
        const juce::ScopedLock sl (stateLock);
        defaultFileLeftAlone = true;
    }

    if (tooLarge)
        return "The library file " + file.getFullPathName() + " is too large to load into this computer's memory ("
             + sizeText (file) + "). It is left as it is. " + useSaveElsewhere;

    if (problem == Problem::folder)
        return "The library file " + file.getFullPathName() + " could not be read (" + SettingsFiles::describe (problem)
             + "). It is left as it is. " + useSaveElsewhere;

    return "The library file " + file.getFullPathName() + " could not be read (" + SettingsFiles::describe (problem)
         + ") and could not be set aside. It is left as it is. " + useSaveElsewhere;
}

LibraryKeeper::Opened LibraryKeeper::open()
{
    waitUntilWritten();

    Opened opened;

    {
        const juce::ScopedLock sl (stateLock);

        // What could not be written comes back to the librarian, to be tried again at its close.
        if (unsaved.has_value())
        {
            opened.records = std::move (unsaved->records);
            opened.baseline = std::move (unsaved->baseline);
            unsaved.reset();
            return opened;
        }

        if (defaultFileLeftAlone)
            return opened;
    }

    const auto file = SettingsFiles::getLibraryFile();

    if (file == juce::File())
        return opened;

    auto read = LibraryFile::read (file);

    if (read.status == SettingsFiles::ReadStatus::ok)
    {
        opened.baseline.fileExisted = true;
        opened.baseline.recordHashes = LibraryFile::hashesOf (read.records);
        opened.records = std::move (read.records);
        return opened;
    }

    if (read.status == SettingsFiles::ReadStatus::unusable)
    {
        const auto message = setAsideOrLeave (file, read.problem);

        if (notices.isFirstTime ("library:" + file.getFullPathName()))
            opened.message = message;
    }

    return opened;
}

//==============================================================================
void LibraryKeeper::keep (juce::MemoryBlock records, LibraryFile::Baseline baseline)
{
    waitUntilWritten();

    // Everything, the comparison included, happens on the writer's thread.
    writer = std::thread ([this, library = Library { std::move (records), std::move (baseline) }]() mutable
    {
        write (std::move (library));
    });
}

void LibraryKeeper::finish()
{
    waitUntilWritten();

    std::optional<Library> library;

    {
        const juce::ScopedLock sl (stateLock);
        library.swap (unsaved);
    }

    if (library.has_value())
        write (std::move (*library));
}

void LibraryKeeper::holdUnsaved (Library library, const juce::File& file, const juce::String& why)
{
    {
        const juce::ScopedLock sl (stateLock);
        unsaved = std::move (library);
    }

    notices.fileNotSaved (file, why);
}

void LibraryKeeper::write (Library library)
{
    const auto file = SettingsFiles::getLibraryFile();
    const auto mine = LibraryFile::hashesOf (library.records);

    // Unchanged since it was read or last written: nothing to write, also
    // when another instance wrote the file meanwhile. An empty library writes
    // nothing either: the file keeps the last library.
    if (file == juce::File() || mine.empty()
         || (mine == library.baseline.recordHashes && library.baseline.fileExisted))
        return;

    // Past the timeout (another process stuck in its write) the write goes
    // on without the lock: the file is still replaced whole, and not writing
    // would lose this instance's changes.
    const LibraryWriteLock lock (file, writeLockTimeoutMs);

    if (isDefaultFileLeftAlone())
    {
        holdUnsaved (std::move (library), file,
                     "The library's changes were not saved: its file " + file.getFileName()
                     + " could not be read and is left as it is. They stay in the librarian until the plug-in "
                       "closes; use SAVE to keep them in another file.");
        return;
    }

    // What is on disk now: when another instance wrote it since this one
    // read it, this instance's changes are made to that library instead.
    auto disk = LibraryFile::read (file);
    const juce::MemoryBlock* content = &library.records;
    juce::MemoryBlock merged;

    // (A file that holds no whole program is no library to merge with: it loses nothing.)
    if (disk.status == SettingsFiles::ReadStatus::ok && ! disk.records.isEmpty())
    {
        const auto diskHashes = LibraryFile::hashesOf (disk.records);

        if (diskHashes != library.baseline.recordHashes)
        {
            merged = LibraryFile::merge (disk.records, diskHashes, library.baseline.recordHashes, library.records, mine);

            if (LibraryFile::hashesOf (merged) == diskHashes)
                return;   // the file already holds this instance's changes

            content = &merged;
        }
    }
    else if (disk.status == SettingsFiles::ReadStatus::unusable)
    {
        const auto message = setAsideOrLeave (file, disk.problem);

        if (isDefaultFileLeftAlone())
        {
            holdUnsaved (std::move (library), file, message);
            return;
        }

        notices.post (message);
    }

    const auto written = LibraryFile::write (file, *content);

    if (written)
    {
        notices.fileSaved (file);
        return;
    }

    holdUnsaved (std::move (library), file,
                 SettingsFiles::notSavedNotice (file, written, "the file holds what it held before. The changes stay in "
                                                               "the librarian until the plug-in closes; use SAVE to keep "
                                                               "them in another file"));
}

//==============================================================================
void LibraryKeeper::removeStaleTemporaryFiles()
{
    const auto file = SettingsFiles::getLibraryFile();

    if (file == juce::File())
        return;

    // Only while nobody writes the library: then every temporary file of it is a leftover.
    const LibraryWriteLock lock (file, 0);

    if (lock.isHeld())
        SafeFileWriter::removeStaleTemporaryFiles ({ SafeFileWriter::resolveLinks (file) }, juce::RelativeTime());
}
