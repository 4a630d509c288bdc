#pragma once

#include "LibBut.h"

#include <juce_gui_basics/juce_gui_basics.h>

// What the librarian's two dialogs (the text-input dialog and the preset
// naming dialog) share: the dark page that covers their owner, the name
// editor at the top (Return in it answers as the OK button, Escape as the
// button in the Cancel place), a box that opens a menu on a press strictly
// inside it, and how an owner closes one. Keys not used go on to the parents.
class LibrarianDialog : public juce::Component,
                        public LibButListener
{
public:
    ~LibrarianDialog() override;

    // The owner shows the editor for a text and hides it for a question.
    void setEditorVisible (bool shouldBeVisible) { editor.setVisible (shouldBeVisible); }
    juce::String getText() const { return editor.getText(); }
    juce::TextEditor& getEditor() noexcept { return editor; }

    void mouseUp (const juce::MouseEvent&) override {}
    bool keyPressed (const juce::KeyPress&) override { return false; }

    void libButEntered (LibBut*, int) override {}
    void libButExited (LibBut*, int) override {}

    // Hidden and parked off its owner's area.
    static void close (juce::Component& dialog);

protected:
    static constexpr int boxWidth = 280;

    LibrarianDialog();

    // Return in the editor presses the OK button, Escape the one in the Cancel place, when shown.
    void answerKeysWith (LibBut& okButton, LibBut& cancelButton);

    void fillBackground (juce::Graphics& g) const;

    // The editor centred at the top; a box of the editor's width centred at y.
    void layOutEditor();
    juce::Rectangle<int> centredBox (int y, int height) const noexcept;

    // A press on the box's border line is not inside.
    static bool isStrictlyInside (juce::Rectangle<int> box, juce::Point<int> point) noexcept;

    // The editor's text selected and focused, when it is on screen.
    void focusEditor();

    juce::TextEditor editor;

private:
    static void pressIfShown (LibBut& button);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LibrarianDialog)
};
