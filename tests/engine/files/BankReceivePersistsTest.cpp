#include "MidiTestRig.h"

// A bank received from the synthesizer is still there after the plug-in is
// closed and opened again: the bank cache carries it, byte for byte.
TEST (BankReceivePersists, ReceivedUserBankIsBackFromTheCacheAfterARestart)
{
    MidiTestRig rig;
    constexpr int bank = 2;

    for (int slot = 0; slot < Bank_Program::numSlots; ++slot)
        ASSERT_NE (rig.bankProgram (bank, slot), SimulatedProphet12::makeProgram (bank, slot));

    rig.model->transferRunning = true;
    rig.model->bankReceive = true;
    rig.model->transferKind = TransferKind::receiveOneBank;
    rig.model->sendRequest (MidiCntrState::programDumpRequest, bank, 0);
    rig.settle();
    EXPECT_TRUE (rig.takeCommands().contains (makeCommand (CommandFamily::BankReceiveDone)));

    for (int slot = 0; slot < Bank_Program::numSlots; ++slot)
        ASSERT_EQ (rig.bankProgram (bank, slot), rig.synth.getProgram (bank, slot)) << slot;

    const auto otherBankBefore = rig.bankProgram (0, 5);

    rig.model->closeInputPort();
    rig.model.reset();
    rig.model = std::make_unique<MidiCntrState>();

    for (int slot = 0; slot < Bank_Program::numSlots; ++slot)
        ASSERT_EQ (rig.bankProgram (bank, slot), rig.synth.getProgram (bank, slot)) << slot;

    EXPECT_EQ (rig.bankProgram (0, 5), otherBankBefore);
}
