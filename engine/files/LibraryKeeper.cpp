#include "LibraryKeeper.h"
#include "FileWriteLock.h"
#include "SafeFileWriter.h"

#include <algorithm>

namespace
{
double nowMs() { return juce::Time::getMillisecondCounterHiRes(); }

juce::String sizeText (const juce::File& file)
{
    return juce::File::descriptionOfSizeInBytes (file.getSize());
}

const juce::String useSaveElsewhere ("Nothing you change in the library here is saved to it: use SAVE to keep "
                                     "the library in another file.");
}

LibraryKeeper::LibraryKeeper (UserNotices& n) : juce::Thread ("Library writer"), notices (n) {}

LibraryKeeper::~LibraryKeeper()
{
    finish();
}

bool LibraryKeeper::isDefaultFileLeftAlone() const
{
    const std::lock_guard<std::mutex> l (stateMutex);
    return defaultFileLeftAlone;
}

bool LibraryKeeper::isWaitingForTheFile() const
{
    const std::lock_guard<std::mutex> l (stateMutex);
    return retrying;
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
        const std::lock_guard<std::mutex> l (stateMutex);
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
    Opened opened;
    std::shared_ptr<const juce::MemoryBlock> notWritten;

    {
        const std::lock_guard<std::mutex> l (stateMutex);

        // What is not written yet comes back to the librarian as this instance left it.
        if (! handedBack.empty())
            notWritten = handedBack.back()->records;
        else if (wanted != nullptr)
            notWritten = wanted->records;
        else if (defaultFileLeftAlone)
            return opened;
    }

    if (notWritten != nullptr)
    {
        opened.records = *notWritten;
        opened.baseline = { true, LibraryFile::hashesOf (opened.records) };
        return opened;
    }

    // Nothing of this instance's is waiting, so nothing of it is being written either.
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
    auto library = std::make_shared<Library>();
    library->records = std::make_shared<const juce::MemoryBlock> (std::move (records));
    library->from = std::move (baseline);

    {
        const std::lock_guard<std::mutex> l (stateMutex);

        if (closing)
            return;

        handedBack.push_back (std::move (library));
    }

    // Everything else, the comparison included, happens on the writer's thread.
    startWriter();
    stateChanged.notify_all();
}

void LibraryKeeper::startWriter()
{
    if (! isThreadRunning())
        startThread();
}

void LibraryKeeper::waitUntilWritten()
{
    std::unique_lock<std::mutex> l (stateMutex);
    stateChanged.wait (l, [this] { return (handedBack.empty() && ! working && ! writeDue) || ! isThreadRunning(); });
}

void LibraryKeeper::finish()
{
    {
        const std::lock_guard<std::mutex> l (stateMutex);

        if (closing)
            return;

        closing = true;
        closeDeadlineMs = nowMs() + lockWaitAtCloseMs;
    }

    stateChanged.notify_all();

    if (! isThreadRunning())
        return;

    // The writer makes its last try and ends. A write that does not end (a
    // file system that never answers) is given up on.
    if (! waitForThreadToExit (lockWaitAtCloseMs + writeWaitAtCloseMs))
    {
        signalThreadShouldExit();
        stateChanged.notify_all();
        stopThread (1000);
    }
}

//==============================================================================
void LibraryKeeper::takeHandedBack (std::unique_lock<std::mutex>& l)
{
    const auto next = handedBack.front();
    const auto earlier = wanted;
    working = true;
    l.unlock();

    auto taken = std::make_shared<Library>();
    taken->records = next->records;
    taken->hashes = LibraryFile::hashesOf (*next->records);
    taken->from = next->from;

    if (earlier != nullptr)
    {
        // The librarian took up the library not written yet: what it hands
        // back holds that library's changes too, to be made to the same file.
        taken->from = earlier->from;

        // (Made from something else, its own changes are made to that library.)
        if (next->from.recordHashes != earlier->hashes)
        {
            auto merged = LibraryFile::merge (*earlier->records, earlier->hashes, next->from.recordHashes,
                                              *next->records, taken->hashes);
            taken->hashes = LibraryFile::hashesOf (merged);
            taken->records = std::make_shared<const juce::MemoryBlock> (std::move (merged));
        }
    }

    l.lock();
    handedBack.pop_front();
    wanted = std::move (taken);
    writeDue = true;
    working = false;
}

void LibraryKeeper::run()
{
    std::unique_lock<std::mutex> l (stateMutex);

    while (! threadShouldExit())
    {
        if (! handedBack.empty())
        {
            takeHandedBack (l);
            continue;
        }

        const bool lastTry = closing && ! lastTryDone;

        if (wanted != nullptr && (writeDue || (retrying && nowMs() >= retryAtMs) || lastTry))
        {
            const auto library = wanted;
            const auto lockTimeoutMs = lastTry ? juce::jmax (0, (int) (closeDeadlineMs - nowMs())) : lockWaitMs;
            writeDue = retrying = false;
            working = true;
            l.unlock();

            const auto outcome = write (*library, lockTimeoutMs);
            const auto file = SettingsFiles::getLibraryFile();
            bool tellBusy = false;

            l.lock();
            working = false;
            lastTryDone = lastTryDone || lastTry;

            if (outcome == Outcome::written)
            {
                if (wanted == library)
                    wanted.reset();

                busyTold = false;
            }
            else if (outcome == Outcome::busy || outcome == Outcome::busyHere)
            {
                // Another instance here ends its write soon: tried again without a word.
                const bool otherProcess = outcome == Outcome::busy;
                retrying = ! closing;
                retryAtMs = nowMs() + (otherProcess ? retryAfterMs : lockWaitMs);
                tellBusy = closing || (otherProcess && ! busyTold);
                busyTold = busyTold || otherProcess;
            }

            stateChanged.notify_all();

            if (tellBusy)
            {
                l.unlock();

                if (closing)
                    tell (file, "The library's changes could not be saved when the plug-in closed: another program "
                                "kept " + file.getFileName() + " busy. It holds what it held before.");
                else
                    tell (file, "The library could not be saved just now: another program is writing "
                                + file.getFileName() + ". The changes stay in the librarian and are saved as soon as "
                                  "the file is free.");

                l.lock();
            }

            continue;
        }

        if (closing)
            break;

        stateChanged.notify_all();

        if (retrying)
            stateChanged.wait_for (l, std::chrono::milliseconds (juce::jmax (1, (int) (retryAtMs - nowMs()))));
        else
            stateChanged.wait (l);
    }

    stateChanged.notify_all();
}

void LibraryKeeper::tell (const juce::File& file, const juce::String& why)
{
    notices.fileNotSaved (file, why);
}

LibraryKeeper::Outcome LibraryKeeper::write (const Library& library, int lockTimeoutMs)
{
    const auto file = SettingsFiles::getLibraryFile();
    const auto& mine = library.hashes;

    // Unchanged since it was read or last written: nothing to write, also
    // when another instance wrote the file meanwhile.
    if (file == juce::File() || mine == library.from.recordHashes)
        return Outcome::written;

    // Another instance's write never comes between reading the file for a
    // merge and replacing it. One that holds the file too long leaves this
    // library waiting for the next try.
    const FileWriteLock lock (file, lockTimeoutMs);

    if (lock.isBusy())
        return lock.getState() == FileWriteLock::State::busy ? Outcome::busy : Outcome::busyHere;

    if (isDefaultFileLeftAlone())
    {
        tell (file, "The library's changes were not saved: its file " + file.getFileName()
                    + " could not be read and is left as it is. They stay in the librarian until the plug-in "
                      "closes; use SAVE to keep them in another file.");
        return Outcome::leftAlone;
    }

    // What is on disk now: when another instance wrote it since this one
    // read it, this instance's changes are made to that library instead.
    auto disk = LibraryFile::read (file);
    const juce::MemoryBlock* content = library.records.get();
    juce::MemoryBlock merged;

    // (A file cut short that holds no whole program is no library to merge
    // with: it loses nothing. An emptied one is.)
    if (disk.holdsLibrary())
    {
        const auto diskHashes = LibraryFile::hashesOf (disk.records);

        if (diskHashes != library.from.recordHashes)
        {
            merged = LibraryFile::merge (disk.records, diskHashes, library.from.recordHashes, *library.records, mine);

            if (LibraryFile::hashesOf (merged) == diskHashes)
            {
                notices.fileSaved (file);
                return Outcome::written;   // the file already holds this instance's changes
            }

            content = &merged;
        }
    }
    else if (disk.status == SettingsFiles::ReadStatus::unusable)
    {
        const auto message = setAsideOrLeave (file, disk.problem);

        if (isDefaultFileLeftAlone())
        {
            tell (file, message);
            return Outcome::leftAlone;
        }

        notices.post (message);
    }

    const auto written = LibraryFile::write (file, *content);

    if (written)
    {
        notices.fileSaved (file);
        return Outcome::written;
    }

    tell (file, SettingsFiles::notSavedNotice (file, written, "the file holds what it held before. The changes stay in "
                                                              "the librarian until the plug-in closes; use SAVE to keep "
                                                              "them in another file"));
    return Outcome::failed;
}

//==============================================================================
void LibraryKeeper::removeStaleTemporaryFiles()
{
    const auto file = SettingsFiles::getLibraryFile();

    if (file == juce::File())
        return;

    const auto target = SafeFileWriter::resolveLinks (file);
    const auto folder = target.getParentDirectory();

    // Nothing to remove (the usual start, a host's scan among them): no lock is taken, no lock file made.
    const auto leftovers = folder.isDirectory() ? folder.findChildFiles (juce::File::findFiles, false, target.getFileName() + ".*")
                                                : juce::Array<juce::File>();

    if (std::none_of (leftovers.begin(), leftovers.end(), [&] (const juce::File& f) { return SafeFileWriter::isTemporaryFileOf (f, target); }))
        return;

    // Only while nobody writes the library (the lock is the one of the file
    // at the end of the links): then every temporary file of it is a leftover.
    const FileWriteLock lock (target, 0);

    if (lock.isHeld())
        SafeFileWriter::removeStaleTemporaryFiles ({ target }, juce::RelativeTime());
}
