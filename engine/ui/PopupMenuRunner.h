#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Runs every popup menu of the plug-in: synchronously on the message thread,
// in the popup colours (black, white text, grey highlight), returning the
// chosen item id or 0 when dismissed. The caller is the component the menu
// is shown for: when the window closed under the menu and took the caller
// with it, the answer is 0 (see ModalLoop). Tests answer the menus instead
// of a person; they see each menu whole.
namespace PopupMenuRunner
{
int show (juce::Component& caller, juce::PopupMenu menu, const juce::PopupMenu::Options& options = {});

// An answer to a menu: the item id to return (0 = dismissed).
using Answerer = std::function<int (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options)>;

// An empty function brings back the real menus.
void setAnswererForTesting (Answerer answerer);
}
