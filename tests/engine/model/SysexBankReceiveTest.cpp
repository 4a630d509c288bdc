#include "MidiTestRig.h"

#include <functional>

using Bytes = MidiTestRig::Bytes;
using Synth = SimulatedProphet12;

namespace
{
const CommandCode bankChanged = makeCommand (CommandFamily::BankChanged);
const CommandCode bankReceiveDone = makeCommand (CommandFamily::BankReceiveDone);

CommandCode step (int bank, int program)
{
    return makeCommand (CommandFamily::BankReceiveStep, 0, (juce::uint32) (bank * 256 + program));
}

// The message thread's loop, which runs the receive's clock, until `condition` holds.
bool pumpUntil (const std::function<bool()>& condition, int timeoutMs = 20000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;

        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }

    return true;
}

struct ReceiveTimes
{
    ReceiveTimes (int timeoutMs, int lateWindowMs)
    {
        MidiCntrState::setBankReceiveTimeoutForTesting (timeoutMs);
        MidiCntrState::setLateAnswerWindowForTesting (lateWindowMs);
    }

    ~ReceiveTimes()
    {
        MidiCntrState::setBankReceiveTimeoutForTesting (0);
        MidiCntrState::setLateAnswerWindowForTesting (0);
    }
};

// What the main window does when it starts a receive of one bank.
void startBankReceive (MidiTestRig& rig, int bank)
{
    rig.model->transferRunning = true;
    rig.model->transferKind = TransferKind::receiveOneBank;
    rig.model->startBankReceive (bank);
}

// What the main window did when it started a receive before it had the model start it.
void startReceive (MidiTestRig& rig, int kind, int firstBank)
{
    rig.model->transferRunning = true;
    rig.model->bankReceive = true;
    rig.model->transferKind = kind;
    rig.model->sendRequest (MidiCntrState::programDumpRequest, firstBank, 0);
}
}

TEST (SysexBankReceive, EachDumpAsksForTheNextUntilTheLastBankOfItsKind)
{
    struct Case { int kind; int firstBank; std::vector<int> banks; const char* what; };
    const std::vector<Case> cases {
        { TransferKind::receiveOneBank, 1, { 1 }, "one user bank" },
        { TransferKind::receiveOneBank, 5, { 5 }, "one factory bank" },
        { TransferKind::receiveAllUserBanks, 0, { 0, 1, 2, 3 }, "all user banks" },
        { TransferKind::receiveAllUserBanks, 2, { 2, 3 }, "user banks from the third" },
        { TransferKind::receiveAllFactoryBanks, 4, { 4, 5, 6, 7 }, "all factory banks" },
        { TransferKind::receiveAllUserBanks, 5, { 5 }, "all user banks started past them: never asks beyond bank 7" },
        { TransferKind::transmitOneBank, 3, { 3 }, "any other kind ends with its bank" },
    };

    for (auto& c : cases)
    {
        MidiTestRig rig;
        rig.model->selectProgram (7, false, false);
        const auto editBefore = rig.editBuffer();
        rig.takeCommands();
        rig.forgetSent();

        startReceive (rig, c.kind, c.firstBank);
        rig.settle();

        std::vector<std::pair<int, int>> expectedRequests;
        juce::Array<CommandCode> expectedCodes;

        for (int bank : c.banks)
            for (int program = 0; program < 99; ++program)
            {
                expectedRequests.emplace_back (bank, program);
                expectedCodes.add (step (bank, program));
            }

        expectedCodes.add (bankChanged, bankReceiveDone);

        EXPECT_EQ (rig.synth.getProgramRequests(), expectedRequests) << c.what;
        EXPECT_EQ (rig.takeCommands(), expectedCodes) << c.what;

        for (int bank = 0; bank < 8; ++bank)
        {
            const bool received = std::find (c.banks.begin(), c.banks.end(), bank) != c.banks.end();

            for (int program : { 0, 50, 98 })
                EXPECT_EQ (rig.bankProgram (bank, program) == Synth::makeProgram (bank, program), received)
                    << c.what << ": bank " << bank << " program " << program;
        }

        // A receive leaves the current program and the EditBuffer alone.
        EXPECT_EQ (rig.model->getCurrentFlatProgram(), 7) << c.what;
        EXPECT_EQ (rig.editBuffer(), editBefore) << c.what;
    }
}

TEST (SysexBankReceive, OneBankInPiecesFromTheKeyboardVersion)
{
    MidiTestRig rig;
    rig.midi.setSysexDelivery (rig.synth.fromSynth, LoopbackMidi::SysexDelivery::pieces, 64);
    rig.synth.setProductByte (Synth::keyboardProduct);
    const auto editBefore = rig.editBuffer();

    startReceive (rig, TransferKind::receiveOneBank, 2);
    rig.settle();

    for (int program = 0; program < 99; ++program)
        EXPECT_EQ (rig.bankProgram (2, program), Synth::makeProgram (2, program)) << program;

    const auto codes = rig.takeCommands();
    ASSERT_EQ (codes.size(), 101);
    EXPECT_EQ (codes[98], step (2, 98));
    EXPECT_EQ (codes[99], bankChanged);
    EXPECT_EQ (codes[100], bankReceiveDone);
    EXPECT_EQ (rig.editBuffer(), editBefore);
    EXPECT_EQ (rig.model->getCurrentFlatProgram(), 0);
}

// A receive the synthesizer's own dumps drive (nothing was asked for): the
// ninety-ninth program ends it, or, before the last bank of an all-banks
// receive, asks for the next bank.
TEST (SysexBankReceive, TheNinetyNinthProgramEndsTheReceiveOrAsksForTheNextBank)
{
    struct Case { int kind; int bank; bool ends; };
    const Case cases[] {
        { TransferKind::receiveOneBank, 5, true },
        { TransferKind::receiveAllUserBanks, 1, false },
        { TransferKind::receiveAllUserBanks, 3, true },
    };

    for (const auto& c : cases)
    {
        MidiTestRig rig;
        rig.synth.setAnswersRequests (false);
        rig.model->transferRunning = true;
        rig.model->bankReceive = true;
        rig.model->transferKind = c.kind;

        rig.synth.sendRaw (Synth::makeProgramDump (Synth::moduleProduct, c.bank, 98, Synth::makeProgram (c.bank, 98)));
        rig.settle();

        std::vector<std::pair<int, int>> requests;
        juce::Array<CommandCode> codes { step (c.bank, 98) };

        if (c.ends)
            codes.add (bankChanged, bankReceiveDone);
        else
            requests.emplace_back (c.bank + 1, 0);

        EXPECT_EQ (rig.synth.getProgramRequests(), requests) << c.bank;
        EXPECT_EQ (rig.takeCommands(), codes) << c.bank;
    }
}

TEST (SysexBankReceive, WithoutATransferRunningADumpIsOnlyStored)
{
    MidiTestRig rig;
    rig.synth.setAnswersRequests (false);
    rig.model->bankReceive = true;
    rig.model->transferKind = TransferKind::receiveOneBank;
    const auto editBefore = rig.editBuffer();

    rig.synth.sendRaw (Synth::makeProgramDump (Synth::moduleProduct, 6, 40, Synth::makeProgram (6, 40)));
    rig.settle();

    EXPECT_EQ (rig.bankProgram (6, 40), Synth::makeProgram (6, 40));
    EXPECT_EQ (rig.editBuffer(), editBefore);
    EXPECT_TRUE (rig.takeCommands().isEmpty());
    EXPECT_TRUE (rig.synth.getProgramRequests().empty());
}

TEST (SysexBankReceive, AfterCancelADumpIsHandledAsOneTheSynthesizerSentByItself)
{
    MidiTestRig rig;
    rig.synth.setAnswersRequests (false);
    startReceive (rig, TransferKind::receiveOneBank, 0);
    rig.settle();

    // CANCEL: the main window clears the flags.
    rig.model->transferRunning = false;
    rig.model->bankReceive = false;
    rig.model->transferKind = TransferKind::idle;
    rig.takeCommands();

    rig.synth.sendRaw (Synth::makeProgramDump (Synth::moduleProduct, 0, 1, Synth::makeProgram (0, 1)));
    rig.settle();
    EXPECT_EQ (rig.takeCommands(), juce::Array<CommandCode> ({ bankChanged, makeCommand (CommandFamily::EditBufferChanged) }));
    EXPECT_EQ (rig.editBuffer(), Synth::makeProgram (0, 1));
    EXPECT_EQ (rig.model->getCurrentFlatProgram(), 1);
}

// The synthesizer answers the request for U2:41 with U2:46: that program is
// kept in its own slot, U2:41 is asked for again and the receive goes on,
// one step per program, to a bank without holes.
TEST (SysexBankReceive, AnAnswerNamingAnotherSlotIsKeptThereAndTheMissingOneAskedAgain)
{
    MidiTestRig rig;
    rig.synth.answerWithAnotherSlot ({ 1, 40 }, { 1, 45 });
    rig.model->transferRunning = true;
    rig.model->transferKind = TransferKind::receiveOneBank;
    rig.model->startBankReceive (1);
    rig.settle();

    std::vector<std::pair<int, int>> expectedRequests;
    juce::Array<CommandCode> expectedCodes;

    for (int program = 0; program < 99; ++program)
    {
        expectedRequests.emplace_back (1, program);
        expectedCodes.add (step (1, program));

        if (program == 40)
            expectedRequests.emplace_back (1, 40);
    }

    expectedCodes.add (bankChanged, bankReceiveDone);

    EXPECT_EQ (rig.synth.getProgramRequests(), expectedRequests);
    EXPECT_EQ (rig.takeCommands(), expectedCodes);

    for (int program = 0; program < 99; ++program)
        EXPECT_EQ (rig.bankProgram (1, program), Synth::makeProgram (1, program)) << program;
}

// A synthesizer that keeps answering another slot is asked twice more, then
// left alone: the receive waits for the slot it misses until its time-out.
TEST (SysexBankReceive, ASynthesizerThatKeepsAnsweringAnotherSlotIsAskedTwiceMoreThenLeft)
{
    MidiTestRig rig;
    rig.synth.answerWithAnotherSlot ({ 0, 10 }, { 0, 12 }, 100);
    const auto before = rig.bankProgram (0, 11);
    rig.model->transferRunning = true;
    rig.model->transferKind = TransferKind::receiveOneBank;
    rig.model->startBankReceive (0);
    rig.settle();

    const auto requests = rig.synth.getProgramRequests();
    ASSERT_EQ (requests.size(), 13u);
    EXPECT_EQ (requests[10], std::make_pair (0, 10));
    EXPECT_EQ (requests[11], std::make_pair (0, 10));
    EXPECT_EQ (requests[12], std::make_pair (0, 10));
    EXPECT_EQ (rig.model->getBankReceiveSlot(), 10) << "where it stopped";
    EXPECT_EQ (rig.takeCommands().size(), 10) << "a step for each of U1:1 to U1:10 alone";
    EXPECT_EQ (rig.bankProgram (0, 12), Synth::makeProgram (0, 12));
    EXPECT_EQ (rig.bankProgram (0, 11), before);
}

// After the receive ends (CANCEL, time-out) the answer still on its way
// changes nothing; a dump of another slot is still one the synthesizer sent
// by itself.
TEST (SysexBankReceive, TheAnswerStillOnItsWayWhenTheReceiveEndedChangesNothing)
{
    MidiTestRig rig;
    rig.synth.setProgramAnswersLeft (10);
    rig.model->selectProgram (7, false, false);
    const auto editBefore = rig.editBuffer();
    const auto slotBefore = rig.bankProgram (0, 10);
    rig.model->transferRunning = true;
    rig.model->transferKind = TransferKind::receiveOneBank;
    rig.model->startBankReceive (0);
    rig.settle();
    ASSERT_EQ (rig.model->getBankReceiveSlot(), 10);

    rig.model->endBankReceive();
    rig.model->transferRunning = false;
    rig.model->transferKind = TransferKind::idle;
    rig.takeCommands();

    rig.synth.sendRaw (Synth::makeProgramDump (Synth::moduleProduct, 0, 10, Synth::makeProgram (0, 10)));
    rig.settle();
    EXPECT_TRUE (rig.takeCommands().isEmpty());
    EXPECT_EQ (rig.editBuffer(), editBefore);
    EXPECT_EQ (rig.model->getCurrentFlatProgram(), 7);
    EXPECT_EQ (rig.bankProgram (0, 10), slotBefore);

    rig.synth.sendRaw (Synth::makeProgramDump (Synth::moduleProduct, 0, 20, Synth::makeProgram (0, 20)));
    rig.settle();
    EXPECT_EQ (rig.editBuffer(), Synth::makeProgram (0, 20));
    EXPECT_EQ (rig.model->getCurrentFlatProgram(), 20);
}

// A request waiting behind others (a driver that holds the writer, a long
// queue of edits) has not gone out: the receive's clock does not run, and
// an end takes the request back, so it never goes out. Once it went out, a
// silent synthesizer ends the receive by itself after the time-out, with no
// window: the flags are cleared and BankReceiveEnded posted.
TEST (SysexBankReceive, ItsClockStartsWhenTheRequestWentOutAndAnEndTakesBackARequestStillWaiting)
{
    for (const bool cancelWhileWaiting : { true, false })
    {
        SCOPED_TRACE (cancelWhileWaiting ? "ended while its request waits" : "silent once its request went out");
        const ReceiveTimes times (200, 10000);
        MidiTestRig rig;
        rig.synth.setAnswersRequests (false);
        rig.model->selectProgram (7, false, false);
        const auto editBefore = rig.editBuffer();
        const auto slotBefore = rig.bankProgram (0, 0);
        rig.forgetSent();
        rig.takeCommands();

        rig.midi.wedgeOutputs (true);
        rig.model->sendParameterNrpn (10, 5);
        ASSERT_TRUE (pumpUntil ([&] { return rig.midi.writesHeldByTheWedge() == 1; }));
        startBankReceive (rig, 0);

        // Ten time-outs pass while the request waits.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (2000);
        EXPECT_TRUE (rig.model->isBankReceiveRunning()) << "its clock waits for the request to go out";
        EXPECT_TRUE (rig.model->transferRunning);

        if (cancelWhileWaiting)
            rig.model->endBankReceive();

        rig.midi.wedgeOutputs (false);
        rig.settle();
        ASSERT_TRUE (pumpUntil ([&] { return ! rig.model->isBankReceiveRunning(); }));
        rig.settle();

        EXPECT_EQ (rig.synth.getProgramRequests().size(), cancelWhileWaiting ? 0u : 1u);
        EXPECT_EQ (rig.takeCommands().contains (makeCommand (CommandFamily::BankReceiveEnded)), ! cancelWhileWaiting);
        EXPECT_FALSE (rig.model->transferRunning);
        EXPECT_EQ (rig.model->transferKind, TransferKind::idle);
        EXPECT_EQ (rig.editBuffer(), editBefore);
        EXPECT_EQ (rig.bankProgram (0, 0), slotBefore);
        EXPECT_EQ (rig.model->getCurrentFlatProgram(), 7);
    }
}

// A synthesizer that answers every request twice: the bank arrives whole,
// and the copy of its last program, coming after the receive ended by
// itself, changes nothing.
TEST (SysexBankReceive, ASecondCopyOfAnAnswerChangesNothing)
{
    MidiTestRig rig;
    rig.synth.setAnswersProgramRequestsTwice (true);
    rig.model->selectProgram (7, false, false);
    const auto editBefore = rig.editBuffer();
    rig.takeCommands();

    startBankReceive (rig, 1);
    rig.settle();

    for (int program = 0; program < 99; ++program)
        EXPECT_EQ (rig.bankProgram (1, program), Synth::makeProgram (1, program)) << program;

    EXPECT_EQ (rig.synth.getProgramRequests().size(), 99u);
    const auto codes = rig.takeCommands();
    ASSERT_GE (codes.size(), 2);
    EXPECT_EQ (codes[codes.size() - 2], bankChanged);
    EXPECT_EQ (codes.getLast(), bankReceiveDone);
    EXPECT_FALSE (codes.contains (makeCommand (CommandFamily::EditBufferChanged)));
    EXPECT_EQ (rig.editBuffer(), editBefore);
    EXPECT_EQ (rig.model->getCurrentFlatProgram(), 7);
    EXPECT_FALSE (rig.model->isBankReceiveRunning()) << "it ended by itself";
    EXPECT_FALSE (rig.model->transferRunning);
    EXPECT_EQ (rig.model->transferKind, TransferKind::idle);
}
