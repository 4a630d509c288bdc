#include "LibClass.h"
#include "ArialFont.h"
#include "DialogLook.h"
#include "LibraryRecords.h"
#include "ParDes.h"
#include "SettingsFiles.h"
#include "VarnixAudioProcessor.h"

namespace
{
struct ButtonSpec
{
    const char* caption;
    int id;
    const char* helpText;
    int y;                 // from the top, or from the bottom when negative
};

// In this order; DONE is the last button.
const ButtonSpec buttonTable[] {
    { "LOAD", libButLoadLibrary, "Load Library or Bank Files", 10 },
    { "SAVE", libButSave, "Save Library File", 50 },
    { "CLEAR ALL", libButClearAll, "Remove all items from Library", 90 },
    { "RENAME", libButRename, "Rename selected program in the Library", -130 },
    { "DELETE", libButDelete, "Delete selected program from the Library", -170 },
    { "ADD CURRENT", libButAddCurrent, "Add the current program to the Library", -210 },
    { "DONE", libButOk, "", -40 }
};

const juce::Colour helpTextColour { 0xffcebdbd };
const juce::Colour separatorColour { 0xff0a0a0a };

void setVisibleIfDifferent (juce::Component* c, bool visible)
{
    if (c != nullptr && c->isVisible() != visible)
        c->setVisible (visible);
}
}

LibClass::LibClass (VarnixAudioProcessor* p)
    : processor (p),
      categoryLabel (16.0f, backgroundColour, juce::Font::bold, juce::Justification::centredLeft)
{
    list.addListener (this);
    list.rowHeight = 34;
    list.numberFontHeight = 14;
    list.nameFontHeight = 15;
    list.categoryFontHeight = 12;
    list.backgroundColour = backgroundColour;
    addAndMakeVisible (list);

    for (const auto& spec : buttonTable)
    {
        auto* button = buttons.add (new LibBut (spec.caption, spec.id, 12.0f));
        addAndMakeVisible (button);
        button->helpText = spec.helpText;
        button->addListener (this);
    }

    setSize (500, 600);
    updateButtons();

    categoryChooser.addListener (this);
    categoryChooser.layoutButtons();
    categoryChooser.setBounds (400, 140, 440, 380);
    addAndMakeVisible (categoryChooser);

    categoryLabel.setBounds (400, 16, 200, 20);
    addAndMakeVisible (categoryLabel);

    helpLabel.setFont (arialFont (15.0f, juce::Font::plain));
    helpLabel.setJustificationType (juce::Justification::centredLeft);
    helpLabel.setEditable (false);
    helpLabel.setColour (juce::Label::textColourId, helpTextColour);
    helpLabel.setSize (400, 24);
    addAndMakeVisible (helpLabel);
}

LibClass::~LibClass()
{
    // No window is left to tell of a failure here: the write is safe, and an
    // empty library writes nothing, so the default file keeps its last library.
    list.saveLibrary (SettingsFiles::getLibraryFile());
    list.removeListener (this);
}

void LibClass::loadDefaultLibrary()
{
    list.loadDefaultLibrary();
}

LibBut* LibClass::getButton (int id) const noexcept
{
    for (auto* button : buttons)
        if (button->getId() == id)
            return button;

    return nullptr;
}

//==============================================================================
void LibClass::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
    g.setColour (separatorColour);
    g.fillRect (0, 4, getWidth(), 2);
}

void LibClass::resized()
{
    const auto w = getWidth(), h = getHeight();

    list.rowsWidth = 302;
    list.setBounds (20, 10, 334, 510);

    for (int i = 0; i < buttons.size(); ++i)
    {
        const auto y = buttonTable[i].y;
        buttons[i]->setPosition (w - 120, y >= 0 ? y : h + y);
    }

    updateButtons();
    helpLabel.setBounds (400, h - 30, 400, 24);

    if (dialog != nullptr && dialog->isVisible())
        dialog->setBounds (getLocalBounds());
}

void LibClass::updateButtons()
{
    const auto hasRows = list.getNumRows() > 0;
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
    switch (id)
    {
        case libButLoadLibrary: showLoadMenu(); break;
        case libButSave:        saveLibraryAsked(); updateButtons(); break;
        case libButClearAll:    clearAll(); break;
        case libButRename:      askRename(); break;
        case libButDelete:      askDelete(); break;
        case libButAddCurrent:  askAddCurrent(); break;
        default: break;   // DONE: the window closes itself
    }
}

void LibClass::libButEntered (LibBut* sender, int)
{
    helpLabel.setText (sender->helpText, juce::dontSendNotification);
}

void LibClass::libButExited (LibBut*, int)
{
    helpLabel.setText ({}, juce::dontSendNotification);
}

//==============================================================================
void LibClass::qmsFileChanged (int code, int value)
{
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
    VarnixAudioProcessor::makeProgramStateChunk (LibraryRecords::recordAt (list.libraryBlock, list.getSelectedRecord()),
                                                 chunk);
    processor->setCurrentProgramStateInformation (chunk.getData(), (int) chunk.getSize());
    updateButtons();
}

void LibClass::categorySelected (int index)
{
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
