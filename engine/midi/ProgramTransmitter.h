#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>
#include <vector>

class MidiCntrState;

// Sends programs to the synthesizer as ProgramDumps, each naming its slot,
// one after the other through the model's one sending path (MidiSender,
// whose thread writes and paces them), so that a Prophet 12 on 5-pin MIDI
// keeps up: from the start of one dump to the start of the next pass the
// dump's time on the wire at 3125 bytes/s (377 ms for 1178 bytes) and a
// pause for the instrument to store it. The next dump is handed over only
// when that pause is over, so whatever else is sent meanwhile (edits,
// requests) goes out between two dumps instead of after the whole bank.
//
// The screen follows through the model's command queue: after each dump
// BankReceiveStep (bank, program); after the last one's pause BankChanged,
// then BankReceiveDone. A stop takes effect after the dump handed over last;
// a stopped transfer posts BankChanged (its mirror writes) but no
// BankReceiveDone. A dump that reaches no open output, or is cut short by
// a port switch, ends the transfer with ProgramSent (noOutput or cutShort,
// its slot). Nothing here waits for the wire.
class ProgramTransmitter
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
    ~ProgramTransmitter();   // stops the transfer after the dump on its way; returns at once

    // Sends the dumps in order; a transfer still running stops first.
    // A dump for a slot the synthesizer does not accept is left out.
    // With storeInMirror, the model's slot of each destination takes the
    // program once its dump has gone out, as the synthesizer's did.
    void start (std::vector<Dump> dumps, bool storeInMirror);

    // Asks the transfer to end after the dump on its way; returns at once.
    void requestStop();

    bool isSending() const;

    // The Prophet 12 keeps its factory banks (4..7) read-only: dumps go to
    // the user banks only.
    static bool acceptsProgramDumps (int bank) noexcept { return bank >= 0 && bank < 4; }

    // Milliseconds from the start of a dump of that many bytes to the start of the next.
    static int dumpIntervalMs (int dumpBytes, const Pacing& pacing) noexcept;

    static const Pacing& getPacing() noexcept;
    // Tests that do not measure the pacing run faster; a default Pacing restores it.
    static void setPacingForTesting (Pacing pacing) noexcept;

private:
    struct Run;
    static void sendNext (const std::shared_ptr<Run>& run);
    static void end (Run& run);

    MidiCntrState& model;
    std::shared_ptr<Run> current;   // also held by the dump on its way

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgramTransmitter)
};
