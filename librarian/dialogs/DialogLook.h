#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// What the librarian's two dialogs share: their background, the name editor's
// look, and how an owner closes one.
namespace DialogLook
{
inline const juce::Colour background { 0xff191919 };
constexpr int editorWidth = 280, editorY = 64, editorHeight = 24;

// Single line, font height 16, light text on a dark field.
void styleNameEditor (juce::TextEditor& editor);

// Gives the editor the keyboard focus with its text selected, when it is on screen.
void focusNameEditor (juce::TextEditor& editor);

// Hidden and parked off its owner's area.
void close (juce::Component& dialog);
}
