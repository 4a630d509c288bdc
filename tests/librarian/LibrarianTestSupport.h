#pragma once

#include "Lib_Manager_Comp.h"
#include "Lib_Manager_Win.h"
#include "ProcessorRig.h"
#include "ScriptedAnswers.h"
#include "WindowTest.h"

#include <memory>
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

        window->setAlwaysOnTop (false);
        window->setAlwaysOnTop (true);
        window->setVisible (true);
        waitUntilManaged (*window);
    }

    Lib_Manager_Comp& content() const { return window->getContent(); }
    MidiCntrState& model() const { return rig.processor->model; }

    LibClass& libraryTab()
    {
        if (content().getLibraryPanel() == nullptr || ! content().getLibraryPanel()->isVisible())
            WindowTest::click (content().getTabButton (1), { 50.0f, 17.0f });

        return *content().getLibraryPanel();
    }

    Plugin_Bank& presetBankTab()
    {
        if (! content().getPresetBankPanel()->isVisible())
            WindowTest::click (content().getTabButton (0), { 50.0f, 17.0f });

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
