/*
 * Tests the rename panel: a one-line editor with OK and Cancel buttons, placed where its owner
 * asks. Each test builds a RenameOnScreen, which puts the panel on a host component shown in a
 * real window. It routes both buttons to one listener named "owner", so clicks and keys become
 * "owner:<id>" entries in a log. Key tests first call focusEditor, because the editor only filters
 * keys once it has the focus. pumpUntil then runs the message loop until the panel's later answers
 * arrive.
 */
#include "RenameCnt.h"
#include "WidgetTestListeners.h"
#include "WindowTest.h"

#include <gtest/gtest.h>

using namespace WidgetTestListeners;

namespace
{
struct RenameOnScreen
{
    // The panel takes its top-left corner (10, 12) and its starting text; its size of 180 x 50
    // comes from the panel itself.
    explicit RenameOnScreen (const juce::String& text) : panel (10, 12, text)
    {
        // Large enough for the whole panel: its right edge is 10 + 180 = 190 and its bottom 12 +
        // 50 = 62.
        host.setSize (240, 90);
        host.addAndMakeVisible (panel);
        panel.okButton->addListener (&listener);
        panel.cancelButton->addListener (&listener);
    }

    // Gives the editor the keyboard focus, as a click on it does.
    bool focusEditor()
    {
        panel.editor->grabKeyboardFocus();
        // With a real window the focus can arrive after the call returns, so the test waits for
        // it. The false argument asks about the editor itself, not a child of it.
        return WindowTest::pumpUntil ([this] { return panel.editor->hasKeyboardFocus (false); });
    }

    void type (const juce::String& text)
    {
        // Each character goes in as its own key press with no modifiers, so the editor's length
        // limit sees them one by one, as when typing.
        for (auto character : text)
            WindowTest::keyPress (*panel.editor, juce::KeyPress ((int) character, {}, character));
    }

    juce::Component host;
    RenameCnt panel;
    Log log;
    // Declared after the log it writes into, so the log outlives it.
    ButtonListener listener { log, "owner" };
    // Declared last: the window is built once the host holds the panel and is destroyed before any
    // other member.
    WindowTest::OnScreen window { host };
};
}

TEST (RenameCnt, BuildsItsEditorAndButtonsWhereTheOwnerAsks)
{
    RenameOnScreen r ("Brass Pad");

    // The editor fills the top 24 px. Both buttons sit 26 px down and are 50 x 18, Cancel at the
    // left and OK at the right (130 + 50 = 180).
    EXPECT_EQ (r.panel.getBounds(), juce::Rectangle<int> (10, 12, 180, 50));
    EXPECT_EQ (r.panel.editor->getBounds(), juce::Rectangle<int> (0, 0, 180, 24));
    EXPECT_EQ (r.panel.okButton->getBounds(), juce::Rectangle<int> (130, 26, 50, 18));
    EXPECT_EQ (r.panel.cancelButton->getBounds(), juce::Rectangle<int> (0, 26, 50, 18));
    EXPECT_EQ (r.panel.okButton->getCaption(), "OK");
    EXPECT_EQ (r.panel.cancelButton->getCaption(), "Cancel");
    EXPECT_EQ (r.panel.editor->getText(), "Brass Pad");
    EXPECT_FALSE (r.panel.editor->isMultiLine());
}

TEST (RenameCnt, OkAndCancelReachTheOwnerWithTheirIds)
{
    RenameOnScreen r ("Brass Pad");

    WindowTest::click (*r.panel.okButton, { 25, 8 });
    WindowTest::click (*r.panel.cancelButton, { 25, 8 });

    // OK reports id 1111 and Cancel 1113, in the order they were clicked.
    EXPECT_EQ (r.log, (Log { "owner:1111", "owner:1113" }));
}

TEST (RenameCnt, TheEditorTakesAtMost16CharactersTypedOrPasted)
{
    RenameOnScreen r ("");
    ASSERT_TRUE (r.focusEditor());

    // The text has 19 characters; only the first 16 are kept, so the last three, "ngs", never
    // arrive.
    r.type ("Warm Analog Strings");
    EXPECT_EQ (r.panel.editor->getText(), "Warm Analog Stri");

    r.panel.editor->selectAll();
    juce::SystemClipboard::copyTextToClipboard ("0123456789ABCDEFGHIJ");
    // The command modifier is the paste shortcut; the 20 pasted characters replace the whole
    // selection and are cut to 16.
    WindowTest::keyPress (*r.panel.editor, juce::KeyPress ('v', juce::ModifierKeys::commandModifier, 0));
    EXPECT_EQ (r.panel.editor->getText(), "0123456789ABCDEF");
}

TEST (RenameCnt, AFocusedEditorSelectsAllSoTypingReplacesTheName)
{
    RenameOnScreen r ("Old Name");
    ASSERT_TRUE (r.focusEditor());

    // On focus, all of "Old Name" is selected, so the first typed key replaces it.
    r.type ("New");
    WindowTest::keyPress (*r.panel.editor, juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_EQ (r.panel.editor->getText(), "New") << "return starts no new line";
}

TEST (RenameCnt, ALongerTextFromTheOwnerIsKeptWhole)
{
    // No window or focus is needed: the 16-character limit only holds for typing and pasting, so a
    // 24-character starting text stays whole.
    RenameCnt panel (0, 0, "A name of twenty-four ch");
    EXPECT_EQ (panel.editor->getText(), "A name of twenty-four ch");
}

TEST (RenameCnt, ReturnPressesOkAndEscapeCancel)
{
    for (const auto [key, expected] : { std::pair { juce::KeyPress::returnKey, "owner:1111" },
                                        std::pair { juce::KeyPress::escapeKey, "owner:1113" } })
    {
        // A fresh panel for each key, so the log holds only that key's entry.
        RenameOnScreen r ("Bass");
        ASSERT_TRUE (r.focusEditor());

        WindowTest::keyPress (*r.panel.editor, juce::KeyPress (key));

        // The editor answers once the key's own handling is over.
        EXPECT_TRUE (WindowTest::pumpUntil ([&] { return ! r.log.empty(); }));
        EXPECT_EQ (r.log, (Log { expected }));
    }
}

// Shown, the panel holds the keyboard until OK or Cancel: another component
// of its window that takes the focus hands it back; another window keeps it.
TEST (RenameCnt, HoldsTheKeyboardAgainstTheRestOfItsWindow)
{
    RenameOnScreen r ("Bass");
    juce::Component other;
    other.setWantsKeyboardFocus (true);
    other.setBounds (200, 0, 30, 30);
    r.host.addAndMakeVisible (other);
    ASSERT_TRUE (r.focusEditor());

    other.grabKeyboardFocus();
    // The editor takes the focus back from a sibling in the same window.
    EXPECT_TRUE (WindowTest::pumpUntil ([&] { return r.panel.editor->hasKeyboardFocus (false); }));

    // Once hidden, the panel no longer reclaims the focus; pump (30) gives it time to try before
    // the check.
    r.panel.setVisible (false);
    other.grabKeyboardFocus();
    WindowTest::pump (30);
    EXPECT_TRUE (other.hasKeyboardFocus (false)) << "a hidden panel holds nothing";
}
