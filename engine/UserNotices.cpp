/*
 * Collects messages for the user under one lock. post adds a text once, raises pending, and calls
 * onPosted after the lock is released. fileNotSaved ties a notice to a file, so a later fileSaved
 * withdraws the notice if it has not been taken yet. take hands over and clears everything
 * pending.
 */
#include "UserNotices.h"

#include <algorithm>

void UserNotices::post (const juce::String& text)
{
    if (text.isEmpty())
        return;

    {
        const juce::ScopedLock sl (lock);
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
        // Replaces any earlier failure for the same file, so each file keeps at most one entry.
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
    // Recomputed because other notices may still be waiting.
    pending = ! notices.isEmpty();
    notSaved.erase (failure);
}

juce::StringArray UserNotices::take()
{
    const juce::ScopedLock sl (lock);
    pending = false;
    juce::StringArray taken;
    taken.swapWith (notices);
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
    // addIfNotAlreadyThere returns true only when it adds the subject, so each subject answers
    // true once.
    return subjectsTold.addIfNotAlreadyThere (subject);
}
