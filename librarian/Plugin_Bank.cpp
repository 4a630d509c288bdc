/*
 * The preset-bank page of the librarian: a list of the host program bank's slots, with buttons to
 * load, save, rename and fill slots. Each action reads or writes the processor's model under the
 * model's lock, and releases it before any menu or dialog is shown. Menus and file dialogs may run
 * while the window goes away, so an action checks a safe pointer to the page after they return,
 * before touching members. Each change the list reports applies its selected slot as the current
 * host program.
 */
#include "Plugin_Bank.h"
#include "LibrarianDialog.h"
#include "DSI_Program.h"
#include "PopupMenuRunner.h"
#include "VarnixAudioProcessor.h"

namespace
{
// In this order; DONE is the last button.
const LibrarianPage::ButtonSpec buttonTable[] {
    { "LOAD", libButLoadPreset, "Load preset or preset bank from files.", 10 },
    { "SAVE", libButSave, "Save th current preset or preset bank.", 50 },
    { "APPLY", libButApply, "Apply the current preset from the preset bank.", -90, false },
    { "RENAME", libButRename, "Rename the current preset.", -130 },
    { "SET CURRENT", libButSetCurrent, "Import current preset to the preset bank.", -170 },
    { "DONE", libButOk, "", -40 }
};
}

// The base class keeps a pointer to this static table and reads it at every layout.
Plugin_Bank::Plugin_Bank (VarnixAudioProcessor* p)
    : LibrarianPage (buttonTable, (int) std::size (buttonTable)), processor (p), list (p, {})
{
    list.addListener (this);
    list.setColumns ({ 50, 180 });
    setUpList (list);

    // APPLY is parked off the page by its table entry and also hidden here; updateButtons keeps it
    // hidden.
    getButton (libButApply)->setVisible (false);
    setSize (500, 600);
    updateButtons();

    // The base class only styles the help line; this page adds it as a child.
    addAndMakeVisible (helpLabel);
}

Plugin_Bank::~Plugin_Bank() = default;

void Plugin_Bank::resized()
{
    layOutChildren (list);
    updateButtons();

    // An open dialog covers the whole page, so it follows the page's size.
    for (auto* shown : { static_cast<juce::Component*> (dialog.get()), static_cast<juce::Component*> (setCurrentDialog.get()) })
        if (shown != nullptr && shown->isVisible())
            shown->setBounds (getLocalBounds());
}

void Plugin_Bank::updateButtons()
{
    const auto hasRows = list.getNumRows() > 0;
    setVisibleIfDifferent (getButton (libButApply), false);
    // Saving needs rows; renaming needs rows and a selected slot as well.
    setVisibleIfDifferent (getButton (libButSave), hasRows);
    setVisibleIfDifferent (getButton (libButRename), hasRows && list.getSelectedSlot() >= 0);
}

//==============================================================================
void Plugin_Bank::libButClicked (LibBut*, int id)
{
    switch (id)
    {
        case libButRename:     askRename(); break;
        case libButApply:      applySelected(); break;
        case libButSave:       showSaveMenu(); break;
        case libButLoadPreset: showLoadMenu(); break;
        case libButSetCurrent: showSetCurrent(); break;
        default: break;   // DONE: the window closes itself
    }
}

//==============================================================================
void Plugin_Bank::plugFileChanged (int, int)
{
    // Any change the list reports makes its selected slot the current host program at once.
    updateButtons();
    applySelected();
}

void Plugin_Bank::applySelected()
{
    // The slot becomes the current host program and the edit buffer; nothing goes to the synthesizer.
    if (list.getNumRows() > 0 && Bank_Program::isValidSlot (list.getSelectedSlot()))
        processor->setCurrentProgram (list.getSelectedSlot());
}

void Plugin_Bank::plugFileDoubleClicked (int, int)
{
    // The press has selected the slot; the double-click closes the window as DONE does.
    getDoneButton().notifyClicked();
}

//==============================================================================
int Plugin_Bank::showMenu (LibBut* button, const std::vector<MenuItem>& items)
{
    juce::PopupMenu menu;

    for (const auto& item : items)
    {
        // An item with id 0 or less becomes a separator.
        if (item.id > 0)
            menu.addItem (item.id, item.text);
        else
            menu.addSeparator();
    }

    return PopupMenuRunner::show (*this, menu, juce::PopupMenu::Options().withTargetComponent (button));
}

void Plugin_Bank::showLoadMenu()
{
    std::vector<MenuItem> items { { loadPresetFile, "Load Single Preset File" },
                                  { loadPresetBankFile, "Load Preset Bank File" },
                                  { 0, {} },
                                  { loadProgramBankFile, "Load Program Bank From File" } };
    {
        auto& model = processor->model;
        const juce::ScopedLock sl (model.lock);

        // A separator goes before banks 0, 4, 8 and so on, so the synth banks appear in groups of
        // four. Each item's id is loadFromSynthBank plus the bank's index.
        for (int bank = 0; bank < MidiCntrState::numSynthBanks; ++bank)
        {
            if (bank % 4 == 0)
                items.push_back ({ 0, {} });

            items.push_back ({ loadFromSynthBank + bank, "Load From " + model.synthBanks[bank]->name });
        }
    }

    // The menu and the file dialogs may outlive the window: nothing here is
    // touched after them once it is gone.
    const juce::Component::SafePointer<Plugin_Bank> self (this);
    const auto chosen = showMenu (getButton (libButLoadPreset), items);

    // The page is checked both after the menu and after the load, since either may run while the
    // window is deleted.
    if (self == nullptr)
        return;

    // Cleared before each load, so a reason left by an earlier load is not shown again.
    refusal.clear();

    if (chosen == loadPresetFile)
        loadFxPresetFile();
    else if (chosen == loadPresetBankFile)
        loadFxPresetBankFile();
    else if (chosen == loadProgramBankFile)
        list.loadProgramBankFile();
    else if (chosen >= loadFromSynthBank && chosen < loadFromSynthBank + MidiCntrState::numSynthBanks)
        list.loadFromBank (*processor->model.synthBanks[chosen - loadFromSynthBank], Bank_Program::numSlots);

    if (self == nullptr)
        return;

    // The list's reason is read only now: its file dialog may have outlived it.
    if (chosen == loadProgramBankFile)
        refusal = list.getRefusal();

    // Every load may have renamed host programs (a preset bank's restore tells
    // the host itself); a file that gave nothing says why.
    if (chosen != 0 && chosen != loadPresetBankFile)
        processor->programNamesChanged();

    // The message is queued and appears only after this handler has returned.
    if (refusal.isNotEmpty())
        tellLater ("Nothing loaded", refusal);

    // The list and buttons are refreshed whatever was chosen, no choice included.
    list.repaint();
    updateButtons();
}

void Plugin_Bank::showSaveMenu()
{
    juce::String name;
    {
        auto& model = processor->model;
        const juce::ScopedLock sl (model.lock);
        // The name is copied while the lock is held; the menu is built from the copy after the
        // lock is released.
        name = model.programBank->getProgramName (model.ensureCurrentHostProgram());
    }

    const juce::Component::SafePointer<Plugin_Bank> self (this);
    const auto chosen = showMenu (getButton (libButSave), { { savePresetFile, "Save " + name + " Preset as" },
                                                           { savePresetBankFile, "Save Preset Bank as" } });

    if (self == nullptr)
        return;

    if (chosen == savePresetFile)
        saveFxPresetFile();
    else if (chosen == savePresetBankFile)
        saveFxPresetBankFile();

    // The save functions may show file dialogs, so the page is checked again before its buttons
    // are touched.
    if (self != nullptr)
        updateButtons();
}

//==============================================================================
void Plugin_Bank::askRename()
{
    const auto slot = list.getSelectedSlot();

    // This check also keeps the model calls below from reading a slot outside the bank.
    if (list.getNumRows() == 0 || ! Bank_Program::isValidSlot (slot))
        return;

    juce::String name;
    int category = 0;
    {
        auto& model = processor->model;
        const juce::ScopedLock sl (model.lock);
        name = model.programBank->getProgramName (slot);
        category = model.programBank->getProgramCategory (slot);
    }

    // The slot travels as the dialog's kind and comes back to textMsgOk, which checks it again.
    askText ("Rename " + name + ":", name, category, textMsgRenameSlot, slot);
}

void Plugin_Bank::askText (const juce::String& message, const juce::String& editorText, int category,
                           int context, int kind)
{
    // The dialog is created on first use as a hidden child, listening to this page, and reused
    // after that.
    if (dialog == nullptr)
    {
        dialog = std::make_unique<TextInputCont>();
        addChildComponent (*dialog);
        dialog->addListener (this);
    }

    dialog->setEditorVisible (true);
    dialog->setBounds (getLocalBounds());
    dialog->setVisible (true);
    dialog->toFront (false);
    dialog->show (message, editorText, "CANCEL", "OK", {}, category, context, kind);
}

void Plugin_Bank::textMsgOk (int context, int kind)
{
    // The dialog is only closed, not deleted here, so its text and category can still be read
    // below.
    closeDialogs();

    // The bank holds 99 slots: a slot past them is never written.
    if (context == textMsgRenameSlot && Bank_Program::isValidSlot (kind) && dialog != nullptr)
    {
        auto& model = processor->model;
        const auto text = dialog->getText();
        {
            const juce::ScopedLock sl (model.lock);

            // An empty name keeps the slot's old name, but the chosen category is stored either
            // way.
            if (text.isNotEmpty())
                model.programBank->renameProgram (kind, text);

            model.programBank->setProgramCategory (kind, dialog->getCategory());
        }

        // Called only after the lock has been released.
        processor->programNamesChanged();
        list.repaint();
    }

    updateButtons();
}

void Plugin_Bank::textMsgNo (int, int)
{
    closeDialogs();
}

void Plugin_Bank::textMsgCancel (int, int)
{
    closeDialogs();
}

void Plugin_Bank::closeDialogs()
{
    for (auto* shown : { static_cast<juce::Component*> (dialog.get()), static_cast<juce::Component*> (setCurrentDialog.get()) })
        if (shown != nullptr)
            LibrarianDialog::close (*shown);
}

//==============================================================================
void Plugin_Bank::showSetCurrent()
{
    if (setCurrentDialog == nullptr)
    {
        setCurrentDialog = std::make_unique<TextSetCurCont> (processor);
        addChildComponent (*setCurrentDialog);
        setCurrentDialog->addListener (this);
    }

    setCurrentDialog->setEditorVisible (true);
    setCurrentDialog->setBounds (getLocalBounds());
    setCurrentDialog->setVisible (true);
    setCurrentDialog->toFront (false);
    setCurrentDialog->prepare();
}

void Plugin_Bank::setCurrentOk (int slot)
{
    closeDialogs();

    // The bank holds 99 slots: a slot past them is never written.
    if (! Bank_Program::isValidSlot (slot) || setCurrentDialog == nullptr)
        return;

    const auto text = setCurrentDialog->getText();

    {
        auto& model = processor->model;
        const juce::ScopedLock sl (model.lock);

        // The current edit program is copied, renamed and written into the chosen slot, replacing
        // whatever the slot held.
        DSI_Program program;
        program.replaceData (model.programBank->getCurrentProgramBlock());
        program.setName (text);
        model.programBank->setProgramBytes (slot, program.getDataBlock());
    }

    // The filled slot becomes the current host program, and the list is asked to show it.
    processor->setCurrentProgram (slot);
    processor->programNamesChanged();
    list.showSlot (slot);
    list.repaint();
    updateButtons();
}

void Plugin_Bank::setCurrentCancel()
{
    closeDialogs();
}
