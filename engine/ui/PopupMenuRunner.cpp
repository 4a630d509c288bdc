/*
 * Shows a popup menu inside a ModalLoop on its caller, drawn in the popup look, or lets the test
 * answerer pick an item instead.
 */
#include "PopupMenuRunner.h"
#include "ModalLoop.h"
#include "ParDes.h"

namespace
{
PopupMenuRunner::Answerer& answererForTesting()
{
    static PopupMenuRunner::Answerer answerer;
    return answerer;
}
}

namespace PopupMenuRunner
{
int show (juce::Component& caller, juce::PopupMenu menu, const juce::PopupMenu::Options& options)
{
    JUCE_ASSERT_MESSAGE_THREAD

    const ModalLoop loop (caller);
    int chosen = 0;

    if (auto& answerer = answererForTesting())
    {
        chosen = answerer (menu, options);
    }
    else
    {
        // The look-and-feel object lives until show returns, so it outlasts the menu shown
        // synchronously.
        const auto lookAndFeel = ParDes::makePopupLookAndFeel();
        menu.setLookAndFeel (lookAndFeel.get());
       #if JUCE_MODAL_LOOPS_PERMITTED
        chosen = menu.showMenu (options);
       #else
        jassertfalse;   // the plug-in's menus need a modal loop
       #endif
    }

    // The answer becomes 0 when the caller was deleted while the menu was showing.
    return loop.isCallerGone() ? 0 : chosen;
}

void setAnswererForTesting (Answerer answerer)
{
    answererForTesting() = std::move (answerer);
}
}
