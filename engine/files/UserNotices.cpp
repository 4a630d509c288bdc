#include "UserNotices.h"
#include "SettingsFiles.h"

#include <algorithm>
#include <mutex>

// A notice is kept in "notices.txt" as soon as it is posted, and leaves it
// when a window takes it: one that no window showed waits there for the
// next start, whatever instances the host makes and in whichever order it
// drops them (or never does: a host that crashes). Only a notice that
// cannot be written there (a full disk) waits in memory for the instance's
// close.
namespace
{
std::mutex& noticesFileMutex()
{
    static std::mutex m;
    return m;
}

juce::StringArray readKept()
{
    const auto bytes = SettingsFiles::readFileBytes (SettingsFiles::getNoticesFile(), SettingsFiles::ReadLimit::settings);
    juce::StringArray kept;
    kept.addLines (juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()), (int) bytes.getSize()));
    kept.removeEmptyStrings();
    return kept;
}

bool writeKept (const juce::StringArray& kept)
{
    const auto file = SettingsFiles::getNoticesFile();

    if (file == juce::File())
        return false;

    if (kept.isEmpty())
        return ! file.exists() || file.deleteFile();

    const auto text = kept.joinIntoString ("\n") + "\n";
    return (bool) SettingsFiles::writeFileBytes (file, juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()));
}

bool keepInFile (const juce::String& text)
{
    const std::lock_guard<std::mutex> guard (noticesFileMutex());
    auto kept = readKept();

    if (kept.contains (text))
        return true;

    kept.add (text);
    return writeKept (kept);
}

void removeFromFile (const juce::StringArray& texts)
{
    const std::lock_guard<std::mutex> guard (noticesFileMutex());
    auto kept = readKept();
    const auto before = kept.size();

    for (const auto& text : texts)
        kept.removeString (text);

    if (kept.size() != before)
        writeKept (kept);
}

juce::StringArray takeFromFile()
{
    const std::lock_guard<std::mutex> guard (noticesFileMutex());
    auto kept = readKept();

    if (! kept.isEmpty())
        writeKept ({});

    return kept;
}
}

void UserNotices::post (const juce::String& text)
{
    if (text.isEmpty())
        return;

    // Kept for the next start at once; in memory only when that fails.
    const bool kept = keepInFile (text);

    {
        const juce::ScopedLock sl (lock);

        if (! kept)
            notices.addIfNotAlreadyThere (text);

        pending = true;
    }

    if (onPosted)
        onPosted();
}

void UserNotices::fileNotSaved (const juce::File& file, const juce::String& text)
{
    {
        const juce::ScopedLock sl (lock);
        withdrawNotSaved (file);
        notSaved.push_back ({ file, text });
    }

    post (text);
}

void UserNotices::fileSaved (const juce::File& file)
{
    const juce::ScopedLock sl (lock);
    withdrawNotSaved (file);
}

void UserNotices::withdrawNotSaved (const juce::File& file)
{
    const auto failure = std::find_if (notSaved.begin(), notSaved.end(), [&] (const NotSaved& n) { return n.file == file; });

    if (failure == notSaved.end())
        return;

    // Not told yet, and no longer true: the file holds what was asked of it now.
    notices.removeString (failure->text);
    removeFromFile ({ failure->text });
    notSaved.erase (failure);
}

juce::StringArray UserNotices::take()
{
    const juce::ScopedLock sl (lock);
    pending = false;
    auto taken = takeFromFile();
    taken.addArray (notices);
    taken.removeDuplicates (false);
    notices.clear();
    return taken;
}

juce::Array<juce::File> UserNotices::getFilesNotSaved() const
{
    const juce::ScopedLock sl (lock);
    juce::Array<juce::File> files;

    for (const auto& n : notSaved)
        files.add (n.file);

    return files;
}

bool UserNotices::isFirstTime (const juce::String& subject)
{
    const juce::ScopedLock sl (lock);
    return subjectsTold.addIfNotAlreadyThere (subject);
}
