#include "DSI_Program.h"
#include "MidiTestRig.h"
#include "ProgramTransmitter.h"
#include "ThreadRole.h"

#include <future>
#include <mutex>
#include <thread>

// The one sending path: whichever thread sends, nobody waits for the wire,
// nothing is dropped or discarded on the way, and nothing lands inside a
// dump; a dump the synthesizer stores keeps everything after it waiting
// for its store pause.

namespace
{
using Bytes = MidiTestRig::Bytes;

Bytes cc (int controller, int value) { return bytesOf ({ 0xb0, controller, value }); }

Bytes bytesOfBlock (const juce::MemoryBlock& block)
{
    const auto* p = static_cast<const juce::uint8*> (block.getData());
    return Bytes (p, p + block.getSize());
}

// The messages on the wire with each SysEx's slices joined again.
std::vector<Bytes> joinedSlices (const std::vector<Bytes>& wire)
{
    std::vector<Bytes> messages;
    bool inSysex = false;

    for (const auto& m : wire)
    {
        if (inSysex)
            messages.back().insert (messages.back().end(), m.begin(), m.end());
        else
            messages.push_back (m);

        inSysex = messages.back().front() == 0xf0 && messages.back().back() != 0xf7;
    }

    return messages;
}

bool waitFor (const std::function<bool()>& condition)
{
    for (int i = 0; i < 20000 && ! condition(); ++i)
        juce::Thread::sleep (1);

    return condition();
}

std::vector<CommandCode> codesOf (MidiTestRig& rig, uint32_t family)
{
    std::vector<CommandCode> result;

    for (auto code : rig.takeCommands())
        if (commandFamily (code) == family)
            result.push_back (code);

    return result;
}
}

TEST (OnePath, NoSenderWaitsForAWedgedDriverAndEverythingGoesOutInOrderOnceItMoves)
{
    MidiTestRig rig;
    auto& model = *rig.model;
    rig.synth.setAnswersRequests (false);
    model.sendParameterNrpn (10, 5);
    rig.settle();
    rig.forgetSent();

    const auto program = model.getEditBuffer();
    rig.midi.wedgeOutputs (true);

    // Every kind of message, from the message thread and the audio thread,
    // while the driver does not return.
    auto sends = std::async (std::launch::async, [&] {
        model.sendController (7, 90);
        {
            const ThreadRole::Scope role (ThreadRole::Role::audio);
            model.sendParameterNrpn (10, 6);
        }
        model.sendProgram (0, -1, program);
        model.sendRequest (MidiCntrState::programDumpRequest, 1, 2);
        model.sendNoteOn (1, 60, 100);
    });

    const bool returned = sends.wait_for (std::chrono::seconds (20)) == std::future_status::ready;
    rig.midi.wedgeOutputs (false);
    ASSERT_TRUE (returned) << "a sender waited for the wire";
    rig.settle();

    const std::vector<Bytes> expected {
        cc (7, 90),
        cc (38, 6),   // queued by the audio thread before the dump: neither lost nor after it
        bytesOfBlock (DSI_Program::makeEditBufferDump (program)),
        bytesOf ({ 0xf0, 0x01, 0x2b, 0x05, 1, 2, 0xf7 }),
        bytesOf ({ 0x90, 60, 100 }),
    };

    EXPECT_EQ (joinedSlices (rig.sentToSynth()), expected);
    EXPECT_EQ (model.getDroppedRealtimeSends(), 0);
}

// A port switch while the driver does not return: the switch returns at
// once, the old device gets nothing after the slice in hand and is closed
// once that write returns, and what is sent after the slice goes to the
// output chosen, in order.
TEST (OnePath, APortSwitchNeverWaitsForAWedgedDriverAndTheOldDeviceGetsOnlyTheSliceInHand)
{
    struct Case
    {
        const char* name;
        std::function<void (MidiTestRig&)> switchPorts;
        enum { anotherOutput, none, sameOutput } next;   // where what follows goes
    };

    const juce::String second ("Second Out");
    const std::vector<Case> cases {
        { "another output", [] (MidiTestRig& r) { r.model->selectOutputPort (r.model->findOutputPort ("Second Out")); }, Case::anotherOutput },
        { "NONE", [] (MidiTestRig& r) { r.model->selectOutputPort (0); }, Case::none },
        { "the same output again", [] (MidiTestRig& r) { r.model->selectOutputPort (r.model->findOutputPort (r.synth.toSynth)); }, Case::sameOutput },
        { "the device unplugged", [] (MidiTestRig& r) { r.midi.removeOutputDevice (r.synth.toSynth);
                                                        r.model->ports->updateDeviceList (MidiDirection::output); }, Case::none },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        std::mutex wireLock;   // before the rig: its devices call the receiver below until they go
        std::vector<Bytes> toOld;
        MidiTestRig rig;
        rig.midi.addOutputDevice (second);
        auto& model = *rig.model;
        rig.midi.setReceiver (rig.synth.toSynth, [&] (const juce::uint8* data, int size) {
            const std::lock_guard<std::mutex> lock (wireLock);
            toOld.emplace_back (data, data + size);
        });

        // A dump's first slice is in the driver's hands when the musician switches.
        rig.midi.wedgeOutputs (true);
        const auto program = model.getEditBuffer();
        model.sendProgram (0, -1, program);
        ASSERT_TRUE (waitFor ([&] { return rig.midi.writesHeldByTheWedge() == 1; }));
        model.sendController (7, 90);

        juce::WaitableEvent switched;
        std::atomic<bool> wedgeReleasedByWatchdog { false };
        std::thread watchdog ([&] {
            if (! switched.wait (20000))
            {
                wedgeReleasedByWatchdog = true;
                rig.midi.wedgeOutputs (false);
            }
        });

        c.switchPorts (rig);
        const bool returnedWhileHeld = ! wedgeReleasedByWatchdog && rig.midi.writesHeldByTheWedge() == 1;
        switched.signal();
        watchdog.join();
        EXPECT_TRUE (returnedWhileHeld) << "the switch waited for the driver";

        model.sendNoteOff (1, 60);
        rig.midi.wedgeOutputs (false);
        rig.settle();

        const Bytes dump = bytesOfBlock (DSI_Program::makeEditBufferDump (program));
        const Bytes slice (dump.begin(), dump.begin() + MIDI_PORTS_Control::sysexSliceBytes);
        const std::vector<Bytes> after { cc (7, 90), bytesOf ({ 0x80, 60, 0 }) };
        std::vector<Bytes> expectedOld { slice };

        if (c.next == Case::sameOutput)
            expectedOld.insert (expectedOld.end(), after.begin(), after.end());

        {
            const std::lock_guard<std::mutex> lock (wireLock);
            EXPECT_EQ (toOld, expectedOld) << "the rest of the dump is not continued";
        }

        EXPECT_EQ (rig.midi.getTransmitted (second), c.next == Case::anotherOutput ? after : std::vector<Bytes>());

        // The old device is handed back once its write returned (on the message thread).
        const bool keptOpen = c.next == Case::sameOutput;
        EXPECT_TRUE (waitFor ([&] {
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
            return rig.midi.isOutputOpen (rig.synth.toSynth) == keptOpen;
        }));
    }
}

TEST (OnePath, AtMidiSpeedAnNrpnFromTheAudioThreadWhileADumpIsOnTheWireFollowsIt)
{
    MidiTestRig rig;
    auto& model = *rig.model;
    rig.midi.setWireSpeed (rig.synth.toSynth, 3125);
    rig.forgetSent();
    rig.takeCommands();

    auto program = SimulatedProphet12::makeProgram (3, 3);
    model.sendProgram (0, -1, juce::MemoryBlock (program.data(), program.size()));
    ASSERT_TRUE (waitFor ([&] { return rig.midi.bytesOnTheWire (rig.synth.toSynth) > 100; }));

    std::thread audio ([&] {
        const ThreadRole::Scope role (ThreadRole::Role::audio);
        model.sendParameterNrpn (12, 9);
    });
    audio.join();
    rig.settle();

    const auto sent = joinedSlices (rig.sentToSynth());
    const int number = ParameterTable::get().getNrpn (12);
    ASSERT_EQ (sent.size(), 5u);
    EXPECT_EQ (sent[0].size(), 1176u) << "the dump whole, nothing inside it";
    EXPECT_EQ (std::vector<Bytes> (sent.begin() + 1, sent.end()),
               (std::vector<Bytes> { cc (99, number >> 7), cc (98, number & 0x7f), cc (6, 0), cc (38, 9) }));

    program[12] = 9;
    EXPECT_EQ (rig.synth.getEditBuffer(), program);
    EXPECT_EQ (codesOf (rig, CommandFamily::ProgramSent),
               (std::vector<CommandCode> { makeCommand (CommandFamily::ProgramSent, ProgramSentPayload::sent,
                                                        ProgramSentPayload::editBuffer) }));
}

// WRITE's order: the ProgramDump naming the slot, then, once the
// synthesizer had the time to store it, bank select and program change.
TEST (OnePath, WhatFollowsAProgramDumpWaitsForItsStorePause)
{
    ProgramTransmitter::setPacingForTesting ({ 3125, 150 });
    MidiTestRig rig;
    auto& model = *rig.model;
    rig.forgetSent();
    rig.takeCommands();

    const auto program = SimulatedProphet12::makeProgram (6, 6);
    model.sendProgram (1, 7, juce::MemoryBlock (program.data(), program.size()));
    model.selectProgram (1 * 99 + 7, true, false);
    rig.settle();
    ProgramTransmitter::setPacingForTesting ({});

    const auto wire = rig.midi.getWire (rig.synth.toSynth);
    ASSERT_EQ (wire.size(), 5u + 2u);
    EXPECT_EQ (Bytes (wire[0].bytes.begin(), wire[0].bytes.begin() + 6), bytesOf ({ 0xf0, 0x01, 0x2b, 0x02, 1, 7 }));
    EXPECT_EQ (wire[5].bytes, cc (32, 1));
    EXPECT_EQ (wire[6].bytes, bytesOf ({ 0xc0, 7 }));
    // The dump took no time on this wire: what follows waited for the
    // dump's time at 5-pin speed and the store pause, counted from its start.
    EXPECT_GE (wire[5].startMs - wire[4].endMs, 150.0) << "bank select waited for the store";

    EXPECT_EQ (rig.synth.getProgram (1, 7), program);
    EXPECT_EQ (rig.synth.getEditBuffer(), program) << "the synthesizer plays the new program from its slot";
    EXPECT_EQ (codesOf (rig, CommandFamily::ProgramSent),
               (std::vector<CommandCode> { makeCommand (CommandFamily::ProgramSent, ProgramSentPayload::sent, 1 * 99 + 7) }));
}

TEST (OnePath, AProgramThatFindsNoOutputSaysSo)
{
    MidiTestRig rig (false);
    rig.takeCommands();
    rig.model->sendProgram (2, 3, rig.model->getEditBuffer());
    rig.settle();

    EXPECT_TRUE (rig.sentToSynth().empty());
    EXPECT_EQ (codesOf (rig, CommandFamily::ProgramSent),
               (std::vector<CommandCode> { makeCommand (CommandFamily::ProgramSent, ProgramSentPayload::noOutput, 2 * 99 + 3) }));
}
