#pragma once

#include <cstdint>

// Everything the model reports to the screen travels as one 32-bit code:
// family in bits 24..31, a 4-bit field in bits 20..23 (a MIDI channel less
// one, or a switch number) and a payload in bits 0..19.
using CommandCode = uint32_t;

namespace CommandFamily
{
    enum : uint32_t
    {
        NoteOffIn         = 0x08,
        NoteOnIn          = 0x09,
        ControllerChange  = 0x0B,
        PitchBend         = 0x0E,
        ParameterChanged  = 0x10,
        EditBufferChanged = 0x11,
        GlobalsReceived   = 0x12,
        GlobalsRequested  = 0x13,
        BankReceiveDone   = 0x16,
        BankReceiveStep   = 0x17,
        BankChanged       = 0x19,
        SlidersChanged    = 0x1A,
        LatchChanged      = 0x1B,
        PitchBendIn       = 0x1C,
        KeyCommand        = 0x21,

        // A program handed over with MidiCntrState::sendProgram (SEND, WRITE)
        // went out and, for a slot, had its time to be stored (4-bit field
        // ProgramSentPayload::sent), reached no open output (noOutput), or
        // was cut short by a port switch (cutShort).
        // Payload: the slot as bank * 99 + program, or
        // ProgramSentPayload::editBuffer.
        ProgramSent       = 0x22,

        // A bank receive ended by itself without its last program: the
        // synthesizer stayed silent for the time-out after a request went
        // out. MidiCntrState::getBankReceiveOutcome tells what the banks
        // hold. Payload 0.
        BankReceiveEnded  = 0x23,

        // The queue overflowed (no window took it for a long while) and codes
        // were dropped. A window that sees RefreshAll re-reads everything it
        // shows from the model, as when it opens: every parameter control and
        // the program display from the EditBuffer; the current bank and
        // program, the bank grid's names and categories; the sliders and
        // latches; the on-line status from the globals-received flag; and it
        // shows every key of the keyboard released (notes were dropped). The
        // codes the model holds no state for stay queued before it, in order:
        // every KeyCommand, BankReceiveDone, BankReceiveEnded and ProgramSent, the last BankReceiveStep, and
        // the last ControllerChange, PitchBend and PitchBendIn of each
        // channel. After it, codes arrive as usual. The queue holds at most
        // one RefreshAll. Payload 0.
        RefreshAll        = 0x30
    };
}

constexpr CommandCode makeCommand (uint32_t family, uint32_t field = 0, uint32_t payload = 0) noexcept
{
    return (family << 24) | ((field & 0xfu) << 20) | (payload & 0xfffffu);
}

// ParameterChanged is formed as family + index * 256 + value, so for the
// specials (1024..1029) with values above 255 the bits run into each other;
// the screen only acts on program bytes, whose index and value fit.
constexpr CommandCode makeParameterChanged (int index, int value) noexcept
{
    return (CommandCode) (0x10000000u + (uint32_t) index * 256u + (uint32_t) value);
}

constexpr uint32_t commandFamily (CommandCode code) noexcept  { return code >> 24; }
constexpr uint32_t commandField (CommandCode code) noexcept   { return (code >> 20) & 0xfu; }
constexpr uint32_t commandPayload (CommandCode code) noexcept { return code & 0xfffffu; }

namespace ProgramSentPayload
{
    // cutShort: an output was open, but the port was switched while the
    // dump was on the wire, and its rest went nowhere.
    enum : uint32_t { sent = 0, noOutput = 1, cutShort = 2, editBuffer = 0xfffff };
}

namespace KeyCommandNumber
{
    enum : int { F9 = 623, F7 = 624, F8 = 625, digitBase = 726 };
}

// The running bank transfer, kept in the model.
namespace TransferKind
{
    enum : int
    {
        idle = -1,
        receiveOneBank = 0,
        receiveAllUserBanks = 777,
        receiveAllFactoryBanks = 778,
        transmitOneBank = 100,
        transmitAllUserBanks = 888,
        transmitAllFactoryBanks = 887
    };
}
