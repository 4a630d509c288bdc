// The library and the notices shared by real processes at once (two hosts on
// one computer, or a host and its scanner): the processes are the helper
// program shared_files_peer, started on temporary settings folders.

#include "LibraryFile.h"
#include "PeerRecords.h"
#include "SettingsFiles.h"
#include "TempSettingsFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>

#if JUCE_LINUX || JUCE_MAC

namespace
{
constexpr int peerBoundMs = 240000;

// Several peers started at once: each waits for the go file, so they all work
// at the same time.
class Peers
{
public:
    explicit Peers (const juce::File& folder) : go (folder.getChildFile ("go")) { go.deleteFile(); }

    ~Peers()
    {
        for (auto& p : running)
            if (p->isRunning())
                p->kill();
    }

    bool start (juce::StringArray args, const juce::File& root)
    {
        // shared_files_peer <work> <root> <go> ...
        args.insert (1, root.getFullPathName());
        args.insert (2, go.getFullPathName());
        args.insert (0, P12_SHARED_FILES_PEER);
        auto process = std::make_unique<juce::ChildProcess>();

        if (! process->start (args, juce::ChildProcess::wantStdErr))
            return false;

        running.push_back (std::move (process));
        return true;
    }

    void goNow() { go.create(); }

    // Whether peer `n` ended well within the bound (what went wrong in `why`).
    bool endedWell (size_t n, juce::String& why)
    {
        auto& p = *running.at (n);

        if (! p.waitForProcessToFinish (peerBoundMs))
        {
            why = "still running after " + juce::String (peerBoundMs / 1000) + " s";
            return false;
        }

        const auto code = p.getExitCode();
        why = p.readAllProcessOutput();
        return code == 0;
    }

private:
    juce::File go;
    std::vector<std::unique_ptr<juce::ChildProcess>> running;
};

juce::File makeFolder (const juce::File& parent, const juce::String& name)
{
    const auto folder = parent.getChildFile (name);
    folder.createDirectory();
    return folder;
}

juce::StringArray linesOf (const juce::File& file)
{
    juce::StringArray lines;
    lines.addLines (file.loadFileAsString());
    lines.removeEmptyStrings();
    return lines;
}
}

//==============================================================================
// Two processes whose settings folders reach one library file through links
// of their own (a synced folder), or share one settings folder, each adding,
// renaming and deleting programs of its own many times while the other does
// the same: the file ends with every program each left, under the name it
// gave, once, and with none it deleted.
TEST (LibraryBetweenProcesses, TwoProcessesAddingRenamingAndDeletingLoseNothingAndBringNothingDeletedBack)
{
    struct Case
    {
        const char* name;
        bool throughLinks;
    };

    const Case cases[] { { "two settings folders with links of their own to one file", true },
                         { "one settings folder", false } };

    constexpr int rounds = 5, cycles = 25, programsEach = 20;
    const auto seed = juce::Random::getSystemRandom().nextInt (1000000);
    std::cout << "[ info ] seed " << seed << std::endl;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        int missing = 0, back = 0, twice = 0, strangers = 0, waited = 0, toldBusy = 0;
        juce::StringArray seen;   // what the processes saw of their own programs on the way

        for (int round = 0; round < rounds; ++round)
        {
            SCOPED_TRACE ("round " + std::to_string (round));
            const TempSettingsFolder place;
            const auto synced = makeFolder (place.root(), "Synced");
            const auto shared = synced.getChildFile ("p12Lib.p12l");
            const juce::File roots[] { makeFolder (place.root(), "first"), makeFolder (place.root(), "second") };

            juce::MemoryBlock start;

            for (int owner = 0; owner < 2; ++owner)
                for (int serial = 0; serial < programsEach; ++serial)
                    start.append (PeerRecords::make (owner, serial, "O" + juce::String (owner) + "-" + juce::String (serial)).getData(),
                                  (size_t) ProgramLayout::size);

            ASSERT_TRUE (shared.replaceWithData (LibraryFile::buildImage (start).getData(), LibraryFile::buildImage (start).getSize()));

            for (int owner = 0; owner < 2; ++owner)
            {
                const auto settings = makeFolder (c.throughLinks ? roots[owner] : roots[0], "VarnixSettings");
                const auto library = settings.getChildFile ("p12Lib.p12l");

                if (! c.throughLinks)
                {
                    if (owner == 0)
                        ASSERT_TRUE (shared.moveFileTo (library));
                    continue;
                }

                // One link names the file by its whole path, the other from where the link is.
                std::error_code error;
                const auto target = owner == 0 ? std::filesystem::path (shared.getFullPathName().toStdString())
                                               : std::filesystem::path ("../../Synced/p12Lib.p12l");
                std::filesystem::create_symlink (target, library.getFullPathName().toStdString(), error);
                ASSERT_FALSE (error) << error.message();
            }

            const auto file = c.throughLinks ? shared : roots[0].getChildFile ("VarnixSettings").getChildFile ("p12Lib.p12l");

            Peers peers (place.root());

            for (int owner = 0; owner < 2; ++owner)
                ASSERT_TRUE (peers.start ({ "library", juce::String (owner), juce::String (seed + round * 2 + owner),
                                            juce::String (cycles), place.root().getChildFile ("result" + juce::String (owner)).getFullPathName() },
                                          c.throughLinks ? roots[owner] : roots[0]));

            peers.goNow();

            // What each left: "live 0/1003 R0-1003-7", "deleted 1/12".
            std::map<juce::String, juce::String> expected;   // "owner/serial" -> name
            juce::StringArray deleted, told;

            for (int owner = 0; owner < 2; ++owner)
            {
                juce::String why;
                ASSERT_TRUE (peers.endedWell ((size_t) owner, why)) << why;

                for (const auto& line : linesOf (place.root().getChildFile ("result" + juce::String (owner))))
                {
                    const auto words = juce::StringArray::fromTokens (line, " ", {});

                    if (words[0] == "live")
                        expected[words[1]] = words[2];
                    else if (words[0] == "deleted")
                        deleted.add (words[1]);
                    else if (words[0] == "notice")
                        told.add (line.fromFirstOccurrenceOf ("notice ", false, false));
                    else if (words[0] == "waited")
                        waited += words[1].getIntValue();
                    else if (words[0] == "seen" && seen.size() < 20)
                        seen.add ("process " + juce::String (owner) + " round " + juce::String (round) + ": " + line);
                }
            }

            // What the processes were told, and what no one took (of one
            // settings folder, one process may take the other's notice).
            for (const auto& root : roots)
                told.addArray (linesOf (root.getChildFile ("VarnixSettings").getChildFile ("notices.txt")));

            // A write that found the file held is told so, and made later:
            // anything else told is a change not saved.
            for (const auto& notice : told)
            {
                if (notice.startsWith ("The library could not be saved just now: another program is writing"))
                    ++toldBusy;
                else
                    ADD_FAILURE() << "told: " << notice;
            }

            const auto records = LibraryFile::recordsOf (TempSettingsFolder::contentOf (file));
            std::map<juce::String, int> found;

            for (int n = 0; n < PeerRecords::count (records); ++n)
            {
                const auto who = juce::String (PeerRecords::ownerOf (records, n)) + "/" + juce::String (PeerRecords::serialOf (records, n));
                const auto name = PeerRecords::nameOf (records, n);

                if (deleted.contains (who))
                    ++back;
                else if (expected.count (who) == 0 || expected[who] != name)
                    ++strangers;   // an old name back, or something nobody made

                if (++found[who] == 2)
                    ++twice;
            }

            for (const auto& [who, name] : expected)
            {
                juce::ignoreUnused (name);

                if (found.count (who) == 0)
                    ++missing;
            }

            EXPECT_TRUE (juce::File (file).existsAsFile());

            if (c.throughLinks)
                for (const auto& root : roots)
                    EXPECT_TRUE (juce::File (root.getChildFile ("VarnixSettings").getChildFile ("p12Lib.p12l")).isSymbolicLink());
        }

        std::cout << "[ info ] " << c.name << ": " << waited << " of " << 2 * rounds * cycles
                  << " writes found the file held by the other process (" << toldBusy << " told so)" << std::endl;
        const auto onTheWay = seen.joinIntoString ("\n");
        EXPECT_EQ (missing, 0) << "programs added or renamed that are missing\n" << onTheWay;
        EXPECT_EQ (back, 0) << "programs deleted that came back\n" << onTheWay;
        EXPECT_EQ (strangers, 0) << "programs under an old name\n" << onTheWay;
        EXPECT_EQ (twice, 0) << "programs there twice\n" << onTheWay;
    }
}

//==============================================================================
// Two processes post numbered notices while a third takes them as a window
// on the screen does: each notice is shown once, none lost, none twice.
TEST (NoticesBetweenProcesses, TwoPostingAndOneTakingShowEveryNoticeExactlyOnce)
{
    struct Case
    {
        const char* name;
        int count, minGapMs, maxGapMs;
    };

    const Case cases[] { { "one every 10-20 ms", 60, 10, 20 }, { "one every 2-3 ms", 200, 2, 3 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const TempSettingsFolder place;
        const auto root = place.root();
        const auto result = root.getChildFile ("shown"), stop = root.getChildFile ("stop");

        Peers peers (root);
        ASSERT_TRUE (peers.start ({ "take", result.getFullPathName(), stop.getFullPathName() }, root));

        for (const auto* prefix : { "First", "Second" })
            ASSERT_TRUE (peers.start ({ "post", prefix, juce::String (c.count), juce::String (c.minGapMs), juce::String (c.maxGapMs) }, root));

        peers.goNow();

        for (size_t poster : { 1u, 2u })
        {
            juce::String why;
            ASSERT_TRUE (peers.endedWell (poster, why)) << why;
        }

        ASSERT_TRUE (stop.create());
        juce::String why;
        ASSERT_TRUE (peers.endedWell (0, why)) << why;

        std::map<juce::String, int> times;

        for (const auto& line : linesOf (result))
            ++times[line];

        int lost = 0, twice = 0, strangers = 0;

        for (const auto* prefix : { "First", "Second" })
        {
            for (int i = 0; i < c.count; ++i)
            {
                const auto shown = times[juce::String (prefix) + " " + juce::String (i)];
                lost += shown == 0 ? 1 : 0;
                twice += shown > 1 ? 1 : 0;
            }
        }

        for (const auto& [text, n] : times)
            strangers += (text.startsWith ("First ") || text.startsWith ("Second ")) ? 0 : n;

        EXPECT_EQ (lost, 0) << "of " << 2 * c.count;
        EXPECT_EQ (twice, 0) << "of " << 2 * c.count;
        EXPECT_EQ (strangers, 0);
        EXPECT_FALSE (SettingsFiles::getNoticesFile().exists()) << SettingsFiles::getNoticesFile().loadFileAsString();
    }
}

#endif
