#pragma once

#include "LibBut.h"
#include "ProgramRowList.h"

#include <juce_gui_basics/juce_gui_basics.h>

// What the librarian window's two pages (the library and the preset bank)
// share: their column of buttons at the right edge, given as a table, the
// last of which is DONE; the help line that shows what the button under the
// mouse does; and their background with the line along the top.
class LibrarianPage : public juce::Component,
                      public LibButListener
{
public:
    struct ButtonSpec
    {
        const char* caption;
        int id;
        const char* helpText;
        int y;                    // from the top, or from the bottom when negative
        bool shown = true;        // false: parked left of the page, never shown
    };

    ~LibrarianPage() override;

    LibBut* getButton (int id) const noexcept;
    LibBut& getDoneButton() const noexcept { return *buttons.getLast(); }
    juce::String getHelpText() const { return helpLabel.getText(); }

    void paint (juce::Graphics&) override;

    void libButEntered (LibBut* sender, int id) override;
    void libButExited (LibBut* sender, int id) override;

    // The librarian's help lines: font height 15, left-justified, a light rose grey.
    static void styleHelpLabel (juce::Label& label);

    juce::Colour backgroundColour { 0xff373535 };

protected:
    // The buttons in the table's order, each with its help text and this page as listener.
    LibrarianPage (const ButtonSpec* table, int numButtons);

    // The page's list: its row metrics, fonts and colours, on the page's background.
    void setUpList (ProgramRowList& list);

    // The list at the left, 15 rows high; the buttons 120 px from the right
    // edge; the help line at the bottom.
    void layOutChildren (ProgramRowList& list);

    static void setVisibleIfDifferent (juce::Component* component, bool visible);

    // Tells the user what became of a file, in a message shown once the
    // action that asked for it has returned (so nothing of the action runs
    // while, or after, the window closes under the message); not at all when
    // the page is gone by then.
    void tellLater (const juce::String& title, const juce::String& message);

    juce::OwnedArray<LibBut> buttons;
    juce::Label helpLabel;

private:
    const ButtonSpec* table;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LibrarianPage)
};
