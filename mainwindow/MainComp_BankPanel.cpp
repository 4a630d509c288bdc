/*
 * Builds, shows and lays out the bank panel, and acts on its tab, menu buttons, switch and grid.
 * Showing the panel shrinks the editor page to the app bar and keeps the page's height so hiding
 * can restore it. layoutBankPanel then sizes the panel below the bar. Grid and tab choices set the
 * model's current bank and program under its lock, then select or store the program after the lock
 * is released. handleBanksChange and handleBanksButton claim the senders of the bank panel, the
 * write dialog and the progress panel, and return false for any other sender.
 */
#include "MainComp.h"

#include "BankComp.h"
#include "EditorPanel.h"
#include "LCD_Comp.h"
#include "ProgBar.h"
#include "VarnixAudioProcessor.h"
#include "WindowPlacement.h"
#include "WriteSnd.h"

// The bank panel: shown in place of the editor page below the app bar; its
// tabs, menu buttons and switch report here, and so does its grid.

void MainComp::PanelDeleter::operator() (BankComp* panel) const noexcept
{
    delete panel;
}

void MainComp::createBankPanel()
{
    bankPanel.reset (new BankComp (&model()));
    addChildComponent (*bankPanel);
    bankPanel->grid->addListener (this);
    bankPanel->okButton->addListener (this);
    bankPanel->addChangeListener (this);
}

void MainComp::showBankPanel (bool show)
{
    bankPanelShown = show;
    auto& panel = *bankPanel;

    if (show)
    {
        auto& m = model();
        panel.useLoadedDataSwitch->on = m.useLoadedData;
        panel.useLoadedDataSwitch->repaint();

        int bank = 0, program = 0;
        {
            // Bank and program are read together under the lock, so the grid opens on a pair
            // written together.
            const juce::ScopedLock sl (m.lock);
            bank = m.currentBank;
            program = m.currentProgram;
        }

        panel.grid->fillRows (0, bank);
        panel.grid->setSelectedRow (program);
        // Kept before the page shrinks to the app bar, so hiding the panel can give the height
        // back.
        savedEditorPageHeight = editorPage->getHeight();
        editorPage->setBounds (0, 0, editorPage->getWidth(), appBarHeight);
        panel.setVisible (true);
    }
    else
    {
        panel.setBounds (-20, appBarHeight, 10, 10);
        panel.setVisible (false);
        editorPage->setBounds (0, 0, editorPage->getWidth(), savedEditorPageHeight);
    }

    layoutPanels();
}

juce::Component* MainComp::layoutBankPanel()
{
    if (! bankPanelShown || bankPanel == nullptr)
        return nullptr;

    editorPage->setBounds (0, 0, getWidth(), appBarHeight);
    WindowPlacement::keepAbove (*bankPanel);
    // The panel fills the window from the app bar down, leaving bankPanelBottomMargin (74) pixels
    // free at the bottom.
    bankPanel->layout (appBarHeight, getWidth(), getHeight() - bankPanelBottomMargin);
    return bankPanel.get();
}

juce::Component* MainComp::shownBankPanel() const
{
    return bankPanelShown ? bankPanel.get() : nullptr;
}

void MainComp::refillBankGrid()
{
    // Refills with the grid's own mode and argument, so the view stays on what the grid already
    // shows.
    if (bankPanel != nullptr)
        bankPanel->grid->fillRows (bankPanel->grid->getMode(), bankPanel->grid->getModeArgument());
}

void MainComp::handleBankPanelCode (int code)
{
    auto& m = model();

    switch (code)
    {
        case bankPanelTab:
        {
            auto& grid = *bankPanel->grid;

            // Only in mode 0 does a tab switch the current bank; in other modes the tab changes
            // nothing here.
            if (grid.getMode() != 0)
                break;

            int flat = 0;
            {
                const juce::ScopedLock sl (m.lock);
                m.currentBank = grid.getModeArgument();
                // For n slots per bank, bank 2 program 5 gives the flat number 2n + 5.
                flat = m.currentBank * Bank_Program::numSlots + m.currentProgram;
            }

            // Called after the scope above has released the lock.
            m.selectProgram (flat, true, true);
            grid.fillRows (grid.getMode(), grid.getModeArgument());
            break;
        }

        case bankPanelPresets:   showBankPresetsMenu(); break;
        case bankPanelUseLoaded: m.useLoadedData = ! m.useLoadedData; break;
        case bankPanelFile:      showBankFileMenu(); break;
        case bankPanelMidi:      showTransferMenu(); break;
        default: break;
    }
}

void MainComp::gridChanged (QmsGrid* grid)
{
    // Only the bank panel's own grid is handled here.
    if (bankPanel == nullptr || grid != bankPanel->grid.get())
        return;

    auto& m = model();
    const int bank = grid->selectedBank, program = grid->selectedProgram;
    {
        const juce::ScopedLock sl (m.lock);
        m.currentBank = bank;
        m.currentProgram = program;
    }

    switch (grid->changeCode)
    {
        case gridRowSelected:
            // With loaded data on, the row's program is stored from the model's copy of the synth
            // bank instead of being selected by number.
            if (m.useLoadedData)
                m.storeProgram (false, 0, 0, m.getSynthBankProgram (bank, program));
            else
                m.selectProgram (bank * Bank_Program::numSlots + program, true, true);
            break;

        case gridCategoryMenu: showCategoryMenu (bankGridCategory, bank, program); break;
        case gridSlotMenu:     showProgramMenu (bank, program); break;
        default: break;
    }
}

//==============================================================================
// The events of the bank panel, the write dialog and the progress panel, in
// the order the main component tests its senders.

bool MainComp::handleBanksChange (juce::ChangeBroadcaster* source)
{
    // The write dialog's display is tested before the bank panel, and each matches only while it
    // is shown.
    if (writeDialogShown && writeDialog != nullptr && source == writeDialog->display.get())
    {
        writeDialogDisplayClicked (writeDialog->display->zoneCode);
        return true;
    }

    if (bankPanelShown && bankPanel != nullptr && source == bankPanel.get())
    {
        handleBankPanelCode (bankPanel->changeCode);
        return true;
    }

    return false;
}

bool MainComp::handleBanksButton (QmsBut* button)
{
    if (progressPanel != nullptr && button == progressPanel->cancelButton.get())
    {
        // The click is claimed even when no transfer runs, but then it does nothing.
        if (model().transferRunning)
            finishTransfer();

        return true;
    }

    if (writeDialogShown && writeDialog != nullptr)
    {
        if (button == writeDialog->writeButton.get())
        {
            writeProgram();
            return true;
        }

        if (button == writeDialog->cancelButton.get())
        {
            showWriteDialog (false);
            return true;
        }
    }

    if (bankPanelShown && bankPanel != nullptr && button == bankPanel->okButton.get())
    {
        // While the write dialog is up, OK is claimed but the bank panel stays.
        if (! writeDialogShown)
            showBankPanel (false);

        return true;
    }

    return false;
}
