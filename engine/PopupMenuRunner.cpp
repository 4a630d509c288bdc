/*
 * Shows a popup menu modally in the plug-in's popup look and feel and returns the chosen item's
 * result; while a test answerer is set, it answers instead and no menu appears.
 */
#include "PopupMenuRunner.h"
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
int show (juce::PopupMenu menu, const juce::PopupMenu::Options& options)
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (auto& answerer = answererForTesting())
        return answerer (menu, options);

    // Kept in this scope so the look and feel outlives the modal showMenu call, which draws with
    // it until the menu closes.
    const auto lookAndFeel = ParDes::makePopupLookAndFeel();
    menu.setLookAndFeel (lookAndFeel.get());
   #if JUCE_MODAL_LOOPS_PERMITTED
    return menu.showMenu (options);
   #else
    jassertfalse;   // the plug-in's menus need a modal loop
    return 0;
   #endif
}

void setAnswererForTesting (Answerer answerer)
{
    answererForTesting() = std::move (answerer);
}
}
