#include "FileMan.h"
#include "MessageBoxRunner.h"
#include "ModalLoop.h"
#include "PopupMenuRunner.h"

#include <gtest/gtest.h>

#include <memory>

// A blocking call of the windows runs for a caller; when the caller is gone
// once the call returns, the answer is none, and a closing window first ends
// whatever still runs for a component inside it.
namespace
{
struct Window
{
    Window() { window.addAndMakeVisible (*caller); }

    juce::Component window;
    std::unique_ptr<juce::Component> caller = std::make_unique<juce::Component>();
};
}

TEST (ModalLoop, TheAnswerOfACallerGoneMeanwhileIsNone)
{
    Window w;
    PopupMenuRunner::setAnswererForTesting ([&] (const juce::PopupMenu&, const juce::PopupMenu::Options&) {
        w.caller.reset();
        return 3;
    });
    MessageBoxRunner::setAnswererForTesting ([&] (const MessageBoxRunner::Request&) {
        w.caller.reset();
        return true;
    });
    FileMan::setChooserForTesting ([&] (const FileMan::ChooserRequest&) -> std::optional<juce::File> {
        w.caller.reset();
        return juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("picked.syx");
    });

    EXPECT_EQ (PopupMenuRunner::show (*w.caller, {}), 0);

    w.caller = std::make_unique<juce::Component>();
    EXPECT_FALSE (MessageBoxRunner::askOkCancel ("Replace?", "", w.caller.get()));

    w.caller = std::make_unique<juce::Component>();
    FileMan files (w.caller.get());
    EXPECT_FALSE (files.chooseFile (FileMan::saveMode, 101, "x"));
    EXPECT_TRUE (files.chosenPath.isEmpty());

    // A file service that is itself gone (a member of the window) answers none as well.
    auto own = std::make_unique<FileMan>();
    FileMan::setChooserForTesting ([&] (const FileMan::ChooserRequest&) -> std::optional<juce::File> {
        own.reset();
        return juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("picked.syx");
    });
    EXPECT_FALSE (own->chooseFile (FileMan::loadMode, 1));

    // With the caller still there, the answer stands.
    w.caller = std::make_unique<juce::Component>();
    PopupMenuRunner::setAnswererForTesting ([] (const juce::PopupMenu&, const juce::PopupMenu::Options&) { return 3; });
    EXPECT_EQ (PopupMenuRunner::show (*w.caller, {}), 3);

    PopupMenuRunner::setAnswererForTesting ({});
    MessageBoxRunner::setAnswererForTesting ({});
    FileMan::setChooserForTesting ({});
}

TEST (ModalLoop, ClosingAWindowEndsWhatRunsForAComponentInsideItAndTellsTheListeners)
{
    struct Ends : ModalLoop::Listener
    {
        void modalLoopStarted() override { ++starts; }
        void modalLoopEnded() override { ++count; }
        int starts = 0, count = 0;
    } ends;

    ModalLoop::addListener (&ends);
    Window w, otherWindow;
    juce::Component box;   // stands for the menu or box the loop shows
    bool stillModalAfterOtherWindowClosed = false, stillModalAfterItsWindowClosed = true;
    int startsBeforeTheMenuShowed = 0;

    PopupMenuRunner::setAnswererForTesting ([&] (const juce::PopupMenu&, const juce::PopupMenu::Options&) {
        startsBeforeTheMenuShowed = ends.starts;
        box.enterModalState (false);
        ModalLoop::endAllFor (otherWindow.window);
        stillModalAfterOtherWindowClosed = box.isCurrentlyModal (false);
        ModalLoop::endAllFor (w.window);
        stillModalAfterItsWindowClosed = box.isCurrentlyModal (false);
        return 0;
    });

    PopupMenuRunner::show (*w.caller, {});
    PopupMenuRunner::setAnswererForTesting ({});
    ModalLoop::removeListener (&ends);

    EXPECT_TRUE (stillModalAfterOtherWindowClosed);
    EXPECT_FALSE (stillModalAfterItsWindowClosed);
    EXPECT_EQ (startsBeforeTheMenuShowed, 1) << "listeners hear of the loop before its menu shows";
    EXPECT_EQ (ends.count, 1);
}

// A loop ends what became modal while it ran, and only that: a box that was
// already up when it began stays, and one of those closing meanwhile does not
// spare the loop's own box.
TEST (ModalLoop, AWindowClosingEndsExactlyWhatItsLoopOpened)
{
    const struct
    {
        const char* what;
        bool earlierBoxClosesMeanwhile;
    } cases[] { { "the earlier box stays up", false }, { "the earlier box closes during the loop", true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Window w;
        juce::Component earlier, box;
        earlier.enterModalState (false);
        bool boxModalAfterClose = true, earlierModalAfterClose = false;

        PopupMenuRunner::setAnswererForTesting ([&] (const juce::PopupMenu&, const juce::PopupMenu::Options&) {
            box.enterModalState (false);

            if (c.earlierBoxClosesMeanwhile)
                earlier.exitModalState (0);

            ModalLoop::endAllFor (w.window);
            boxModalAfterClose = box.isCurrentlyModal (false);
            earlierModalAfterClose = earlier.isCurrentlyModal (false);
            return 0;
        });

        PopupMenuRunner::show (*w.caller, {});
        PopupMenuRunner::setAnswererForTesting ({});

        EXPECT_FALSE (boxModalAfterClose);
        EXPECT_EQ (earlierModalAfterClose, ! c.earlierBoxClosesMeanwhile);

        earlier.exitModalState (0);
        box.exitModalState (0);
    }
}
