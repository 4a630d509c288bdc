/*
 * Each menu reads what it shows from the model under the lock into locals, lets the lock go while
 * PopupMenuRunner::show waits for a choice, then takes the lock again only to write the result.
 * The copy buffer (copyBuffer, copyValid, copyName) is shared: the program menu and the Edit menu
 * both fill it, and both paste from it into a bank slot or the edit buffer. Menus on the bank
 * panel and the app bar are anchored to their buttons; the rest open at the mouse. After a change
 * to bank data the grid is refilled or repainted so it shows the model again.
 */
#include "MainComp.h"

#include "AppBar.h"
#include "BankComp.h"
#include "BankFolder.h"
#include "DSI_Program.h"
#include "EditorPanel.h"
#include "LCD_Comp.h"
#include "MainMenus.h"
#include "ParDes.h"
#include "PopupMenuRunner.h"
#include "ProgramFiles.h"
#include "QmsBut.h"
#include "QmsLabel.h"
#include "VarnixAudioProcessor.h"
#include "WriteSnd.h"

// The ten popup menus and what each of their items does. The menus' items
// are MainMenus'; every write of program data here goes under the model's
// lock (storeProgram takes it, the rest takes it here).

namespace
{
using namespace MainMenus;

// Options with no target component, so JUCE opens the menu at the mouse position.
juce::PopupMenu::Options atMouse()
{
    return {};
}

juce::PopupMenu::Options at (juce::Component* component)
{
    return juce::PopupMenu::Options().withTargetComponent (component);
}

constexpr int programFileDialog = ProgramFiles::programDialog;
constexpr int bankFileDialog = ProgramFiles::bankDialog;

// The app bar's buttons the menus open at (their AppBarCommand ids).
constexpr int editButtonId = 73, fileButtonId = 75, sendButtonId = 701;
}

//==============================================================================
// Copy buffer and edit buffer.

juce::String MainComp::editBufferName() const
{
    const auto& m = model();
    const juce::ScopedLock sl (m.lock);
    return m.programBank->getCurrentProgramName();
}

// Returns a pointer to the member copyName, which each call rewrites; nullptr means nothing has
// been copied yet.
const juce::String* MainComp::copiedName()
{
    if (! copyValid || copyBuffer == nullptr)
        return nullptr;

    copyName = copyBuffer->getName();
    return &copyName;
}

void MainComp::copyToBuffer (const juce::MemoryBlock& program)
{
    // Each copy makes a new DSI_Program and drops the previous one; copyValid is set only once the
    // data is in.
    copyBuffer = std::make_unique<DSI_Program>();
    copyBuffer->replaceData (program);
    copyValid = true;
}

void MainComp::reloadEditBuffer()
{
    auto& m = model();
    // The false form, with bank and slot 0, is the one used here for every write into the edit
    // buffer (Edit paste, File load). Storing the edit buffer back as itself goes through that
    // same path.
    m.storeProgram (false, 0, 0, m.getEditBuffer());
}

void MainComp::copyEditBuffer()
{
    // The copy is taken first, then the edit buffer is stored back through storeProgram.
    copyToBuffer (model().getEditBuffer());
    reloadEditBuffer();
}

void MainComp::pasteToSlot (int bank, int slot)
{
    if (copyValid && copyBuffer != nullptr)
        model().storeProgram (true, bank, slot, copyBuffer->getDataBlock());
}

//==============================================================================
void MainComp::showProgramSelectMenu()
{
    auto& m = model();
    int bank = 0;
    juce::StringArray names;
    {
        // Names are collected under the lock so the lock is not held while the menu waits.
        const juce::ScopedLock sl (m.lock);
        bank = m.currentBank;

        for (int slot = 0; slot < Bank_Program::numSlots; ++slot)
            names.add (m.synthBanks[bank]->getProgramName (slot));
    }

    const auto id = PopupMenuRunner::show (*this, programSelectMenu (bank, names), atMouse());

    // 0 means the menu was dismissed.
    if (id == 0)
        return;

    int flat = 0;
    {
        const juce::ScopedLock sl (m.lock);

        // Bank items leave currentProgram as it was; program items keep the current bank.
        if (id >= selectBankBase)
            m.currentBank = id - selectBankBase;
        else
            m.currentProgram = id - selectProgramBase;

        // The flat index is computed from the values after the write: with 99 slots, bank 2 and
        // program 5 give 2 * 99 + 5 = 203.
        flat = m.currentBank * Bank_Program::numSlots + m.currentProgram;
    }

    m.selectProgram (flat, true, true);
}

void MainComp::showCategoryMenu (int purpose, int bank, int slot)
{
    const auto id = PopupMenuRunner::show (*this, ParDes::buildCategoryMenu(), atMouse());

    if (id <= 0)
        return;

    // Item ids are categories shifted by one so that 0 can mean dismissed: id 1 is category 0.
    const int category = id - 1;
    auto& m = model();

    switch (purpose)
    {
        case editBufferCategory:
            // The edit buffer's category changes as a processor parameter, not by a direct write
            // to the model.
            processor->parameterChanged (ProgramLayout::categoryOffset, category, true, true, true);
            break;

        case bankGridCategory:
            // Bank and slot come from the caller and are checked before synthBanks is indexed.
            if (MidiCntrState::isValidBank (bank) && Bank_Program::isValidSlot (slot))
            {
                {
                    const juce::ScopedLock sl (m.lock);
                    m.synthBanks[bank]->setProgramCategory (slot, category);
                }

                // The grid is repainted only while the bank panel is shown.
                if (bankPanelShown)
                    bankPanel->grid->repaint();
            }
            break;

        case writeDialogCategory:
            if (writeDialog != nullptr)
                writeDialog->display->setCategory (category, ParDes::categoryName (category));
            break;

        default:
            break;
    }
}

void MainComp::showProgramMenu (int bank, int slot)
{
    auto& m = model();

    if (! MidiCntrState::isValidBank (bank) || ! Bank_Program::isValidSlot (slot))
        return;

    juce::String slotName;
    juce::MemoryBlock program;
    {
        // The name and data are a snapshot: Copy and Save use them even if the bank changes while
        // the menu is open.
        const juce::ScopedLock sl (m.lock);
        slotName = m.synthBanks[bank]->getProgramName (slot);
        program = m.synthBanks[bank]->getProgramBlock (slot);
    }

    switch (PopupMenuRunner::show (*this, programMenu (slotName, copiedName()), atMouse()))
    {
        case programCopy:
            copyToBuffer (program);
            break;

        case programPaste:
            pasteToSlot (bank, slot);
            break;

        case programSave:
            ProgramFiles::saveWithDialog (fileServices, programFileDialog, ProgramFiles::proposedName (slotName, ".p12p"),
                                          DSI_Program::makeProgramDump (bank, slot, program));
            break;

        case programLoad:
            if (fileServices.loadSysexProgramFile() && fileServices.lastProgram != nullptr)
            {
                auto loaded = fileServices.lastProgram->getDataBlock();
                {
                    const juce::ScopedLock sl (m.lock);
                    // A loaded program replaces the slot outright. Both a bank change and an
                    // edit-buffer change are then posted.
                    m.synthBanks[bank]->setProgram (slot, loaded);
                }

                refillBankGrid();
                m.postCommand (makeCommand (CommandFamily::BankChanged));
                m.postCommand (makeCommand (CommandFamily::EditBufferChanged));
            }
            break;

        default:
            break;
    }
}

void MainComp::showBankPresetsMenu()
{
    auto& grid = *bankPanel->grid;

    // Only while the grid lists a bank: in category mode the button does nothing.
    if (grid.getMode() != 0)
        return;

    auto& m = model();
    int bank = 0;
    {
        const juce::ScopedLock sl (m.lock);
        bank = m.currentBank;
    }

    const auto id = PopupMenuRunner::show (*this, bankPresetsMenu (bank), at (bankPanel->presetsButton.get()));

    if (id == presetsInitialise)
    {
        const juce::ScopedLock sl (m.lock);
        // Initialise fills the current bank.
        BankFolder::fillBank (*m.synthBanks[bank], false);
    }
    else if (id >= presetsLoadFactoryBase && id < presetsLoadFactoryBase + BankFolder::numFactoryBanks)
    {
        // Into the user bank the item names, from the factory bank of the same number.
        const int n = id - presetsLoadFactoryBase;
        const juce::ScopedLock sl (m.lock);
        BankFolder::loadFactoryBank (*m.synthBanks[n], n);
    }
    else
    {
        return;
    }

    // Refills with the grid's own mode and argument, so the view stays where it was.
    grid.fillRows (grid.getMode(), grid.getModeArgument());
}

void MainComp::showBankFileMenu()
{
    auto& m = model();
    const auto id = PopupMenuRunner::show (*this, bankFileMenu(), at (bankPanel->fileButton.get()));

    // Load and save each have four items, one per bank: id minus the base gives bank 0 to 3.
    if (id >= bankFileLoadBase && id < bankFileLoadBase + 4)
    {
        // A failed load, or a file with no dump, leaves the bank untouched.
        if (! fileServices.loadSysexBankFile() || fileServices.lastProgram == nullptr
            || fileServices.lastProgram->dumpCount < 1)
            return;

        // The dumps are copied out before the lock is taken.
        auto dumps = fileServices.lastProgram->data;
        {
            const juce::ScopedLock sl (m.lock);
            m.synthBanks[id - bankFileLoadBase]->importSysexBank (dumps);
        }

        if (bankPanelShown)
            refillBankGrid();
    }
    else if (id >= bankFileSaveBase && id < bankFileSaveBase + 4)
    {
        const int bank = id - bankFileSaveBase;
        juce::MemoryBlock dumps;
        {
            const juce::ScopedLock sl (m.lock);
            // The dumps are built under the lock; the save dialog runs after it is released.
            dumps = ProgramFiles::bankDumps (*m.synthBanks[bank], bank);
        }

        ProgramFiles::saveWithDialog (fileServices, bankFileDialog,
                                      ProgramFiles::proposedName (bankName (bank), ".p12b"), dumps);
    }
}

void MainComp::showTransferMenu()
{
    auto& m = model();
    int bank = 0;
    {
        const juce::ScopedLock sl (m.lock);
        bank = m.currentBank;
    }

    const auto id = PopupMenuRunner::show (*this, transferMenu (bank), at (bankPanel->midiButton.get()));

    if (id <= 0)
        return;

    // Ids below 10 receive one bank, whose number is id minus transferReceiveBase. Ids from 10 up
    // to transferReceiveAllUser transmit one bank. The all-bank kinds pass 0 for the user banks
    // and 4 for the factory banks.
    if (id < 10)
        startTransfer (TransferKind::receiveOneBank, id - transferReceiveBase);
    else if (id < transferReceiveAllUser)
        startTransfer (TransferKind::transmitOneBank, id - transferTransmitBase);
    else if (id == transferReceiveAllUser)
        startTransfer (TransferKind::receiveAllUserBanks, 0);
    else if (id == transferReceiveAllFactory)
        startTransfer (TransferKind::receiveAllFactoryBanks, 4);
    else if (id == transferTransmitAllUser)
        startTransfer (TransferKind::transmitAllUserBanks, 0);
    else if (id == transferTransmitAllFactory)
        startTransfer (TransferKind::transmitAllFactoryBanks, 4);
}

//==============================================================================
// The app bar's menus.

QmsBut* MainComp::appBarButton (int id) const
{
    auto& bar = editorPage->getAppBar();

    // Searches the app bar's action buttons for the id; returns nullptr when no button has it.
    for (int i = 0; i < bar.getNumActionButtons(); ++i)
        if (auto* button = bar.getActionButton (i); button != nullptr && button->id == id)
            return button;

    return nullptr;
}

void MainComp::showEditMenu()
{
    const auto id = PopupMenuRunner::show (*this, editMenu (editBufferName(), copiedName()), at (appBarButton (editButtonId)));

    if (id == editCopy)
    {
        copyEditBuffer();
    }
    else if (id == editPaste)
    {
        // Paste here overwrites the edit buffer, not a bank slot.
        if (copyValid && copyBuffer != nullptr)
            model().storeProgram (false, 0, 0, copyBuffer->getDataBlock());
    }
    else if (const auto section = editorSectionFor (id); section > 0)
    {
        editorPage->scrollToSection (section);
    }
}

void MainComp::showFileMenu()
{
    auto& m = model();
    // The name is read once and used both for the menu and for the proposed file name.
    const auto name = editBufferName();

    switch (PopupMenuRunner::show (*this, fileMenu (name), at (appBarButton (fileButtonId))))
    {
        case fileLoad:
            if (fileServices.loadSysexProgramFile() && fileServices.lastProgram != nullptr)
                m.storeProgram (false, 0, 0, fileServices.lastProgram->getDataBlock());
            break;

        case fileSave:
            ProgramFiles::saveWithDialog (fileServices, programFileDialog, ProgramFiles::proposedName (name, ".p12p"),
                                          DSI_Program::makeEditBufferDump (m.getEditBuffer()));
            break;

        case fileAbout:
            // About toggles, but not while the write dialog is up.
            if (! writeDialogShown)
                showAbout (! aboutShown);
            break;

        default:
            break;
    }
}

void MainComp::showSendMenu()
{
    auto& m = model();
    juce::String hostProgramName;
    {
        // The host program is settled before the lock is taken; only the name read happens under
        // it.
        const auto program = m.ensureCurrentHostProgram();
        const juce::ScopedLock sl (m.lock);
        hostProgramName = m.programBank->getProgramName (program);
    }

    switch (PopupMenuRunner::show (*this, sendMenu (editBufferName(), hostProgramName), at (appBarButton (sendButtonId))))
    {
        case sendCurrentPreset:
            sendEditBuffer();
            break;

        case sendFxBankPreset:
            // Loads the host's current program rather than sending the edit buffer.
            m.loadCurrentProgram();
            break;

        default:
            break;
    }
}

void MainComp::showChannelMenu()
{
    auto& bar = editorPage->getAppBar();
    const auto channel = PopupMenuRunner::show (*this, channelMenu(), at (&bar.getChannelLabel()));

    // Only channels 1 to 16 are taken; 0 (dismissed) and any other id change nothing.
    if (channel < 1 || channel > 16)
        return;

    auto& m = model();
    m.midiChannel = channel;
    // The channel is also kept, as a char, in the saved settings.
    m.appSettings[6] = (char) channel;
    bar.showChannel (channel);
}
