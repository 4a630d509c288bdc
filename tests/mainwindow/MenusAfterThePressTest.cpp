#include "banks/BankRig.h"

#include "LibClass.h"
#include "Lib_Manager_Comp.h"
#include "Lib_Manager_Win.h"
#include "MIDI_Setup.h"
#include "Plugin_Bank.h"
#include "RealInput.h"

// A menu opens once the press that asked for it has ended. Were it run inside
// the press, a host closing the window under it would take the press's
// release with the window: the framework would go on holding the button, and
// ignore the clicks of the next window.
namespace
{
// The pointer as the window system reports it: each event carries the
// buttons it holds down, and a release reaches the plug-in only through a
// window that is still there (a window closed during a press never hears its
// release, and the system's buttons stay as it last told them).
struct SystemPointer
{
    juce::ModifierKeys held;
    juce::int64 time = juce::Time::currentTimeMillis();

    void send (juce::Component& c, juce::Point<float> at)
    {
        auto* peer = c.getPeer();
        ASSERT_NE (peer, nullptr);
        juce::ModifierKeys::currentModifiers = held;
        time += 700;   // never a double click
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse,
                                peer->globalToLocal (c.localPointToGlobal (at)), held,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time);
    }

    void press (juce::Component& c, juce::Point<float> at, juce::ModifierKeys button)
    {
        send (c, at);
        held = held.withFlags (button.getRawFlags());
        send (c, at);
    }

    void release (juce::Component* c, juce::Point<float> at, juce::ModifierKeys button)
    {
        held = held.withoutFlags (button.getRawFlags());

        if (c != nullptr)
            send (*c, at);
    }

    void click (juce::Component& c, juce::Point<float> at)
    {
        const juce::Component::SafePointer<juce::Component> pressed (&c);
        press (c, at, WindowTest::left);
        release (pressed, at, WindowTest::left);
    }
};

Lib_Manager_Comp& librarian (BankRig& rig)
{
    rig.main().openLibrarian();
    EXPECT_TRUE (WindowTest::pumpUntil ([&] { return rig.main().librarianWindow != nullptr; }));
    return rig.main().librarianWindow->getContent();
}

juce::Component& librarianButton (BankRig& rig, bool library, int id)
{
    auto& content = rig.main().librarianWindow->getContent();
    return library ? *content.getLibraryPanel()->getButton (id) : *content.getPresetBankPanel()->getButton (id);
}

// The host closes the window under the menu that `pressAndRelease` brings
// up; fails unless the window is gone with one menu shown.
void closeUnderTheMenu (BankRig& rig, const std::function<void()>& pressAndRelease)
{
    int menus = 0;
    PopupMenuRunner::setAnswererForTesting ([&] (const juce::PopupMenu&, const juce::PopupMenu::Options&) {
        ++menus;
        rig.close();
        return 0;
    });

    pressAndRelease();
    const bool closed = WindowTest::pumpUntil ([&] { return rig.editor == nullptr; });
    PopupMenuRunner::setAnswererForTesting ([] (const juce::PopupMenu&, const juce::PopupMenu::Options&) { return 0; });
    ASSERT_TRUE (closed);
    EXPECT_EQ (menus, 1);
}

struct Case
{
    const char* what;
    std::function<void (BankRig&)> open;
    std::function<juce::Component& (BankRig&)> target;
    juce::Point<float> at;
    juce::ModifierKeys button;
};
}

TEST (MenusAfterThePress, AWindowClosedUnderAMenuLeavesNoButtonHeldAndTheNextWindowTakesClicks)
{
    const Case cases[] {
        { "a slot's menu", [] (BankRig& rig) { rig.openBankPanel(); },
          [] (BankRig& rig) -> juce::Component& { return rig.grid(); }, { 100.0f, 20.0f }, WindowTest::right },
        { "a slot's category menu", [] (BankRig& rig) { rig.openBankPanel(); },
          [] (BankRig& rig) -> juce::Component& { return rig.grid(); }, { 240.0f, 20.0f }, WindowTest::right },
        { "the MIDI page's port menu",
          [] (BankRig& rig) {
              rig.openMidiPage();
              rig.main().midiSetupPage->setDeviceLists ({ "In A", "In B" }, { "Out A", "Out B" });
          },
          [] (BankRig& rig) -> juce::Component& { return *rig.main().midiSetupPage; }, { 100.0f, 90.0f }, WindowTest::left },
        { "the library's LOAD menu", [] (BankRig& rig) { librarian (rig).showLibrary(); },
          [] (BankRig& rig) -> juce::Component& { return librarianButton (rig, true, libButLoadLibrary); },
          { 50.0f, 17.0f }, WindowTest::left },
        { "the preset bank's LOAD menu", [] (BankRig& rig) { librarian (rig).showPresetBank(); },
          [] (BankRig& rig) -> juce::Component& { return librarianButton (rig, false, libButLoadPreset); },
          { 50.0f, 17.0f }, WindowTest::left },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        BankRig rig;
        rig.open();
        rig.settleScreen();
        c.open (rig);
        rig.settleScreen();

        SystemPointer pointer;
        ASSERT_NO_FATAL_FAILURE (closeUnderTheMenu (rig, [&] {
            const juce::Component::SafePointer<juce::Component> target (&c.target (rig));
            pointer.press (*target, c.at, c.button);
            pointer.release (target, c.at, c.button);
        }));
        EXPECT_FALSE (juce::Desktop::getInstance().getMainMouseSource().isDragging()) << "no button is held once the window has gone";

        // The host opens the window again: a click on MIDI opens the MIDI page.
        rig.open();
        rig.settleScreen();
        auto& midi = rig.actionButton ("MIDI");
        pointer.click (midi, midi.getLocalBounds().getCentre().toFloat());
        EXPECT_TRUE (WindowTest::pumpUntil ([&] { return rig.main().midiSetupPage != nullptr; }));

        // Whatever happened, the next test starts with every button up.
        pointer.held = {};
        pointer.send (*rig.editor, { 5.0f, 5.0f });
        WindowTest::pump (30);
    }
}

// The same through the display's own pointer, as a user's mouse makes the
// events: the release of a press whose window the host closed reaches no
// window, and the framework keeps what the window system told it last.
TEST (MenusAfterThePress, WithTheDisplaysOwnPointerTheWindowReopenedAfterAMenuClosedItOpensTheMidiPageOnALeftClick)
{
    RealInput input;

    if (! input.isAvailable())
        GTEST_SKIP() << "no X display with the XTest extension";

    const struct
    {
        const char* what;
        juce::Point<float> at;   // on the bank list
    } menus[] {
        { "a slot's menu", { 100.0f, 20.0f } },
        { "a slot's category menu", { 240.0f, 20.0f } },
    };

    for (const auto& m : menus)
    {
        SCOPED_TRACE (m.what);
        BankRig rig;
        rig.open();
        rig.settleScreen();
        const auto clickOn = [&] (juce::Component& c) { return input.click (c, c.getLocalBounds().getCentre().toFloat()); };
        ASSERT_TRUE (clickOn (rig.actionButton ("BANKS")));
        ASSERT_TRUE (WindowTest::pumpUntil ([&] { return rig.main().bankPanelShown && rig.bankPanel().isShowing(); }));

        ASSERT_NO_FATAL_FAILURE (closeUnderTheMenu (rig, [&] {
            ASSERT_TRUE (input.click (rig.grid(), m.at, RealInput::Button::right));
        }));

        // The host opens the window again: a left click on MIDI opens the MIDI page.
        rig.open();
        rig.settleScreen();
        ASSERT_TRUE (clickOn (rig.actionButton ("MIDI")));
        EXPECT_TRUE (WindowTest::pumpUntil ([&] { return rig.main().midiSetupPage != nullptr; }));
        EXPECT_FALSE (juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown()) << "no button is held after the click";

        // Whatever happened, the next menu starts with every button up, as
        // it does for a user who clicked the held button once more.
        if (rig.editor != nullptr && juce::ModifierKeys::currentModifiers.isRightButtonDown())
        {
            input.click (*rig.editor, { 2.0f, 2.0f }, RealInput::Button::right);
            WindowTest::pumpUntil ([] { return ! juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown(); });
        }
    }
}
