/*
 * Feeds MIDI from MidiTestRig's synth into the model and checks what it produces: host parameter
 * queue entries, command codes, bank and program changes, and calls to a CableListener. settle()
 * lets the input run before each check, and the take calls drain what was queued, so each step
 * sees only its own results. NRPN edits are queued for the host without touching the edit buffer
 * or sending anything back. Notes, wheel and bend become codes carrying their channel, and program
 * changes load a bank slot into the EditBuffer.
 */
#include "MidiTestRig.h"

#include <thread>

using Bytes = MidiTestRig::Bytes;

namespace
{
const ParameterTable& table() { return ParameterTable::get(); }

// Packs an entry the way the queue is read: parameter index in the high 16 bits, value in the low
// ones. For example, entry(10, 77) = 10 × 65536 + 77 = 655437.
juce::uint32 entry (int parameterIndex, int value)
{
    return (juce::uint32) parameterIndex * 65536u + (juce::uint32) value;
}

// Stands in for the processor: records what the model tells it.
struct RecordingCable : public CableListener
{
    explicit RecordingCable (MidiCntrState& m) : model (m) {}

    void parameterChanged (int index, int value, bool endNow, bool send, bool post) override
    {
        // Called on the MIDI input thread, and never with the model's lock
        // held: another thread can take it meanwhile.
        onMessageThread = juce::MessageManager::existsAndIsCurrentThread();
        // The try-lock runs on a second thread because juce::CriticalSection is re-entrant: on the
        // calling thread it would succeed even while that thread held model.lock.
        std::thread other ([this] { const juce::ScopedTryLock sl (model.lock); modelLockFree = sl.isLocked(); });
        other.join();

        // Calls arrive on the input thread while the test reads `calls` from its own, so they are
        // recorded under the cable's own lock.
        const juce::ScopedLock sl (lock);
        calls.push_back ({ index, value, endNow, send, post });
    }

    struct Call
    {
        int index, value;
        bool endNow, send, post;
        bool operator== (const Call& o) const
        {
            return index == o.index && value == o.value && endNow == o.endNow && send == o.send && post == o.post;
        }
    };

    MidiCntrState& model;
    juce::CriticalSection lock;
    std::vector<Call> calls;
    // Both flags start on the value a missing call would leave wrong, so a test expecting an
    // off-message-thread call with the lock free fails if parameterChanged never ran.
    std::atomic<bool> onMessageThread { true }, modelLockFree { false };
};
}

TEST (MidiReceive, AFrontPanelNrpnIsQueuedForTheHostOnceAndNothingGoesBack)
{
    MidiTestRig rig;
    const int number = table().getNrpn (10);
    ASSERT_GE (number, 0);
    const auto editBefore = rig.editBuffer();

    rig.synth.turnNrpn (number, 77);
    rig.settle();

    EXPECT_EQ (rig.takeHostParameters(), juce::Array<juce::uint32> ({ entry (10, 77) }));
    EXPECT_TRUE (rig.sentToSynth().empty());
    EXPECT_TRUE (rig.takeCommands().isEmpty());
    EXPECT_EQ (rig.editBuffer(), editBefore);   // applied later, by the processor's drain
}

TEST (MidiReceive, NrpnAssemblyFollowsTheReceivedState)
{
    const int index5 = table().getParameterForNrpn (5);
    ASSERT_GE (index5, 0);

    struct Step { Bytes message; std::vector<juce::uint32> queued; const char* what; };
    // The assembly state carries over across channels and steps. The number set on channel 3 and
    // the data high set on channel 10 complete on channel 1 as 1 × 128 + 2 = 130, and a lone 38
    // reuses the last number. Number 8 × 128 + 3 = 1027 names a global parameter and 127 × 128 +
    // 127 = 16383 names none, so neither is queued.
    const std::vector<Step> steps {
        { bytesOf ({ 0xb2, 38, 1 }), {}, "38 before any number: nothing" },
        { bytesOf ({ 0xb2, 99, 0 }), {}, "number high" },
        { bytesOf ({ 0xb2, 98, 5 }), {}, "number low" },
        { bytesOf ({ 0xb2, 6, 0 }), {}, "data high" },
        { bytesOf ({ 0xb2, 38, 64 }), { entry (index5, 64) }, "data low completes it" },
        { bytesOf ({ 0xb2, 38, 65 }), { entry (index5, 65) }, "38 alone repeats the parameter" },
        { bytesOf ({ 0xb9, 6, 1 }), {}, "data high on another channel" },
        { bytesOf ({ 0xb0, 38, 2 }), { entry (index5, 130) }, "6 = 1 and 38 = 2 give 130" },
        { bytesOf ({ 0xb0, 99, 8 }), {}, "a global parameter's number" },
        { bytesOf ({ 0xb0, 98, 3 }), {}, "" },
        { bytesOf ({ 0xb0, 38, 5 }), {}, "global parameters are not queued" },
        { bytesOf ({ 0xb0, 99, 0x7f }), {}, "" },
        { bytesOf ({ 0xb0, 98, 0x7f }), {}, "" },
        { bytesOf ({ 0xb0, 38, 5 }), {}, "the highest number maps to nothing" },
        { bytesOf ({ 0xb0, 99, 0 }), {}, "" },
        { bytesOf ({ 0xb0, 98, 0 }), {}, "" },
        { bytesOf ({ 0xb0, 6, 0 }), {}, "" },
        { bytesOf ({ 0xb0, 38, 9 }), { entry (table().getParameterForNrpn (0), 9) }, "number 0 is a parameter" },
    };

    MidiTestRig rig;

    for (auto& s : steps)
    {
        rig.synth.sendRaw (s.message);
        rig.settle();
        const auto queued = rig.takeHostParameters();
        EXPECT_EQ (std::vector<juce::uint32> (queued.begin(), queued.end()), s.queued) << s.what;
    }

    EXPECT_TRUE (rig.sentToSynth().empty());
}

TEST (MidiReceive, NotesWheelAndBendBecomeCodesOnTheirChannel)
{
    struct Case { Bytes message; std::vector<CommandCode> codes; const char* what; };
    // Channels are 0-based in codes, so status 0x9f gives 15. Note-on carries note × 128 +
    // velocity (60 × 128 + 100 = 7780), bend carries the 14-bit value (0x40 × 128 = 8192), and
    // controller 1 carries 128 + value. Controllers 0 and 7, aftertouch, pressure and realtime
    // bytes give no code.
    const std::vector<Case> cases {
        { bytesOf ({ 0x9f, 60, 100 }), { makeCommand (CommandFamily::NoteOnIn, 15, 60 * 128 + 100) }, "note on, channel 16" },
        { bytesOf ({ 0x9f, 60, 0 }), { makeCommand (CommandFamily::NoteOffIn, 15, 60) }, "note on with velocity 0" },
        { bytesOf ({ 0x83, 61, 40 }), { makeCommand (CommandFamily::NoteOffIn, 3, 61) }, "note off" },
        { bytesOf ({ 0xe0, 0x00, 0x40 }), { makeCommand (CommandFamily::PitchBendIn, 0, 8192) }, "pitch bend centre" },
        { bytesOf ({ 0xe4, 0x7f, 0x7f }), { makeCommand (CommandFamily::PitchBendIn, 4, 16383) }, "pitch bend top" },
        { bytesOf ({ 0xb1, 1, 5 }), { makeCommand (CommandFamily::ControllerChange, 1, 128 + 5) }, "modulation wheel" },
        { bytesOf ({ 0xb0, 0, 5 }), {}, "controller 0" },
        { bytesOf ({ 0xb0, 7, 5 }), {}, "another controller" },
        { bytesOf ({ 0xf8 }), {}, "clock" },
        { bytesOf ({ 0xa0, 60, 5 }), {}, "polyphonic aftertouch" },
        { bytesOf ({ 0xd0, 5 }), {}, "channel pressure" },
        { bytesOf ({ 0xfe }), {}, "active sensing" },
    };

    MidiTestRig rig;
    const auto editBefore = rig.editBuffer();

    for (auto& c : cases)
    {
        rig.synth.sendRaw (c.message);
        rig.settle();
        const auto codes = rig.takeCommands();
        EXPECT_EQ (std::vector<CommandCode> (codes.begin(), codes.end()), c.codes) << c.what;
    }

    EXPECT_EQ (rig.editBuffer(), editBefore);
    EXPECT_EQ (rig.model->getCurrentFlatProgram(), 0);
    EXPECT_TRUE (rig.takeHostParameters().isEmpty());
}

TEST (MidiReceive, AProgramChangeSelectsTheSlotOfTheCurrentBank)
{
    MidiTestRig rig;
    RecordingCable cable (*rig.model);
    rig.model->addCableListener (&cable);
    // Makes program 7 current and drains its codes, so only what the program changes below produce
    // is counted.
    rig.model->selectProgram (7, false, false);
    rig.takeCommands();

    // The same program: nothing.
    rig.synth.sendProgramChange (7);
    rig.settle();
    EXPECT_TRUE (rig.takeCommands().isEmpty());
    EXPECT_TRUE (cable.calls.empty());

    // Another one: the slot of the current bank becomes the EditBuffer and
    // the processor hears of the program number with all three flags.
    rig.synth.sendProgramChange (8);
    rig.settle();
    EXPECT_EQ (rig.model->getCurrentFlatProgram(), 8);
    EXPECT_EQ (rig.editBuffer(), rig.bankProgram (0, 8));
    EXPECT_EQ (rig.takeCommands(), juce::Array<CommandCode> ({ makeCommand (CommandFamily::EditBufferChanged) }));
    // The cable hears index 1024 with the slot number 8 as its value.
    EXPECT_EQ (cable.calls, (std::vector<RecordingCable::Call> { { 1024, 8, true, true, true } }));
    EXPECT_FALSE (cable.onMessageThread);
    EXPECT_TRUE (cable.modelLockFree);

    // The model itself sends nothing back; the processor does that.
    EXPECT_TRUE (rig.sentToSynth().empty());
    rig.model->removeCableListener (&cable);
}

TEST (MidiReceive, BankSelectSetsTheBankThatTheNextProgramChangeUses)
{
    {
        MidiTestRig rig;
        rig.model->selectProgram (5, false, false);
        rig.takeCommands();

        // Bank select only records the bank. The program change after it applies that bank, so the
        // EditBuffer becomes slot 0 of bank 2.
        rig.synth.sendBankSelect (2);
        rig.synth.sendProgramChange (0);
        rig.settle();
        EXPECT_EQ (rig.model->currentBank, 2);
        EXPECT_EQ (rig.model->currentProgram, 0);
        EXPECT_EQ (rig.editBuffer(), rig.bankProgram (2, 0));
        EXPECT_EQ (rig.takeCommands(), juce::Array<CommandCode> ({ makeCommand (CommandFamily::EditBufferChanged) }));
    }
    {
        // Program 0 is current already: only the bank changes.
        MidiTestRig rig;
        const auto editBefore = rig.editBuffer();

        rig.synth.sendBankSelect (2);
        rig.synth.sendProgramChange (0);
        rig.settle();
        EXPECT_EQ (rig.model->currentBank, 2);
        EXPECT_EQ (rig.model->currentProgram, 0);
        // Because the program number is unchanged, the bank change alone leaves the EditBuffer and
        // the code queue untouched, though currentBank is now 2.
        EXPECT_EQ (rig.editBuffer(), editBefore);
        EXPECT_TRUE (rig.takeCommands().isEmpty());
    }
}

TEST (MidiReceive, BankAndProgramNumbersThatNameNoSlotAreIgnored)
{
    MidiTestRig rig;
    // Flat program 3 × 99 + 4 = 301 puts the model on bank 3, program 4.
    rig.model->selectProgram (3 * 99 + 4, false, false);
    const auto editBefore = rig.editBuffer();
    rig.takeCommands();

    // Banks from 8 up and programs from 99 up name no slot, so they are dropped, leaving bank 3,
    // program 4 and no code.
    for (int bank : { 8, 9, 64, 127 })
        rig.synth.sendBankSelect (bank);

    for (int program : { 99, 100, 127 })
        rig.synth.sendProgramChange (program);

    rig.settle();
    EXPECT_EQ (rig.model->currentBank, 3);
    EXPECT_EQ (rig.model->currentProgram, 4);
    EXPECT_EQ (rig.editBuffer(), editBefore);
    EXPECT_TRUE (rig.takeCommands().isEmpty());

    // Bank 7 is the last one that counts.
    rig.synth.sendBankSelect (7);
    rig.synth.sendProgramChange (98);
    rig.settle();
    // Bank 7, program 98 is flat program 7 × 99 + 98 = 791, the last slot of the eight banks.
    EXPECT_EQ (rig.model->getCurrentFlatProgram(), 791);
    EXPECT_EQ (rig.editBuffer(), rig.bankProgram (7, 98));
}

TEST (MidiReceive, ABurstOfFrontPanelTrafficArrivesWholeAndInOrder)
{
    // Every code and queued value arrives in order, each NRPN exactly once.
    MidiTestRig rig;
    const int number = table().getNrpn (10);
    ASSERT_GE (number, 0);

    // All 1000 messages are sent before a single settle(), so they queue behind each other. Still,
    // none of the 500 entries or 500 codes may be merged, dropped or reordered.
    for (int i = 0; i < 500; ++i)
    {
        rig.synth.turnNrpn (number, i % 128);
        rig.synth.sendModWheel (i % 128);
    }

    rig.settle();
    const auto queued = rig.takeHostParameters();
    const auto codes = rig.takeCommands();
    ASSERT_EQ (queued.size(), 500);
    ASSERT_EQ (codes.size(), 500);

    for (int i = 0; i < 500; ++i)
    {
        EXPECT_EQ (queued[i], entry (10, i % 128));
        EXPECT_EQ (codes[i], makeCommand (CommandFamily::ControllerChange, 0, 128u + (juce::uint32) (i % 128)));
    }
}
