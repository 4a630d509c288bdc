/*
 * Gives the librarian's dialogs one look for the name editor, one way to focus it and one way to
 * close a dialog.
 */
#include "DialogLook.h"
#include "ArialFont.h"

namespace DialogLook
{
void styleNameEditor (juce::TextEditor& editor)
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
}

void focusNameEditor (juce::TextEditor& editor)
{
    // The editor takes the focus only while it is on screen; otherwise nothing is done.
    if (editor.isShowing())
    {
        editor.grabKeyboardFocus();
        editor.selectAll();
    }
}

void close (juce::Component& dialog)
{
    dialog.setVisible (false);
    // Besides hiding it, moves it to negative coordinates so its bounds no longer overlap its
    // owner's area.
    dialog.setBounds (-100, -100, 50, 50);
}
}
