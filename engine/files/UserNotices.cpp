#include "UserNotices.h"
#include "FileWriteLock.h"
#include "SettingsFiles.h"
#include <juce_events/juce_events.h>

#include <algorithm>

// The notices wait in "notices.txt", one a line, from the moment they are
// posted until a window takes them: one that no window showed waits there for
// the next start, whatever instances the hosts make and in whichever order
// they drop them (or never do: a host that crashes). Every change reads the
// file and writes it back under the lock every process takes for it, so two
// changes never cross. Only a notice that cannot be written there (a full
// disk, a lock held too long) waits in memory for the instance's close.
namespace
{
constexpr const char* notSavedMark = ".not-saved";

juce::File notSavedMarkOf (const juce::File& file)
{
    return file.getSiblingFile (file.getFileName() + notSavedMark);
}

juce::Array<juce::File> filesThatMayBeMarked()
{
    juce::Array<juce::File> files;

    for (const auto& file : { SettingsFiles::getSettingsFile(), SettingsFiles::getBanksCacheFile(), SettingsFiles::getPortsFile(),
                              SettingsFiles::getWindowGeometryFile(), SettingsFiles::getLibraryFile() })
        if (file != juce::File())
            files.add (file);

    return files;
}

struct Kept
{
    bool read = false;   // false: the file is there but could not be read
    juce::StringArray notices;
};

Kept readKept (const juce::File& file)
{
    auto result = SettingsFiles::readFile (file, SettingsFiles::ReadLimit::settings);
    Kept kept;
    kept.read = result.status != SettingsFiles::ReadStatus::unusable;
    kept.notices.addLines (juce::String::fromUTF8 (static_cast<const char*> (result.bytes.getData()), (int) result.bytes.getSize()));
    kept.notices.removeEmptyStrings();
    return kept;
}

bool writeKept (const juce::File& file, const juce::StringArray& notices)
{
    if (notices.isEmpty())
        return ! file.exists() || file.deleteFile();

    const auto text = notices.joinIntoString ("\n") + "\n";
    return (bool) SettingsFiles::writeFileBytes (file, juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()));
}

// Changes the kept notices under the lock every process takes for them and
// writes them back when they changed. False when the lock stayed busy for
// `waitMs`, or the file could not be read or written: nothing changed then.
template <typename Change>
bool changeKept (int waitMs, Change&& change)
{
    const auto file = SettingsFiles::getNoticesFile();

    if (file == juce::File())
        return false;

    const FileWriteLock lock (file, waitMs);

    if (lock.isBusy())
        return false;

    const auto kept = readKept (file);

    if (! kept.read)
        return false;   // never written over

    auto changed = kept.notices;
    change (changed);
    return changed == kept.notices || writeKept (file, changed);
}

// The message thread never waits for another process to let go of the
// notices: what it posts then waits in memory, as when the file cannot take
// it, and its own window shows it (or its close keeps it).
int lockWaitHereMs()
{
    return juce::MessageManager::existsAndIsCurrentThread() ? 0 : UserNotices::lockWaitMs;
}

bool hasKept()
{
    const auto file = SettingsFiles::getNoticesFile();
    return file != juce::File() && file.getSize() > 0;
}
}

//==============================================================================
void UserNotices::post (const juce::String& text)
{
    publish (text, {});
}

void UserNotices::publish (const juce::String& text, const juce::String& withdrawn)
{
    if (text.isEmpty())
        return;

    // Kept for the next start at once; in memory only when that fails.
    const bool kept = changeKept (lockWaitHereMs(), [&] (juce::StringArray& inFile)
    {
        if (withdrawn.isNotEmpty())
            inFile.removeString (withdrawn);

        inFile.addIfNotAlreadyThere (text);
    });

    {
        const juce::ScopedLock sl (lock);

        if (withdrawn.isNotEmpty())
            notices.removeString (withdrawn);

        if (! kept)
            notices.addIfNotAlreadyThere (text);

        pending = true;
    }

    if (onPosted)
        onPosted();
}

void UserNotices::fileNotSaved (const juce::File& file, const juce::String& text)
{
    const auto earlier = forgetNotSaved (file);

    {
        const juce::ScopedLock sl (lock);
        notSaved.push_back ({ file, text });
    }

    publish (text, earlier);
}

void UserNotices::fileSaved (const juce::File& file)
{
    // Not told yet, and no longer true: the file holds what was asked of it now.
    const auto earlier = forgetNotSaved (file);

    if (earlier.isEmpty())
        return;

    if (hasKept())
        changeKept (lockWaitHereMs(), [&] (juce::StringArray& inFile) { inFile.removeString (earlier); });

    const juce::ScopedLock sl (lock);
    notices.removeString (earlier);
}

juce::String UserNotices::forgetNotSaved (const juce::File& file)
{
    const juce::ScopedLock sl (lock);
    const auto failure = std::find_if (notSaved.begin(), notSaved.end(), [&] (const NotSaved& n) { return n.file == file; });

    if (failure == notSaved.end())
        return {};

    const auto text = failure->text;
    notSaved.erase (failure);
    return text;
}

juce::StringArray UserNotices::take (int waitMs)
{
    // Cleared first: a notice posted from here on sets it again.
    pending = false;

    juce::StringArray taken;

    // (No lock, and no lock file, while nothing waits in the file.)
    if (hasKept())
    {
        juce::StringArray fromFile;

        if (changeKept (waitMs, [&] (juce::StringArray& inFile) { fromFile.swapWith (inFile); }))
            taken = std::move (fromFile);
        else
            pending = true;   // still there: taken the next time
    }

    const juce::ScopedLock sl (lock);
    taken.addArray (notices);
    taken.removeDuplicates (false);
    notices.clear();
    return taken;
}

void UserNotices::takeUpKept()
{
    juce::Array<juce::File> marked;

    for (const auto& file : filesThatMayBeMarked())
        if (notSavedMarkOf (file).existsAsFile())
            marked.add (file);

    if (! marked.isEmpty())
    {
        juce::StringArray told;

        // Under the lock, so that of two instances starting at once only one tells it.
        const bool kept = changeKept (lockWaitHereMs(), [&] (juce::StringArray& inFile)
        {
            for (const auto& file : marked)
            {
                const auto mark = notSavedMarkOf (file);

                if (! mark.existsAsFile() || ! mark.deleteFile())
                    continue;

                const auto text = SettingsFiles::nameForUser (file, true) + " could not be saved when the plug-in last "
                                  "closed, nor could the notice of why: the file holds what was saved before.";
                inFile.addIfNotAlreadyThere (text);
                told.add (text);
            }
        });

        if (! kept)
        {
            const juce::ScopedLock sl (lock);
            notices.addArray (told);
        }
    }

    const juce::ScopedLock sl (lock);

    if (hasKept() || ! notices.isEmpty())
        pending = true;
}

void UserNotices::keepForNextStart()
{
    juce::StringArray waiting;
    juce::Array<juce::File> files;

    {
        const juce::ScopedLock sl (lock);
        waiting.swapWith (notices);

        for (const auto& n : notSaved)
            files.add (n.file);
    }

    if (waiting.isEmpty())
        return;

    if (changeKept (lockWaitAtCloseMs, [&] (juce::StringArray& inFile) { inFile.addArray (waiting); inFile.removeDuplicates (false); }))
        return;

    // An empty file needs no room for data.
    for (const auto& file : files)
        notSavedMarkOf (file).create();
}

bool UserNotices::isFirstTime (const juce::String& subject)
{
    const juce::ScopedLock sl (lock);
    return subjectsTold.addIfNotAlreadyThere (subject);
}
