#include "DSI_Program.h"
#include "MidiTestRig.h"
#include "ProgramTransmitter.h"
#include "ThreadRole.h"

#include <future>
#include <mutex>
#include <optional>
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

// What waits behind a write in hand, posted where values merge (the host's
// automation): a newer value of a parameter takes the place of its older
// one when only values of other parameters were handed over since to the
// same queue; behind anything else (a note, a request, a value the audio
// thread handed over) it goes in after it, and the older one is withdrawn.
// Elsewhere every value goes out.
TEST (OnePath, AWaitingValueGivesItsPlaceToTheNewerOneWhichGoesBehindWhatElseCameBetween)
{
    struct Case
    {
        const char* name;
        std::function<void (MidiCntrState&)> between;
        std::vector<Bytes> expected;   // after the write in hand
        bool merging = true;
    };

    const auto request = bytesOf ({ 0xf0, 0x01, 0x2b, 0x05, 1, 2, 0xf7 });
    const std::vector<Case> cases {
        { "another controller's value", [] (MidiCntrState& m) { m.sendController (8, 20); },
          { cc (7, 11), cc (8, 20) } },
        { "a note", [] (MidiCntrState& m) { m.sendNoteOn (1, 60, 100); },
          { bytesOf ({ 0x90, 60, 100 }), cc (7, 11) } },
        { "a request", [] (MidiCntrState& m) { m.sendRequest (MidiCntrState::programDumpRequest, 1, 2); },
          { request, cc (7, 11) } },
        { "a value from the audio thread",
          [] (MidiCntrState& m) { const ThreadRole::Scope role (ThreadRole::Role::audio); m.sendController (8, 20); },
          { cc (8, 20), cc (7, 11) } },
        { "another controller's value, where values do not merge", [] (MidiCntrState& m) { m.sendController (8, 20); },
          { cc (7, 10), cc (8, 20), cc (7, 11) }, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        MidiTestRig rig;
        auto& model = *rig.model;
        rig.synth.setAnswersRequests (false);
        rig.forgetSent();

        rig.midi.wedgeOutputs (true);
        model.sendController (7, 1);
        ASSERT_TRUE (waitFor ([&] { return rig.midi.writesHeldByTheWedge() > 0; }));

        {
            std::optional<MidiSender::MergingValues> merging;

            if (c.merging)
                merging.emplace();

            model.sendController (7, 10);
            c.between (model);
            model.sendController (7, 11);
        }

        rig.midi.wedgeOutputs (false);
        rig.settle();

        auto expected = c.expected;
        expected.insert (expected.begin(), cc (7, 1));
        EXPECT_EQ (joinedSlices (rig.sentToSynth()), expected);
    }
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

//==============================================================================
// Automation far denser than a 5-pin wire carries: the audio thread's values
// of one parameter merge while they wait, the synthesizer ends on the last
// one, and what was handed over between keeps its place.
TEST (RealtimeSends, AtFivePinSpeedABurstOfAutomationEndsWithTheSynthesizerOnTheLastValueInCauseAndEffectOrder)
{
    constexpr int byte = 10, edits = 10000, dumpProgram = 3;
    const auto valueOf = [] (int i) { return (i * 7 + 15) % 128; };
    const int lastValue = valueOf (edits - 1);

    const auto burst = [&] (MidiCntrState& model, int from, int to) {
        std::thread audio ([&] {
            const ThreadRole::Scope role (ThreadRole::Role::audio);

            for (int i = from; i < to; ++i)
                model.setAndSendParameter (byte, valueOf (i));
        });
        audio.join();
    };

    const auto sendDump = [] (MidiCntrState& model) {
        const auto program = SimulatedProphet12::makeProgram (dumpProgram, dumpProgram);
        model.sendProgram (0, -1, juce::MemoryBlock (program.data(), program.size()));
    };

    struct Case
    {
        const char* name;
        std::function<void (MidiCntrState&)> send;
        bool dumpSent;
        int program;   // selected last (bank * 99 + slot), -1: none
    };

    const std::vector<Case> cases {
        { "a burst alone", [&] (MidiCntrState& m) { burst (m, 0, edits); }, false, -1 },
        { "a burst after a dump", [&] (MidiCntrState& m) { sendDump (m); burst (m, 0, edits); }, true, -1 },
        { "a burst before, during and after a dump",
          [&] (MidiCntrState& m) { burst (m, 0, edits / 2); sendDump (m); burst (m, edits / 2, edits); }, true, -1 },
        { "a burst around a program selection on the audio thread",
          [&] (MidiCntrState& m) {
              burst (m, 0, edits / 2);
              std::thread audio ([&] { const ThreadRole::Scope role (ThreadRole::Role::audio); m.selectProgram (1 * 99 + 20, true, false); });
              audio.join();
              burst (m, edits / 2, edits); },
          false, 1 * 99 + 20 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        MidiTestRig rig;
        auto& model = *rig.model;
        rig.midi.setWireSpeed (rig.synth.toSynth, 3125);
        rig.forgetSent();

        c.send (model);
        rig.settle();

        auto expected = c.dumpSent ? SimulatedProphet12::makeProgram (dumpProgram, dumpProgram)
                                   : rig.synth.getProgram (c.program < 0 ? 0 : c.program / 99, c.program < 0 ? 0 : c.program % 99);
        expected[(size_t) byte] = (juce::uint8) lastValue;

        EXPECT_EQ (rig.synth.getEditBuffer(), expected) << "the synthesizer ends on the last value, after what came before it";
        EXPECT_EQ (model.getDroppedRealtimeSends(), 0);
        EXPECT_LT (rig.synth.getReceivedNrpn().size(), (size_t) edits / 10) << "values that waited merged";

        if (c.program >= 0)
        {
            EXPECT_EQ (rig.synth.getBank(), c.program / 99);
            EXPECT_EQ (rig.synth.getProgramNumber(), c.program % 99);
        }
    }
}

// Program selections as dense as automation: each program change follows
// its own bank select, and the synthesizer ends on the last program.
TEST (RealtimeSends, AtFivePinSpeedEveryProgramChangeFollowsItsBankSelectAndTheLastSelectionWins)
{
    MidiTestRig rig;
    auto& model = *rig.model;
    rig.midi.setWireSpeed (rig.synth.toSynth, 3125);
    rig.forgetSent();
    constexpr int selections = 10000;
    const auto programOf = [] (int i) { return (i * 37 + 5) % 792; };

    std::thread audio ([&] {
        const ThreadRole::Scope role (ThreadRole::Role::audio);

        for (int i = 0; i < selections; ++i)
            model.selectProgram (programOf (i), true, false);
    });
    audio.join();
    rig.settle();

    const auto sent = rig.sentToSynth();
    ASSERT_FALSE (sent.empty());
    ASSERT_EQ (sent.size() % 2, 0u);

    for (size_t i = 0; i < sent.size(); i += 2)
    {
        ASSERT_EQ (sent[i].size(), 3u);
        EXPECT_EQ (sent[i][0], 0xb0);
        EXPECT_EQ (sent[i][1], 32) << "message " << i;
        EXPECT_EQ (sent[i + 1][0], 0xc0) << "message " << i + 1;
    }

    const int last = programOf (selections - 1);
    EXPECT_EQ (sent[sent.size() - 2], cc (32, last / 99));
    EXPECT_EQ (sent.back(), bytesOf ({ 0xc0, last % 99 }));
    EXPECT_EQ (rig.synth.getBank(), last / 99);
    EXPECT_EQ (rig.synth.getProgramNumber(), last % 99);
    EXPECT_EQ (model.getDroppedRealtimeSends(), 0);
}

//==============================================================================
// Two producers: the audio thread hands X over, then the message thread
// posts Y. X always leaves first, whatever the timing. One thread may play
// both parts one after the other (its role marks which queue it posts to),
// or two threads, the second posting Y once it saw X handed over.
TEST (OnePath, WhatTheAudioThreadHandedOverLeavesBeforeWhatAnotherThreadPostedAfterIt)
{
    struct Timing
    {
        const char* name;
        bool twoThreads;
        int spinsBeforeX, spinsBeforeY;   // spins of a few nanoseconds
        int trials;
    };

    // Each message takes the sender `writeSpins` to write. With one thread,
    // each trial starts as the sender begins to write the trial before's Y,
    // so X comes before, while or after the sender looks at the queues again.
    constexpr int writeSpins = 100;
    const Timing timings[] {
        { "X while the sender writes", false, writeSpins / 2, 0, 200000 },
        { "X as the sender comes back", false, writeSpins, 0, 250000 },
        { "X a moment after that", false, writeSpins + writeSpins / 4, 0, 250000 },
        { "X a little later, Y a moment after it", false, writeSpins + writeSpins / 2, 20, 150000 },
        { "two threads, Y once X is seen", true, 20, 0, 150000 },
    };

    for (const auto& timing : timings)
    {
        SCOPED_TRACE (timing.name);
        const int trials = timing.trials;

        // Only the sender's thread writes here, and the test reads after it finished.
        std::vector<std::pair<bool, int>> wire;   // (is X, trial & 0x3fff)
        wire.reserve ((size_t) trials * 2);
        std::atomic<int> written { 0 };
        const auto spin = [] (int spins) {
            for (volatile int i = 0; i < spins; ++i) {}
        };

        auto sender = std::make_unique<MidiSender> ([&] (const juce::uint8* data, int size) {
            if (size == 3)
                wire.emplace_back (data[0] == 0x90, data[1] | data[2] << 7);

            ++written;
            spin (writeSpins);
            return true;
        });

        const auto message = [] (int status, int trial) {
            MidiSender::Item item;
            item.size = 3;
            item.bytes[0] = (juce::uint8) status;
            item.bytes[1] = (juce::uint8) (trial & 0x7f);
            item.bytes[2] = (juce::uint8) ((trial >> 7) & 0x7f);
            return item;
        };

        std::atomic<int> handedOver { 0 };   // X of trials below it

        const auto postX = [&] (int i) {
            // The audio thread's queue never fills: it keeps within reach of
            // the sender. One thread waits for the sender to begin the Y before.
            const int behind = timing.twoThreads ? RealtimeSendQueue::capacity : 0;

            for (int spins = 0; written.load() < 2 * i - behind; ++spins)
                if (spins > 256)
                    std::this_thread::yield();

            spin (timing.spinsBeforeX);
            const ThreadRole::Scope role (ThreadRole::Role::audio);
            sender->post (message (0x90, i));
            handedOver = i + 1;
        };

        const auto postY = [&] (int i) {
            spin (timing.spinsBeforeY);
            sender->post (message (0x80, i));
        };

        sender->start();

        if (timing.twoThreads)
        {
            std::thread audio ([&] {
                for (int i = 0; i < trials; ++i)
                    postX (i);
            });

            for (int i = 0; i < trials; ++i)
            {
                for (int spins = 0; handedOver.load() <= i; ++spins)
                    if (spins > 64)
                        std::this_thread::yield();

                postY (i);
            }

            audio.join();
        }
        else
        {
            for (int i = 0; i < trials; ++i)
            {
                postX (i);
                postY (i);
            }
        }

        ASSERT_TRUE (waitFor ([&] { return sender->isIdle(); }));
        EXPECT_EQ (sender->getNumDroppedRealtimeItems(), 0);
        sender.reset();

        // Each Y after its X; with one thread also each X after the Y before it.
        ASSERT_EQ (wire.size(), (size_t) trials * 2);
        int xs = 0, ys = 0, outOfOrder = 0;

        for (const auto& [isX, trial] : wire)
        {
            auto& seen = isX ? xs : ys;
            const bool inPlace = trial == (seen & 0x3fff) && (isX ? (timing.twoThreads || ys == xs) : xs > ys);
            outOfOrder += inPlace ? 0 : 1;
            ++seen;
        }

        EXPECT_EQ (outOfOrder, 0) << "of " << trials << " trials";
    }
}

//==============================================================================
// On a wire slower than 5-pin MIDI the write of a dump outlasts the pause
// counted from its start: the store pause still follows its last byte.
TEST (OnePath, OnASlowWireWhatFollowsADumpTheSynthesizerStoresWaitsForTheStoreAfterItsLastByte)
{
    ProgramTransmitter::setPacingForTesting ({});
    const auto storeMs = (double) ProgramTransmitter::getPacing().storeMs;
    constexpr int slices = (ProgramLayout::programDumpSize + MIDI_PORTS_Control::sysexSliceBytes - 1) / MIDI_PORTS_Control::sysexSliceBytes;

    struct Case
    {
        const char* name;
        std::function<void (MidiTestRig&)> send;
        size_t wireEvents;
    };

    const auto program = [] (int slot) {
        const auto p = SimulatedProphet12::makeProgram (2, slot);
        return juce::MemoryBlock (p.data(), p.size());
    };

    const std::vector<Case> cases {
        { "WRITE: bank select and program change after the dump",
          [&] (MidiTestRig& rig) { rig.model->sendProgram (1, 7, program (7)); rig.model->selectProgram (1 * 99 + 7, true, false); },
          (size_t) slices + 2 },
        { "a transmit: the next dump after the last one",
          [&] (MidiTestRig& rig) {
              ProgramTransmitter transmitter (*rig.model);
              transmitter.start ({ { 1, 3, program (3) }, { 1, 4, program (4) } }, false);
              ASSERT_TRUE (waitFor ([&] { return ! transmitter.isSending(); }));
          },
          (size_t) slices * 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        MidiTestRig rig;
        rig.midi.setWireSpeed (rig.synth.toSynth, 2000);
        rig.forgetSent();

        c.send (rig);
        rig.settle();

        const auto wire = rig.midi.getWire (rig.synth.toSynth);
        ASSERT_EQ (wire.size(), c.wireEvents);
        const auto& lastSlice = wire[(size_t) slices - 1];
        const auto& next = wire[(size_t) slices];
        EXPECT_EQ (lastSlice.bytes.back(), 0xf7);
        EXPECT_GE (next.startMs - lastSlice.endMs, storeMs) << "what followed came during the store";
    }
}

// An instance that never sends (a host reading the plug-in's description)
// starts no sending thread; an output opened, or anything posted, starts it.
TEST (OnePath, TheSendingThreadStartsWithTheFirstOutputOrSend)
{
    {
        MidiTestRig rig (false);
        EXPECT_FALSE (rig.model->ports->getSender().isThreadStarted());
        rig.connectPorts();
        EXPECT_TRUE (rig.model->ports->getSender().isThreadStarted());
    }

    MidiTestRig rig (false);
    rig.model->sendProgram (2, 3, rig.model->getEditBuffer());
    EXPECT_TRUE (rig.model->ports->getSender().isThreadStarted()) << "its callbacks run on the sending thread";
    rig.settle();
}
