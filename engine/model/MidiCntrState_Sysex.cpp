#include "MidiCntrState.h"
#include "MIDI_PORTS_Control.h"
#include "PackedMsb.h"

// SysEx with the synthesizer: requests, dispatch of whole received messages,
// the dumps and the stepping of a bank receive. Received messages are handled
// on the MIDI input thread; requests are sent from the message thread and,
// during a bank receive, from the MIDI input thread.
//
// A bank receive asks for one program at a time. The answer to the slot
// asked for moves it on; an answer naming a later slot is stored in its own
// slot and the missing one asked for again (twice at most); an answer
// naming an earlier one is only stored. Its clocks run from the moment a
// request has gone out on the wire (a request may wait behind a long queue
// of edits): a synthesizer silent for the time-out after that ends it. Every
// end takes back a request that has not gone out, and the answer still on
// its way, or a second copy of one already stored, is dropped when it comes
// within the late window.

namespace
{
constexpr juce::uint8 sysexStart = 0xf0, sysexEnd = 0xf7;
constexpr juce::uint8 manufacturerId = 0x01;
constexpr juce::uint8 moduleProductId = 0x2b, keyboardProductId = 0x2a;
constexpr juce::uint8 universalNonRealtime = 0x7e, deviceInquiryReply = 0x06;

constexpr juce::uint8 programDumpId = 0x02, editBufferDumpId = 0x03, globalParametersDumpId = 0x0f;

constexpr int programDumpDataOffset = 6;
constexpr int editBufferDumpDataOffset = 4;
constexpr int globalDataOffset = 4;
constexpr int lastUserBank = 3, lastFactoryBank = 7;
constexpr int maxReceiveReasks = 2;

constexpr int receiveClockIntervalMs = 100;

double nowMs() noexcept { return juce::Time::getMillisecondCounterHiRes(); }

std::atomic<int>& receiveTimeoutMs() noexcept
{
    static std::atomic<int> ms { MidiCntrState::defaultBankReceiveTimeoutMs };
    return ms;
}

// How long after a receive's last request went out, or its end, an answer
// to it is still taken for a late one: at 5-pin speed it is on its way well
// under a second; a dump of that same slot sent by hand that soon is
// unlikely.
std::atomic<int>& lateAnswerWindowMs() noexcept
{
    static std::atomic<int> ms { MidiCntrState::defaultLateAnswerWindowMs };
    return ms;
}

// Ticks on the message thread while a receive runs.
struct ReceiveClock final : public juce::Timer
{
    explicit ReceiveClock (std::function<void()> f) : tick (std::move (f)) {}
    void timerCallback() override { tick(); }
    std::function<void()> tick;
};
}

juce::MemoryBlock MidiCntrState::sysexHeader()
{
    const juce::uint8 header[] { sysexStart, manufacturerId, moduleProductId };
    return juce::MemoryBlock (header, sizeof (header));
}

void MidiCntrState::sendRequest (int kind, int bank, int program)
{
    if (ports == nullptr)
        return;

    auto message = sysexHeader();

    switch (kind)
    {
        case programDumpRequest:
        {
            const juce::uint8 body[] { 0x05, (juce::uint8) (bank & 0x7f), (juce::uint8) (program & 0x7f), sysexEnd };
            message.append (body, sizeof (body));
            break;
        }
        case editBufferDumpRequest:
        {
            const juce::uint8 body[] { 0x06, sysexEnd };
            message.append (body, sizeof (body));
            break;
        }
        case globalParametersRequest:
        {
            const juce::uint8 body[] { 0x0e, sysexEnd };
            message.append (body, sizeof (body));
            break;
        }
        default:
            return;
    }

    if (kind != programDumpRequest)
    {
        ports->sendSysex (std::move (message));
        return;
    }

    // A receive's request tells it when it went out on the wire, and can be
    // taken back until then.
    MidiSender::Sysex request { std::move (message), 0, {}, {} };
    {
        const juce::ScopedLock sl (lock);

        if (bankReceive)
        {
            noteReceiveRequest (bank * Bank_Program::numSlots + program);
            const auto id = receiveState.id, number = receiveState.requestNumber;
            request.whenWritten = [this, id, number] (bool) { requestWentOut (id, number); };
            request.withdrawTag = id;
        }
    }

    ports->post (std::move (request));
}

void MidiCntrState::requestGlobals()
{
    globalsReceived = false;
    postCommand (makeCommand (CommandFamily::GlobalsRequested));
    sendRequest (globalParametersRequest, 0, 0);
}

//==============================================================================
int MidiCntrState::getBankReceiveTimeoutMs() noexcept
{
    return receiveTimeoutMs().load();
}

void MidiCntrState::setBankReceiveTimeoutForTesting (int ms) noexcept
{
    receiveTimeoutMs() = ms > 0 ? ms : defaultBankReceiveTimeoutMs;
}

void MidiCntrState::setLateAnswerWindowForTesting (int ms) noexcept
{
    lateAnswerWindowMs() = ms > 0 ? ms : defaultLateAnswerWindowMs;
}

// Under the lock. Its clocks wait until it has gone out.
void MidiCntrState::noteReceiveRequest (int slot)
{
    auto& r = receiveState;
    r.asked = slot;
    r.finished = false;
    r.requestOut = false;
    r.withdrawn = false;
    ++r.requestNumber;
}

// The sender's thread: a request of receive `id` is on the wire. Only the
// latest request of the running receive starts its clock of silence; any
// of its requests starts the late window.
void MidiCntrState::requestWentOut (juce::uint32 id, juce::uint32 number)
{
    const juce::ScopedLock sl (lock);
    auto& r = receiveState;

    if (id != r.id)
        return;

    r.askedAtMs = nowMs();

    if (number == r.requestNumber)
    {
        r.requestOut = true;
        r.heardAtMs = r.askedAtMs;
    }
}

void MidiCntrState::startBankReceive (int bank)
{
    {
        const juce::ScopedLock sl (lock);
        auto& r = receiveState;
        const auto id = r.id + 1 != 0 ? r.id + 1 : 1;
        r = ReceiveState();
        r.id = id;
        r.kind = transferKind;
        r.firstSlot = bank * Bank_Program::numSlots;
        bankReceive = true;
    }

    if (receiveClock == nullptr)
        receiveClock = std::make_unique<ReceiveClock> ([this] { checkReceiveSilence(); });

    receiveClock->startTimer (receiveClockIntervalMs);
    sendRequest (programDumpRequest, bank, 0);
}

// Under the lock: the receive ends here (it had begun), whatever ended it.
// Returns its id, whose request the caller takes back outside the lock.
juce::uint32 MidiCntrState::endBankReceiveLocked()
{
    if (! bankReceive)
        return 0;

    receiveState.endedAtMs = nowMs();
    bankReceive = false;
    transferRunning = false;
    transferKind = TransferKind::idle;
    return receiveState.id;
}

void MidiCntrState::withdrawReceiveRequest (juce::uint32 id)
{
    if (id == 0 || ports == nullptr || ! ports->getSender().withdraw (id))
        return;

    // It never went out: no answer to it will come.
    const juce::ScopedLock sl (lock);

    if (receiveState.id == id)
        receiveState.withdrawn = true;
}

void MidiCntrState::endBankReceive()
{
    juce::uint32 id = 0;
    {
        const juce::ScopedLock sl (lock);
        id = endBankReceiveLocked();
    }

    withdrawReceiveRequest (id);
}

bool MidiCntrState::isBankReceiveRunning() const
{
    return bankReceive.load();
}

int MidiCntrState::getBankReceiveSlot() const
{
    const juce::ScopedLock sl (lock);
    return receiveState.asked;
}

MidiCntrState::BankReceiveOutcome MidiCntrState::getBankReceiveOutcome() const
{
    const juce::ScopedLock sl (lock);
    const auto& r = receiveState;
    BankReceiveOutcome outcome;
    outcome.kind = r.kind;
    outcome.firstSlot = r.firstSlot;
    outcome.stoppedAt = r.finished ? -1 : r.asked;

    if (outcome.stoppedAt >= 0)
        for (int slot = 0; slot < (int) r.stored.size(); ++slot)
            if (r.stored.test ((size_t) slot) && (slot < r.firstSlot || slot >= outcome.stoppedAt))
                outcome.alsoReceived.push_back (slot);

    return outcome;
}

// The message thread, while a receive runs: a synthesizer silent for the
// time-out since its request went out (or since the answer asked for
// came) ends it.
void MidiCntrState::checkReceiveSilence()
{
    juce::uint32 id = 0;
    {
        const juce::ScopedLock sl (lock);

        if (! bankReceive)
        {
            receiveClock->stopTimer();
            return;
        }

        const auto& r = receiveState;

        if (! transferRunning || ! r.requestOut || nowMs() - r.heardAtMs < getBankReceiveTimeoutMs())
            return;

        id = endBankReceiveLocked();
        receiveClock->stopTimer();
    }

    withdrawReceiveRequest (id);
    postCommand (makeCommand (CommandFamily::BankReceiveEnded));
}

// Under the lock, no receive running: a ProgramDump that soon after the last
// receive's request went out, or its end, is the answer to the request it
// was waiting for (unless that was taken back before it went out), or a
// second copy of an answer it stored.
bool MidiCntrState::isLateReceiveAnswer (int slot, const juce::MemoryBlock& unpacked) const
{
    const auto& r = receiveState;
    const auto since = juce::jmax (r.askedAtMs, r.endedAtMs);

    if (nowMs() - since >= lateAnswerWindowMs().load())
        return false;

    if (slot == r.asked && ! r.withdrawn)
        return true;

    return r.stored.test ((size_t) slot)
        && synthBanks[slot / Bank_Program::numSlots]->getProgramBlock (slot % Bank_Program::numSlots) == unpacked;
}

// Under the lock: the slot a receive asks for after `slot`, -1 when `slot` was its last.
int MidiCntrState::nextReceiveSlot (int slot) const
{
    const int bank = slot / Bank_Program::numSlots, program = slot % Bank_Program::numSlots;

    if (program < Bank_Program::numSlots - 1)
        return slot + 1;

    // A receive of all user or factory banks goes on with the next bank
    // until its last one; it never asks past bank 7.
    const auto kind = transferKind.load();
    const bool finished = (kind == TransferKind::receiveAllUserBanks && bank >= lastUserBank)
                       || (kind == TransferKind::receiveAllFactoryBanks && bank >= lastFactoryBank)
                       || (kind != TransferKind::receiveAllUserBanks && kind != TransferKind::receiveAllFactoryBanks);

    return finished ? -1 : (bank + 1) * Bank_Program::numSlots;
}

//==============================================================================
void MidiCntrState::handleSysex (const juce::uint8* m, int n)
{
    if (m == nullptr || n < 3)
        return;

    // A device inquiry reply: never asked for, never used.
    if (n > 3 && m[3] == deviceInquiryReply && m[1] == universalNonRealtime)
        return;

    if (m[2] != moduleProductId && m[2] != keyboardProductId)
        return;

    const auto messageId = n > 3 ? m[3] : (juce::uint8) 0;

    if (messageId == programDumpId || messageId == editBufferDumpId)
        handleProgramDump (m, n);
    else if (messageId == globalParametersDumpId)
        storeGlobalDump (m, n);
}

void MidiCntrState::handleProgramDump (const juce::uint8* m, int n)
{
    if (m == nullptr || n < 4 || (m[3] != programDumpId && m[3] != editBufferDumpId))
        return;

    const bool isProgramDump = m[3] == programDumpId;
    const int requiredSize = isProgramDump ? ProgramLayout::programDumpSize : ProgramLayout::editBufferDumpSize;

    if (n < requiredSize)
        return;

    const int bank = isProgramDump ? m[4] : -1;
    const int program = isProgramDump ? m[5] : -1;

    // A dump that names no slot of the model is dropped whole: storing it
    // anywhere would overwrite a program the user did not ask for.
    if (isProgramDump && (! isValidBank (bank) || ! Bank_Program::isValidSlot (program)))
        return;

    juce::MemoryBlock unpacked ((size_t) ProgramLayout::size);
    PackedMsb::unpackProgram (m + (isProgramDump ? programDumpDataOffset : editBufferDumpDataOffset),
                              (size_t) ProgramLayout::packedSize,
                              static_cast<uint8_t*> (unpacked.getData()));

    if (isProgramDump && handleReceiveDump (bank, program, unpacked))
        return;

    if (isProgramDump)
    {
        {
            const juce::ScopedLock sl (lock);
            currentBank = bank;
            currentProgram = program;
            synthBanks[bank]->setProgramBytes (program, unpacked);
        }

        postCommand (makeCommand (CommandFamily::BankChanged));
    }

    {
        const juce::ScopedLock sl (lock);
        editBuffer().copyFrom (unpacked.getData(), 0, unpacked.getSize());
    }

    postCommand (makeCommand (CommandFamily::EditBufferChanged));
}

// A ProgramDump during a bank receive, or the late answer of one: true when
// it was taken (stored in the slot it names, or dropped), false when it is
// an ordinary dump.
bool MidiCntrState::handleReceiveDump (int bank, int program, const juce::MemoryBlock& unpacked)
{
    const int slot = bank * Bank_Program::numSlots + program;
    int request = -1;
    bool stepped = false, finished = false;
    juce::uint32 endedId = 0;

    {
        const juce::ScopedLock sl (lock);

        if (! bankReceive)
        {
            // After CANCEL, a time-out or the end, the answer still on its
            // way must not replace the sound being edited: it changes nothing.
            return isLateReceiveAnswer (slot, unpacked);
        }

        // Whatever slot it names, it is the synthesizer's program for that slot.
        synthBanks[bank]->setProgramBytes (program, unpacked);
        receiveState.stored.set ((size_t) slot);

        if (! transferRunning)
            return true;

        auto& r = receiveState;

        if (r.finished)
            return true;

        // The one asked for (or, when nothing was asked through sendRequest,
        // the dump that drives the receive by its own numbers).
        if (r.asked < 0 || slot == r.asked)
        {
            stepped = true;
            r.reasks = 0;
            r.heardAtMs = nowMs();
            request = nextReceiveSlot (slot);
            finished = request < 0;
            r.asked = -1;
            r.finished = finished;

            // The last program ends the receive, whether a window is open or not.
            if (finished)
                endedId = endBankReceiveLocked();
            else
                noteReceiveRequest (request);
        }
        else if (slot > r.asked && r.reasks < maxReceiveReasks)
        {
            // The synthesizer answered a later slot than the one asked for:
            // the missing one is asked for again; if it never comes, the
            // receive's time-out ends it.
            ++r.reasks;
            request = r.asked;
            noteReceiveRequest (request);
        }
    }

    if (stepped)
        postCommand (makeCommand (CommandFamily::BankReceiveStep, 0, (juce::uint32) (bank * 256 + program)));

    if (finished)
    {
        withdrawReceiveRequest (endedId);
        postCommand (makeCommand (CommandFamily::BankChanged));
        postCommand (makeCommand (CommandFamily::BankReceiveDone));
    }

    if (request >= 0)
        sendRequest (programDumpRequest, request / Bank_Program::numSlots, request % Bank_Program::numSlots);

    return true;
}

void MidiCntrState::storeGlobalDump (const juce::uint8* m, int n)
{
    if (m == nullptr || n < 4)
        return;

    // The data bytes lie between the message byte and the closing F7.
    const int dataCount = juce::jlimit (0, (int) globalParameters.getSize(), n - 1 - globalDataOffset);

    // A dump of five bytes or fewer carries no data to store.
    if (n > 5 && dataCount > 0)
    {
        const juce::ScopedLock sl (lock);
        globalParameters.copyFrom (m + globalDataOffset, 0, (size_t) dataCount);
    }

    globalsReceived = true;

    if (connectionCheckShown)
    {
        {
            const juce::ScopedLock sl (lock);
            ByteBlock::write (appSettings, 0, connectionCheckValues, 2);
        }

        onGlobalsDumpDuringConnectionCheck();
    }

    postCommand (makeCommand (CommandFamily::GlobalsReceived));
}

void MidiCntrState::onGlobalsDumpDuringConnectionCheck()
{
    // The connection check keeps its values in the settings file; this is the
    // one write of that file on the MIDI input thread.
    accessSettingsFile (1);
}
