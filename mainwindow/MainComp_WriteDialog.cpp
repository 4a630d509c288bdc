#include "MainComp.h"

#include "LCD_Comp.h"
#include "MessageBoxRunner.h"
#include "ProgBar.h"
#include "ProgramData.h"
#include "ProgramTransmitter.h"
#include "QmsGrid.h"
#include "VarnixAudioProcessor.h"
#include "WindowPlacement.h"
#include "WriteSnd.h"

// The write dialog: created below the app bar when shown, deleted when it
// closes. WRITE stores the program being edited, with the dialog's name and
// category, in the chosen slot of the synthesizer (a ProgramDump naming the
// slot, then, once it is stored, bank select and program change for it) and
// of the model's mirror, and the slot becomes the current program. The dump
// is only handed over: the status line says it is on its way until
// ProgramSent comes back.

void MainComp::PanelDeleter::operator() (WriteSnd* dialog) const noexcept
{
    delete dialog;
}

void MainComp::showWriteDialog (bool show)
{
    writeDialogShown = show;

    if (! show)
    {
        if (writeDialog != nullptr)
        {
            writeDialog->setVisible (false);
            writeDialog.reset();
        }

        return;
    }

    auto& m = model();
    int bank = 0, program = 0, category = 0;
    juce::String name;
    {
        const juce::ScopedLock sl (m.lock);
        bank = m.currentBank;
        program = m.currentProgram;
        category = m.programBank->getCurrentCategory();
        name = m.programBank->getCurrentProgramName();
    }

    writeDialog.reset (new WriteSnd (&m, bank, program, name, category));
    writeDialog->setBounds (0, appBarHeight, getWidth(), getHeight());
    addChildComponent (*writeDialog);

    auto& grid = *writeDialog->grid;
    grid.fillRows (0, grid.getMode() != 0 ? grid.getModeArgument() : bank);

    WindowPlacement::keepAbove (*writeDialog);
    writeDialog->addChangeListener (this);
    writeDialog->writeButton->addListener (this);
    writeDialog->cancelButton->addListener (this);
    writeDialog->display->addChangeListener (this);

    grid.setSelectedRow (program);
    layoutWriteDialog();
    writeDialog->setVisible (true);
    writeDialog->grabKeyboardFocus();   // for Return and Escape
}

void MainComp::layoutWriteDialog()
{
    if (writeDialogShown && writeDialog != nullptr)
        writeDialog->layout (appBarHeight, getWidth(), getHeight() - appBarHeight);
}

void MainComp::writeDialogDisplayClicked (int zone)
{
    if (zone == lcdNameZone)
        writeDialog->editName (writeDialog->display->name.substring (0, ProgramLayout::nameLength));
    else if (zone == lcdCategoryZone)
        showCategoryMenu (writeDialogCategory);
}

void MainComp::writeProgram()
{
    auto& m = model();
    auto& display = *writeDialog->display;
    const int bank = display.bank, slot = display.program, category = display.category;

    if (! ProgramTransmitter::acceptsProgramDumps (bank) || ! Bank_Program::isValidSlot (slot))
    {
        MessageBoxRunner::showMessage ("Write", "The Prophet 12's factory banks are read-only: choose a slot of a user bank.\n\nNothing was sent.", this);
        return;
    }

    // Said before the dialog opens too; the output may have closed since.
    if (! confirmOutput ("Write"))
        return;

    auto program = m.getEditBuffer();
    writeProgramName (program, (size_t) ProgramLayout::nameOffset, writeDialog->name);
    static_cast<juce::uint8*> (program.getData())[ProgramLayout::categoryOffset] = (juce::uint8) category;

    m.sendProgram (bank, slot, program);
    m.storeProgram (true, bank, slot, program);
    // The slot becomes the current program, on the synthesizer as here: its
    // bank select and program change follow the dump after its store pause.
    m.selectProgram (bank * Bank_Program::numSlots + slot, true, true);
    ++programsOnTheirWay;
    showStatusText ("WRITING " + ProgBar::transferProgressText (bank, slot) + " ...");

    showWriteDialog (false);
}
