/*
 * Builds every child in the constructor but only sizes them there; layout must be called before
 * the dialog is placed. Clicks on a bank button refill the grid from that bank, and a selection in
 * the grid moves the display's slot. editName creates the rename panel and closeRenamePanel
 * destroys it; while the panel exists, its OK and Cancel clicks are checked before the bank
 * buttons. The model is read once, under its lock, for the display's texts.
 */
#include "WriteSnd.h"

#include "MidiCntrState.h"
#include "ParDes.h"
#include "ProgramData.h"

namespace
{
namespace Geometry
{
constexpr int buttonWidth = 70, buttonHeight = 18;
constexpr int bankButtonX = 102, bankButtonY = 80, bankButtonStep = 36;
const juce::Rectangle<int> displayArea { 202, 18, 217, 46 };
constexpr int gridX = 202, gridY = 74, gridWidth = 350, gridRowHeight = 46, gridSpare = 80;
constexpr int gridScrollBarWidth = 32;
// CANCEL and WRITE are placed by their distance above the grid's bottom edge, so they follow the
// grid's height.
constexpr int buttonX = 582, cancelAboveGridEnd = 54, writeAboveGridEnd = 18;
constexpr juce::Point<int> renameOffset { 72, 10 };
}

// Cuts the text to the program name length and pads it with spaces to exactly that length: a short
// name gets trailing spaces and a long one loses its tail.
juce::String fixedLengthName (const juce::String& text)
{
    return text.substring (0, ProgramLayout::nameLength).paddedRight (' ', ProgramLayout::nameLength);
}
}

WriteSnd::WriteSnd (MidiCntrState* modelToUse, int bank, int program, const juce::String& programName, int category)
    : model (modelToUse), name (programName)
{
    setBufferedToImage (true);

    // The bank buttons all have id 0 and are told apart by their index in bankButtons, which
    // qmsbutClicked passes to the grid as the bank: the button labelled BANK U1 is index 0.
    for (int n = 1; n <= numBankButtons; ++n)
    {
        auto* button = bankButtons.add (new QmsBut ("BANK U" + juce::String (n), 0, qmsButLight));
        addAndMakeVisible (button);
        button->addListener (this);
    }

    writeButton = std::make_unique<QmsBut> ("WRITE", buttonId, qmsButDark);
    cancelButton = std::make_unique<QmsBut> ("CANCEL", buttonId, qmsButDark);
    addAndMakeVisible (*writeButton);
    addAndMakeVisible (*cancelButton);

    grid = std::make_unique<QmsGrid> (model);
    addAndMakeVisible (*grid);
    grid->addListener (this);
    grid->setColumnWidths ({ 50, 140, 100, 0 });
    grid->setStandardLayout();
    grid->setStandardColours();
    grid->scrollBarWidth = Geometry::gridScrollBarWidth;
    grid->fillRows (0, bank);

    display = std::make_unique<LCD_Comp>();
    addAndMakeVisible (*display);
    juce::String abText, arpTag;

    // For an invalid bank, abText and arpTag stay empty and synthBanks is not indexed. The lock
    // holds the slot data steady while both texts are read.
    if (MidiCntrState::isValidBank (bank))
    {
        const juce::ScopedLock sl (model->lock);
        const auto& slots = *model->synthBanks[bank];
        abText = slots.getAbModeText (program);
        arpTag = slots.getArpIndicator (program);
    }

    display->showProgram (bank, program, category, programName, ParDes::categoryName (category), abText, arpTag);

    // setup gives each button only its size; layout sets the positions.
    for (auto* button : bankButtons)
        button->setup (0, 0, Geometry::buttonWidth, Geometry::buttonHeight, true);

    cancelButton->setup (0, 0, Geometry::buttonWidth, Geometry::buttonHeight, true);
    writeButton->setup (0, 0, Geometry::buttonWidth, Geometry::buttonHeight, true);
}

WriteSnd::~WriteSnd() = default;

void WriteSnd::layout (int y, int width, int height)
{
    using namespace Geometry;

    for (int i = 0; i < bankButtons.size(); ++i)
        bankButtons[i]->setBounds (bankButtonX, bankButtonY + bankButtonStep * i, buttonWidth, buttonHeight);

    display->setBounds (displayArea);
    display->repaint();
    display->setVisible (true);

    // The grid shows only whole rows. With height 600, (600 - 80) / 46 = 11 rows, which is 506 px;
    // CANCEL then sits at 74 + 506 - 54 = 526 and WRITE at 74 + 506 - 18 = 562.
    const int gridHeight = ((height - gridSpare) / gridRowHeight) * gridRowHeight;
    grid->setBounds (gridX, gridY, gridWidth, gridHeight);
    grid->setVisible (true);

    cancelButton->setBounds (buttonX, gridY + gridHeight - cancelAboveGridEnd, buttonWidth, buttonHeight);
    writeButton->setBounds (buttonX, gridY + gridHeight - writeAboveGridEnd, buttonWidth, buttonHeight);

    setBounds (0, y, width, height);
}

void WriteSnd::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff141414));
}

void WriteSnd::editName (const juce::String& newName)
{
    // The name takes the cut text at once. OK later replaces it through setProgramName, and Cancel
    // keeps this cut version.
    name = newName.substring (0, ProgramLayout::nameLength);

    // A second call replaces an open panel, because reassigning renamePanel destroys the old one.
    // The editor gets the name without its trailing padding.
    renamePanel = std::make_unique<RenameCnt> (display->getX() + Geometry::renameOffset.x,
                                               display->getY() + Geometry::renameOffset.y,
                                               name.trimEnd());
    renamePanel->setVisible (true);
    addAndMakeVisible (*renamePanel);
    renamePanel->okButton->addListener (this);
    renamePanel->cancelButton->addListener (this);
    renamePanelShown = true;
    renamePanel->focusEditor();
}

void WriteSnd::setProgramName (const juce::String& newText)
{
    name = fixedLengthName (newText);
    display->name = newText;
    display->repaint();
}

void WriteSnd::qmsbutClicked (QmsBut* sender)
{
    // While the panel is open its two buttons are checked first; any other sender falls through to
    // the bank buttons.
    if (renamePanelShown && renamePanel != nullptr)
    {
        if (sender == renamePanel->okButton.get())
        {
            // The editor's text may be longer than a name. setProgramName cuts it for name, but
            // the display gets it whole.
            setProgramName (renamePanel->editor->getText());
            closeRenamePanel();
            return;
        }

        if (sender == renamePanel->cancelButton.get())
        {
            closeRenamePanel();
            return;
        }
    }

    // WRITE and CANCEL are not in bankButtons, so indexOf gives -1 and they are left to the owner.
    if (const auto index = bankButtons.indexOf (sender); index >= 0)
        grid->fillRows (0, index);
}

void WriteSnd::gridChanged (QmsGrid* sender)
{
    // Only the dialog's own grid moves the display's slot.
    if (sender == grid.get())
        display->setSlot (grid->selectedBank, grid->selectedProgram);
}

void WriteSnd::closeRenamePanel()
{
    // Called from the panel's own button: the button's click handling is done
    // with the panel by the time it returns here, as no other listener follows.
    renamePanel->setVisible (false);
    renamePanel.reset();
    renamePanelShown = false;
}
