#pragma once

#include "HostEditQueue.h"
#include "HostHeldValues.h"
#include "MessageThreadPoll.h"

#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <mutex>
#include <vector>

class MidiCntrState;

// Everything that passes between the host and the model, in one place: what
// the host holds of each parameter 0..623, the host's edits that wait to be
// applied, the reports owed to it (a refresh after the sound was replaced as
// a whole, a value whose report crossed the host's edit or came back late,
// the screen codes of host controllers) and the host program as the audio
// thread sees it.
//
// One drain, on the message thread, takes what waits and then makes every
// report owed: the edits first, so a report tells what the model holds once
// the edits handed over before it are applied. A value whose edit still
// waits is not refreshed (once applied, the edit makes model and host agree),
// and what the host reads meanwhile is that edit's value, and the program it
// chose; an edit that comes in while a report of its parameter is on its way
// is applied in the next drain and reported after it. Every report goes
// through report(), the one caller of Host::tellValue: the place where a
// report could take another way to the host.
//
// Who may call what. The audio thread (and any thread of the host's but the
// message thread) only hands over: nothing it calls waits for a lock,
// allocates or runs a listener.
//
// | call                             | audio thread, host workers | MIDI input thread | message thread                | state call elsewhere     |
// |----------------------------------|----------------------------|-------------------|-------------------------------|--------------------------|
// | hostSets, hostChoosesProgram     | hand over                  | apply at once     | applyWaiting, then apply      | -                        |
// | hostProgram                      | the program last chosen    | -                 | the same while one waits,     | -                        |
// |                                  |                            |                   | else the model's              |                          |
// | valueForAudioThread              | the value the host holds   | -                 | -                             | -                        |
// | valueForHost                     | -                          | yes               | yes                           | yes                      |
// | blockEnded, controllerCodeOwed   | yes                        | -                 | -                             | -                        |
// | soundReplaced                    | raise the flag             | flag, wake        | flag, wake                    | flag, wake               |
// | tell                             | -                          | yes               | yes                           | -                        |
// | drain                            | -                          | -                 | yes (within a drain: nothing) | -                        |
// | applyWaiting                     | -                          | -                 | yes (while applying: nothing) | -                        |
// | drainBeforeAStateCall            | -                          | -                 | = applyWaiting                | apply, after a drain's   |
// |                                  |                            |                   |                               | applying                 |
// | programFollowsModel              | -                          | -                 | yes                           | yes                      |
// | holdTheModelsValues              | -                          | -                 | at construction               | -                        |
class HostHandOver : private juce::AsyncUpdater
{
public:
    // The processor's side of the host, as the hand-over reaches it.
    struct Host
    {
        virtual ~Host() = default;

        // One value through the framework's parameter notification.
        virtual void tellValue (int hostIndex, float value) = 0;
        // After a refresh: the host's own program parameter follows.
        virtual void tellProgramChanged() = 0;
        // The screen code of a host controller the audio thread changed.
        virtual void postControllerCode (int hostIndex) = 0;
        // A change from the synthesizer for model, host and screen.
        virtual void applySynthesizerChange (int parameterIndex, int value) = 0;
    };

    HostHandOver (MidiCntrState& model, Host& host);
    ~HostHandOver() override;

    // The host's calls -------------------------------------------------------
    // A value of host parameter 0..623.
    void hostSets (int hostIndex, float value);
    // Host program 0..98.
    void hostChoosesProgram (int program);
    // The current host program (none chosen yet: 0, which becomes current).
    int hostProgram();
    // The value the audio thread compares a new one of the host's with: the
    // one the host holds (the model's when none is known and it is free).
    float valueForAudioThread (int hostIndex) const;
    // The value the host reads on any other thread: the model's, or while
    // the host's edit of it waits, that edit's.
    float valueForHost (int hostIndex) const;
    // The end of each block, bypassed or not.
    void blockEnded() noexcept { held.blockEnded(); }
    // A host controller's screen code is owed (the modulation wheel, pitch bend).
    void controllerCodeOwed (int hostIndex) noexcept;

    // Reports ----------------------------------------------------------------
    // The EditBuffer was replaced as a whole: the host is told every value
    // that differs from what it holds, in the next drain.
    void soundReplaced() noexcept;
    // Tells the host one value now, whatever it holds.
    void tell (int hostIndex, float value);

    // Drains -----------------------------------------------------------------
    // Everything that waits: the edits, the synthesizer's changes, then the
    // reports owed. Message thread.
    void drain();
    // The edits alone, before a call on the message thread that reads or
    // changes the sound (the reports owed wait for the next drain, so a
    // burst of such calls makes one refresh).
    void applyWaiting();
    // The edits alone before a state is saved or restored, on any thread.
    void drainBeforeAStateCall();
    // After a restore: the audio thread's program follows the model's.
    void programFollowsModel();

    // The host holds the model's values when the plug-in loads.
    void holdTheModelsValues();

private:
    void handleAsyncUpdate() override { drain(); }

    bool isAudioThreadCall() const noexcept;
    bool isDrainingHere() const noexcept { return juce::MessageManager::existsAndIsCurrentThread() && draining; }
    void applyWaitingEdits();
    bool applyValue (int hostIndex, float value);
    void applyProgram (int program);
    void applySynthesizerChanges();
    void postOwedControllerCodes();
    void refresh();
    void report (int hostIndex, float value);
    void owesReport (int hostIndex) noexcept;
    void makeOwedReports();
    float modelValueForHost (int hostIndex) const;

    MidiCntrState& model;
    Host& host;

    HostHeldValues held;
    HostEditQueue edits;

    // The edits a drain took, and those it keeps back until the program
    // change after them shows whether it was carried out (the drain's own).
    std::vector<HostEditQueue::Edit> inHand, keptBack;
    enum class Fate : std::uint8_t { apply, superseded, keptBack };
    std::vector<Fate> fates;
    juce::Array<juce::uint32> synthesizerChanges;
    // Held by whichever thread applies the edits; the message thread only
    // tries it (a state call applying them elsewhere leaves it nothing to do).
    std::mutex applyingEdits;
    bool draining = false, applyingHere = false;   // the message thread's

    std::atomic<bool> refreshOwed { false };
    std::atomic<int> controllerCodesOwed { 0 };   // one bit each: modulation wheel, pitch bend
    // Host parameters whose report went out while the host's edit of it came
    // in, or whose report the host handed back late: reported again once no
    // edit of it waits.
    std::array<std::atomic<bool>, HostHeldValues::size> reportOwed {};
    std::atomic<bool> anyReportOwed { false };

    // The host program last chosen, for the audio thread (-1: none yet), and
    // the orders of the latest program change handed over and taken by a
    // drain: one waits while the first is the later.
    std::atomic<int> programMirror { -1 };
    std::atomic<std::uint64_t> programChosen { 0 }, programTaken { 0 };
    bool programWaits() const noexcept;

    // What the audio thread hands over reaches the message thread here,
    // every few milliseconds, for the instance's whole life (a host may
    // change programs from a worker thread while it is stopped). Last, so
    // it stops first.
    MessageThreadPoll poll { [this] { drain(); } };

    JUCE_DECLARE_NON_COPYABLE (HostHandOver)
};
