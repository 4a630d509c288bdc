#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <vector>

// What the user must hear of about the plug-in's files (a file set aside, a
// save that failed), kept until a window shows it: the main window takes
// them when it opens and whenever one arrives while it is open, and shows
// them on its status line. Each notice is told once: taking it removes it.
// A notice waits in the settings folder's notices.txt from the moment it is
// posted until a window takes it, for a later start when none does (in memory
// when it cannot be written there). Any thread posts; the message thread takes.
class UserNotices
{
public:
    // A text already waiting is not added again.
    void post (const juce::String& text);

    // A write of `file` failed: told as `text`; when even the notices cannot
    // be kept at shutdown (a full disk), the file is marked not saved instead.
    // A later write that succeeds withdraws what nobody was told yet.
    void fileNotSaved (const juce::File& file, const juce::String& text);
    void fileSaved (const juce::File& file);

    bool hasPending() const noexcept { return pending.load(); }
    juce::StringArray take();
    juce::Array<juce::File> getFilesNotSaved() const;

    // True the first time for a subject (the library file that could not be
    // read, say), so that what repeats on every opening is told only once in
    // the instance's life.
    bool isFirstTime (const juce::String& subject);

    // Called after each post, on the posting thread, without the lock (the
    // model wakes its window with it). Set once, before anything is posted.
    std::function<void()> onPosted;

private:
    void withdrawNotSaved (const juce::File& file);   // under the lock

    mutable juce::CriticalSection lock;
    juce::StringArray notices;
    juce::StringArray subjectsTold;

    struct NotSaved
    {
        juce::File file;
        juce::String text;
    };

    std::vector<NotSaved> notSaved;
    std::atomic<bool> pending { false };
};
