#include "MidiCntrState.h"
#include "ParameterTable.h"
#include "ThreadRole.h"

// Everything the synthesizer sends arrives here, on the MIDI input thread of
// the opened input: channel messages are turned into codes, queued parameter
// changes and program selection; SysEx is reassembled and dispatched.
// Messages are taken on every MIDI channel. Nothing here allocates for a
// channel message: the queues are reserved and the SysEx buffer is fixed.

namespace
{
constexpr juce::uint8 sysexStart = 0xf0, sysexEnd = 0xf7, timingClock = 0xf8;

constexpr int nrpnNumberHigh = 99, nrpnNumberLow = 98, dataEntryHigh = 6, dataEntryLow = 38;
constexpr int bankSelectController = 32, modWheelController = 1;
}

void MidiCntrState::handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message)
{
    const ThreadRole::Scope role (ThreadRole::Role::midiInput);
    const auto* raw = message.getRawData();
    const int size = message.getRawDataSize();

    if (raw == nullptr || size <= 0 || raw[0] == timingClock)
        return;

    const auto status = raw[0];

    if (status >= 0x80 && status < 0xf0)
    {
        const auto channel = (juce::uint32) (status & 0x0f);

        switch (status & 0xf0)
        {
            case 0x90:
                if (size >= 3)
                {
                    const auto note = (juce::uint32) (raw[1] & 0x7f), velocity = (juce::uint32) (raw[2] & 0x7f);

                    if (velocity > 0)
                        postCommand (makeCommand (CommandFamily::NoteOnIn, channel, note * 128 + velocity));
                    else
                        postCommand (makeCommand (CommandFamily::NoteOffIn, channel, note));
                }
                return;

            case 0x80:
                if (size >= 2)
                    postCommand (makeCommand (CommandFamily::NoteOffIn, channel, (juce::uint32) (raw[1] & 0x7f)));
                return;

            case 0xb0:
                handleController (message);
                return;

            case 0xe0:
                if (size >= 3)
                    postCommand (makeCommand (CommandFamily::PitchBendIn, channel,
                                              (juce::uint32) ((raw[2] & 0x7f) * 128 + (raw[1] & 0x7f))));
                return;

            case 0xc0:
            {
                if (size < 2)
                    return;

                // Program numbers 99..127 name no slot of a bank.
                const int program = raw[1] & 0x7f;

                if (! Bank_Program::isValidSlot (program))
                    return;

                int flat = -1;
                {
                    const juce::ScopedLock sl (lock);

                    if (program != currentProgram)
                    {
                        currentProgram = program;
                        flat = currentBank * Bank_Program::numSlots + program;
                    }
                }

                if (flat >= 0)
                    selectProgram (flat, false, true);

                return;
            }

            default:
                break;   // aftertouch and channel pressure take the SysEx path
        }
    }

    // SysEx, or a piece of one that the driver delivered on its own.
    if (status == sysexStart)
    {
        resetSysex();
        appendToSysex (raw, size);
    }
    else if (sysexFill > 0 && (status < 0x80 || status == sysexEnd))
    {
        // Only data bytes (and the closing F7) continue a SysEx; any other
        // message passing by between the pieces leaves it as it is.
        appendToSysex (raw, size);
    }
    else
    {
        return;
    }

    if (sysexFill > 0 && sysexBuffer[0] == sysexStart && sysexBuffer[sysexFill - 1] == sysexEnd)
    {
        const int length = sysexFill;
        resetSysex();
        handleSysex (sysexBuffer.get(), length);
    }
}

void MidiCntrState::handlePartialSysexMessage (juce::MidiInput*, const juce::uint8*, int, double)
{
    const ThreadRole::Scope role (ThreadRole::Role::midiInput);
    // What was gathered so far is dispatched as it is; the dump handlers
    // check every length, so an incomplete message is simply dropped there.
    if (sysexFill <= 0)
        return;

    const int length = sysexFill;
    resetSysex();
    handleSysex (sysexBuffer.get(), length);
}

void MidiCntrState::appendToSysex (const juce::uint8* data, int size)
{
    // A SysEx that grows past the bound (a runaway message without F7) is
    // dropped; its remaining pieces then find the buffer empty and are ignored.
    if (size > maxSysexBytes - sysexFill)
    {
        resetSysex();
        return;
    }

    memcpy (sysexBuffer.get() + sysexFill, data, (size_t) size);
    sysexFill += size;
}

//==============================================================================
void MidiCntrState::handleController (const juce::MidiMessage& message)
{
    const auto* raw = message.getRawData();

    if (message.getRawDataSize() < 3)
        return;

    const auto channel = (juce::uint32) (raw[0] & 0x0f);
    const int controller = raw[1] & 0x7f;
    const auto value = (juce::uint8) (raw[2] & 0x7f);

    switch (controller)
    {
        case nrpnNumberHigh: receivedNrpnHigh = value; break;
        case nrpnNumberLow:  receivedNrpnLow = value; break;
        case dataEntryHigh:  receivedDataHigh = value; break;

        case dataEntryLow:
        {
            // The received state survives, so 38 alone repeats the parameter.
            const int number = receivedNrpnHigh * 128 + receivedNrpnLow;
            const int index = ParameterTable::get().getParameterForNrpn (number);

            if (index >= 0 && index < ProgramLayout::size)
                postHostParameter (index, receivedDataHigh * 128 + value);

            break;
        }

        case bankSelectController:
            // Bank numbers above 7 name no synth bank and are ignored.
            if (isValidBank (value))
            {
                const juce::ScopedLock sl (lock);
                currentBank = value;
            }
            break;

        case modWheelController:
            postCommand (makeCommand (CommandFamily::ControllerChange, channel, 128u + value));
            break;

        default:
            break;
    }
}
