/*
 * Builds the library page and keeps it in step with its list. The constructor wires the list and
 * the category chooser to the page. Each list change updates the buttons and applies the selected
 * record to the processor as the program being edited. Choosing a category filters the list. On
 * deletion the page hands its record block and baseline to the model's library store.
 * libButClicked dispatches each button to its workflow.
 */
#include "LibClass.h"
#include "LibraryRecords.h"
#include "ParDes.h"
#include "VarnixAudioProcessor.h"

namespace
{
// In this order; DONE is the last button.
const LibrarianPage::ButtonSpec buttonTable[] {
    { "LOAD", libButLoadLibrary, "Load Library or Bank Files", 10 },
    { "SAVE", libButSave, "Save Library File", 50 },
    { "CLEAR ALL", libButClearAll, "Remove all items from Library", 90 },
    { "RENAME", libButRename, "Rename selected program in the Library", -130 },
    { "DELETE", libButDelete, "Delete selected program from the Library", -170 },
    { "ADD CURRENT", libButAddCurrent, "Add the current program to the Library", -210 },
    { "DONE", libButOk, "", -40 }
};
}

LibClass::LibClass (VarnixAudioProcessor* p)
    : LibrarianPage (buttonTable, (int) std::size (buttonTable)),
      processor (p),
      categoryLabel (16.0f, backgroundColour, juce::Font::bold, juce::Justification::centredLeft)
{
    list.addListener (this);
    setUpList (list);

    setSize (500, 600);
    // Run after the list is set up, so SAVE, CLEAR ALL, RENAME and DELETE start hidden while the
    // list is empty and nothing is selected.
    updateButtons();

    categoryChooser.addListener (this);
    categoryChooser.layoutButtons();
    categoryChooser.setBounds (400, 140, 440, 380);
    addAndMakeVisible (categoryChooser);

    categoryLabel.setBounds (400, 16, 200, 20);
    addAndMakeVisible (categoryLabel);

    addAndMakeVisible (helpLabel);
}

LibClass::~LibClass()
{
    // The model writes the library off the message thread, and only when it
    // changed; what fails is told on the main window's status line.
    list.removeListener (this);
    // The listener is removed first, so nothing the list does during teardown calls back into a
    // page that is being destroyed.
    processor->model.library.keep (list.libraryBlock.release(), list.getBaseline());
}

void LibClass::loadDefaultLibrary()
{
    auto opened = processor->model.library.open();
    // The records are taken even when a message comes back; the message is only shown to the user
    // later.
    list.takeLibrary (std::move (opened.records), std::move (opened.baseline));

    if (opened.message.isNotEmpty())
        tellLater ("Library file", opened.message);
}

//==============================================================================
void LibClass::resized()
{
    layOutChildren (list);
    updateButtons();

    if (dialog != nullptr && dialog->isVisible())
        dialog->setBounds (getLocalBounds());
}

void LibClass::updateButtons()
{
    const auto hasRows = list.getNumRows() > 0;
    // SAVE and CLEAR ALL need at least one row, while RENAME and DELETE need a valid selection.
    setVisibleIfDifferent (getButton (libButSave), hasRows);
    setVisibleIfDifferent (getButton (libButClearAll), hasRows);
    setVisibleIfDifferent (getButton (libButRename), list.hasValidSelection());
    setVisibleIfDifferent (getButton (libButDelete), list.hasValidSelection());
}

void LibClass::mouseDown (const juce::MouseEvent& e)
{
    // A press on the page itself shows the category last chosen.
    if (e.eventComponent == this)
        categorySelected (list.filterCategory);
}

//==============================================================================
void LibClass::libButClicked (LibBut*, int id)
{
    const juce::Component::SafePointer<LibClass> self (this);   // the save dialog may outlive the window

    switch (id)
    {
        case libButLoadLibrary: showLoadMenu(); break;
        // updateButtons runs only if the page survived the save, because the window can close
        // while the save dialog is open.
        case libButSave:        saveLibraryAsked(); if (self != nullptr) updateButtons(); break;
        case libButClearAll:    clearAll(); break;
        case libButRename:      askRename(); break;
        case libButDelete:      askDelete(); break;
        case libButAddCurrent:  askAddCurrent(); break;
        default: break;   // DONE: the window closes itself
    }
}

//==============================================================================
void LibClass::qmsFileChanged (int code, int value)
{
    // Counts are recomputed only for this one notification. Every change, though, updates the
    // buttons and applies the selection, so selecting a row makes it the program being edited.
    if (code == QmsFile::categoriesCounted && value == QmsFile::countedValue)
        refreshCounts();

    updateButtons();
    applySelected();
}

void LibClass::refreshCounts()
{
    for (int c = 0; c < ProgramLayout::numCategories; ++c)
    {
        const auto count = list.getCategoryCount (c);
        categoryChooser.setCountText (c, count > 0 ? juce::String (count) : juce::String());
    }

    categoryChooser.setCountText (CatContainer::listAllIndex, "Size: " + juce::String (list.getNumRecords()));
}

void LibClass::qmsFileDoubleClicked (int, int)
{
    // The press has applied the program; the double-click closes the window as DONE does.
    getDoneButton().notifyClicked();
}

void LibClass::applySelected()
{
    if (! list.hasValidSelection())
        return;

    juce::MemoryBlock chunk;
    // The selection was checked just above, so recordAt gets a valid record index here.
    VarnixAudioProcessor::makeProgramStateChunk (LibraryRecords::recordAt (list.libraryBlock, list.getSelectedRecord()),
                                                 chunk);
    processor->setCurrentProgramStateInformation (chunk.getData(), (int) chunk.getSize());

    // The current host program's slot took the record, and its name.
    processor->programNamesChanged();
    updateButtons();
}

void LibClass::categorySelected (int index)
{
    // filterCategory is left unchanged here. So after choosing category 3 and then listing all, a
    // press on the page calls categorySelected (3) and shows that category again.
    if (index == CatContainer::listAllIndex)
    {
        categoryLabel.setText ({});
        list.rebuildIndex (QmsFile::allRecords);
    }
    else
    {
        categoryLabel.setText (ParDes::categoryName (index));
        list.filterCategory = index;
        list.rebuildIndex (QmsFile::filterCategoryRecords);
    }

    updateButtons();
}
