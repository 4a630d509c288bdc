/*
 * Tests the bank panel inside the full editor window through BankRig, which drives the simulated
 * synthesizer and answers popup menus from a list. Each test opens the window and shows the panel
 * with the BANKS action button. It then clicks tabs, rows or buttons and uses pumpUntil to wait
 * for the model to change. Only then does it check the MIDI the synthesizer received, the edit
 * buffer and the grid. Before an action, forgetSent clears the log so that only the action's own
 * messages are checked.
 */
#include "BankRig.h"

#include "EditorPanel.h"
#include "ParDes.h"

#include <functional>

// The bank panel in the real window: shown in place of the editor page,
// its tabs and grid selecting programs on the synthesizer, "Use Loaded
// Data", the category buttons and OK.
namespace
{
using Bytes = BankRig::Bytes;

// A control change on MIDI channel 1 (status 0xb0); pc below builds a channel-1 program change
// (0xc0).
Bytes cc (int controller, int value) { return { 0xb0, (juce::uint8) controller, (juce::uint8) value }; }
Bytes pc (int program) { return { 0xc0, (juce::uint8) program }; }

// Needs an exact byte match, anywhere in the log and in any order.
bool contains (const std::vector<Bytes>& messages, const Bytes& message)
{
    return std::find (messages.begin(), messages.end(), message) != messages.end();
}
}

TEST (BankPanelWindow, ReplacesThePageBelowTheAppBarAndGivesItBackOnOk)
{
    BankRig rig;
    rig.open();
    rig.editor->setSize (1200, 700);
    WindowTest::pump (40);
    // Each bank holds 99 programs, so index 2 * 99 + 30 = 228 is bank 2 (U3), program 30.
    rig.model().selectProgram (2 * 99 + 30, false, false);
    // Kept so the test can check that OK restores the page's height.
    const int pageHeight = rig.page().getHeight();

    rig.openBankPanel();
    auto& panel = rig.bankPanel();

    EXPECT_EQ (rig.page().getHeight(), 54) << "only the app bar stays";
    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (0, 54, 1200, 626));
    EXPECT_EQ (rig.grid().getHeight(), 552);
    EXPECT_EQ (panel.okButton->getPosition(), juce::Point<int> (816, 590));
    EXPECT_EQ (rig.grid().getModeArgument(), 2) << "the current bank";
    EXPECT_EQ (rig.grid().getSelectedRow(), 30) << "the current program";
    EXPECT_EQ (rig.grid().getFirstRow(), 30) << "shown at the top";
    // The keyboard sits directly below the panel.
    EXPECT_EQ (rig.keyboard().getY(), panel.getBottom());

    rig.click (*panel.okButton);
    // The panel is hidden asynchronously, so the test pumps until the main component's flag drops.
    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return ! rig.main().bankPanelShown; }));
    EXPECT_FALSE (panel.isVisible());
    // A hidden panel is parked off-screen, left of x 0.
    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (-20, 54, 10, 10));
    EXPECT_EQ (rig.page().getHeight(), pageHeight);
}

TEST (BankPanelWindow, TheTabOfFactoryBank2SelectsItAtTheCurrentProgramNumber)
{
    BankRig rig;
    rig.open();
    rig.model().selectProgram (7, false, false);
    rig.openBankPanel();
    rig.settleScreen();
    // Clears the log so only the tab click's messages are checked below.
    rig.forgetSent();

    rig.click (*rig.bankPanel().bankTabs[5]);
    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return rig.model().currentBank == 5; }));

    const auto sent = rig.channelMessages();
    // Controller 32 carries the bank number and is followed by program 7, so the program number
    // stays the same across the bank change.
    EXPECT_TRUE (contains (sent, cc (32, 5))) << "bank select 5";
    EXPECT_TRUE (contains (sent, pc (7)));
    EXPECT_EQ (rig.model().currentProgram, 7);
    // The edit buffer is filled from the model's copy of bank 5, slot 7.
    EXPECT_EQ (rig.editBufferBytes(), rig.modelBank (5)[7]);
    EXPECT_EQ (rig.grid().getMode(), 0);
    EXPECT_EQ (rig.grid().getModeArgument(), 5);
    // Bank 5 reads as F2 because U1 to U4 are banks 0 to 3.
    EXPECT_EQ (rig.grid().getSlotText (0), "F2 P 1");
}

TEST (BankPanelWindow, ARowSelectsItsProgramOnTheSynthesizerUnlessUseLoadedDataIsOn)
{
    BankRig rig;
    rig.openWithBankPanel();

    // Program 0 of U1 is at the top: the third row shown is program 2.
    rig.clickRow (rig.grid(), 2);
    rig.settleScreen();
    EXPECT_TRUE (contains (rig.channelMessages(), pc (2)));
    EXPECT_EQ (rig.model().currentProgram, 2);

    WindowTest::click (*rig.bankPanel().useLoadedDataSwitch, { 6.0f, 7.0f });   // on its LED
    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return rig.model().useLoadedData; }));
    rig.forgetSent();

    rig.clickRow (rig.grid(), 5);
    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return rig.model().currentProgram == 5; }));
    rig.settleScreen();

    EXPECT_EQ (rig.editBufferBytes(), rig.modelBank (0)[5]) << "the mirror's copy is loaded";
    EXPECT_TRUE (rig.channelMessages().empty()) << "nothing goes to the synthesizer";
    EXPECT_TRUE (rig.synth.getReceivedSysex().empty());
    ASSERT_TRUE (rig.drainScreen());
    EXPECT_EQ (rig.page().getProgramDisplay().name.trimEnd(), rig.model().synthBanks[0]->getProgramName (5))
        << "the page shows it";
}

TEST (BankPanelWindow, ARightClickSelectsTheRowFirstThenOpensTheCategoryOrSlotMenu)
{
    BankRig rig;
    rig.openWithBankPanel();

    // "Soft Bass" is category 8: item id 9.
    rig.menuAnswers = { 9 };
    // x = 240 picks the category column; the right click also selects row 3 first.
    rig.clickRow (rig.grid(), 3, 240.0f, true);
    rig.settleScreen();

    ASSERT_EQ (rig.menus.size(), 1u);
    // As many items as there are visible category buttons (26).
    EXPECT_EQ (describeMenu (rig.menus[0].menu).size(), 26u);
    EXPECT_EQ (rig.model().synthBanks[0]->getProgramCategory (3), 8);
    EXPECT_EQ (ParDes::categoryName (8), "Soft Bass");
    EXPECT_EQ (rig.model().currentProgram, 3) << "the row was selected first";
    EXPECT_TRUE (contains (rig.channelMessages(), pc (3)));

    // x = 100 picks the slot column, whose menu opens with copying that program.
    rig.clickRow (rig.grid(), 4, 100.0f, true);
    rig.settleScreen();
    ASSERT_EQ (rig.menus.size(), 2u);
    EXPECT_EQ (describeMenu (rig.menus[1].menu)[0], "1 Copy Program: " + rig.model().synthBanks[0]->getProgramName (4).toStdString());
}

TEST (BankPanelWindow, CategoryButtonsListTheUserBanksProgramsOfACategory)
{
    BankRig rig;
    rig.open();
    auto& m = rig.model();
    {
        const juce::ScopedLock sl (m.lock);

        for (int bank = 0; bank < 8; ++bank)
            for (int slot = 0; slot < 99; ++slot)
                m.synthBanks[bank]->setProgramCategory (slot, bank == 6 || (bank == 1 && slot == 12) ? 0 : 4);
    }

    rig.openBankPanel();
    rig.click (*rig.bankPanel().categoryButtons[0]);
    WindowTest::pump (40);

    EXPECT_EQ (rig.bankPanel().categoryButtons[0]->getCaption(), "-----");
    EXPECT_EQ (rig.grid().getMode(), 1);
    ASSERT_EQ (rig.grid().rowCount, 1) << "factory banks are not listed";
    // Slot 12 of bank 1 shows as P 13 of U2.
    EXPECT_EQ (rig.grid().getSlotText (0), "U2 P 13");
}

// Opened on U3 P 31, the bank panel's list and the write dialog's show it at
// the top with the thumb at its row, and the wheel goes on from there: up
// shows P 30 first, down P 32.
TEST (BankPanelWindow, AListOpenedOnAProgramFarDownHasItsThumbThereAndTheWheelGoesOnFromIt)
{
    // Each case opens its list on the rig and returns that list's grid.
    struct Case { const char* list; std::function<QmsGrid& (BankRig&)> open; };
    const Case cases[] {
        { "bank panel", [] (BankRig& rig) -> QmsGrid& { rig.openBankPanel(); return rig.grid(); } },
        { "write dialog", [] (BankRig& rig) -> QmsGrid& {
              rig.click (rig.actionButton ("WRITE"));
              EXPECT_TRUE (WindowTest::pumpUntil ([&] { return rig.main().writeDialog != nullptr; }));
              return *rig.main().writeDialog->grid; } },
    };

    for (const auto& c : cases)
    {
        // A positive delta (wheel up) should show an earlier row first.
        for (const float deltaY : { 0.2f, -0.2f })
        {
            // A fresh rig for each case and direction, so one wheel move cannot carry over into
            // the next run.
            BankRig rig;
            rig.open();
            rig.model().selectProgram (2 * 99 + 30, false, false);
            rig.settleScreen();
            auto& grid = c.open (rig);

            EXPECT_EQ (grid.getSlotText (grid.getFirstRow()), "U3 P 31") << c.list;
            EXPECT_EQ (grid.getScrollPosition(), 30) << c.list;
            // Example: a 552-high grid with 12 visible rows gives travel 521 and rowsOver 87, so
            // 30 * 521 / 87 = 179 in integer division.
            const int travel = grid.getHeight() - 31, rowsOver = 99 - grid.getVisibleRows();
            EXPECT_NEAR (grid.getThumbY(), 30 * travel / rowsOver, 1) << c.list << ": the thumb at that row";

            if (deltaY > 0.0f)
                WindowTest::saveSnapshot (*grid.getParentComponent(), "list_opened_on_U3_P31_" + juce::String (c.list).replace (" ", "_"));

            WindowTest::mouseWheel (grid, { 100.0f, 100.0f }, deltaY);
            // A delta of 0.2 moves the list by exactly one row.
            EXPECT_EQ (grid.getSlotText (grid.getFirstRow()), deltaY > 0.0f ? "U3 P 30" : "U3 P 32") << c.list;
        }
    }
}
