/*
 * Builds a page's buttons from its table, places them beside the page's list, and keeps the help
 * line in step with the button under the mouse. The table pointer is kept and read again at each
 * layout, so the table must outlive the page. Layout pairs button i with table entry i, so the
 * buttons must stay in the table's order.
 */
#include "LibrarianPage.h"
#include "ArialFont.h"
#include "MessageBoxRunner.h"

namespace
{
const juce::Colour helpTextColour { 0xffcebdbd };
const juce::Colour separatorColour { 0xff0a0a0a };
constexpr int buttonsFromRight = 120;
}

LibrarianPage::LibrarianPage (const ButtonSpec* buttonTable, int numButtons) : table (buttonTable)
{
    // Each button carries the id from its table entry, so getButton finds it by id, whatever its
    // place in the column.
    for (int i = 0; i < numButtons; ++i)
    {
        auto* button = buttons.add (new LibBut (table[i].caption, table[i].id, 12.0f));
        addAndMakeVisible (button);
        button->helpText = table[i].helpText;
        button->addListener (this);
    }

    // The label is only styled here and not added as a child; each page adds it itself.
    styleHelpLabel (helpLabel);
}

LibrarianPage::~LibrarianPage() = default;

void LibrarianPage::styleHelpLabel (juce::Label& label)
{
    label.setFont (arialFont (15.0f, juce::Font::plain));
    label.setJustificationType (juce::Justification::centredLeft);
    label.setEditable (false);
    label.setColour (juce::Label::textColourId, helpTextColour);
    label.setSize (400, 24);
}

LibBut* LibrarianPage::getButton (int id) const noexcept
{
    for (auto* button : buttons)
        if (button->getId() == id)
            return button;

    return nullptr;
}

void LibrarianPage::setUpList (ProgramRowList& list)
{
    list.rowHeight = 34;
    list.numberFontHeight = 14;
    list.nameFontHeight = 15;
    list.categoryFontHeight = 12;
    list.backgroundColour = backgroundColour;
    addAndMakeVisible (list);
}

void LibrarianPage::layOutChildren (ProgramRowList& list)
{
    const auto w = getWidth(), h = getHeight();

    list.rowsWidth = 302;
    list.setBounds (20, 10, 334, 15 * list.rowHeight);

    for (int i = 0; i < buttons.size(); ++i)
    {
        const auto& spec = table[i];
        // A hidden button goes to the mirrored x. On a 500-px page a shown button stands at x 380
        // and a hidden one at -380, off the page's left edge.
        const auto x = spec.shown ? w - buttonsFromRight : -(w - buttonsFromRight);
        // A negative y counts from the bottom: y -40 on a 600-px page gives 560.
        buttons[i]->setPosition (x, spec.y >= 0 ? spec.y : h + spec.y);
    }

    helpLabel.setBounds (400, h - 30, 400, 24);
}

void LibrarianPage::setVisibleIfDifferent (juce::Component* component, bool visible)
{
    if (component != nullptr && component->isVisible() != visible)
        component->setVisible (visible);
}

void LibrarianPage::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
    g.setColour (separatorColour);
    g.fillRect (0, 4, getWidth(), 2);
}

void LibrarianPage::libButEntered (LibBut* sender, int)
{
    helpLabel.setText (sender->helpText, juce::dontSendNotification);
}

void LibrarianPage::libButExited (LibBut*, int)
{
    helpLabel.setText ({}, juce::dontSendNotification);
}

void LibrarianPage::tellLater (const juce::String& title, const juce::String& message)
{
    // The safe pointer turns null once the page is deleted, so the message is then dropped instead
    // of being shown for a page that is gone.
    juce::MessageManager::callAsync ([page = juce::Component::SafePointer<LibrarianPage> (this), title, message]
    {
        if (page != nullptr)
            MessageBoxRunner::showMessage (title, message, page.getComponent());
    });
}
