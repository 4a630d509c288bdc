#include "MidiCntrState.h"
#include "DSI_Program.h"
#include "MIDI_PORTS_Control.h"
#include "ProgramTransmitter.h"

// Dumps to the synthesizer: handed to the one sending path from the message
// thread (a program sent or written, a bank transmit's first dump) or from
// the sender's own thread (each next dump of a transmit); never from the
// audio thread. Nothing here waits for the wire.

namespace
{
constexpr juce::uint8 programDumpId = 0x02;

bool isProgramDump (const juce::MemoryBlock& message)
{
    return message.getSize() == (size_t) ProgramLayout::programDumpSize
        && static_cast<const juce::uint8*> (message.getData())[3] == programDumpId;
}
}

void MidiCntrState::sendSysexDump (juce::MemoryBlock dump, std::function<void (bool)> whenWritten,
                                   std::function<void()> afterPause)
{
    if (ports == nullptr || dump.isEmpty())
        return;

    // The synthesizer stores a ProgramDump in its memory: until its wire
    // time and that store are over, nothing else is sent to it; however
    // long the write took, the store follows its last byte.
    const auto& pacing = ProgramTransmitter::getPacing();
    const bool stored = isProgramDump (dump);
    const auto pauseMs = stored ? ProgramTransmitter::dumpIntervalMs ((int) dump.getSize(), pacing) : 0;
    const auto storeMs = stored ? juce::jmax (0, pacing.storeMs) : 0;

    ports->post (MidiSender::Sysex { std::move (dump), pauseMs, std::move (whenWritten), std::move (afterPause), storeMs });
}

void MidiCntrState::sendProgram (int bank, int slot, const juce::MemoryBlock& program)
{
    const bool toSlot = slot >= 0;
    const auto payload = toSlot ? (juce::uint32) (bank * Bank_Program::numSlots + slot) : ProgramSentPayload::editBuffer;
    auto sent = std::make_shared<bool> (false);   // both callbacks run on the sender's thread

    sendSysexDump (toSlot ? DSI_Program::makeProgramDump (bank, slot, program) : DSI_Program::makeEditBufferDump (program),
                   [this, sent, payload] (bool wasSent) {
                       *sent = wasSent;

                       if (! wasSent)
                           postCommand (makeCommand (CommandFamily::ProgramSent, notSentResult(), payload));
                   },
                   [this, sent, payload] {
                       if (*sent)
                           postCommand (makeCommand (CommandFamily::ProgramSent, ProgramSentPayload::sent, payload));
                   });
}

juce::uint32 MidiCntrState::notSentResult() const noexcept
{
    return ports != nullptr && ports->wasLastWriteCutShort() ? ProgramSentPayload::cutShort : ProgramSentPayload::noOutput;
}
