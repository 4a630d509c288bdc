#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <vector>

// What the user must hear of about the plug-in's files (a file set aside, a
// save that failed), kept until a window on the screen shows it: the main
// window takes them when it comes onto the screen and whenever one arrives
// while it is there, and shows them on its status line. Each notice is told
// once: taking it removes it.
//
// A notice waits in the settings folder's notices.txt from the moment it is
// posted until a window of any instance, in this process or another, takes
// it, or for a later start when none does (in memory when it cannot be
// written there). The file is read and changed only under a lock shared with
// the other processes (FileWriteLock), so no process loses another's notice
// and none is shown twice. Any thread posts; the message thread takes.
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

    // Whether something may be waiting for a window.
    bool hasPending() const noexcept { return pending.load(); }

    // Every notice waiting, taken for a window on the screen to show. When
    // another writer holds the notices longer than `lockWaitMs`, only those
    // waiting in memory come and hasPending() stays true: the window tries
    // again (its message thread never waits for the file).
    juce::StringArray take (int waitMs = lockWaitMs);

    // Start-up: notices an earlier run kept wait for a window, and a file
    // marked not saved becomes a notice. Nothing is written (nor a lock
    // taken) when there is nothing to tell.
    void takeUpKept();

    // Shutdown: what waits in memory goes to the file for the next start;
    // when that fails too, each file not saved gets its mark.
    void keepForNextStart();

    // True the first time for a subject (the library file that could not be
    // read, say), so that what repeats on every opening is told only once in
    // the instance's life.
    bool isFirstTime (const juce::String& subject);

    // Called after each post, on the posting thread, without the lock (the
    // model wakes its window with it). Set once, before anything is posted.
    std::function<void()> onPosted;

    // How long a post off the message thread (and a take by default) waits for
    // another process to let go of the notices, and how long the plug-in's close waits.
    static constexpr int lockWaitMs = 1000;
    static constexpr int lockWaitAtCloseMs = 3000;

private:
    void publish (const juce::String& text, const juce::String& withdrawn);
    juce::String forgetNotSaved (const juce::File& file);   // its notice's text, if one was kept

    mutable juce::CriticalSection lock;
    juce::StringArray notices;   // those the file could not take
    juce::StringArray subjectsTold;

    struct NotSaved
    {
        juce::File file;
        juce::String text;
    };

    std::vector<NotSaved> notSaved;
    std::atomic<bool> pending { false };
};
