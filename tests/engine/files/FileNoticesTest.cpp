// What the user is told when one of the plug-in's files cannot be read or
// written names the cause as the system reports it: a folder or a socket in
// the file's place, a read-only folder, a folder this user may not write in.
// Every file the plug-in writes is told the same way.

#include "LibraryFile.h"
#include "MidiCntrState.h"
#include "TempSettingsFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>

#if JUCE_LINUX || JUCE_MAC
 #include <sys/socket.h>
 #include <sys/stat.h>
 #include <sys/un.h>
 #include <unistd.h>
#endif

namespace
{
struct OurFile
{
    const char* name;
    std::function<void (MidiCntrState&)> change;   // a change that the model then writes
};

juce::MemoryBlock someRecords()
{
    juce::MemoryBlock records (2 * 1024, true);
    records[5] = 1;
    return records;
}

const OurFile ourFiles[] = {
    { "ph12plugstV2.dat", [] (MidiCntrState& m) { m.appSettings[6] = 4; m.accessSettingsFile (1); } },
    { "Ph12_data.dat",    [] (MidiCntrState& m) { m.synthBanks[0]->renameProgram (0, "Changed"); m.writeBanksCache(); } },
    { "pro12plports.dat", [] (MidiCntrState& m) { m.portNames.set (0, "Some Input"); m.writePortsFile(); } },
    { "pro12ltwh.dat",    [] (MidiCntrState& m) { m.mainBounds = { 0, 0, 900, 600 }; m.saveWindowGeometry(); } },
    { "p12Lib.p12l",      [] (MidiCntrState& m) { m.library.keep (someRecords(), {}); m.library.waitUntilWritten(); } },
};

juce::String allOf (const juce::StringArray& notices) { return notices.joinIntoString ("\n"); }

#if JUCE_LINUX || JUCE_MAC
bool makeSocket (const juce::File& file)
{
    const auto fd = ::socket (AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const auto path = file.getFullPathName();

    if (fd < 0 || (size_t) path.getNumBytesAsUTF8() >= sizeof (address.sun_path))
        return false;

    std::strcpy (address.sun_path, path.toRawUTF8());
    const bool bound = ::bind (fd, reinterpret_cast<sockaddr*> (&address), sizeof (address)) == 0;
    ::close (fd);   // the socket file stays
    return bound;
}

bool isRoot() { return ::geteuid() == 0; }
#endif

// Whatever is at the path goes (JUCE takes a socket for a folder and cannot delete it).
void removeAll (const juce::File& file)
{
    std::error_code error;
    std::filesystem::remove_all (file.getFullPathName().toStdString(), error);
}
}

class FileNotices : public SettingsFolderTest
{
protected:
    juce::File file (const char* name) const { return settings.settingsFile (name); }

    // What earlier models of the test kept for the next start (their own
    // shutdown writes) is not what the model under test tells.
    static void forgetEarlierNotices() { SettingsFiles::getNoticesFile().deleteFile(); }

    // The notices of a model's life in which `file` was changed and written
    // with `shape` put in the way after the start (none when empty).
    juce::String noticesOfAWrite (const OurFile& ours, const std::function<void()>& shape)
    {
        forgetEarlierNotices();
        MidiCntrState model;
        shape();
        ours.change (model);
        return allOf (model.notices.take());
    }
};

#if JUCE_LINUX || JUCE_MAC
// Something in a file's place when the plug-in starts: a folder is the
// user's and stays where it is, told once and never written; a socket goes
// aside as any file that cannot be used.
TEST_F (FileNotices, AFolderOrASocketInAFilesPlaceAtTheStartIsTold)
{
    ASSERT_TRUE (settings.settingsFolder().createDirectory());

    for (const auto& ours : ourFiles)
    {
        for (const bool folder : { true, false })
        {
            const auto target = file (ours.name);
            removeAll (target);
            ASSERT_TRUE (folder ? target.createDirectory().wasOk() : makeSocket (target)) << ours.name;

            forgetEarlierNotices();
            MidiCntrState model;
            model.loadWindowGeometry();   // as the main window does when it opens
            auto told = allOf (model.notices.take()) + "\n" + model.library.open().message;

            const auto shape = folder ? "folder" : "socket";
            std::printf ("at the start, a %s at %s: %s\n", shape, ours.name, told.trim().toRawUTF8());

            if (folder)
            {
                EXPECT_TRUE (told.contains ("could not be read (it is a folder)")) << ours.name << ": " << told;
                EXPECT_TRUE (told.contains ("left as it is")) << ours.name << ": " << told;
                EXPECT_FALSE (told.contains ("set aside")) << ours.name << ": " << told;

                // Nothing is written in its place, nor told as a failed save.
                ours.change (model);
                EXPECT_TRUE (target.isDirectory()) << ours.name;
                const auto later = allOf (model.notices.take());
                EXPECT_FALSE (later.contains ("disk")) << ours.name << ": " << later;
            }
            else
            {
                EXPECT_TRUE (told.contains ("it is not a regular file")) << ours.name << ": " << told;
                EXPECT_TRUE (told.contains ("set aside as")) << ours.name << ": " << told;
                EXPECT_FALSE (std::filesystem::exists (target.getFullPathName().toStdString())) << ours.name;
            }

            model.notices.take();
            removeAll (target);

            for (const auto& aside : settings.settingsFolder().findChildFiles (juce::File::findFiles, false, "*.unreadable-*"))
                aside.deleteFile();
        }
    }
}

// Something put in a file's way while the plug-in runs: each write that
// fails is told with its cause.
TEST_F (FileNotices, AWriteThatFailsTellsWhatIsInTheWay)
{
    ASSERT_TRUE (settings.settingsFolder().createDirectory());

    for (const auto& ours : ourFiles)
    {
        const auto target = file (ours.name);

        // The library reads the file before it writes (another instance may
        // have written it): it finds what is in the way as it reads.
        const bool readFirst = juce::String (ours.name) == "p12Lib.p12l";

        const auto folderTold = noticesOfAWrite (ours, [&] { removeAll (target); target.createDirectory(); });
        std::printf ("a folder put at %s: %s\n", ours.name, folderTold.toRawUTF8());
        EXPECT_TRUE (folderTold.contains (readFirst ? "could not be read (it is a folder). It is left as it is."
                                                    : "could not be saved (a folder is in the way at " + target.getFullPathName() + ")"))
            << ours.name << ": " << folderTold;
        EXPECT_TRUE (target.isDirectory()) << ours.name;
        removeAll (target);

        const auto socketTold = noticesOfAWrite (ours, [&] { removeAll (target); makeSocket (target); });
        std::printf ("a socket put at %s: %s\n", ours.name, socketTold.toRawUTF8());
        EXPECT_TRUE (socketTold.contains (readFirst ? "could not be read (it is not a regular file). It was set aside as"
                                                    : "could not be saved (a socket is in the way at " + target.getFullPathName() + ")"))
            << ours.name << ": " << socketTold;
        EXPECT_FALSE (socketTold.contains ("disk")) << ours.name;
        removeAll (target);

        for (const auto& aside : settings.settingsFolder().findChildFiles (juce::File::findFiles, false, "*.unreadable-*"))
            aside.deleteFile();
    }
}

// A settings folder this user cannot write in. Root writes in any folder:
// run as another user (tools/run-tests.sh runs these as "nobody").
TEST_F (FileNotices, ReadOnlyOrForbiddenFoldersAreToldAsSuch)
{
    if (isRoot())
        GTEST_SKIP() << "root writes in read-only folders";

    const auto folder = settings.settingsFolder();
    ASSERT_TRUE (folder.createDirectory());

    for (const auto& ours : ourFiles)
    {
        // Read-only: its owner took the write rights away.
        {
            forgetEarlierNotices();
            MidiCntrState model;
            ASSERT_EQ (::chmod (folder.getFullPathName().toRawUTF8(), 0555), 0);
            ours.change (model);
            ::chmod (folder.getFullPathName().toRawUTF8(), 0755);
            const auto told = allOf (model.notices.take());
            std::printf ("a read-only settings folder, %s: %s\n", ours.name, told.toRawUTF8());
            EXPECT_TRUE (told.contains ("could not be saved (the folder " + folder.getFullPathName() + " is read-only)"))
                << ours.name << ": " << told;
        }

        // Forbidden: the settings folder would go in a folder of another user's.
        {
            forgetEarlierNotices();
            MidiCntrState model;
            SettingsFiles::setRootForTesting (juce::File ("/"));
            ours.change (model);
            SettingsFiles::setRootForTesting (settings.root());
            const auto told = allOf (model.notices.take());
            std::printf ("a settings folder in a folder of another user's, %s: %s\n", ours.name, told.toRawUTF8());
            EXPECT_TRUE (told.contains ("could not be saved (no permission to write in the folder /)")) << ours.name << ": " << told;
        }
    }
}
#endif

// The one sentence each cause gives, also for the causes no test can bring
// about on this machine (a full disk, a read-only disk).
TEST (WriteFailureText, EachCauseHasItsOwnWords)
{
    using SafeFileWriter::Failure;
    const juce::File folder ("/home/user/.config/VarnixSettings");
    const auto target = folder.getChildFile ("ph12plugstV2.dat");

    const struct { int error; Failure failure; const char* words; } cases[] = {
        { ENOSPC, Failure::noSpace,       "the disk is full" },
       #ifdef EDQUOT
        { EDQUOT, Failure::noSpace,       "the disk is full" },
       #endif
        { EROFS,  Failure::readOnly,      "the folder /home/user/.config/VarnixSettings is read-only" },
        { EISDIR, Failure::folderInTheWay, "a folder is in the way at /home/user/.config/VarnixSettings/ph12plugstV2.dat" },
        { EIO,    Failure::other,         "" },
    };

    for (const auto& c : cases)
    {
        const auto result = SafeFileWriter::resultOfSystemError (c.error, folder, target);
        EXPECT_EQ (result.failure, c.failure) << c.error;
        EXPECT_FALSE (result.ok());

        if (c.failure == Failure::other)
            EXPECT_EQ (SettingsFiles::describe (result), juce::String (std::strerror (c.error)));   // the system's words
        else
            EXPECT_EQ (SettingsFiles::describe (result), juce::String (c.words)) << c.error;
    }
}
