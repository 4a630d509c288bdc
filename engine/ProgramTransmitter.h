#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <vector>

class MidiCntrState;

// Sends programs to the synthesizer as ProgramDumps, each naming its slot,
// one after the other on a thread of its own, paced so that a Prophet 12 on
// 5-pin MIDI keeps up: from the start of one dump to the start of the next
// pass the dump's time on the wire at 3125 bytes/s (377 ms for 1178 bytes)
// and a pause for the instrument to store it. The screen follows through the
// model's command queue: after each dump BankReceiveStep (bank, program);
// after the last one's pause BankChanged, then BankReceiveDone. A stop takes
// effect after the dump in flight; a stopped transfer posts BankChanged (its
// mirror writes) but no BankReceiveDone.
class ProgramTransmitter : private juce::Thread
{
public:
    struct Pacing
    {
        int bytesPerSecond = 3125;   // 5-pin MIDI
        int storeMs = 150;           // for the instrument to store a program
    };

    struct Dump
    {
        int bank = 0, program = 0;   // the destination slot on the synthesizer
        juce::MemoryBlock data;      // the program, 1024 bytes
    };

    explicit ProgramTransmitter (MidiCntrState& model);
    ~ProgramTransmitter() override;   // stops after the dump in flight

    // Sends the dumps in order, after a transfer still running has stopped.
    // A dump for a slot the synthesizer does not accept is left out.
    // With storeInMirror, the model's slot of each destination takes the
    // program once its dump has gone out, as the synthesizer's did.
    void start (std::vector<Dump> dumps, bool storeInMirror);

    // Asks the transfer to end after the dump in flight; returns at once.
    void requestStop();

    bool isSending() const { return isThreadRunning(); }

    // The Prophet 12 keeps its factory banks (4..7) read-only: dumps go to
    // the user banks only.
    static bool acceptsProgramDumps (int bank) noexcept { return bank >= 0 && bank < 4; }

    // Milliseconds from the start of a dump of that many bytes to the start of the next.
    static int dumpIntervalMs (int dumpBytes, const Pacing& pacing) noexcept;

    static const Pacing& getPacing() noexcept;
    // Tests that do not measure the pacing run faster; a default Pacing restores it.
    static void setPacingForTesting (Pacing pacing) noexcept;

private:
    void run() override;
    bool pauseUntil (double millisecondCounter);

    MidiCntrState& model;
    std::vector<Dump> queue;
    bool mirror = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgramTransmitter)
};
