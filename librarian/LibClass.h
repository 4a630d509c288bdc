#pragma once

#include "CatContainer.h"
#include "LibrarianPage.h"
#include "QmsFile.h"
#include "SimpleLabel.h"
#include "TextInputCont.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class VarnixAudioProcessor;

// The librarian's "LIBRARY" page: the library list with its store, the
// category chooser with the counts, the name of the category shown, a help
// line, the buttons LOAD, SAVE, CLEAR ALL, RENAME, DELETE, ADD CURRENT and
// DONE, and the question and text dialog. It runs the library workflows:
// imports from files, synth banks and the preset bank with the append or
// replace question, saving, clearing, renaming, deleting, adding the program
// being edited, and making a library program the program being edited by
// selecting it (through the processor's program-state operation: nothing is
// sent to the synthesizer). Writes the library to the default library file
// when it is deleted. Message thread only.
class LibClass : public LibrarianPage,
                 public textmsgListener,
                 public QmsFileListener,
                 public CatListener
{
public:
    // The LOAD menu's items.
    enum LibraryLoadMenuId
    {
        loadFromSynthBank = 100,      // + bank 0..7
        loadFromLibraryFile = 200,
        loadFromProgramBankFile = 300,
        loadFromPresetBank = 777
    };

    explicit LibClass (VarnixAudioProcessor* processor);
    ~LibClass() override;

    // Once, when the page is first shown: the default library file's records, all shown.
    void loadDefaultLibrary();

    QmsFile& getList() noexcept { return list; }
    CatContainer& getCategoryChooser() noexcept { return categoryChooser; }
    TextInputCont* getDialog() const noexcept { return dialog.get(); }
    const juce::String& getCategoryLabelText() const noexcept { return categoryLabel.getText(); }

    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;

    void libButClicked (LibBut* sender, int id) override;

    void textMsgOk (int context, int kind) override;
    void textMsgNo (int context, int kind) override;
    void textMsgCancel (int context, int kind) override;

    void qmsFileChanged (int code, int value) override;
    void qmsFileDoubleClicked (int, int) override;

    void categorySelected (int index) override;

private:
    void updateButtons();
    void askQuestion (const juce::String& message, const juce::String& cancelCaption, const juce::String& okCaption,
                      const juce::String& noCaption, int context, int kind);
    void askText (const juce::String& message, const juce::String& editorText, int category,
                  const juce::String& cancelCaption, const juce::String& okCaption, int context);
    void showDialog (bool withEditor);
    void closeDialog();
    void showLoadMenu();
    void stageSynthBank (int bank);
    void importPresetBank();
    void applySelected();
    void askAddCurrent();
    void addCurrentProgram (const juce::String& text, int category);
    void askRename();
    void renameSelected();
    void askDelete();
    void clearAll();
    void refreshCounts();

    // SAVE, or the save before an import replaces the library or before it is
    // cleared. False only when the file could not be written; the user is told.
    bool saveLibraryAsked();

    VarnixAudioProcessor* processor;
    std::unique_ptr<TextInputCont> dialog;
    QmsFile list;
    CatContainer categoryChooser;
    SimpleLabel categoryLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LibClass)
};
