/*
 * Checks how programs reach the simulated Prophet 12. First it checks the bytes of a single
 * ProgramDump. Then it checks how NRPN edits are ordered around a SysEx send. Last, it drives
 * ProgramTransmitter over a whole list of dumps. The transmitter tests share a MidiTestRig,
 * FastPacing and a polling waitFor. After each transfer they compare three things: what the
 * synthesizer stored, the rig's bank mirror, and the bank-transfer commands posted for the screen.
 * transferCodes drains the rig's commands each time, so a test that polls must collect the codes
 * as it goes.
 */
#include "DSI_Program.h"
#include "MidiTestRig.h"
#include "ProgramTransmitter.h"
#include "ThreadRole.h"

#include <thread>

// Sending programs to the synthesizer: the ProgramDump that names its slot,
// the running NRPN state after a long SysEx, and the paced transmit of a
// list of programs against the simulated Prophet 12.

namespace
{
using Bytes = MidiTestRig::Bytes;

juce::MemoryBlock blockOf (const Bytes& bytes) { return { bytes.data(), bytes.size() }; }

Bytes bytesOfBlock (const juce::MemoryBlock& block)
{
    // Reads the block as unsigned bytes so that it compares equal with Bytes built by the rig.
    const auto* p = static_cast<const juce::uint8*> (block.getData());
    return Bytes (p, p + block.getSize());
}

// Programs unlike the simulated synthesizer's own, so that a stored one shows.
Bytes pluginProgram (int bank, int slot)
{
    // Starts from the simulator's own program for that slot. XOR with a fixed mask then changes
    // every byte, so a stored copy never matches what the synthesizer already holds.
    auto program = SimulatedProphet12::makeProgram (bank, slot);

    for (auto& b : program)
        b = (juce::uint8) (b ^ 0x5a);

    return program;
}

// Builds one dump per slot, from 0 to count - 1, all aimed at destinationBank, in slot order. The
// transfer tests check this order on the receiving side.
std::vector<ProgramTransmitter::Dump> bankOfDumps (int destinationBank, int count)
{
    std::vector<ProgramTransmitter::Dump> dumps;

    for (int slot = 0; slot < count; ++slot)
        dumps.push_back ({ destinationBank, slot, blockOf (pluginProgram (destinationBank, slot)) });

    return dumps;
}

// Fast pacing for tests that do not measure it; restored afterwards.
struct FastPacing
{
    // The first field is a wire rate so high that wire time adds next to nothing, which leaves the
    // interval to storeMs. The destructor passes {} to restore the default pacing. Tests declare
    // FastPacing before the rig and transmitter, so the default comes back only after both are
    // destroyed.
    explicit FastPacing (int storeMs = 0) { ProgramTransmitter::setPacingForTesting ({ 100000000, storeMs }); }
    ~FastPacing() { ProgramTransmitter::setPacingForTesting ({}); }
};

bool waitFor (const std::function<bool()>& condition)
{
    // Polls up to 20000 times with 1 ms sleeps, so it gives up only after at least about 20 s. The
    // last check means a condition that becomes true during the final sleep still counts as met.
    for (int i = 0; i < 20000 && ! condition(); ++i)
        juce::Thread::sleep (1);

    return condition();
}

bool waitUntilStopped (ProgramTransmitter& transmitter)
{
    return waitFor ([&] { return ! transmitter.isSending(); });
}

std::vector<CommandCode> transferCodes (MidiTestRig& rig)
{
    std::vector<CommandCode> result;

    // takeCommands empties the rig's queue. Only the bank-transfer families are kept; every other
    // command is thrown away.
    for (auto code : rig.takeCommands())
        if (const auto family = commandFamily (code);
            family == CommandFamily::BankReceiveStep || family == CommandFamily::BankReceiveDone
            || family == CommandFamily::BankChanged)
            result.push_back (code);

    return result;
}
}

TEST (ProgramDumpOut, NamesItsSlotAndReadsBackAsTheSameProgram)
{
    const auto program = pluginProgram (2, 17);
    const auto dump = DSI_Program::makeProgramDump (2, 17, blockOf (program));
    const auto bytes = bytesOfBlock (dump);

    // A dump of this program is always 1178 bytes long.
    ASSERT_EQ (bytes.size(), 1178u);
    // Byte 4 carries the bank and byte 5 the slot, here 2 and 17. The transfer tests read these
    // same positions.
    EXPECT_EQ (Bytes (bytes.begin(), bytes.begin() + 6), bytesOf ({ 0xf0, 0x01, 0x2b, 0x02, 2, 17 }));
    EXPECT_EQ (bytes.back(), 0xf7);
    // Every byte between F0 and F7 must be 7-bit data, as SysEx requires.
    EXPECT_TRUE (std::all_of (bytes.begin() + 1, bytes.end() - 1, [] (juce::uint8 b) { return b < 0x80; }));
    EXPECT_EQ (bytes, SimulatedProphet12::makeProgramDump (0x2b, 2, 17, program));

    DSI_Program loaded;
    auto copy = dump;
    // Loading the dump back must give exactly the program it was built from.
    ASSERT_TRUE (loaded.loadFromSysex (copy));
    EXPECT_EQ (bytesOfBlock (loaded.data), program);
}

TEST (ProgramDumpOut, EditsAroundADumpGoOutInOrderAndTheOneAfterItNamesItsNumberAgain)
{
    MidiTestRig rig;
    auto& model = *rig.model;
    const int number11 = ParameterTable::get().getNrpn (11);

    // Sends parameter 11 once so that its NRPN number is already selected. Forgetting what was
    // sent afterwards leaves only the sends under test.
    model.sendParameterNrpn (11, 5);
    rig.settle();
    rig.forgetSent();

    // Sent while nothing was on its way yet: one behind the other, nothing discarded.
    model.sendParameterNrpn (11, 7);
    model.sendSysexDump (DSI_Program::makeProgramDump (0, 3, blockOf (pluginProgram (0, 3))));
    model.sendParameterNrpn (11, 8);
    rig.settle();

    const auto sent = rig.sentToSynth();
    const auto cc = [] (int controller, int value) { return bytesOf ({ 0xb0, controller, value }); };
    // One controller for the first edit, the dump split into 5 messages, then 4 controllers for
    // the edit after it.
    ASSERT_EQ (sent.size(), 1u + 5u + 4u);
    EXPECT_EQ (sent[0], cc (38, 7)) << "the same parameter: its low byte alone";
    EXPECT_EQ (sent[1].front(), 0xf0);
    EXPECT_EQ (sent[5].back(), 0xf7);
    // Standard NRPN order: CC 99 carries the number's high 7 bits, CC 98 the low 7, CC 6 the
    // value's high part and CC 38 its low part. For example, a number of 300 gives 300 >> 7 = 2
    // and 300 & 0x7f = 44, and the value 8 goes out as 0 and 8.
    EXPECT_EQ (std::vector<Bytes> (sent.begin() + 6, sent.end()),
               (std::vector<Bytes> { cc (99, number11 >> 7), cc (98, number11 & 0x7f), cc (6, 0), cc (38, 8) }))
        << "after a dump the number is named again";
    EXPECT_EQ (rig.synth.getEditBuffer()[11], 8);
    EXPECT_EQ (rig.synth.getProgram (0, 3), pluginProgram (0, 3));

    // A short SysEx leaves the state as it is.
    rig.forgetSent();
    // Only the header goes out, a SysEx too short to be a dump.
    model.sendSysexDump (model.sysexHeader());
    model.sendParameterNrpn (11, 9);
    rig.settle();
    const auto afterShort = rig.sentToSynth();
    // The header, then just the low-byte controller: the short SysEx did not make the number need
    // naming again.
    ASSERT_EQ (afterShort.size(), 2u);
    EXPECT_EQ (afterShort.back(), cc (38, 9));
}

TEST (ProgramTransmit, ABankArrivesWholeInSlotOrderWithAStepPerProgram)
{
    FastPacing fast;
    MidiTestRig rig;
    ProgramTransmitter transmitter (*rig.model);
    rig.takeCommands();

    // Sends all 99 slots of bank 2 and waits until the transmitter has stopped.
    transmitter.start (bankOfDumps (2, 99), true);
    ASSERT_TRUE (waitUntilStopped (transmitter));
    rig.settle();

    for (int slot = 0; slot < 99; ++slot)
    {
        ASSERT_EQ (rig.synth.getProgram (2, slot), pluginProgram (2, slot)) << slot;
        ASSERT_EQ (rig.bankProgram (2, slot), pluginProgram (2, slot)) << "the mirror follows, slot " << slot;
    }

    std::vector<int> order;
    for (const auto& dump : rig.synth.getReceivedSysex())
        order.push_back (dump[4] * 256 + dump[5]);

    std::vector<CommandCode> expectedCodes;
    std::vector<int> expectedOrder;

    for (int slot = 0; slot < 99; ++slot)
    {
        // The step payload is bank << 8 | slot; for bank 2 it is 512 + slot.
        expectedCodes.push_back (makeCommand (CommandFamily::BankReceiveStep, 0, (juce::uint32) (2 << 8 | slot)));
        expectedOrder.push_back (2 * 256 + slot);
    }

    // When the transfer ends, BankChanged is expected before BankReceiveDone.
    expectedCodes.push_back (makeCommand (CommandFamily::BankChanged));
    expectedCodes.push_back (makeCommand (CommandFamily::BankReceiveDone));

    EXPECT_EQ (order, expectedOrder);
    EXPECT_EQ (transferCodes (rig), expectedCodes);
}

TEST (ProgramTransmit, AStopEndsAfterTheDumpInFlightAndPostsNoDone)
{
    // A 60000 ms store pause holds the transfer after its first dump for far longer than the test
    // runs.
    FastPacing slowStore (60000);   // the transfer waits after its first dump
    MidiTestRig rig;
    ProgramTransmitter transmitter (*rig.model);
    rig.takeCommands();

    // Stopped while it waits after its first dump, which the screen has heard of.
    transmitter.start (bankOfDumps (1, 99), true);
    std::vector<CommandCode> codes;
    // Accumulates codes across polls because each call to transferCodes drains them. Waiting for
    // the first code shows the first dump has gone out.
    ASSERT_TRUE (waitFor ([&] {
        const auto more = transferCodes (rig);
        codes.insert (codes.end(), more.begin(), more.end());
        return ! codes.empty();
    }));

    transmitter.requestStop();
    ASSERT_TRUE (waitUntilStopped (transmitter));
    rig.settle();
    const auto more = transferCodes (rig);
    codes.insert (codes.end(), more.begin(), more.end());

    // The stop lets the dump already sent stand, and nothing after it goes out.
    EXPECT_EQ (rig.synth.getReceivedSysex().size(), 1u);
    EXPECT_EQ (rig.synth.getProgram (1, 0), pluginProgram (1, 0));
    EXPECT_EQ (rig.bankProgram (1, 0), pluginProgram (1, 0));
    // Slot 1 was never sent, so its mirror still holds something else.
    EXPECT_NE (rig.bankProgram (1, 1), pluginProgram (1, 1));
    // Only the step for bank 1, slot 0 (payload 1 << 8 = 256) and BankChanged appear; a stopped
    // transfer posts no BankReceiveDone.
    EXPECT_EQ (codes, (std::vector<CommandCode> { makeCommand (CommandFamily::BankReceiveStep, 0, 1 << 8),
                                                  makeCommand (CommandFamily::BankChanged) }));
}

TEST (ProgramTransmit, FactoryBankDestinationsAreLeftOut)
{
    FastPacing fast;
    MidiTestRig rig;
    ProgramTransmitter transmitter (*rig.model);
    const auto before = rig.bankProgram (5, 0);

    auto dumps = bankOfDumps (5, 3);
    // One bank 0 dump placed after three bank 5 dumps.
    dumps.push_back ({ 0, 98, blockOf (pluginProgram (0, 98)) });
    transmitter.start (std::move (dumps), true);
    ASSERT_TRUE (waitUntilStopped (transmitter));
    rig.settle();

    // All three bank 5 dumps are refused, so the only dump received is the bank 0 one.
    // acceptsProgramDumps then shows that bank 4 is refused and bank 3 is accepted.
    ASSERT_EQ (rig.synth.getReceivedSysex().size(), 1u);
    EXPECT_EQ (rig.synth.getReceivedSysex()[0][4], 0);
    EXPECT_EQ (rig.bankProgram (5, 0), before);
    EXPECT_FALSE (ProgramTransmitter::acceptsProgramDumps (4));
    EXPECT_TRUE (ProgramTransmitter::acceptsProgramDumps (3));
}

TEST (ProgramTransmit, OneDumpEveryWireTimePlusTheStorePause)
{
    // At 3125 bytes per second, 1178 bytes take 0.37696 s, or 377 ms; the default pacing adds a
    // 150 ms store pause. With {3125, 0}, 1176 bytes take 0.37632 s, also 377 ms, and there is no
    // pause.
    EXPECT_EQ (ProgramTransmitter::dumpIntervalMs (1178, {}), 377 + 150);
    EXPECT_EQ (ProgramTransmitter::dumpIntervalMs (1176, { 3125, 0 }), 377);
}

TEST (ProgramTransmit, AtMidiSpeedEditsMadeWhileADumpIsOnTheWireWaitForItAndLandOnTheirParameter)
{
    MidiTestRig rig;
    auto& model = *rig.model;
    // 3125 bytes per second is MIDI's rate: 31250 baud at 10 bits per byte.
    rig.midi.setWireSpeed (rig.synth.toSynth, 3125);
    ProgramTransmitter transmitter (model);
    const int number11 = ParameterTable::get().getNrpn (11);

    model.sendParameterNrpn (10, 5);
    rig.settle();

    // A slice of a dump is on the wire.
    const auto dumpOnTheWire = [&] { return rig.midi.bytesOnTheWire (rig.synth.toSynth) > 100; };

    transmitter.start (bankOfDumps (0, 3), false);
    ASSERT_TRUE (waitFor (dumpOnTheWire));

    // Two values for one parameter, posted while a dump is still on the wire.
    model.sendParameterNrpn (11, 7);
    model.sendParameterNrpn (11, 8);

    // Host automation on the audio thread never waits: its edit queues and
    // goes out once the dump on the wire is through.
    ASSERT_TRUE (waitFor (dumpOnTheWire));
    std::thread audio ([&] {
        const ThreadRole::Scope role (ThreadRole::Role::audio);
        model.sendParameterNrpn (12, 9);
    });
    audio.join();

    ASSERT_TRUE (waitUntilStopped (transmitter));
    rig.settle();

    for (int slot = 0; slot < 3; ++slot)
        EXPECT_EQ (rig.synth.getProgram (0, slot), pluginProgram (0, slot)) << slot;

    const auto synthProgram = rig.synth.getEditBuffer();
    EXPECT_EQ (synthProgram[11], 8);
    // The dumps go to bank slots, so parameter 10 in the edit buffer keeps the value set before
    // the transfer.
    EXPECT_EQ (synthProgram[10], 5);

    const auto nrpn = rig.synth.getReceivedNrpn();
    const auto received = [&] (int number, int value) {
        return std::any_of (nrpn.begin(), nrpn.end(), [&] (auto& n) { return n.number == number && n.value == value; });
    };
    EXPECT_TRUE (received (number11, 7)) << "nothing was dropped as stale";
    EXPECT_TRUE (received (number11, 8));
    EXPECT_EQ (synthProgram[12], 9);
}
