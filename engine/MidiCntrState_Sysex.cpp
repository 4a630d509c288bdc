#include "MidiCntrState.h"
#include "MIDI_PORTS_Control.h"
#include "PackedMsb.h"

// SysEx with the synthesizer: requests, dispatch of whole received messages,
// the dumps and the stepping of a bank receive. Received messages are handled
// on the MIDI input thread; requests are sent from the message thread and,
// during a bank receive, from the MIDI input thread.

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
}

juce::MemoryBlock MidiCntrState::sysexHeader()
{
    const juce::uint8 header[] { sysexStart, manufacturerId, moduleProductId };
    return juce::MemoryBlock (header, sizeof (header));
}

void MidiCntrState::sendRequest (int kind, int bank, int program)
{
    if (ports == nullptr || ! ports->isOutputOpen())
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

    ports->sendSysex (std::move (message));
}

void MidiCntrState::requestGlobals()
{
    globalsReceived = false;
    postCommand (makeCommand (CommandFamily::GlobalsRequested));
    sendRequest (globalParametersRequest, 0, 0);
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

    if (isProgramDump && bankReceive)
    {
        {
            const juce::ScopedLock sl (lock);
            synthBanks[bank]->setProgramBytes (program, unpacked);
        }

        if (! transferRunning)
            return;

        postCommand (makeCommand (CommandFamily::BankReceiveStep, 0, (juce::uint32) (bank * 256 + program)));

        if (program < Bank_Program::numSlots - 1)
        {
            sendRequest (programDumpRequest, bank, program + 1);
            return;
        }

        // The 99th program. A receive of all user or factory banks goes on
        // with the next bank until its last one; it never asks past bank 7.
        const auto kind = transferKind.load();
        const bool finished = (kind == TransferKind::receiveAllUserBanks && bank >= lastUserBank)
                           || (kind == TransferKind::receiveAllFactoryBanks && bank >= lastFactoryBank)
                           || (kind != TransferKind::receiveAllUserBanks && kind != TransferKind::receiveAllFactoryBanks);

        if (finished)
        {
            postCommand (makeCommand (CommandFamily::BankChanged));
            postCommand (makeCommand (CommandFamily::BankReceiveDone));
        }
        else
        {
            sendRequest (programDumpRequest, bank + 1, 0);
        }

        return;
    }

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
