#include "MidiSender.h"

#include "ThreadRole.h"

#include <cmath>
#include <utility>

namespace
{
constexpr int nrpnNumberHigh = 99, nrpnNumberLow = 98, dataEntryHigh = 6, dataEntryLow = 38;
constexpr size_t longestShortSysex = 256;   // a longer SysEx is a dump

std::atomic<int> pendingInAllSenders { 0 };

double nowMs() noexcept { return juce::Time::getMillisecondCounterHiRes(); }

// After these the synthesizer's data entry no longer lands on the NRPN we
// named last: they select another NRPN or an RPN, step or set its data.
bool movesNrpnPointer (const MidiSender::Item& item) noexcept
{
    if (item.size < 3 || (item.bytes[0] & 0xf0) != 0xb0)
        return false;

    const int controller = item.bytes[1];
    return controller == dataEntryHigh || controller == dataEntryLow || (controller >= 96 && controller <= 101);
}
}

MidiSender::MidiSender (Writer writerToUse)
    : juce::Thread ("Tollvane MIDI out"), writer (std::move (writerToUse))
{
    startThread();
}

MidiSender::~MidiSender()
{
    finish (defaultFinishMs);
    pendingInAllSenders -= pending.exchange (0);
}

bool MidiSender::allIdle() noexcept
{
    return pendingInAllSenders.load() == 0;
}

//==============================================================================
void MidiSender::post (Item item)
{
    ++pending;
    ++pendingInAllSenders;

    if (ThreadRole::isAudioThread())
    {
        item.order = nextOrder++;

        if (! realtime.push (item))
            itemDone();
    }
    else
    {
        const juce::ScopedLock sl (queueLock);
        item.order = nextOrder++;
        queue.push_back ({ item, {}, false });
    }

    wake.signal();
}

void MidiSender::post (Sysex sysex)
{
    jassert (! ThreadRole::isAudioThread());
    ++pending;
    ++pendingInAllSenders;

    {
        const juce::ScopedLock sl (queueLock);
        Outgoing outgoing;
        outgoing.item.order = nextOrder++;
        outgoing.sysex = std::move (sysex);
        outgoing.isSysex = true;
        queue.push_back (std::move (outgoing));
    }

    wake.signal();
}

bool MidiSender::withdraw (juce::uint32 tag)
{
    jassert (! ThreadRole::isAudioThread());

    if (tag == 0)
        return false;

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

void MidiSender::itemDone() noexcept
{
    --pending;
    --pendingInAllSenders;
}

void MidiSender::finish (int timeoutMs)
{
    if (! isThreadRunning())
        return;

    finishDeadlineMs = nowMs() + juce::jmax (0, timeoutMs);
    signalThreadShouldExit();
    wake.signal();

    // Past the deadline the thread only completes the message in hand; a
    // driver that never returns is given up on.
    stopThread (juce::jmax (0, timeoutMs) + 3000);
}

//==============================================================================
// Oldest first, whichever queue holds it.
bool MidiSender::takeNext (Outgoing& next)
{
    Item realtimeItem;
    const bool haveRealtime = realtime.peek (realtimeItem);
    const juce::ScopedLock sl (queueLock);

    if (haveRealtime && (queue.empty() || realtimeItem.order < queue.front().item.order))
    {
        realtime.pop();
        next.item = realtimeItem;
        next.isSysex = false;
        return true;
    }

    if (queue.empty())
        return false;

    next = std::move (queue.front());
    queue.pop_front();
    return true;
}

void MidiSender::run()
{
    while (! threadShouldExit())
    {
        // After a dump the synthesizer stores, nothing goes out until it had the time to.
        if (const auto left = pauseUntilMs - nowMs(); left > 0.0)
        {
            wake.wait ((int) std::ceil (left));
            continue;
        }

        if (afterPause)
        {
            std::exchange (afterPause, {})();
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
}

void MidiSender::writeRemaining (double deadlineMs)
{
    Outgoing next;

    while (nowMs() < deadlineMs && takeNext (next))
        write (next, false);

    // What could not go out in time is dropped.
    while (takeNext (next))
        itemDone();
}

void MidiSender::write (Outgoing& outgoing, bool withCallbacks)
{
    if (! outgoing.isSysex)
    {
        writeItem (outgoing.item);
        itemDone();
        return;
    }

    auto& sysex = outgoing.sysex;
    const auto started = nowMs();
    const auto size = sysex.message.getSize();
    const bool sent = size > 0 && writer (static_cast<const juce::uint8*> (sysex.message.getData()), (int) size);

    // What the synthesizer takes as its current NRPN after a dump is not
    // known: the next parameter NRPN names its number again, three
    // controllers more at most.
    if (sent && size > longestShortSysex)
        lastIndex = -1;

    if (sent)
        pauseUntilMs = started + sysex.pauseMs;

    itemDone();

    if (! withCallbacks)
        return;

    if (sysex.whenWritten)
        sysex.whenWritten (sent);

    afterPause = std::move (sysex.afterPause);
}

//==============================================================================
bool MidiSender::writeController (int status, int controller, int value)
{
    const juce::uint8 bytes[] { (juce::uint8) status, (juce::uint8) (controller & 0x7f), (juce::uint8) (value & 0x7f) };
    return writer (bytes, 3);
}

void MidiSender::writeItem (const Item& item)
{
    if (item.kind == Item::message)
    {
        if (item.size > 0 && writer (item.bytes, item.size) && movesNrpnPointer (item))
            lastIndex = -1;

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
