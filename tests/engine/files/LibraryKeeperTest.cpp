// The default library file across editor openings and instances, as the
// librarian uses it (taken when its LIBRARY page is first shown, handed back
// when the editor closes): any size, written only when it changed, another
// instance's work kept, an emptied library saved empty, a file that cannot
// be read never written over, another process holding the file never waited
// for by the window, and every failure told to the user once.

#include "FileWriteLock.h"
#include "LibraryFile.h"
#include "MidiCntrState.h"
#include "ProgramData.h"
#include "SafeFileWriter.h"
#include "TempSettingsFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <atomic>
#include <filesystem>
#include <thread>

#if JUCE_LINUX || JUCE_MAC
 #include <poll.h>
 #include <signal.h>
 #include <sys/wait.h>
 #include <unistd.h>
#endif

namespace
{
// `count` different programs, named after `seed` and their number.
juce::MemoryBlock programs (int count, int seed)
{
    juce::MemoryBlock records ((size_t) count * 1024, true);

    for (int n = 0; n < count; ++n)
    {
        juce::MemoryBlock record (1024, true);

        for (size_t i = 0; i < 1024; ++i)
            record[i] = (char) ((i * 7 + (size_t) (n + seed * 100003) * 13) & 0x7f);

        writeProgramName (record, (size_t) ProgramLayout::nameOffset, "P" + juce::String (seed) + "-" + juce::String (n));
        record[(size_t) ProgramLayout::categoryOffset] = (char) (n % 26);
        record[1020] = (char) (n & 0x7f);
        record[1021] = (char) ((n >> 7) & 0x7f);
        record[1022] = (char) ((n >> 14) & 0x7f);
        records.copyFrom (record.getData(), n * 1024, 1024);
    }

    return records;
}

juce::MemoryBlock joined (std::initializer_list<juce::MemoryBlock> blocks)
{
    juce::MemoryBlock all;

    for (const auto& b : blocks)
        all.append (b.getData(), b.getSize());

    return all;
}

juce::MemoryBlock recordOf (const juce::MemoryBlock& records, int n)
{
    return { static_cast<const char*> (records.getData()) + (size_t) n * 1024, 1024 };
}

juce::MemoryBlock without (const juce::MemoryBlock& records, int n)
{
    auto copy = records;
    copy.removeSection ((size_t) n * 1024, 1024);
    return copy;
}

juce::File libraryFile() { return SettingsFiles::getLibraryFile(); }

void putLibrary (const juce::MemoryBlock& records)
{
    TempSettingsFolder::put (libraryFile(), LibraryFile::buildImage (records));
}

juce::MemoryBlock recordsOnDisk()
{
    return LibraryFile::recordsOf (TempSettingsFolder::contentOf (libraryFile()));
}

std::filesystem::path pathOf (const juce::File& f) { return std::filesystem::u8path (f.getFullPathName().toStdString()); }

// One opening of the editor with the LIBRARY page shown: the library as the
// librarian takes it, changed, and handed back at the close.
struct LibraryPage
{
    explicit LibraryPage (MidiCntrState& m) : model (m), opened (m.library.open()) {}

    void add (const juce::MemoryBlock& records) { opened.records.append (records.getData(), records.getSize()); }
    void close() { model.library.keep (std::move (opened.records), opened.baseline); }

    MidiCntrState& model;
    LibraryKeeper::Opened opened;
};

bool anyNoticeContains (const juce::StringArray& notices, const juce::String& text)
{
    for (const auto& n : notices)
        if (n.contains (text))
            return true;

    return false;
}

juce::Array<juce::File> keptAside (const juce::String& pattern)
{
    return libraryFile().getParentDirectory().findChildFiles (juce::File::findFiles, false, pattern);
}

// Waits for a condition another thread brings about, within a generous bound.
template <typename Condition>
bool eventually (Condition&& condition)
{
    for (const auto end = juce::Time::getMillisecondCounter() + 120000; juce::Time::getMillisecondCounter() < end;)
    {
        if (condition())
            return true;

        juce::Thread::sleep (20);
    }

    return condition();
}

class LibraryFiles : public SettingsFolderTest
{
protected:
    void TearDown() override { SafeFileWriter::setTemporarySuffixForTesting ({}); }
};
}

//==============================================================================
TEST_F (LibraryFiles, AnUnchangedLibraryIsNeverWritten)
{
    const auto original = programs (3, 1);
    putLibrary (original);
    const juce::Time longAgo (2001, 0, 1, 0, 0);
    ASSERT_TRUE (libraryFile().setLastModificationTime (longAgo));

    MidiCntrState model;

    for (int opening = 0; opening < 2; ++opening)
    {
        LibraryPage page (model);
        EXPECT_EQ (page.opened.records, original);
        page.close();
    }

    model.library.waitUntilWritten();
    EXPECT_EQ (libraryFile().getLastModificationTime(), longAgo);
    EXPECT_EQ (recordsOnDisk(), original);
}

TEST_F (LibraryFiles, ALargeLibraryLoadsWholeAndKeepsEveryProgramAfterAnAddition)
{
    // 70,000 programs: above every bound the other files have.
    const size_t count = 70000;
    putLibrary (programs ((int) count, 2));
    const auto before = TempSettingsFolder::contentOf (libraryFile());
    const auto added = programs (1, 3);

    {
        MidiCntrState model;
        LibraryPage page (model);
        ASSERT_EQ (page.opened.records.getSize(), count * 1024);
        EXPECT_TRUE (page.opened.message.isEmpty());
        page.add (added);
        page.close();
    }

    // The old file's head and programs stand as they were, the new one after them.
    const auto after = TempSettingsFolder::contentOf (libraryFile());
    const auto kept = LibraryFile::markerSize + count * 1024;
    ASSERT_EQ (after.getSize(), before.getSize() + 1024);
    EXPECT_EQ (std::memcmp (after.getData(), before.getData(), kept), 0);
    EXPECT_EQ (std::memcmp (static_cast<const char*> (after.getData()) + kept, added.getData(), 1024), 0);
}

TEST_F (LibraryFiles, AnEmptyLibraryWritesNothingAndAFirstOneIsWritten)
{
    MidiCntrState model;

    {
        LibraryPage page (model);
        page.close();
    }

    model.library.waitUntilWritten();
    EXPECT_FALSE (libraryFile().exists());

    LibraryPage page (model);
    page.add (programs (2, 4));
    page.close();
    model.library.waitUntilWritten();
    EXPECT_EQ (recordsOnDisk(), programs (2, 4));
}

// CLEAR ALL, or deleting every program, here or between two instances:
// the file is head and tail with no program, nothing is told, and the
// library opens empty.
TEST_F (LibraryFiles, AnEmptiedLibraryIsSavedEmptyAndOpensEmpty)
{
    const auto original = programs (2, 25);

    for (const bool twoInstances : { false, true })
    {
        SCOPED_TRACE (twoInstances ? "two instances delete one program each" : "one instance deletes every program");
        putLibrary (original);

        {
            MidiCntrState a, b;
            LibraryPage pageA (a), pageB (b);

            if (twoInstances)
            {
                pageA.opened.records = without (original, 0);
                pageB.opened.records = without (original, 1);
            }
            else
            {
                pageA.opened.records.reset();
            }

            pageA.close();
            a.library.waitUntilWritten();
            pageB.close();
            b.library.waitUntilWritten();

            EXPECT_EQ (TempSettingsFolder::contentOf (libraryFile()), juce::MemoryBlock ("Mopho  Libr >< Mopho  Libr", 26));
            EXPECT_FALSE (a.notices.hasPending()) << a.notices.take().joinIntoString ("\n");
            EXPECT_FALSE (b.notices.hasPending()) << b.notices.take().joinIntoString ("\n");
        }

        MidiCntrState next;
        LibraryPage page (next);
        EXPECT_TRUE (page.opened.records.isEmpty());
        EXPECT_FALSE (next.notices.hasPending()) << next.notices.take().joinIntoString ("\n");
    }
}

//==============================================================================
// Two instances in one host.
TEST_F (LibraryFiles, AnInstanceThatChangedNothingKeepsTheOthersAddition)
{
    const auto original = programs (4, 5);
    putLibrary (original);
    const auto mine = programs (1, 6);

    MidiCntrState a, b;
    LibraryPage pageA (a), pageB (b);

    pageA.add (mine);
    pageA.close();
    a.library.waitUntilWritten();
    pageB.close();
    b.library.waitUntilWritten();

    EXPECT_EQ (recordsOnDisk(), joined ({ original, mine }));
}

TEST_F (LibraryFiles, TwoInstancesThatBothChangedTheLibraryKeepEachOthersChanges)
{
    const auto original = programs (5, 7);
    putLibrary (original);
    const auto fromA = programs (2, 8), fromB = programs (1, 9), both = programs (1, 10);

    {
        MidiCntrState a, b;
        LibraryPage pageA (a), pageB (b);

        pageA.add (joined ({ fromA, both }));
        pageB.opened.records = without (pageB.opened.records, 1);   // B deletes the second program
        pageB.add (joined ({ both, fromB }));

        pageA.close();
        a.library.waitUntilWritten();
        pageB.close();
    }

    // B's deletion and additions made to A's file; the program both added comes in once.
    EXPECT_EQ (recordsOnDisk(), joined ({ without (original, 1), fromA, both, fromB }));
}

TEST_F (LibraryFiles, ARenameInOneInstanceAndAnAdditionInTheOtherAreBothKept)
{
    const auto original = programs (3, 11);
    putLibrary (original);
    const auto added = programs (1, 12);

    {
        MidiCntrState a, b;
        LibraryPage pageA (a), pageB (b);

        pageA.add (added);
        writeProgramName (pageB.opened.records, 2 * 1024 + (size_t) ProgramLayout::nameOffset, "Renamed");

        pageA.close();
        a.library.waitUntilWritten();
        pageB.close();
    }

    auto renamed = recordOf (original, 2);
    writeProgramName (renamed, (size_t) ProgramLayout::nameOffset, "Renamed");
    EXPECT_EQ (recordsOnDisk(), joined ({ recordOf (original, 0), recordOf (original, 1), added, renamed }));
}

//==============================================================================
// Files that cannot be read. Root reads every file: tools/run-tests.sh runs
// these once more as an ordinary user.
TEST_F (LibraryFiles, UnreadableLibraryIsSetAsideAndNeverWrittenOver)
{
    const auto original = programs (3, 13);
    putLibrary (original);
    const auto before = TempSettingsFolder::contentOf (libraryFile());
    std::filesystem::permissions (pathOf (libraryFile()), std::filesystem::perms::none);

    if (SettingsFiles::readFile (libraryFile(), 100000).status == SettingsFiles::ReadStatus::ok)
    {
        std::filesystem::permissions (pathOf (libraryFile()), std::filesystem::perms::owner_all);
        GTEST_SKIP() << "this user reads files that allow nobody to read them";
    }

    const auto added = programs (1, 14);

    {
        MidiCntrState model;
        LibraryPage page (model);
        EXPECT_TRUE (page.opened.records.isEmpty());
        EXPECT_TRUE (page.opened.message.contains ("could not be read")) << page.opened.message;
        EXPECT_TRUE (page.opened.message.contains ("set aside as p12Lib.unreadable-")) << page.opened.message;
        page.add (added);
        page.close();

        // Told once in the instance's life: the next opening says nothing more.
        model.library.waitUntilWritten();
        LibraryPage again (model);
        EXPECT_TRUE (again.opened.message.isEmpty());
        EXPECT_EQ (again.opened.records, added);
        again.close();
    }

    const auto aside = keptAside ("p12Lib.unreadable-*.p12l");
    ASSERT_EQ (aside.size(), 1);
    std::filesystem::permissions (pathOf (aside[0]), std::filesystem::perms::owner_all);
    EXPECT_EQ (TempSettingsFolder::contentOf (aside[0]), before);
    EXPECT_EQ (recordsOnDisk(), added);
}

TEST_F (LibraryFiles, UnreadableLibraryThatCannotBeMovedIsLeftAlone)
{
    const auto original = programs (2, 15);
    putLibrary (original);
    const auto folder = libraryFile().getParentDirectory();
    std::filesystem::permissions (pathOf (libraryFile()), std::filesystem::perms::none);
    std::filesystem::permissions (pathOf (folder), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);

    const auto restore = [&]
    {
        std::filesystem::permissions (pathOf (folder), std::filesystem::perms::owner_all);
        std::filesystem::permissions (pathOf (libraryFile()), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    };

    if (SettingsFiles::readFile (libraryFile(), 100000).status == SettingsFiles::ReadStatus::ok)
    {
        restore();
        GTEST_SKIP() << "this user reads files that allow nobody to read them";
    }

    const auto modified = libraryFile().getLastModificationTime();
    juce::StringArray told;

    {
        MidiCntrState model;
        LibraryPage page (model);
        EXPECT_TRUE (page.opened.message.contains ("left as it is")) << page.opened.message;
        EXPECT_TRUE (model.library.isDefaultFileLeftAlone());
        page.add (programs (1, 16));
        page.close();
        model.library.waitUntilWritten();
        told = model.notices.take();

        // What was not saved comes back at the next opening.
        LibraryPage again (model);
        EXPECT_EQ (again.opened.records, programs (1, 16));
        again.close();
    }

    EXPECT_TRUE (anyNoticeContains (told, "not saved")) << told.joinIntoString ("\n");
    EXPECT_EQ (libraryFile().getLastModificationTime(), modified);
    restore();
    EXPECT_EQ (recordsOnDisk(), original);
}

//==============================================================================
TEST_F (LibraryFiles, ALibraryThatCouldNotBeWrittenIsToldAndKeptUntilItIs)
{
    const auto original = programs (2, 17);
    putLibrary (original);
    const auto added = programs (1, 18);

    SafeFileWriter::setTemporarySuffixForTesting (".in-the-way");
    ASSERT_TRUE (SafeFileWriter::temporaryFileFor (libraryFile()).createDirectory());

    MidiCntrState model;

    {
        LibraryPage page (model);
        page.add (added);
        page.close();
    }

    model.library.waitUntilWritten();
    EXPECT_EQ (recordsOnDisk(), original);
    EXPECT_TRUE (model.notices.hasPending());
    EXPECT_TRUE (anyNoticeContains (model.notices.take(), "could not be saved"));

    // The next opening shows the library as it was left, and its close writes it.
    SafeFileWriter::temporaryFileFor (libraryFile()).deleteRecursively();
    SafeFileWriter::setTemporarySuffixForTesting ({});
    LibraryPage page (model);
    EXPECT_EQ (page.opened.records, joined ({ original, added }));
    page.close();
    model.library.waitUntilWritten();
    EXPECT_EQ (recordsOnDisk(), joined ({ original, added }));
}

// The editor closed, its write failed and nothing opened the library again:
// the plug-in's end writes it whole, and the next start does not tell of a
// failure that was made good.
TEST_F (LibraryFiles, WhatCouldNotBeWrittenIsWrittenWholeWhenThePluginCloses)
{
    const auto original = programs (2, 23);
    putLibrary (original);
    const auto added = programs (1, 24);

    SafeFileWriter::setTemporarySuffixForTesting (".in-the-way");
    const auto inTheWay = SafeFileWriter::temporaryFileFor (libraryFile());
    ASSERT_TRUE (inTheWay.createDirectory());

    {
        MidiCntrState model;

        {
            LibraryPage page (model);
            page.add (added);
            page.close();
        }

        model.library.waitUntilWritten();
        ASSERT_EQ (recordsOnDisk(), original);
        ASSERT_TRUE (model.notices.hasPending());   // no window took it
        ASSERT_TRUE (inTheWay.deleteRecursively());
    }

    EXPECT_EQ (recordsOnDisk(), joined ({ original, added }));
    EXPECT_FALSE (inTheWay.exists());

    SafeFileWriter::setTemporarySuffixForTesting ({});
    MidiCntrState next;
    const auto told = next.notices.take();
    EXPECT_FALSE (anyNoticeContains (told, "could not be saved")) << told.joinIntoString ("\n");
}

// Another instance (or process) replaces the library while this one reads it
// as the librarian opens: the read gives the old library or the new one,
// whole, and a healthy file is never taken for an unreadable one.
TEST_F (LibraryFiles, ALibraryReplacedWhileItIsReadIsReadWholeAndNeverSetAside)
{
    const auto shorter = programs (300, 30), longer = programs (900, 31);
    putLibrary (shorter);

    // Each write ends in a rename over the file, as the safe writer's does;
    // here without the writing before it, so that renames come as often as
    // the system allows.
    const auto folder = libraryFile().getParentDirectory();
    const juce::File images[] { folder.getChildFile ("shorter.image"), folder.getChildFile ("longer.image") };
    TempSettingsFolder::put (images[0], LibraryFile::buildImage (shorter));
    TempSettingsFolder::put (images[1], LibraryFile::buildImage (longer));
    const auto next = folder.getChildFile ("next.image");

    std::atomic<bool> stop { false };
    std::thread otherWriter ([&]
    {
        for (int i = 0; ! stop; ++i)
        {
            std::error_code error;
            std::filesystem::create_hard_link (pathOf (images[i & 1]), pathOf (next), error);
            std::filesystem::rename (pathOf (next), pathOf (libraryFile()), error);
        }
    });

    int opened = 0, whole = 0;
    juce::StringArray told;
    MidiCntrState model;

    for (const auto end = juce::Time::getMillisecondCounter() + 2000; juce::Time::getMillisecondCounter() < end || opened < 50; ++opened)
    {
        LibraryPage page (model);
        whole += (page.opened.records == shorter || page.opened.records == longer) ? 1 : 0;

        if (page.opened.message.isNotEmpty())
            told.add (page.opened.message);

        if (! told.isEmpty() || opened > 100000)
            break;
    }

    stop = true;
    otherWriter.join();

    EXPECT_EQ (whole, opened) << "of " << opened << " openings";
    EXPECT_TRUE (told.isEmpty()) << told.joinIntoString ("\n");
    EXPECT_TRUE (keptAside ("p12Lib.unreadable-*").isEmpty());
}

TEST_F (LibraryFiles, LeftoversOfLibraryWritesGoAtTheNextStartWhateverTheirAge)
{
    putLibrary (programs (2, 19));
    const auto leftover = libraryFile().getSiblingFile ("p12Lib.p12l.tmp-5a5a5a-3");
    const auto settingsLeftover = libraryFile().getSiblingFile ("ph12plugstV2.dat.tmp-5a5a5a-4");
    const auto notOurs = libraryFile().getSiblingFile ("p12Lib.p12l.backup");

    for (const auto& f : { leftover, settingsLeftover, notOurs })
        TempSettingsFolder::put (f, programs (1, 20));

    MidiCntrState model;

    EXPECT_FALSE (leftover.exists());
    EXPECT_TRUE (settingsLeftover.exists()) << "another instance may be writing the settings";
    EXPECT_TRUE (notOurs.exists());
}

//==============================================================================
// What the user is told.
TEST_F (LibraryFiles, ABankCacheSetAsideIsToldOnceAlsoWhenNoWindowSawIt)
{
    TempSettingsFolder::put (settings.settingsFile ("Ph12_data.dat"), juce::MemoryBlock (1000, true));

    // A host's plug-in scan: the instance never opens a window.
    { MidiCntrState scanned; }

    MidiCntrState model;
    const auto told = model.notices.take();
    ASSERT_EQ (told.size(), 1) << told.joinIntoString ("\n");
    EXPECT_TRUE (told[0].contains ("synth banks' cache (Ph12_data.dat) could not be read")) << told[0];
    EXPECT_TRUE (told[0].contains ("set aside as Ph12_data.unreadable-")) << told[0];
    EXPECT_TRUE (told[0].contains ("factory sounds")) << told[0];
    EXPECT_FALSE (SettingsFiles::getNoticesFile().exists());

    MidiCntrState next;
    EXPECT_FALSE (next.notices.hasPending());
}

TEST_F (LibraryFiles, AFullDiskAtShutdownIsToldAtTheNextStart)
{
    { MidiCntrState first; }

    const auto settingsFile = settings.settingsFile ("ph12plugstV2.dat");
    const auto cacheFile = settings.settingsFile ("Ph12_data.dat");
    const auto oldCache = TempSettingsFolder::contentOf (cacheFile);

    // No room for any new file: each write's temporary file is refused, the notices' too.
    SafeFileWriter::setTemporarySuffixForTesting (".no-room");
    for (const auto& f : { settingsFile, cacheFile, SettingsFiles::getNoticesFile() })
        ASSERT_TRUE (SafeFileWriter::temporaryFileFor (f).createDirectory());

    {
        MidiCntrState model;
        model.appSettings[6] = 9;
        model.synthBanks[0]->renameProgram (0, "Changed");
    }

    EXPECT_EQ (TempSettingsFolder::contentOf (cacheFile), oldCache);

    for (const auto& f : { settingsFile, cacheFile, SettingsFiles::getNoticesFile() })
        SafeFileWriter::temporaryFileFor (f).deleteRecursively();
    SafeFileWriter::setTemporarySuffixForTesting ({});

    MidiCntrState next;
    const auto told = next.notices.take();
    EXPECT_EQ (told.size(), 2) << told.joinIntoString ("\n");
    EXPECT_TRUE (anyNoticeContains (told, "The settings (ph12plugstV2.dat) could not be saved when the plug-in last closed"));
    EXPECT_TRUE (anyNoticeContains (told, "The synth banks' cache (Ph12_data.dat) could not be saved when the plug-in last closed"));
    EXPECT_TRUE (settings.settingsFolder().findChildFiles (juce::File::findFiles, false, "*.not-saved").isEmpty());
}

TEST_F (LibraryFiles, AFailedWriteWhileTheWindowIsOpenIsToldAtOnce)
{
    { MidiCntrState first; }

    const auto settingsFile = settings.settingsFile ("ph12plugstV2.dat");
    SafeFileWriter::setTemporarySuffixForTesting (".no-room");
    ASSERT_TRUE (SafeFileWriter::temporaryFileFor (settingsFile).createDirectory());

    MidiCntrState model;
    int wakes = 0;
    model.notices.onPosted = [&] { ++wakes; };
    model.appSettings[6] = 4;
    model.accessSettingsFile (1);   // the MIDI page's OK

    EXPECT_EQ (wakes, 1);
    model.notices.onPosted = nullptr;
    const auto told = model.notices.take();
    ASSERT_EQ (told.size(), 1);
    EXPECT_TRUE (told[0].startsWith ("The settings (ph12plugstV2.dat) could not be saved (a folder is in the way at "
                                     + SafeFileWriter::temporaryFileFor (settingsFile).getFullPathName() + "): "))
        << told[0];
}

//==============================================================================
#if JUCE_LINUX || JUCE_MAC
namespace
{
// Another process (a debugger's frozen host, a slow network folder) that
// holds the library's write lock until it is told to let go, or for two
// minutes at most.
class OtherProcessHoldingTheLock
{
public:
    explicit OtherProcessHoldingTheLock (const juce::File& file)
    {
        int held[2], release[2];

        if (::pipe (held) != 0 || ::pipe (release) != 0)
            return;

        child = ::fork();

        if (child == 0)
        {
            ::close (held[0]);
            ::close (release[1]);
            const FileWriteLock lock (file, 0);
            const char answer = lock.isHeld() ? 1 : 0;
            juce::ignoreUnused (::write (held[1], &answer, 1));
            pollfd told { release[0], POLLIN, 0 };
            ::poll (&told, 1, 120000);
            ::_exit (0);
        }

        ::close (held[1]);
        ::close (release[0]);
        char answer = 0;
        gotIt = child > 0 && ::read (held[0], &answer, 1) == 1 && answer == 1;
        ::close (held[0]);
        releaseWrite = release[1];
    }

    ~OtherProcessHoldingTheLock() { release(); }

    // It got the lock and still runs.
    bool holdsIt() const { return gotIt && ::waitpid (child, nullptr, WNOHANG) == 0; }

    void release()
    {
        if (releaseWrite < 0)
            return;

        ::close (releaseWrite);
        releaseWrite = -1;

        if (child > 0)
            ::waitpid (child, nullptr, 0);
    }

private:
    pid_t child = -1;
    int releaseWrite = -1;
    bool gotIt = false;
};

int noticesContaining (const juce::StringArray& notices, const juce::String& text)
{
    int count = 0;

    for (const auto& n : notices)
        count += n.contains (text) ? 1 : 0;

    return count;
}
}

// Opening and closing the librarian never wait for another process that
// holds the library: the changes stay in the model, the user is told once,
// and they are written when the file is free. The lock is a file beside the
// library, not one more file in the system's temporary folder.
TEST_F (LibraryFiles, WithTheLibraryHeldByAnotherProcessTheWindowNeverWaitsAndTheChangesAreWrittenOnceItIsFree)
{
    const auto original = programs (3, 26);
    putLibrary (original);
    const auto added = programs (1, 27);

    OtherProcessHoldingTheLock other (libraryFile());
    ASSERT_TRUE (other.holdsIt());

    MidiCntrState model;
    juce::StringArray told;

    {
        LibraryPage page (model);
        page.add (added);
        page.close();
    }

    ASSERT_TRUE (eventually ([&] { return model.library.isWaitingForTheFile(); }));
    EXPECT_TRUE (other.holdsIt());
    EXPECT_EQ (recordsOnDisk(), original);

    // Opened again while the write waits: the library as it was left, and the file as it was.
    {
        LibraryPage again (model);
        EXPECT_TRUE (other.holdsIt());
        EXPECT_EQ (recordsOnDisk(), original);
        EXPECT_EQ (again.opened.records, joined ({ original, added }));
        again.close();
    }

    // Its close tries once more, and finds the file still held.
    model.library.waitUntilWritten();
    EXPECT_TRUE (model.library.isWaitingForTheFile());
    EXPECT_TRUE (other.holdsIt());
    EXPECT_EQ (recordsOnDisk(), original);
    told.addArray (model.notices.take());

    other.release();
    EXPECT_TRUE (eventually ([&] { return recordsOnDisk() == joined ({ original, added }); }));
    EXPECT_TRUE (eventually ([&] { return ! model.library.isWaitingForTheFile(); }));
    told.addArray (model.notices.take());
    EXPECT_EQ (noticesContaining (told, "another program is writing p12Lib.p12l"), 1) << told.joinIntoString ("\n");
    EXPECT_EQ (told.size(), 1) << told.joinIntoString ("\n");

    EXPECT_TRUE (FileWriteLock::lockFileFor (libraryFile()).existsAsFile());
    const auto path = libraryFile().getFullPathName();
    const auto systemWideName = "Tollvane-file-" + juce::String::toHexString ((juce::int64) SettingsFiles::fingerprint (
                                                          path.toRawUTF8(), path.getNumBytesAsUTF8()));

    for (const auto* folder : { "/var/tmp", "/tmp" })
        EXPECT_FALSE (juce::File (folder).getChildFile (systemWideName).exists()) << folder;
}

// The plug-in's close waits a bounded time for the file, then leaves it as it
// is and tells the next start.
TEST_F (LibraryFiles, ThePluginsCloseGivesUpOnALibraryHeldByAnotherProcess)
{
    const auto original = programs (2, 28);
    putLibrary (original);

    OtherProcessHoldingTheLock other (libraryFile());
    ASSERT_TRUE (other.holdsIt());

    {
        MidiCntrState model;
        LibraryPage page (model);
        page.add (programs (1, 29));
        page.close();
    }

    EXPECT_TRUE (other.holdsIt()) << "the close returned while the other process held the file";
    EXPECT_EQ (recordsOnDisk(), original);
    other.release();

    MidiCntrState next;
    const auto told = next.notices.take();
    EXPECT_EQ (noticesContaining (told, "could not be saved when the plug-in closed"), 1) << told.joinIntoString ("\n");
}

// Saves of a library of 10,000 programs, each killed (kill -9) at a random
// moment: the file is always the old library or the new one, whole, and the
// next start leaves no temporary file of the library behind. P12_KILL_ROUNDS
// sets the number of kills (a few by default, to keep the suite short).
TEST_F (LibraryFiles, ASaveKilledAtAnyMomentLeavesTheOldOrTheNewLibraryWhole)
{
    const auto file = libraryFile();
    const auto a = programs (10000, 21), b = programs (10000, 22);
    const auto imageA = LibraryFile::buildImage (a), imageB = LibraryFile::buildImage (b);
    TempSettingsFolder::put (file, imageA);

    const auto rounds = juce::jmax (1, juce::SystemStats::getEnvironmentVariable ("P12_KILL_ROUNDS", "4").getIntValue());
    juce::Random random;
    int cutShort = 0;

    for (int round = 0; round < rounds; ++round)
    {
        const auto child = fork();
        ASSERT_GE (child, 0);

        if (child == 0)
        {
            // The child saves the two libraries in turn until it is killed.
            for (int i = 0;; ++i)
                LibraryFile::write (file, (i & 1) != 0 ? a : b);
        }

        ::usleep ((useconds_t) random.nextInt ({ 1000, 200000 }));
        ::kill (child, SIGKILL);
        int status = 0;
        ::waitpid (child, &status, 0);

        const auto content = TempSettingsFolder::contentOf (file);
        ASSERT_TRUE (content == imageA || content == imageB) << "round " << round << ": " << content.getSize() << " bytes";

        if (! keptAside ("p12Lib.p12l.tmp-*").isEmpty())
            ++cutShort;
    }

    std::cout << "[ info ] " << cutShort << " of " << rounds << " kills cut a save short" << std::endl;

    MidiCntrState nextStart;
    EXPECT_TRUE (keptAside ("p12Lib.p12l.tmp-*").isEmpty());
}
#endif
