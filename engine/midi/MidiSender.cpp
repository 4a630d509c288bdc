#include "MidiSender.h"

#include "ModulePin.h"
#include "RealtimeSendQueue.h"
#include "ThreadRole.h"
#include "ValueMerging.h"
#include "WakeSignal.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <mutex>
#include <system_error>
#include <utility>

namespace
{
constexpr int nrpnNumberHigh = 99, nrpnNumberLow = 98, dataEntryHigh = 6, dataEntryLow = 38;
constexpr int bankSelectController = 32;
constexpr size_t longestShortSysex = 256;   // a longer SysEx is a dump

std::atomic<int> pendingInAllSenders { 0 };
std::atomic<int> threadsAlive { 0 };
thread_local int valuesMergeHere = 0;

double nowMs() noexcept { return juce::Time::getMillisecondCounterHiRes(); }

// After these the synthesizer's data entry no longer lands on the NRPN we
// named last: they select another NRPN or an RPN, step or set its data.
bool movesNrpnPointer (const SendItem& item) noexcept
{
    if (item.size < 3 || (item.bytes[0] & 0xf0) != 0xb0)
        return false;

    const int controller = item.bytes[1];
    return controller == dataEntryHigh || controller == dataEntryLow || (controller >= 96 && controller <= 101);
}
}

//==============================================================================
// Everything the sending thread works on. The sender and its thread share
// it, so a thread that a driver holds past the sender's end still finds it.
// Of the sender's owner it reaches only the writer, which is made for that
// (MidiSender::Writer), and the callbacks, none of which runs once the
// sender is finishing.
class MidiSender::Core
{
public:
    explicit Core (Writer writerToUse) : writer (std::move (writerToUse)) {}

    ~Core() { forgetPending(); }

    void post (Item item);
    void post (Sysex sysex);
    bool withdraw (juce::uint32 tag);

    void run();   // the sending thread
    void requestExit (double deadlineMs);
    void giveUp();

    void itemDone() noexcept
    {
        // A sender given up on counts nothing in the process's total any more.
        if (pending.fetch_sub (1) > 0)
            --pendingInAllSenders;
    }

    void forgetPending() noexcept
    {
        pendingInAllSenders -= juce::jmax (0, pending.exchange (0));
    }

    RealtimeSendQueue realtime;   // the audio thread's
    std::atomic<int> pending { 0 };
    std::atomic<int> lastIndex { -1 };
    WakeSignal wake;
    juce::WaitableEvent runEnded;   // the thread is through with run()

private:
    struct Outgoing
    {
        Item item;
        Sysex sysex;
        bool isSysex = false;
        bool withdrawn = false;   // a newer value of its parameter took its place further on
    };

    struct WaitingValues;   // the queue as the merge rule sees it

    bool takeNext (Outgoing& next);
    void write (Outgoing& outgoing, bool withCallbacks);
    void writeItem (const Item& item);
    bool writeController (int status, int controller, int value);
    void writeRemaining (double deadlineMs);
    void runCallback (const std::function<void()>& callback);

    Writer writer;

    juce::CriticalSection queueLock;
    std::deque<Outgoing> queue;   // the message and MIDI input threads' items, oldest first
    ValueMerging merging;         // of `queue`, under queueLock
    std::atomic<juce::uint64> nextOrder { 1 };   // merges both queues in the order things were handed over

    std::atomic<double> finishDeadlineMs { 0.0 };
    std::mutex callbackLock;          // held while a callback runs
    std::atomic<bool> exiting { false };   // set under callbackLock: no callback starts after

    // The sending thread only.
    double pauseUntilMs = 0.0;
    std::function<void()> afterPause;
    int lastHigh = -1, lastLow = -1;
};

struct MidiSender::Core::WaitingValues
{
    std::deque<Outgoing>& queue;

    Outgoing* waitingEntry (int, juce::uint64 order, const Item& item) const
    {
        // Oldest first, so in the order of their numbers.
        const auto found = std::lower_bound (queue.begin(), queue.end(), order,
                                             [] (const Outgoing& o, juce::uint64 n) { return o.item.order < n; });

        if (found == queue.end() || found->item.order != order || found->isSysex || found->withdrawn
            || ! ValueMerging::sameParameter (found->item, item))
            return nullptr;

        return &*found;
    }

    static bool replaceValue (Outgoing& waiting, const Item& item)
    {
        const auto order = waiting.item.order;
        waiting.item = item;
        waiting.item.order = order;
        return true;
    }

    static void withdraw (Outgoing& waiting) { waiting.withdrawn = true; }

    int append (const Item& item, juce::uint64 order) const
    {
        Outgoing outgoing;
        outgoing.item = item;
        outgoing.item.order = order;
        queue.push_back (std::move (outgoing));   // the waiting entries stay where they are
        return 0;
    }
};

void MidiSender::Core::post (Item item)
{
    ++pending;
    ++pendingInAllSenders;

    if (ThreadRole::isAudioThread())
    {
        // Merged into a waiting value of its parameter, or dropped: done at once.
        if (realtime.push (item, nextOrder) != RealtimeSendQueue::Pushed::queued)
            itemDone();
    }
    else
    {
        ValueMerging::Outcome outcome;
        {
            const juce::ScopedLock sl (queueLock);
            WaitingValues view { queue };
            outcome = merging.handOver (view, item, nextOrder++, valuesMergeHere > 0);
        }

        if (outcome != ValueMerging::Outcome::queued)
            itemDone();
    }

    wake.signal();
}

void MidiSender::Core::post (Sysex sysex)
{
    ++pending;
    ++pendingInAllSenders;

    Outgoing outgoing;
    outgoing.sysex = std::move (sysex);
    outgoing.isSysex = true;
    {
        const juce::ScopedLock sl (queueLock);
        outgoing.item.order = nextOrder++;
        merging.handedOverOther (outgoing.item.order);
        queue.push_back (std::move (outgoing));
    }

    wake.signal();
}

bool MidiSender::Core::withdraw (juce::uint32 tag)
{
    std::deque<Outgoing> taken;   // destroyed outside the lock
    {
        const juce::ScopedLock sl (queueLock);

        for (auto it = queue.begin(); it != queue.end();)
        {
            if (it->isSysex && it->sysex.withdrawTag == tag)
            {
                taken.push_back (std::move (*it));
                it = queue.erase (it);
            }
            else
            {
                ++it;
            }
        }
    }

    for (size_t i = 0; i < taken.size(); ++i)
        itemDone();

    return ! taken.empty();
}

//==============================================================================
void MidiSender::Core::requestExit (double deadlineMs)
{
    finishDeadlineMs = deadlineMs;
    {
        // A callback that runs now ends first; none starts after.
        const std::lock_guard<std::mutex> sl (callbackLock);
        exiting = true;
    }
    wake.signal();
}

void MidiSender::Core::giveUp()
{
    // What still waits goes here, on the finishing thread, callbacks and
    // all; the audio thread's plain items are the sending thread's to drop.
    std::deque<Outgoing> dropped;
    {
        const juce::ScopedLock sl (queueLock);
        dropped.swap (queue);
    }

    forgetPending();
}

// Oldest first, whichever queue holds it.
bool MidiSender::Core::takeNext (Outgoing& next)
{
    // Both queues are looked at under the lock the other producers post
    // under: an item the audio thread handed over before another thread
    // posted is seen with it, and leaves first.
    const juce::ScopedLock sl (queueLock);

    for (;;)
    {
        while (! queue.empty() && queue.front().withdrawn)
        {
            queue.pop_front();
            itemDone();
        }

        juce::uint64 realtimeOrder = 0;

        if (! realtime.peekOrder (realtimeOrder) || (! queue.empty() && queue.front().item.order < realtimeOrder))
            break;

        if (realtime.take (next.item) == RealtimeSendQueue::Taken::item)
        {
            next.isSysex = false;
            return true;
        }

        itemDone();   // withdrawn: a newer value of its parameter waits behind it
    }

    if (queue.empty())
        return false;

    next = std::move (queue.front());
    queue.pop_front();
    return true;
}

void MidiSender::Core::run()
{
    while (! exiting.load())
    {
        // After a dump the synthesizer stores, nothing goes out until it had the time to.
        if (const auto left = pauseUntilMs - nowMs(); left > 0.0)
        {
            wake.wait ((int) std::ceil (left));
            continue;
        }

        if (afterPause)
        {
            runCallback (std::exchange (afterPause, {}));
            continue;
        }

        Outgoing next;

        if (! takeNext (next))
        {
            wake.wait (-1);
            continue;
        }

        write (next, true);
    }

    writeRemaining (finishDeadlineMs.load());
    runEnded.signal();
}

void MidiSender::Core::runCallback (const std::function<void()>& callback)
{
    // The sender's owner may be going: once the sender finishes, none runs.
    const std::lock_guard<std::mutex> sl (callbackLock);

    if (! exiting.load() && callback)
        callback();
}

void MidiSender::Core::writeRemaining (double deadlineMs)
{
    Outgoing next;

    while (nowMs() < deadlineMs && takeNext (next))
        write (next, false);

    // What could not go out in time is dropped.
    while (takeNext (next))
        itemDone();
}

void MidiSender::Core::write (Outgoing& outgoing, bool withCallbacks)
{
    if (! outgoing.isSysex)
    {
        writeItem (outgoing.item);
        itemDone();
        return;
    }

    auto& sysex = outgoing.sysex;
    const auto writeStarted = nowMs();
    const auto size = sysex.message.getSize();
    const bool sent = size > 0 && writer (static_cast<const juce::uint8*> (sysex.message.getData()), (int) size);

    // What the synthesizer takes as its current NRPN after a dump is not
    // known: the next parameter NRPN names its number again, three
    // controllers more at most.
    if (sent && size > longestShortSysex)
        lastIndex = -1;

    // The synthesizer stores it once its last byte is in: that long after
    // the end of the write, and no earlier than the pause counted from its
    // start (a driver may return before the bytes are through).
    if (sent)
        pauseUntilMs = juce::jmax (writeStarted + sysex.pauseMs, nowMs() + sysex.storeMs);

    itemDone();

    if (! withCallbacks)
        return;

    if (sysex.whenWritten)
        runCallback ([&] { sysex.whenWritten (sent); });

    afterPause = std::move (sysex.afterPause);
}

//==============================================================================
bool MidiSender::Core::writeController (int status, int controller, int value)
{
    const juce::uint8 bytes[] { (juce::uint8) status, (juce::uint8) (controller & 0x7f), (juce::uint8) (value & 0x7f) };
    return writer (bytes, 3);
}

void MidiSender::Core::writeItem (const Item& item)
{
    if (item.kind == Item::message)
    {
        if (item.size > 0 && writer (item.bytes, item.size) && movesNrpnPointer (item))
            lastIndex = -1;

        return;
    }

    if (item.kind == Item::programSelect)
    {
        // The program change belongs to its bank select: none goes out without it.
        const juce::uint8 programChange[] { (juce::uint8) (0xc0 | (item.bytes[0] & 0x0f)), (juce::uint8) (item.bytes[2] & 0x7f) };

        if (writeController (item.bytes[0], bankSelectController, item.bytes[1]))
            writer (programChange, 2);

        return;
    }

    const int status = item.bytes[0];
    const int newHigh = (item.value >> 7) & 0x7f;
    const int newLow = item.value & 0x7f;
    const bool sameParameter = item.kind == Item::parameterNrpn && item.index == lastIndex.load();

    // Only what changed since the last parameter NRPN goes out: the whole
    // message for another parameter, both data bytes for another high part,
    // else the low one alone.
    juce::uint8 messages[4][2];
    int count = 0;
    const auto add = [&] (int controller, int value) { messages[count][0] = (juce::uint8) controller; messages[count][1] = (juce::uint8) value; ++count; };

    if (! sameParameter)
    {
        add (nrpnNumberHigh, item.number >> 7);
        add (nrpnNumberLow, item.number);
        add (dataEntryHigh, newHigh);
        add (dataEntryLow, newLow);
    }
    else if (newHigh != lastHigh)
    {
        add (dataEntryHigh, newHigh);
        add (dataEntryLow, newLow);
    }
    else if (newLow != lastLow)
    {
        add (dataEntryLow, newLow);
    }

    int written = 0;

    while (written < count && writeController (status, messages[written][0], messages[written][1]))
        ++written;

    // A closed output drops it whole and the state stays; one that closed
    // midway leaves the synthesizer's pointer unknown.
    if (written == 0 && count > 0)
        return;

    if (written < count || item.kind == Item::nrpn)
    {
        // The synthesizer's current NRPN is now another number (a global's)
        // or not known: the next parameter NRPN names its number again.
        lastIndex = -1;
        return;
    }

    lastIndex = item.index;
    lastHigh = newHigh;
    lastLow = newLow;
}

//==============================================================================
MidiSender::MidiSender (Writer writerToUse)
    : core (std::make_shared<Core> (std::move (writerToUse)))
{
}

MidiSender::~MidiSender()
{
    finish (defaultFinishMs);

    // What was posted once there was no thread to write it.
    core->forgetPending();
}

bool MidiSender::allIdle() noexcept
{
    return pendingInAllSenders.load() == 0;
}

int MidiSender::getNumThreadsAlive() noexcept
{
    return threadsAlive.load();
}

bool MidiSender::isIdle() const noexcept                  { return core->pending.load() <= 0; }
int MidiSender::getNumDroppedRealtimeItems() const noexcept { return core->realtime.getNumDropped(); }
int MidiSender::getNumMergedRealtimeItems() const noexcept  { return core->realtime.getNumMerged(); }
int MidiSender::getLastParameterNrpnSent() const noexcept   { return core->lastIndex.load(); }

void MidiSender::post (Item item)
{
    if (! ThreadRole::isAudioThread())
        start();

    core->post (item);
}

void MidiSender::post (Sysex sysex)
{
    jassert (! ThreadRole::isAudioThread());
    start();
    core->post (std::move (sysex));
}

bool MidiSender::withdraw (juce::uint32 tag)
{
    jassert (! ThreadRole::isAudioThread());
    return tag != 0 && core->withdraw (tag);
}

MidiSender::MergingValues::MergingValues() noexcept { ++valuesMergeHere; }
MidiSender::MergingValues::~MergingValues()         { --valuesMergeHere; }

//==============================================================================
void MidiSender::start()
{
    jassert (! ThreadRole::isAudioThread());

    if (started.load())
        return;

    const juce::ScopedLock sl (startLock);

    if (started.load() || finishing)
        return;

    ++threadsAlive;

    try
    {
        thread = std::thread ([c = core]() mutable {
            juce::Thread::setCurrentThreadName ("Tollvane MIDI out");
            c->run();

            // The last owner of what it worked on may be this thread, when
            // the sender gave up on it.
            c.reset();
            --threadsAlive;
        });

        started = true;
    }
    catch (const std::system_error&)
    {
        --threadsAlive;   // no thread: what is posted waits, as before a first start
    }
}

void MidiSender::finish (int timeoutMs)
{
    std::thread running;
    {
        const juce::ScopedLock sl (startLock);
        finishing = true;
        running = std::move (thread);
    }

    if (! running.joinable())
        return;

    const int bound = juce::jmax (0, timeoutMs);
    core->requestExit (nowMs() + bound);

    // Past the deadline the thread only completes the message in hand.
    if (core->runEnded.wait (bound + writeInHandMs))
    {
        running.join();
        return;
    }

    // A driver that does not return holds it. Killing it would take the host
    // down: it is left to end on its own, with nothing waiting any more and
    // no callback to run, and the plug-in's code stays loaded for it, even
    // when the host unloads the plug-in meanwhile.
    core->giveUp();
    ModulePin::keepLoadedForGood();
    running.detach();
}
