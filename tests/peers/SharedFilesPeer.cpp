// One of several processes that share the plug-in's files at once, as two
// hosts (or a host and a scanner) on one computer do. The tests start a few
// of these on settings folders of their own and check what they did against
// the files when all have ended.
//
//   shared_files_peer library <root> <go> <owner> <seed> <cycles> <result>
//       opens the default library, adds, renames and deletes programs of its
//       own, hands it back and waits for the write, <cycles> times; then
//       writes to <result> its own programs as it left them ("live 1/7
//       name"), those it deleted ("deleted 1/3"), what an opening showed of
//       its own that it had not left so ("seen ..."), how many writes found
//       the file held by the other ("waited 2") and what it was told
//       ("notice ...").
//   shared_files_peer post <root> <go> <prefix> <count> <minGapMs> <maxGapMs>
//       posts the notices "<prefix> 0".."<prefix> count-1", then closes as
//       the plug-in does.
//   shared_files_peer take <root> <go> <result> <stop>
//       takes the notices as a window on the screen does, until <stop>
//       exists and nothing is left, and writes each one it showed to <result>.
//
// <root> is the folder the settings folder is in; each starts its work once
// the file <go> exists, so that all of them work at the same time.

#include "LibraryKeeper.h"
#include "PeerRecords.h"
#include "SettingsFiles.h"
#include "UserNotices.h"

#include <juce_core/juce_core.h>

#include <iostream>
#include <map>
#include <set>

namespace
{
constexpr int boundMs = 120000;

bool waitFor (const juce::File& file)
{
    for (const auto end = juce::Time::getMillisecondCounter() + boundMs; juce::Time::getMillisecondCounter() < end;)
    {
        if (file.exists())
            return true;

        juce::Thread::sleep (1);
    }

    return false;
}

int fail (const juce::String& why)
{
    std::cerr << "shared_files_peer: " << why << std::endl;
    return 2;
}

//==============================================================================
int library (const juce::StringArray& args)
{
    if (args.size() < 7)
        return fail ("library <root> <go> <owner> <seed> <cycles> <result>");

    const int owner = args[3].getIntValue();
    juce::Random random (args[4].getLargeIntValue());
    const int cycles = args[5].getIntValue();
    const juce::File result (args[6]);

    UserNotices notices;
    LibraryKeeper keeper (notices);
    std::map<int, juce::String> mine;   // serial -> name, as this process left them
    std::set<int> deleted;
    juce::StringArray seen;
    int waited = 0;   // cycles whose write found the file held by the other process
    int nextSerial = 1000;   // above every program the library starts with

    if (! waitFor (juce::File (args[2])))
        return fail ("no go");

    for (int cycle = 0; cycle < cycles; ++cycle)
    {
        auto opened = keeper.open();
        auto& records = opened.records;

        if (opened.message.isNotEmpty())
            notices.post (opened.message);   // as the librarian shows it

        // Its own programs as this process left them; anything else of its
        // own that the library shows (a deleted program back, an old name) or
        // lacks is noted, and left to the final check.
        juce::Array<int> own;
        std::set<int> found;

        for (int n = 0; n < PeerRecords::count (records); ++n)
        {
            if (PeerRecords::ownerOf (records, n) != owner)
                continue;

            const auto serial = PeerRecords::serialOf (records, n);

            if (cycle == 0)
                mine[serial] = PeerRecords::nameOf (records, n);

            if (mine.count (serial) != 0 && mine[serial] == PeerRecords::nameOf (records, n) && found.insert (serial).second)
                own.add (n);
            else
                seen.add ("cycle " + juce::String (cycle) + " shows " + PeerRecords::describe (records, n));
        }

        if (found.size() != mine.size())
            seen.add ("cycle " + juce::String (cycle) + " lacks " + juce::String ((int) (mine.size() - found.size()))
                      + " of its programs");

        for (int change = random.nextInt ({ 1, 4 }); --change >= 0;)
        {
            const auto what = own.isEmpty() ? 0 : random.nextInt (3);

            if (what == 0)
            {
                const auto serial = nextSerial++;
                const auto name = "P" + juce::String (owner) + "-" + juce::String (serial);
                records.append (PeerRecords::make (owner, serial, name).getData(), (size_t) ProgramLayout::size);
                own.add (PeerRecords::count (records) - 1);
                mine[serial] = name;
            }
            else
            {
                const auto pick = random.nextInt (own.size());
                const auto n = own[pick];
                const auto serial = PeerRecords::serialOf (records, n);

                if (what == 1)
                {
                    const auto name = "R" + juce::String (owner) + "-" + juce::String (serial) + "-" + juce::String (cycle);
                    juce::MemoryBlock record (PeerRecords::at (records, n), (size_t) ProgramLayout::size);
                    writeProgramName (record, (size_t) ProgramLayout::nameOffset, name);
                    records.copyFrom (record.getData(), n * ProgramLayout::size, (size_t) ProgramLayout::size);
                    mine[serial] = name;
                }
                else
                {
                    records.removeSection ((size_t) n * (size_t) ProgramLayout::size, (size_t) ProgramLayout::size);
                    own.remove (pick);

                    for (auto& later : own)
                        if (later > n)
                            --later;

                    mine.erase (serial);
                    deleted.insert (serial);
                }
            }
        }

        keeper.keep (std::move (records), std::move (opened.baseline));
        keeper.waitUntilWritten();

        if (keeper.isWaitingForTheFile())
            ++waited;
    }

    keeper.finish();

    juce::StringArray lines;

    for (const auto& [serial, name] : mine)
        lines.add ("live " + juce::String (owner) + "/" + juce::String (serial) + " " + name);

    for (const auto serial : deleted)
        lines.add ("deleted " + juce::String (owner) + "/" + juce::String (serial));

    for (const auto& s : seen)
        lines.add ("seen " + s);

    lines.add ("waited " + juce::String (waited));

    for (const auto& notice : notices.take())
        lines.add ("notice " + notice);

    return result.replaceWithText (lines.joinIntoString ("\n") + "\n") ? 0 : fail ("cannot write " + result.getFullPathName());
}

//==============================================================================
int post (const juce::StringArray& args)
{
    if (args.size() < 7)
        return fail ("post <root> <go> <prefix> <count> <minGapMs> <maxGapMs>");

    const auto prefix = args[3];
    const int count = args[4].getIntValue();
    const int minGap = args[5].getIntValue(), maxGap = args[6].getIntValue();
    juce::Random random;

    UserNotices notices;

    if (! waitFor (juce::File (args[2])))
        return fail ("no go");

    for (int i = 0; i < count; ++i)
    {
        notices.post (prefix + " " + juce::String (i));
        juce::Thread::sleep (random.nextInt ({ minGap, maxGap + 1 }));
    }

    // The plug-in's close: what no window took waits for the next start.
    notices.keepForNextStart();
    return 0;
}

int take (const juce::StringArray& args)
{
    if (args.size() < 5)
        return fail ("take <root> <go> <result> <stop>");

    const juce::File result (args[3]), stop (args[4]);
    UserNotices notices;
    juce::StringArray shown;

    if (! waitFor (juce::File (args[2])))
        return fail ("no go");

    for (const auto end = juce::Time::getMillisecondCounter() + boundMs; juce::Time::getMillisecondCounter() < end;)
    {
        const bool last = stop.exists();
        const auto taken = notices.take (0);   // as the window: never waiting for the file
        shown.addArray (taken);

        if (last && taken.isEmpty() && ! SettingsFiles::getNoticesFile().exists())
            break;

        juce::Thread::sleep (2);
    }

    return result.replaceWithText (shown.joinIntoString ("\n") + "\n") ? 0 : fail ("cannot write " + result.getFullPathName());
}
}

int main (int argc, char** argv)
{
    juce::StringArray args;

    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    if (args.size() < 3)
        return fail ("library|post|take <root> <go> ...");

    SettingsFiles::setRootForTesting (juce::File (args[1]));

    if (args[0] == "library") return library (args);
    if (args[0] == "post")    return post (args);
    if (args[0] == "take")    return take (args);

    return fail ("unknown work " + args[0]);
}
