#pragma once

#include "FileMan.h"
#include "ForeignWindow.h"
#include "Lib_Manager_Comp.h"
#include "Lib_Manager_Win.h"
#include "ProcessorRig.h"
#include "ScriptedAnswers.h"
#include "WindowTest.h"

#include <memory>
#include <optional>
#include <vector>

// The librarian window on a processor that talks to a simulated Prophet 12,
// opened and closed as the main component does it.
namespace LibrarianTestSupport
{
// A window just shown is placed and focused by the window manager a little
// later; moves and focus changes made before that may be undone by it.
inline void waitUntilManaged (juce::Component& window)
{
    WindowTest::pumpUntil ([&] { return window.isShowing(); });
    WindowTest::pumpUntil ([&] { auto* peer = window.getPeer(); return peer != nullptr && peer->isFocused(); });
    WindowTest::pump (100);

    // Where the window manager put it, as the framework knows it: a test
    // that moves the window starts from there.
    EXPECT_TRUE (WindowTest::waitUntilWindowSettled (window));
}

// A click that gives the component the keyboard focus. The window system
// activates the window on the click; a component asks for the focus only in
// an active window, so a click that came first is made once more.
inline bool clickForFocus (juce::Component& component, juce::Point<float> position)
{
    WindowTest::click (component, position);

    if (! WindowTest::pumpUntil ([&] { return component.getPeer() != nullptr && component.getPeer()->isFocused(); }))
        return false;

    if (! component.hasKeyboardFocus (false))
        WindowTest::click (component, position);

    return WindowTest::pumpUntil ([&] { return component.hasKeyboardFocus (false); });
}

// Answers every file chooser as the desktop's file dialog does: a window of
// another process takes the input focus while it is open (the chooser's
// modal loop runs the messages meanwhile, so the window below hears that it
// lost it) and closes as the answer returns, with no message handled in
// between; the window manager gives the focus back to the window below later.
class ScopedFileDialogAnswer
{
public:
    ScopedFileDialogAnswer (std::optional<juce::File> answer, juce::Component& windowBelow)
    {
        FileMan::setChooserForTesting ([this, answer, &windowBelow] (const FileMan::ChooserRequest&)
        {
            ForeignWindow dialog;
            hadTheFocus = dialog.isThere() && WindowTest::pumpUntil ([&] { return dialog.takeFocus(); }, 10000);

            // The framework tells a window of a loss only once it heard of its
            // gain, which it may have missed (a focus given while the window
            // manager was still placing the window): then it is told here.
            if (hadTheFocus && ! WindowTest::pumpUntil ([] { return juce::Component::getCurrentlyFocusedComponent() == nullptr; }, 2000))
                if (auto* peer = windowBelow.getPeer())
                    peer->handleFocusLoss();

            ++opened;
            return answer;
        });
    }

    ~ScopedFileDialogAnswer() { FileMan::setChooserForTesting ({}); }

    int opened = 0;
    bool hadTheFocus = false;

    JUCE_DECLARE_NON_COPYABLE (ScopedFileDialogAnswer)
};

// The window has the focus, and the framework knows it has: another
// window takes the focus and the window takes it back. (The framework tells
// the window of a loss only after it heard of a gain; a window that was
// given the focus while the window manager was still placing it may not
// have heard of it.)
inline bool focusWindowAnew (juce::Component& window)
{
    {
        ForeignWindow other;

        if (! WindowTest::pumpUntil ([&] { return other.takeFocus(); }, 10000))
            return false;
    }

    window.toFront (true);
    return WindowTest::pumpUntil ([&] { return window.getPeer() != nullptr && window.getPeer()->isFocused(); }, 10000);
}

// Hides the window on the close code, as the main component does.
struct WindowCloser : public winToolListener
{
    void winToolClicked (WinMovCan*, int code) override
    {
        codes.push_back (code);

        if (code == winToolClose && window != nullptr)
            window->setVisible (false);
    }

    Lib_Manager_Win* window = nullptr;
    std::vector<int> codes;
};

struct LibrarianOnScreen
{
    LibrarianOnScreen()
    {
        // The display's real pointer waits in a far corner, away from the window.
        juce::Desktop::setMousePosition ({ 1919, 1079 });
    }

    ~LibrarianOnScreen()
    {
        window.reset();
        WindowTest::pump (10);
    }

    // First use creates the window; every opening brings it to the front.
    void open()
    {
        if (window == nullptr)
        {
            window = std::make_unique<Lib_Manager_Win> (rig.processor.get());
            closer.window = window.get();
            content().getCloseStrip().addListener (&closer);
            content().setSize (Lib_Manager_Comp::width, Lib_Manager_Comp::height);
            window->centreWithSize (Lib_Manager_Comp::width, Lib_Manager_Comp::height);
            openedBounds = window->getBounds();
        }

        window->showInFront();
        waitUntilManaged (*window);
    }

    Lib_Manager_Comp& content() const { return window->getContent(); }
    MidiCntrState& model() const { return rig.processor->model; }

    LibClass& libraryTab()
    {
        if (content().getLibraryPanel() == nullptr || ! content().getLibraryPanel()->isVisible())
            WindowTest::clickAndHandle (content().getTabButton (1), { 50.0f, 17.0f });

        return *content().getLibraryPanel();
    }

    Plugin_Bank& presetBankTab()
    {
        if (! content().getPresetBankPanel()->isVisible())
            WindowTest::clickAndHandle (content().getTabButton (0), { 50.0f, 17.0f });

        return *content().getPresetBankPanel();
    }

    ProcessorRig rig;
    WindowCloser closer;
    juce::Rectangle<int> openedBounds;   // as centred on first opening
    std::unique_ptr<Lib_Manager_Win> window;
};

// The centre of a list's row as shown, in the list's coordinates.
inline juce::Point<float> rowPoint (int shownRow, float x = 100.0f)
{
    return { x, (float) shownRow * 34.0f + 17.0f };
}

inline juce::Point<float> buttonCentre() { return { 50.0f, 17.0f }; }
}
