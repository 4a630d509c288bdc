#pragma once

#include "DialogKeys.h"
#include "LibBut.h"
#include "TextField.h"

#include <juce_gui_basics/juce_gui_basics.h>

// What the librarian's two dialogs (the text-input dialog and the preset
// naming dialog) share: the dark page that covers their owner, the name
// editor at the top, a box that opens a menu on a press strictly inside it,
// and how an owner closes one. A dialog shown takes the keyboard focus (its
// editor when shown, else itself): Return presses its default button and
// Escape cancels, in the editor as in a question. Other keys go on to the parents.
class LibrarianDialog : public juce::Component,
                        public LibButListener,
                        private juce::FocusChangeListener
{
public:
    ~LibrarianDialog() override;

    // The owner shows the editor for a text and hides it for a question.
    void setEditorVisible (bool shouldBeVisible) { editor.setVisible (shouldBeVisible); }
    juce::String getText() const { return editor.getText(); }
    juce::TextEditor& getEditor() noexcept { return editor; }

    void mouseUp (const juce::MouseEvent&) override {}

    void libButEntered (LibBut*, int) override {}
    void libButExited (LibBut*, int) override {}

    // Hidden and parked off its owner's area.
    static void close (juce::Component& dialog);

protected:
    static constexpr int boxWidth = 280;

    LibrarianDialog();

    // Return presses the first of `returnButtons` that is shown, Escape the
    // first of `escapeButtons` that is shown.
    void answerKeysWith (std::initializer_list<LibBut*> returnButtons, std::initializer_list<LibBut*> escapeButtons);

    void fillBackground (juce::Graphics& g) const;

    // The editor centred at the top; a box of the editor's width centred at y.
    void layOutEditor();
    juce::Rectangle<int> centredBox (int y, int height) const noexcept;

    // A press on the box's border line is not inside.
    static bool isStrictlyInside (juce::Rectangle<int> box, juce::Point<int> point) noexcept;

    // A release that ends a press both strictly inside the box: the box's
    // menu opens then, once the press is over (a menu run inside the press
    // would leave the framework holding the button down when the window
    // closed under it).
    static bool isClickOn (juce::Rectangle<int> box, const juce::MouseEvent& release) noexcept;

    // The editor's text selected and focused when it is on screen, else the
    // dialog focused. Until the user presses the mouse or the dialog closes,
    // the keys stay the dialog's: when its window hands them to another of
    // its components, the dialog takes them back. The framework does that when
    // the window gets the focus back from another window (a file dialog that
    // just closed, another application) and gives it to what had it before.
    void takeFocus();

    TextField editor;

private:
    static bool pressFirstShown (const juce::Array<LibBut*>& buttons);

    void grabKeys();
    void keepKeys (bool shouldKeep);
    void globalFocusChanged (juce::Component* focused) override;
    void visibilityChanged() override;

    // Presses anywhere in the dialog's window; one that began after the keys
    // were taken leaves them where the user put them.
    struct PressWatcher : public juce::MouseListener
    {
        explicit PressWatcher (LibrarianDialog& d) : dialog (d) {}
        void mouseDown (const juce::MouseEvent& e) override;
        LibrarianDialog& dialog;
    };

    PressWatcher pressWatcher { *this };
    juce::Component::SafePointer<juce::Component> watchedWindow;
    juce::Time lastPressBeforeKeys;
    bool keepsKeys = false;

    juce::Array<LibBut*> returnButtons, escapeButtons;
    DialogKeys keys { *this, [this] { return pressFirstShown (returnButtons); }, [this] { return pressFirstShown (escapeButtons); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LibrarianDialog)
};
