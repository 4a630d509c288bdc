#include "LibClass.h"
#include "LibrarianDialog.h"
#include "LibraryRecords.h"
#include "MessageBoxRunner.h"
#include "PopupMenuRunner.h"
#include "VarnixAudioProcessor.h"

namespace
{
const juce::String alreadyInLibrary (" Program already exists in the library.");
}

//==============================================================================
// The dialog.
void LibClass::askQuestion (const juce::String& message, const juce::String& cancelCaption,
                            const juce::String& okCaption, const juce::String& noCaption, int context, int kind)
{
    showDialog (false);
    dialog->show (message.trimEnd(), {}, cancelCaption, okCaption, noCaption, -1, context, kind);
}

void LibClass::askText (const juce::String& message, const juce::String& editorText, int category,
                        const juce::String& cancelCaption, const juce::String& okCaption, int context)
{
    showDialog (true);
    dialog->show (message.trimEnd(), editorText, cancelCaption, okCaption, {}, category, context, textMsgPlain);
}

void LibClass::showDialog (bool withEditor)
{
    if (dialog == nullptr)
    {
        dialog = std::make_unique<TextInputCont>();
        addChildComponent (*dialog);
        dialog->addListener (this);
    }

    dialog->setEditorVisible (withEditor);
    dialog->setBounds (getLocalBounds());
    dialog->setVisible (true);
    dialog->toFront (false);
}

void LibClass::closeDialog()
{
    if (dialog != nullptr)
        LibrarianDialog::close (*dialog);
}

void LibClass::textMsgOk (int context, int kind)
{
    const juce::Component::SafePointer<LibClass> self (this);   // the save dialog may outlive the window
    closeDialog();

    switch (context)
    {
        case textMsgImport:
            if (kind == textMsgAskAppend)
                list.commitStaged (true);
            else if (kind == textMsgAskSave && saveLibraryAsked())
                list.commitStaged (false);
            break;

        case textMsgClear:
            if (kind == textMsgAskSave && saveLibraryAsked())
                list.clearLibrary();
            break;

        case textMsgDelete:     list.deleteSelected(); break;
        case textMsgRename:     renameSelected(); break;
        case textMsgAddCurrent: addCurrentProgram (dialog->getText(), dialog->getCategory()); break;
        default: break;
    }

    if (self != nullptr)
        updateButtons();
}

void LibClass::textMsgNo (int context, int kind)
{
    closeDialog();

    if (context == textMsgImport && kind == textMsgAskAppend)
        askQuestion ("Save the Current Library?", "CANCEL", "YES", "NO", textMsgImport, textMsgAskSave);
    else if (context == textMsgImport && kind == textMsgAskSave)
        list.commitStaged (false);
    else if (context == textMsgClear && kind == textMsgAskSave)
        list.clearLibrary();

    updateButtons();
}

void LibClass::textMsgCancel (int, int)
{
    closeDialog();
}

//==============================================================================
// Saving.
bool LibClass::saveLibraryAsked()
{
    // A cancelled dialog goes on as the user's answer says; a file that could
    // not be written is no save: the user hears of it, and the library they
    // meant to keep is neither replaced nor cleared. When the window closed
    // under the dialog, nothing goes on.
    const juce::Component::SafePointer<LibClass> self (this);
    const auto result = list.saveLibraryAs();

    if (self == nullptr)
        return false;

    if (result != QmsFile::SaveResult::failed)
        return true;

    MessageBoxRunner::showMessage ("Library not saved",
                                   "The library file could not be written (" + list.getSaveFailure() + "). A file of "
                                   "that name keeps its old content; the library here is unchanged.", this);
    return false;
}

//==============================================================================
// LOAD.
void LibClass::showLoadMenu()
{
    juce::PopupMenu menu;
    menu.addItem (loadFromLibraryFile, "From Library File");
    menu.addItem (loadFromProgramBankFile, "From Program Bank File");

    {
        auto& model = processor->model;
        const juce::ScopedLock sl (model.lock);

        for (int bank = 0; bank < MidiCntrState::numSynthBanks; ++bank)
        {
            if (bank % 4 == 0)
                menu.addSeparator();

            menu.addItem (loadFromSynthBank + bank, model.synthBanks[bank]->name);
        }
    }

    menu.addSeparator();
    menu.addItem (loadFromPresetBank, "Import from FX Preset Bank");

    // No choice (also when the window closed under the menu) ends here.
    const juce::Component::SafePointer<LibClass> self (this);
    const auto chosen = PopupMenuRunner::show (*this, menu, juce::PopupMenu::Options().withTargetComponent (getButton (libButLoadLibrary)));

    if (chosen >= loadFromSynthBank && chosen < loadFromSynthBank + MidiCntrState::numSynthBanks)
        stageSynthBank (chosen - loadFromSynthBank);
    else if (chosen == loadFromLibraryFile)
        list.stageLibraryFile();
    else if (chosen == loadFromProgramBankFile)
        list.stageProgramBankFile();
    else if (chosen == loadFromPresetBank)
        importPresetBank();
    else
        return;

    if (self == nullptr)   // closed under a file dialog
        return;

    // Into an empty library without a question.
    if (list.hasStagedRecords())
    {
        if (list.getNumRecords() == 0)
            list.commitStaged (false);
        else
            askQuestion ("Append Programs?", "CANCEL", "YES", "NO", textMsgImport, textMsgAskAppend);
    }

    // A file that gave nothing says why.
    if (! list.hasStagedRecords() && list.getRefusal().isNotEmpty())
        tellLater ("Nothing imported", list.getRefusal());

    updateButtons();
}

void LibClass::stageSynthBank (int bank)
{
    auto& model = processor->model;
    const juce::ScopedLock sl (model.lock);
    list.stageBank (*model.synthBanks[bank], Bank_Program::numSlots);
}

void LibClass::importPresetBank()
{
    // The host's 99 programs: the bank holds nothing past them.
    juce::MemoryBlock records;
    {
        auto& model = processor->model;
        const juce::ScopedLock sl (model.lock);
        records = ByteBlock::slice (model.programBank->data, 0, (size_t) Bank_Program::numSlots * LibraryRecords::recordSize);
    }

    list.stageRecords (records, 0);
}

//==============================================================================
// ADD CURRENT, RENAME, DELETE, CLEAR ALL.
void LibClass::askAddCurrent()
{
    auto& model = processor->model;
    juce::String name;
    int category = 0;
    {
        const juce::ScopedLock sl (model.lock);
        name = model.programBank->getCurrentProgramName().trimEnd();
        category = model.programBank->getCurrentCategory();
    }

    if (list.containsRecord (model.getEditBuffer()))
        askQuestion (name + alreadyInLibrary, {}, {}, "OK", textMsgInformation, textMsgPlain);
    else
        askText ("Program name:", name, category, "CANCEL", "OK", textMsgAddCurrent);
}

void LibClass::addCurrentProgram (const juce::String& text, int category)
{
    auto program = processor->model.getEditBuffer();
    program[(size_t) ProgramLayout::categoryOffset] = (char) juce::jlimit (0, 255, category);

    // Selecting the new row applies it, so the edit buffer takes the name and category given.
    list.addRecord (text.isEmpty() ? juce::String ("Untitled") : text, program);
    updateButtons();
}

void LibClass::askRename()
{
    if (! list.hasValidSelection())
        return;

    // The editor starts with the name as typed, without the blanks that pad it to 16.
    const auto record = list.getSelectedRecord();
    const auto name = LibraryRecords::getRecordName (list.libraryBlock, record);
    askText ("Rename " + name + ":", name.trimEnd(), LibraryRecords::getRecordCategory (list.libraryBlock, record),
             "CANCEL", "OK", textMsgRename);
}

void LibClass::renameSelected()
{
    const auto text = dialog->getText();

    if (text.isNotEmpty() && list.hasValidSelection())
    {
        const auto record = list.getSelectedRecord();
        list.renameRecord (record, text, dialog->getCategory());

        // The list shows the program where it now is: its category, with it
        // selected (not applied again: the sound being edited stays as it is).
        categorySelected (LibraryRecords::getRecordCategory (list.libraryBlock, record));
        list.showRecord (record);
    }

    updateButtons();
}

void LibClass::askDelete()
{
    if (list.hasValidSelection())
        askQuestion ("Delete " + LibraryRecords::getRecordName (list.libraryBlock, list.getSelectedRecord()) + " ?",
                     "CANCEL", "OK", {}, textMsgDelete, textMsgPlain);

    updateButtons();
}

void LibClass::clearAll()
{
    if (list.getNumRecords() > 0)
        askQuestion ("Save Current Library?", "CANCEL", "YES", "NO", textMsgClear, textMsgAskSave);
    else
        list.clearLibrary();

    updateButtons();
}
