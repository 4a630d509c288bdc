/*
 * Holds the name editor and the key handling shared by the librarian's dialogs. Return and Escape,
 * in the editor or through DialogKeys, press the first shown button of the lists set by
 * answerKeysWith. takeFocus notes the press in progress and starts keepKeys. While keepKeys is on,
 * focus moved to another component of the same window is taken back. A newer mouse press, hiding
 * the dialog or destroying it turns keepKeys off.
 */
#include "LibrarianDialog.h"
#include "ArialFont.h"
#include "ProgramData.h"

namespace
{
const juce::Colour background { 0xff191919 };
constexpr int editorY = 64, editorHeight = 24;
}

LibrarianDialog::LibrarianDialog()
{
    editor.setMultiLine (false);
    editor.setFont (arialFont (16.0f, juce::Font::plain));
    editor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff2b292c));
    editor.setColour (juce::TextEditor::textColourId, juce::Colour (0xfff2f0f0));
    editor.setColour (juce::TextEditor::highlightColourId, juce::Colour (0xff4a6d80));
    editor.setColour (juce::TextEditor::outlineColourId, juce::Colour (0xff5a5a60));
    editor.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0xff2fd4ee));
    editor.setColour (juce::CaretComponent::caretColourId, juce::Colour (0xfff2f0f0));
    editor.setIndents (6, 3);

    // Both lambdas capture this, and the editor is a member, so neither outlives the dialog.
    editor.onReturnKey = [this] { pressFirstShown (returnButtons); };
    editor.onEscapeKey = [this] { pressFirstShown (escapeButtons); };

    // A program name as it is typed or pasted: at most 16 characters, each one a program name can hold.
    editor.setInputRestrictions (ProgramLayout::nameLength, programNameCharacters());
}

void LibrarianDialog::answerKeysWith (std::initializer_list<LibBut*> forReturn, std::initializer_list<LibBut*> forEscape)
{
    returnButtons = forReturn;
    escapeButtons = forEscape;
}

LibrarianDialog::~LibrarianDialog()
{
    // Unregisters from the Desktop and the watched window, which would otherwise hold pointers to
    // a destroyed dialog.
    keepKeys (false);
}

void LibrarianDialog::close (juce::Component& dialog)
{
    dialog.setVisible (false);
    dialog.setBounds (-100, -100, 50, 50);
}

void LibrarianDialog::fillBackground (juce::Graphics& g) const
{
    g.fillAll (background);
}

juce::Rectangle<int> LibrarianDialog::centredBox (int y, int height) const noexcept
{
    // A dialog 400 wide puts the box at x = (400 - 280) / 2 = 60.
    return { (getWidth() - boxWidth) / 2, y, boxWidth, height };
}

void LibrarianDialog::layOutEditor()
{
    editor.setBounds (centredBox (editorY, editorHeight));
}

bool LibrarianDialog::isStrictlyInside (juce::Rectangle<int> box, juce::Point<int> p) noexcept
{
    // Strict comparisons: for a box at x 10 of width 20, both x = 10 and x = 30 count as outside.
    return p.x > box.getX() && p.x < box.getRight() && p.y > box.getY() && p.y < box.getBottom();
}

bool LibrarianDialog::isClickOn (juce::Rectangle<int> box, const juce::MouseEvent& release) noexcept
{
    // The press and the release must both fall inside, so a drag that starts or ends outside the
    // box does not count.
    return isStrictlyInside (box, release.getMouseDownPosition()) && isStrictlyInside (box, release.getPosition());
}

void LibrarianDialog::takeFocus()
{
    // The press in progress (the one that asked the question) is no choice of the user's.
    lastPressBeforeKeys = juce::Desktop::getInstance().getMainMouseSource().getLastMouseDownTime();
    // A dialog that is not on screen keeps no keys.
    keepKeys (isShowing());
    grabKeys();

    if (editor.isShowing())
        editor.selectAll();
}

void LibrarianDialog::grabKeys()
{
    if (editor.isShowing())
        editor.grabKeyboardFocus();
    else if (isShowing())
        grabKeyboardFocus();
}

void LibrarianDialog::keepKeys (bool shouldKeep)
{
    // Makes repeated calls do nothing, so a listener is never registered twice.
    if (shouldKeep == keepsKeys)
        return;

    keepsKeys = shouldKeep;

    // The SafePointer is null when the old window is already gone, and then there is nothing to
    // detach.
    if (watchedWindow != nullptr)
        watchedWindow->removeMouseListener (&pressWatcher);

    watchedWindow = nullptr;

    if (keepsKeys)
    {
        juce::Desktop::getInstance().addFocusChangeListener (this);
        watchedWindow = getTopLevelComponent();
        // The true argument also makes the watcher hear presses on every child of the window.
        watchedWindow->addMouseListener (&pressWatcher, true);
    }
    else
    {
        juce::Desktop::getInstance().removeFocusChangeListener (this);
    }
}

void LibrarianDialog::globalFocusChanged (juce::Component* focused)
{
    if (! keepsKeys || ! isShowing())
        return;

    // Focus in another window is that window's; in this one, the keys come back.
    if (focused != nullptr && focused != this && ! isParentOf (focused)
         && focused->getTopLevelComponent() == getTopLevelComponent())
        grabKeys();
}

void LibrarianDialog::visibilityChanged()
{
    if (! isVisible())
        keepKeys (false);
}

void LibrarianDialog::PressWatcher::mouseDown (const juce::MouseEvent& e)
{
    // The press that opened the dialog has a time no later than lastPressBeforeKeys, so it is
    // ignored; only a later press gives up the keys.
    if (e.mouseDownTime > dialog.lastPressBeforeKeys)
        dialog.keepKeys (false);
}

// The answer may close or delete the dialog: nothing here is touched after it.
bool LibrarianDialog::pressFirstShown (const juce::Array<LibBut*>& buttons)
{
    // Checks the buttons in the order they were given and presses only the first visible one;
    // returns false when none is visible.
    for (auto* button : buttons)
    {
        if (button->isVisible())
        {
            button->notifyClicked();
            return true;
        }
    }

    return false;
}
