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
// naming an earlier one is only stored. The window ends a receive whose
// synthesizer stays silent (getBankReceiveSilenceMs), and the answer still
// on its way after such an end, or after CANCEL, is dropped.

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

// How long after a receive's last request or its end an answer to that
// request is still taken for a late one: at 5-pin speed it is on its way
// well under a second; a dump of that same slot sent by hand that soon is
// unlikely.
constexpr double lateAnswerWindowMs = 10000.0;

double nowMs() noexcept { return juce::Time::getMillisecondCounterHiRes(); }

std::atomic<int>& receiveTimeoutMs() noexcept
{
    static std::atomic<int> ms { MidiCntrState::defaultBankReceiveTimeoutMs };
    return ms;
}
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

    {
        const juce::ScopedLock sl (lock);

        if (bankReceive)
            noteReceiveRequest (bank * Bank_Program::numSlots + program);
    }

    // The receive's clock of silence starts again when the request is on the wire.
    ports->post (MidiSender::Sysex { std::move (message), 0, [this] (bool) { receiveHeardMs = nowMs(); }, {} });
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

// Under the lock.
void MidiCntrState::noteReceiveRequest (int slot)
{
    receiveState.asked = slot;
    receiveState.finished = false;
    receiveState.askedAtMs = nowMs();
    receiveHeardMs = receiveState.askedAtMs;
}

void MidiCntrState::startBankReceive (int bank)
{
    {
        const juce::ScopedLock sl (lock);
        receiveState.reasks = 0;
        bankReceive = true;
    }

    sendRequest (programDumpRequest, bank, 0);
}

void MidiCntrState::endBankReceive()
{
    const juce::ScopedLock sl (lock);

    if (bankReceive)
        receiveState.endedAtMs = nowMs();

    bankReceive = false;
}

int MidiCntrState::getBankReceiveSlot() const
{
    const juce::ScopedLock sl (lock);
    return receiveState.asked;
}

int MidiCntrState::getBankReceiveSilenceMs() const
{
    return (int) (nowMs() - receiveHeardMs.load());
}

// Under the lock. A ProgramDump outside a receive that names the slot the
// last receive asked for and did not get, coming soon after that request or
// the receive's end, is that request's answer arriving late.
bool MidiCntrState::isLateReceiveAnswer (int slot) const
{
    if (slot != receiveState.asked)
        return false;

    const auto since = juce::jmax (receiveState.askedAtMs, receiveState.endedAtMs);
    return nowMs() - since < lateAnswerWindowMs;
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

    {
        const juce::ScopedLock sl (lock);

        if (! bankReceive)
        {
            // After CANCEL or a time-out the answer still on its way must not
            // replace the sound being edited: it changes nothing.
            return isLateReceiveAnswer (slot);
        }

        // Whatever slot it names, it is the synthesizer's program for that slot.
        synthBanks[bank]->setProgramBytes (program, unpacked);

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
            receiveHeardMs = nowMs();
            request = nextReceiveSlot (slot);
            finished = request < 0;
            r.asked = -1;
            r.finished = finished;

            if (! finished)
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
