#pragma once

#include "RealtimeSendQueue.h"
#include "SendItem.h"
#include "ValueMerging.h"
#include "WakeSignal.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <deque>
#include <functional>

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
// has none, and it ends on its own word, without polling.
class MidiSender : private juce::Thread
{
public:
    using Item = SendItem;

    // Writes one whole message to the output; false when it was dropped
    // because no output is open. May take the message's wire time.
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
    ~MidiSender() override;   // finish (defaultFinishMs)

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
    // most timeoutMs, and stops the thread. Nothing is sent after it.
    void finish (int timeoutMs);
    static constexpr int defaultFinishMs = 2000;

    // Nothing handed over is still waiting or being written.
    bool isIdle() const noexcept { return pending.load() == 0; }
    // The same for every sender in the process (tests wait for it).
    static bool allIdle() noexcept;

    int getNumDroppedRealtimeItems() const noexcept { return realtime.getNumDropped(); }
    int getNumMergedRealtimeItems() const noexcept  { return realtime.getNumMerged(); }
    bool isThreadStarted() const noexcept           { return started.load(); }
    // The ParameterIndex whose NRPN number the synthesizer heard last (-1: none or not known).
    int getLastParameterNrpnSent() const noexcept { return lastIndex.load(); }

private:
    struct Outgoing
    {
        Item item;
        Sysex sysex;
        bool isSysex = false;
        bool withdrawn = false;   // a newer value of its parameter took its place further on
    };

    struct WaitingValues;   // the queue as the merge rule sees it

    void run() override;
    bool takeNext (Outgoing& next);
    void write (Outgoing& outgoing, bool withCallbacks);
    void writeItem (const Item& item);
    bool writeController (int status, int controller, int value);
    void writeRemaining (double deadlineMs);
    void itemDone() noexcept;

    Writer writer;
    WakeSignal wake;

    juce::CriticalSection queueLock;
    std::deque<Outgoing> queue;                 // the message and MIDI input threads' items, oldest first
    ValueMerging merging;                       // of `queue`, under queueLock
    RealtimeSendQueue realtime;                 // the audio thread's
    std::atomic<juce::uint64> nextOrder { 1 };  // merges both queues in the order things were handed over
    std::atomic<int> pending { 0 };
    std::atomic<double> finishDeadlineMs { 0.0 };

    juce::CriticalSection startLock;
    std::atomic<bool> started { false };
    bool finishing = false;           // under startLock
    juce::WaitableEvent runEnded;     // the thread is through with run()

    // The sender's thread only.
    double pauseUntilMs = 0.0;
    std::function<void()> afterPause;
    std::atomic<int> lastIndex { -1 };
    int lastHigh = -1, lastLow = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiSender)
};
