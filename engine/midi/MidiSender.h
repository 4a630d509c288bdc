#pragma once

#include "SendItem.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

// The one path of everything the plug-in sends to the synthesizer. Channel
// messages, NRPNs, requests and dumps, from whichever thread, go out in the
// order they were handed over, one whole message after the other, written
// by this sender's own thread, the only one that writes to the output. So
// nothing waits in a queue that may drop it as stale or discard it, nothing
// lands in the middle of a dump, and no caller waits for the wire: the
// message and MIDI input threads only append to a queue, and the audio
// thread hands its items over without waiting or allocating.
//
// The running NRPN state lives here, where the messages go out: it always
// describes what the synthesizer has received.
//
// A SysEx message may come with a pause: nothing else goes out until that
// long after its write started (the wire time of a dump the synthesizer
// stores at 5-pin speed, and the time it takes to store it) and until the
// time to store it has passed after its last byte (a slower wire, a loaded
// machine), and with callbacks run on this sender's thread when it is
// written and when its pause is over.
//
// The thread starts with the first thing to send (or when an output opens),
// so an instance that never sends (a host reading the plug-in's description)
// has none, and it ends on its own word, without polling. What it works on
// is shared with it: a driver that never returns holds the thread past the
// sender's end, and the thread then finds everything it touches still there
// (finish gives up on it, and keeps the plug-in's code loaded for it).
class MidiSender
{
public:
    using Item = SendItem;

    // Writes one whole message to the output; false when it was dropped
    // because no output is open. May take the message's wire time. It may
    // be called after the sender has gone (a write the driver held), so it
    // touches nothing that goes with the sender's owner.
    using Writer = std::function<bool (const juce::uint8* data, int size)>;

    struct Sysex
    {
        juce::MemoryBlock message;
        int pauseMs = 0;                               // from the start of its write
        std::function<void (bool sent)> whenWritten;   // sent is false when no output was open
        std::function<void()> afterPause;              // also when nothing was sent
        int storeMs = 0;                               // and at least this long after its last byte
        juce::uint32 withdrawTag = 0;                  // not 0: withdraw (tag) may take it back
    };

    explicit MidiSender (Writer writerToUse);
    ~MidiSender();   // finish (defaultFinishMs)

    // Any thread; on the audio thread (ThreadRole) without waiting or
    // allocating. A newer value of a parameter may take the place of its
    // older one still waiting (ValueMerging says when).
    void post (Item item);
    // Not on the audio thread.
    void post (Sysex sysex);

    // While one exists on a thread, the values that thread posts merge into
    // waiting ones as the audio thread's do: the processor marks its
    // application of the host's automation, which comes far denser than a
    // 5-pin wire carries. Other threads' values all go out, each in turn.
    class MergingValues
    {
    public:
        MergingValues() noexcept;
        ~MergingValues();
        MergingValues (const MergingValues&) = delete;
        MergingValues& operator= (const MergingValues&) = delete;
    };

    // Takes back every SysEx tagged `tag` that is still waiting (not yet
    // being written): it never goes out and its callbacks are not called.
    // True when one was taken back. Not on the audio thread.
    bool withdraw (juce::uint32 tag);

    // Starts the sending thread unless it runs or the sender finished. Not
    // on the audio thread: posts from other threads start it themselves; the
    // port controller starts it before an output opens, so what the audio
    // thread hands over always finds it running.
    void start();

    // Writes what is still waiting, without pauses or callbacks, for at
    // most timeoutMs, and stops the thread. Nothing is sent after it, and
    // no callback runs once it has begun. A write in the driver's hands is
    // waited for writeInHandMs more; a driver that has not returned by then
    // is given up on: the thread is left to end on its own (it is never
    // killed), with what is still waiting dropped.
    void finish (int timeoutMs);
    static constexpr int defaultFinishMs = 2000;
    static constexpr int writeInHandMs = 3000;

    // Nothing handed over is still waiting or being written.
    bool isIdle() const noexcept;
    // The same for every sender in the process (tests wait for it).
    static bool allIdle() noexcept;
    // Sending threads that have not ended, also those given up on.
    static int getNumThreadsAlive() noexcept;

    int getNumDroppedRealtimeItems() const noexcept;
    int getNumMergedRealtimeItems() const noexcept;
    bool isThreadStarted() const noexcept { return started.load(); }
    // The ParameterIndex whose NRPN number the synthesizer heard last (-1: none or not known).
    int getLastParameterNrpnSent() const noexcept;

private:
    class Core;   // the queues and the sending thread's work, shared with that thread
    std::shared_ptr<Core> core;

    juce::CriticalSection startLock;
    std::thread thread;               // under startLock
    bool finishing = false;           // under startLock
    std::atomic<bool> started { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiSender)
};
