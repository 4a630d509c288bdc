#include "FileMan.h"
#include "Fingerprint.h"
#include "HostStateChunks.h"
#include "MidiCntrState.h"
#include "PortsFile.h"
#include "TempSettingsFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <vector>

#if JUCE_LINUX || JUCE_MAC
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

// Our files as a hostile or unlucky machine leaves them: something other
// than a regular file in their place, files far too large, files that
// cannot be read, leftovers of writes a kill cut short, and files that are
// symbolic links into a synced folder.

namespace
{
const char* const settingsName = "ph12plugstV2.dat";
const char* const cacheName = "Ph12_data.dat";
const char* const portsName = "pro12plports.dat";
const char* const geometryName = "pro12ltwh.dat";

juce::Array<juce::File> keptAside (const juce::File& folder, const juce::String& name)
{
    const juce::File file (folder.getChildFile (name));
    return folder.findChildFiles (juce::File::findFiles, false,
                                  file.getFileNameWithoutExtension() + ".unreadable-*" + file.getFileExtension());
}

juce::MemoryBlock filled (size_t size, char byte)
{
    juce::MemoryBlock block (size);
    block.fillWith ((juce::uint8) byte);
    return block;
}

// Runs `work` and tells whether it finished in time; when it did not (a
// read blocked), `unblock` is called until it does.
bool finishes (const std::function<void()>& work, const std::function<void()>& unblock = {})
{
    auto run = std::async (std::launch::async, work);
    const bool finished = run.wait_for (std::chrono::seconds (20)) == std::future_status::ready;

    while (! finished && unblock && run.wait_for (std::chrono::milliseconds (50)) != std::future_status::ready)
        unblock();

    return finished;
}

// A model's whole life, with its window's geometry read and saved as the
// main window does.
void startAndStopModel()
{
    MidiCntrState model;
    model.loadWindowGeometry();
    model.saveWindowGeometry();
}

std::string pathOf (const juce::File& f) { return f.getFullPathName().toStdString(); }
}

class FileSafety : public SettingsFolderTest
{
protected:
    juce::File file (const char* name) const { return settings.settingsFile (name); }
};

#if JUCE_LINUX || JUCE_MAC
TEST_F (FileSafety, NamedPipesInPlaceOfOurFilesAreNeverOpenedAndAreKeptAside)
{
    ASSERT_TRUE (settings.settingsFolder().createDirectory());
    const juce::File pipes[] = { file (settingsName), file (cacheName), file (portsName), file (geometryName),
                                 SettingsFiles::getStartupPresetFile() };

    for (const auto& pipe : pipes)
    {
        ASSERT_TRUE (pipe.getParentDirectory().createDirectory());
        ASSERT_EQ (mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0) << pipe.getFullPathName();
    }

    // Should a read block after all, opening the pipes for writing lets it go.
    const auto unblock = [&pipes] {
        for (const auto& pipe : pipes)
            if (const auto fd = open (pipe.getFullPathName().toRawUTF8(), O_RDWR | O_NONBLOCK); fd >= 0)
                close (fd);
    };

    ASSERT_TRUE (finishes (startAndStopModel, unblock)) << "a read blocked on a named pipe";

    // Each pipe went aside whole; only a regular file of ours, written once
    // its content changed, ever takes its place.
    for (const char* name : { settingsName, cacheName, portsName, geometryName })
    {
        const auto aside = keptAside (settings.settingsFolder(), name);
        ASSERT_EQ (aside.size(), 1) << name;
        EXPECT_EQ (std::filesystem::status (pathOf (aside[0])).type(), std::filesystem::file_type::fifo) << name;
        EXPECT_TRUE (! std::filesystem::exists (pathOf (file (name))) || std::filesystem::is_regular_file (pathOf (file (name)))) << name;
    }

    // The start-up preset is only ever read: it stays as it is.
    EXPECT_EQ (std::filesystem::status (pathOf (pipes[4])).type(), std::filesystem::file_type::fifo);

    // A SysEx file the user picks that is a pipe loads nothing, at once.
    FileMan files;
    bool loaded = true;
    EXPECT_TRUE (finishes ([&] { loaded = files.readSysexBank (pipes[4].getFullPathName()); }, unblock));
    EXPECT_FALSE (loaded);
}
#endif

TEST_F (FileSafety, FilesFarLargerThanTheirLayoutAreNotReadAndAreKeptAside)
{
    const auto hugeSettings = filled (SettingsFiles::ReadLimit::settings + 1, 7);
    const auto hugeCache = filled (SettingsFiles::ReadLimit::banksCache + 1, 'P');
    const auto hugePorts = filled (SettingsFiles::ReadLimit::ports + 1, 'x');
    TempSettingsFolder::put (file (settingsName), hugeSettings);
    TempSettingsFolder::put (file (cacheName), hugeCache);
    TempSettingsFolder::put (file (portsName), hugePorts);

    {
        MidiCntrState model;
        auto defaults = SettingsFiles::AppSettings::defaults();
        defaults[6] = 1;   // the channel check at start-up
        EXPECT_EQ (model.appSettings, defaults);
        EXPECT_EQ (model.portNames, PortsFile::defaultEntries());
    }

    // Nothing lost: each went aside whole; our own files are of their layout again.
    const std::pair<const char*, const juce::MemoryBlock*> cases[] = {
        { settingsName, &hugeSettings }, { cacheName, &hugeCache }, { portsName, &hugePorts }
    };

    for (const auto& [name, content] : cases)
    {
        const auto aside = keptAside (settings.settingsFolder(), name);
        ASSERT_EQ (aside.size(), 1) << name;
        EXPECT_EQ (TempSettingsFolder::contentOf (aside[0]), *content) << name;
    }

    // Nothing changed: nothing is written in their place.
    EXPECT_FALSE (file (settingsName).exists());
    EXPECT_FALSE (file (cacheName).exists());

    // A SysEx file above its bound loads nothing.
    const auto bigSysex = settings.root().getChildFile ("huge.syx");
    TempSettingsFolder::put (bigSysex, filled (SettingsFiles::ReadLimit::sysexFile + 1, 0x10));
    FileMan files;
    EXPECT_FALSE (files.readSysexBank (bigSysex.getFullPathName()));
    EXPECT_TRUE (files.fileBytes.isEmpty());
}

TEST_F (FileSafety, FilesThatCannotBeReadAreNeverOverwritten)
{
    const auto ownSettings = filled (400, 9);
    const auto ownPorts = juce::MemoryBlock ("My Synth In\x0fMy Synth Out\x10NONE\x11" "0\x12", 31);
    TempSettingsFolder::put (file (settingsName), ownSettings);
    TempSettingsFolder::put (file (portsName), ownPorts);

    for (const char* name : { settingsName, portsName })
        std::filesystem::permissions (pathOf (file (name)), std::filesystem::perms::none);

    if (SettingsFiles::readFile (file (settingsName), 1000).status == SettingsFiles::ReadStatus::ok)
    {
        for (const char* name : { settingsName, portsName })
            std::filesystem::permissions (pathOf (file (name)), std::filesystem::perms::owner_all);

        GTEST_SKIP() << "this user reads files that allow nobody to read them";
    }

    startAndStopModel();

    for (const auto& [name, content] : { std::pair { settingsName, &ownSettings }, std::pair { portsName, &ownPorts } })
    {
        const auto aside = keptAside (settings.settingsFolder(), name);
        ASSERT_EQ (aside.size(), 1) << name;
        std::filesystem::permissions (pathOf (aside[0]), std::filesystem::perms::owner_all);
        EXPECT_EQ (TempSettingsFolder::contentOf (aside[0]), *content) << name;
    }
}

TEST_F (FileSafety, LeftoversOfCutShortWritesGoAtStartUpWhenOlderThanAnHour)
{
    ASSERT_TRUE (settings.settingsFolder().createDirectory());
    const auto stale = file (settingsName).getSiblingFile (juce::String (settingsName) + ".tmp-1a2b3c-1");
    const auto staleCache = file (cacheName).getSiblingFile (juce::String (cacheName) + ".tmp-99ff-7");
    const auto fresh = file (settingsName).getSiblingFile (juce::String (settingsName) + ".tmp-4d5e6f-2");
    const auto foreign = settings.settingsFolder().getChildFile ("notes.txt.tmp-1");
    const auto backup = settings.settingsFolder().getChildFile (juce::String (settingsName) + ".backup");

    for (const auto& f : { stale, staleCache, fresh, foreign, backup })
        TempSettingsFolder::put (f, filled (10, 1));

    const auto twoHoursAgo = juce::Time::getCurrentTime() - juce::RelativeTime::hours (2);

    for (const auto& f : { stale, staleCache, foreign, backup })
        ASSERT_TRUE (f.setLastModificationTime (twoHoursAgo));

    MidiCntrState model;

    EXPECT_FALSE (stale.exists());
    EXPECT_FALSE (staleCache.exists());
    EXPECT_TRUE (fresh.exists()) << "another instance may be writing it";
    EXPECT_TRUE (foreign.exists()) << "not ours";
    EXPECT_TRUE (backup.exists()) << "not a temporary file";
}

#if JUCE_LINUX || JUCE_MAC
TEST_F (FileSafety, ASettingsFileThatIsASymbolicLinkStaysALinkAndItsTargetIsWritten)
{
    // The user keeps the real files in a synced folder and links them in.
    const auto synced = settings.root().getChildFile ("Synced");
    ASSERT_TRUE (synced.createDirectory());
    ASSERT_TRUE (settings.settingsFolder().createDirectory());

    for (const char* name : { settingsName, cacheName })
    {
        ASSERT_TRUE (synced.getChildFile (name).create());
        ASSERT_TRUE (synced.getChildFile (name).createSymbolicLink (file (name), false)) << name;
    }

    {
        MidiCntrState model;
        model.appSettings[6] = 5;
        model.synthBanks[1]->renameProgram (3, "Synced Sound");
    }

    for (const char* name : { settingsName, cacheName })
    {
        EXPECT_TRUE (file (name).isSymbolicLink()) << name;
        EXPECT_EQ (file (name).getLinkedTarget(), synced.getChildFile (name)) << name;
    }

    EXPECT_EQ (synced.getChildFile (settingsName).getSize(), 400);
    EXPECT_EQ (synced.getChildFile (cacheName).getSize(), 811034);

    MidiCntrState next;
    EXPECT_EQ (next.midiChannel.load(), 5);
    EXPECT_EQ (next.synthBanks[1]->getProgramName (3), "Synced Sound");
}
#endif

TEST_F (FileSafety, AHostScanRewritesNoFile)
{
    {
        MidiCntrState used;
        used.appSettings[6] = 2;
        used.synthBanks[0]->renameProgram (0, "Saved");
        used.accessPortsFile (1);
    }

    const juce::Time longAgo (2001, 0, 1, 0, 0);

    for (const char* name : { settingsName, cacheName, portsName })
        ASSERT_TRUE (file (name).setLastModificationTime (longAgo)) << name;

    // A scan builds and drops instances, three in a row.
    for (int i = 0; i < 3; ++i)
        MidiCntrState scanned;

    for (const char* name : { settingsName, cacheName, portsName })
        EXPECT_EQ (file (name).getLastModificationTime(), longAgo) << name;
}

TEST (Fingerprint, EveryByteAndTheLengthCount)
{
    juce::Random random (7);
    juce::MemoryBlock image (811034);

    for (size_t i = 0; i < image.getSize(); ++i)
        image[i] = (char) random.nextInt (256);

    const auto original = SettingsFiles::fingerprint (image);
    EXPECT_EQ (SettingsFiles::fingerprint (image), original);

    for (size_t position : { (size_t) 0, (size_t) 7, (size_t) 8, (size_t) 31, (size_t) 32, (size_t) 405000, image.getSize() - 2, image.getSize() - 1 })
    {
        auto changed = image;
        changed[position] = (char) (changed[position] ^ 1);
        EXPECT_NE (SettingsFiles::fingerprint (changed), original) << position;
    }

    auto longer = image;
    longer.append ("", 1);   // one zero byte more
    EXPECT_NE (SettingsFiles::fingerprint (longer), original);
    EXPECT_NE (SettingsFiles::fingerprint (juce::MemoryBlock (1, true)), SettingsFiles::fingerprint (juce::MemoryBlock (2, true)));
}

// Content handed in pieces, cut anywhere (inside or on the edges of the
// 32-byte steps) and with runs of zeros given by their length alone, has the
// fingerprint of the whole.
TEST (Fingerprint, PiecesCutAnywhereGiveTheValueOfTheWhole)
{
    juce::Random random (11);
    juce::MemoryBlock whole (100000);

    for (size_t i = 0; i < whole.getSize(); ++i)
        whole[i] = (char) random.nextInt (256);

    for (size_t start = 40000; start < 40000 + 700; ++start)   // zeros the pieces below give by length
        whole[start] = 0;

    const auto* bytes = static_cast<const char*> (whole.getData());

    struct Cuts { std::vector<size_t> ends; };
    const Cuts table[] {
        { { 100000 } },
        { { 0, 0, 100000 } },
        { { 1, 2, 3, 31, 32, 33, 64, 65, 100000 } },
        { { 13, 40000, 40700, 99987, 100000 } },
        { { 31, 40000, 40013, 40700, 40701, 99999, 100000 } },
    };

    for (const auto& cuts : table)
    {
        Fingerprint pieces;
        size_t from = 0;

        for (const auto end : cuts.ends)
        {
            // The run of zeros inside a piece is handed in by its length.
            const auto zerosFrom = juce::jlimit (from, end, (size_t) 40000);
            const auto zerosTo = juce::jlimit (from, end, (size_t) 40700);
            pieces.add (bytes + from, zerosFrom - from).addZeros (zerosTo - zerosFrom).add (bytes + zerosTo, end - zerosTo);
            from = end;
        }

        EXPECT_EQ (pieces.value(), SettingsFiles::fingerprint (whole)) << cuts.ends.size() << " pieces";
    }

    EXPECT_EQ (Fingerprint().value(), SettingsFiles::fingerprint (nullptr, 0));
}
