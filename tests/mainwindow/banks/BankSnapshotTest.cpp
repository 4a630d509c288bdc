#include "BankRig.h"

// Pictures of the bank panel (a user bank, a factory bank, a category) and
// of the progress panel over the window during a receive, as a musician
// sees them in a 1200 x 730 window.
TEST (BankSnapshots, BankPanelTabsCategoryAndProgress)
{
    BankRig rig;
    rig.open();
    rig.model().selectProgram (1 * 99 + 4, false, false);
    rig.openBankPanel();
    rig.settleScreen();
    WindowTest::saveSnapshot (rig.main(), "bank_panel_user");

    rig.click (*rig.bankPanel().bankTabs[6]);
    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return rig.model().currentBank == 6; }));
    rig.clickRow (rig.grid(), 2);
    rig.settleScreen();
    WindowTest::saveSnapshot (rig.main(), "bank_panel_factory");

    rig.click (*rig.bankPanel().categoryButtons[13]);
    rig.settleScreen();
    EXPECT_EQ (rig.grid().getMode(), 1);
    WindowTest::saveSnapshot (rig.main(), "bank_panel_category");

    // A receive of User Bank 2 that stops answering after 42 programs.
    int answered = 0;
    rig.synth.setAnswersRequests (false);
    rig.menuAnswers = { 2 };
    rig.click (*rig.bankPanel().midiButton);

    while (answered < 42)
    {
        ASSERT_TRUE (WindowTest::pumpUntil ([&] { return (int) rig.synth.getProgramRequests().size() > answered; }));
        rig.synth.sendRaw (SimulatedProphet12::makeProgramDump (0x2b, 1, answered, rig.synth.getProgram (1, answered)));
        ++answered;
    }

    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return rig.main().progressPanel == nullptr || rig.main().progressPanel->text == "U2:42"; }));
    ASSERT_NE (rig.main().progressPanel, nullptr) << "the receive still waits";
    WindowTest::saveSnapshot (rig.main(), "bank_progress_panel");

    if (rig.main().progressPanel != nullptr)   // a slow machine's picture may outlast the receive's patience
        rig.click (*rig.main().progressPanel->cancelButton);
}
