/*
 * Tests the dialog that picks a destination slot and a name before a program is written.
 * DialogOnScreen builds the dialog over a 1200 x 730 host, selects the grid row of the opening
 * program and lays the dialog out below a 54 px band. Each test then checks bounds, bank
 * switching, the slot text on the display or the rename panel. Slot texts are one-based, so bank 1
 * program 4 reads "U2 P 5". Banks from index 4 up show as factory banks, so bank 6 reads "F3".
 */
#include "MidiTestRig.h"
#include "ParDes.h"
#include "ProgramData.h"
#include "WindowTest.h"
#include "WriteSnd.h"

#include <gtest/gtest.h>

// The write dialog on its own, as the main component opens it in a
// 1200 x 730 window: destination, rename panel, geometry.
namespace
{
struct DialogOnScreen
{
    // The defaults open on user bank index 1, program 4, a name already padded to 16 characters
    // and category 3.
    explicit DialogOnScreen (int bank = 1, int program = 4, juce::String name = "Init Lead       ", int category = 3)
    {
        dialog = std::make_unique<WriteSnd> (rig.model.get(), bank, program, name, category);
        host.setSize (1200, 730);
        host.addAndMakeVisible (*dialog);
        // The grid row is set by hand to match the opening program, so every test starts with row
        // 4 selected.
        dialog->grid->setSelectedRow (program);
        // The dialog starts 54 px down and fills the remaining 676 px of the host's height.
        dialog->layout (54, 1200, 730 - 54);
        window = std::make_unique<WindowTest::OnScreen> (host);
    }

    void clickRow (int visibleRow)
    {
        // Rows are 46 px tall, so y = 46 * row + 20 lands inside the wanted row: row 3 gives 158,
        // between 138 and 184.
        WindowTest::click (*dialog->grid, { 120.0f, 46.0f * (float) visibleRow + 20.0f });
    }

    void typeInRenamePanel (const juce::String& text)
    {
        auto& editor = *dialog->renamePanel->editor;
        editor.grabKeyboardFocus();
        // Typing waits until the editor holds keyboard focus; if focus never arrives, the
        // assertion ends the helper before any key is sent.
        ASSERT_TRUE (WindowTest::pumpUntil ([&] { return editor.hasKeyboardFocus (false); }));

        for (auto character : text)
            WindowTest::keyPress (editor, juce::KeyPress ((int) character, {}, character));
    }

    MidiTestRig rig { false };
    juce::Component host;
    std::unique_ptr<WriteSnd> dialog;
    std::unique_ptr<WindowTest::OnScreen> window;
};
}

TEST (WriteSnd, With730PxTheDialogIs676HighAndItsGridHoldsTwelveRows)
{
    DialogOnScreen d;
    auto& dialog = *d.dialog;

    EXPECT_EQ (dialog.getBounds(), juce::Rectangle<int> (0, 54, 1200, 676));
    // 552 px is twelve rows of 46 px.
    EXPECT_EQ (dialog.grid->getBounds(), juce::Rectangle<int> (202, 74, 350, 552));
    EXPECT_EQ (dialog.display->getBounds(), juce::Rectangle<int> (202, 18, 217, 46));
    EXPECT_EQ (dialog.cancelButton->getBounds(), juce::Rectangle<int> (582, 572, 70, 18));
    EXPECT_EQ (dialog.writeButton->getBounds(), juce::Rectangle<int> (582, 608, 70, 18));
    EXPECT_EQ (dialog.writeButton->id, 999);
    EXPECT_EQ (dialog.cancelButton->id, 999);

    ASSERT_EQ (dialog.bankButtons.size(), 4);
    for (int i = 0; i < 4; ++i)
    {
        // The buttons stack 36 px apart from y 80, each 70 x 18.
        EXPECT_EQ (dialog.bankButtons[i]->getBounds(), juce::Rectangle<int> (102, 80 + 36 * i, 70, 18));
        EXPECT_EQ (dialog.bankButtons[i]->getCaption(), "BANK U" + juce::String (i + 1));
    }

    EXPECT_EQ (dialog.display->slotText, "U2 P 5");
    EXPECT_EQ (dialog.display->name, "Init Lead       ");
    EXPECT_EQ (dialog.display->categoryName, ParDes::categoryName (3));
}

TEST (WriteSnd, ABankButtonShowsThatUserBankAndTheDisplayKeepsTheSlotUntilARowIsChosen)
{
    DialogOnScreen d;
    auto& dialog = *d.dialog;
    EXPECT_EQ (dialog.grid->getSelectedRow(), 4);

    // The button at index 2 switches the grid to bank 2 but clears the row, so the display keeps
    // the earlier slot until a row is clicked.
    WindowTest::click (*dialog.bankButtons[2], { 35, 9 });
    EXPECT_EQ (dialog.grid->getModeArgument(), 2);
    EXPECT_EQ (dialog.grid->getSelectedRow(), -1) << "the selection is cleared";
    EXPECT_EQ (dialog.display->slotText, "U2 P 5") << "still the slot chosen before";

    d.clickRow (3);
    EXPECT_EQ (dialog.display->bank, 2);
    EXPECT_EQ (dialog.display->program, 3);
    EXPECT_EQ (dialog.display->slotText, "U3 P 4");
}

TEST (WriteSnd, OpenedOnAFactoryBankTheGridShowsItButTheButtonsOfferOnlyUserBanks)
{
    // Bank 6 is the third factory bank (6 - 4 + 1), and program 10 shows as P 11.
    DialogOnScreen d (6, 10);
    EXPECT_EQ (d.dialog->grid->getModeArgument(), 6);
    EXPECT_EQ (d.dialog->display->slotText, "F3 P 11");

    for (auto* button : d.dialog->bankButtons)
        EXPECT_TRUE (button->getCaption().startsWith ("BANK U"));
}

TEST (WriteSnd, RenamingTakesTheTypedNamePaddedTo16AndCancellingKeepsTheOldOne)
{
    DialogOnScreen d;
    auto& dialog = *d.dialog;

    // The panel sits 72 px right of and 10 px below the display, and it edits the name without its
    // trailing blanks.
    dialog.editName ("Init Lead       ");
    ASSERT_TRUE (dialog.renamePanelShown);
    ASSERT_NE (dialog.renamePanel, nullptr);
    EXPECT_EQ (dialog.renamePanel->getPosition(), juce::Point<int> (202 + 72, 18 + 10));
    EXPECT_EQ (dialog.renamePanel->editor->getText(), "Init Lead") << "trailing blanks are not edited";

    d.typeInRenamePanel ("Bass");
    WindowTest::click (*dialog.renamePanel->okButton, { 25, 8 });

    EXPECT_FALSE (dialog.renamePanelShown);
    EXPECT_EQ (dialog.renamePanel, nullptr);
    // The dialog keeps the name padded with blanks to 16 characters, while the display shows it
    // trimmed.
    EXPECT_EQ (dialog.name, "Bass            ");
    EXPECT_EQ (dialog.display->name, "Bass");

    dialog.editName (dialog.display->name);
    d.typeInRenamePanel ("Other");
    WindowTest::click (*dialog.renamePanel->cancelButton, { 25, 8 });

    EXPECT_FALSE (dialog.renamePanelShown);
    EXPECT_EQ (dialog.display->name, "Bass");
    EXPECT_EQ (dialog.name.trimEnd(), "Bass");

    // Names longer than 16 characters are cut to their first 16.
    dialog.setProgramName ("A name of twenty chars");
    EXPECT_EQ (dialog.name, "A name of twenty");
}

TEST (WriteSnd, TheNameFieldTakesSixteenCharactersThatAProgramNameCanHold)
{
    DialogOnScreen d;
    auto& dialog = *d.dialog;

    dialog.editName ("");
    ASSERT_NE (dialog.renamePanel, nullptr);
    d.typeInRenamePanel ("Abcdefghijklmnopqrstuvwxyz0123");
    // Of thirty typed characters only the first 16 are kept.
    EXPECT_EQ (dialog.renamePanel->editor->getText(), "Abcdefghijklmnop");

    dialog.renamePanel->editor->setText ({}, false);
    d.typeInRenamePanel (juce::String (juce::CharPointer_UTF8 ("\xc3\xa9\xe2\x82\xac" "x")));
    EXPECT_EQ (dialog.renamePanel->editor->getText(), "x") << "what a program name cannot hold is refused as typed";
}
