#include "banks/BankRig.h"

#include "AboutPanel.h"
#include "KeyPlayClass.h"
#include "PianoPad.h"
#include "KeyOverlay.h"
#include "RenameCnt.h"

#include <functional>

// The host keeps its keys (Space for its transport, letters, digits): only a
// click on the note label gives it the keyboard; clicks elsewhere in the
// window leave the keys to the host. Dialogs take the keys they answer.
namespace
{
using Bytes = BankRig::Bytes;

// The window is the active one, as after the musician's first click into it.
void activate (EditorRig& rig)
{
    rig.screen->peer().grabFocus();
    WindowTest::pumpUntil ([&] { return rig.screen->peer().isFocused(); }, 2000);
}

// A point of the component where nothing but the component itself is hit.
juce::Point<float> bareSpotOf (juce::Component& c)
{
    for (int y = 2; y < c.getHeight(); y += 3)
        for (int x = 2; x < c.getWidth(); x += 3)
            if (c.getComponentAt (x, y) == &c)
                return { (float) x, (float) y };

    ADD_FAILURE() << "no bare spot";
    return {};
}

QmsCont& firstShown (EditorRig& rig, QmsContStyle style)
{
    for (auto [index, control] : rig.allControls())
        if (control->style == style && control->isShowing())
            return *control;

    ADD_FAILURE() << "no control of that style on screen";
    return *rig.allControls().front().second;
}

// Brings the whole keyboard panel into view: at first start only its top strip shows.
void raiseKeyboard (EditorRig& rig)
{
    auto& keyboard = rig.keyboard();
    const int top = keyboard.getY();
    WindowTest::drag (*rig.editor, { 600.0f, (float) top + 5.0f }, { 600.0f, (float) top - 295.0f });
    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return keyboard.getY() == top - 300; }));
}
}

TEST (HostKeys, ClicksOffTheNoteLabelLeaveTheKeysToTheHostAClickOnItTakesThem)
{
    EditorRig rig;
    rig.open();
    rig.settleScreen();
    raiseKeyboard (rig);
    activate (rig);
    auto& label = *rig.keyboard().noteLabel;
    label.isKeyDown = [] (int) { return false; };

    const struct
    {
        const char* what;
        std::function<void()> click;
    } clicks[] {
        { "a knob", [&] { WindowTest::click (firstShown (rig, QmsContStyle::knob), { 20.0f, 20.0f }); } },
        { "the page", [&] { auto& s = rig.section (1); WindowTest::click (s, bareSpotOf (s)); } },
        { "a piano key", [&] {
              auto& key = *rig.keyboard().piano->keys[0];
              WindowTest::click (*rig.keyboard().piano->overlay,
                                 { (float) key.getBounds().getCentreX(), (float) key.getHeight() * 0.8f });
          } },
    };

    for (const auto& c : clicks)
    {
        SCOPED_TRACE (c.what);
        c.click();
        WindowTest::pump (30);
        rig.forgetSent();

        EXPECT_FALSE (label.hasKeyboardFocus (false));
        EXPECT_FALSE (rig.screen->peer().handleKeyPress (juce::KeyPress (' '))) << "Space goes on to the host";
        EXPECT_FALSE (rig.screen->peer().handleKeyPress (juce::KeyPress ('z'))) << "so do letters";
        EXPECT_TRUE (rig.sent().empty());
    }

    WindowTest::click (label, { 20.0f, 5.0f });
    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return label.hasKeyboardFocus (false); }));
    EXPECT_TRUE (rig.screen->peer().handleKeyPress (juce::KeyPress ('z')));
    EXPECT_EQ (rig.sent(), (std::vector<Bytes> { { 0x90, 36, 100 } }));
}

// The name field of the write dialog takes the keyboard as soon as it is
// shown and keeps it until OK or Cancel, whatever else in the window is
// clicked meanwhile: the letters typed make the name, and no note sounds.
TEST (HostKeys, ANameTypedIntoTheWriteDialogIsStoredAndPlaysNoNote)
{
    const struct
    {
        const char* clickedMeanwhile;
        std::function<void (BankRig&)> click;
    } cases[] {
        { "nothing", [] (BankRig&) {} },
        { "a slot of the grid", [] (BankRig& rig) { rig.clickRow (*rig.main().writeDialog->grid, 2); } },
        { "the note label", [] (BankRig& rig) { WindowTest::click (*rig.keyboard().noteLabel, { 20.0f, 5.0f }); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.clickedMeanwhile);
        BankRig rig;
        rig.open();
        rig.settleScreen();
        activate (rig);
        rig.click (rig.actionButton ("WRITE"));
        ASSERT_TRUE (WindowTest::pumpUntil ([&] { return rig.main().writeDialog != nullptr; }));
        auto& dialog = *rig.main().writeDialog;

        BankRig::clickZone (*dialog.display, lcdNameZone);
        ASSERT_TRUE (WindowTest::pumpUntil ([&] { return dialog.renamePanel != nullptr; }));
        auto& field = *dialog.renamePanel->editor;
        ASSERT_TRUE (WindowTest::pumpUntil ([&] { return field.hasKeyboardFocus (false); }));

        c.click (rig);
        ASSERT_TRUE (WindowTest::pumpUntil ([&] { return field.hasKeyboardFocus (false); }));
        rig.forgetSent();

        // The field's text is all selected when it takes the keyboard: typing replaces it.
        for (auto character : juce::String ("Night Pad"))
            WindowTest::keyPress (field, juce::KeyPress ((int) character, {}, character));

        WindowTest::keyPress (field, juce::KeyPress (juce::KeyPress::returnKey));
        ASSERT_TRUE (WindowTest::pumpUntil ([&] { return dialog.renamePanel == nullptr; }));

        EXPECT_EQ (dialog.name, "Night Pad       ");
        EXPECT_EQ (dialog.display->name, "Night Pad");
        EXPECT_TRUE (rig.channelMessages().empty()) << "no note";
        EXPECT_TRUE (rig.sent().empty());
    }
}

// Every dialog of the window answers Return with its default button and
// Escape with its cancel, once shown (it takes the keyboard).
TEST (HostKeys, ReturnAndEscapeAnswerTheWindowsDialogs)
{
    BankRig rig;
    rig.open();
    rig.settleScreen();
    activate (rig);
    auto& main = rig.main();

    const auto pressKey = [&] (int key) { return rig.screen->peer().handleKeyPress (juce::KeyPress (key)); };
    const auto openWriteDialog = [&] {
        rig.click (rig.actionButton ("WRITE"));
        return WindowTest::pumpUntil ([&] { return main.writeDialog != nullptr && main.writeDialog->hasKeyboardFocus (true); });
    };

    // The write dialog: Escape is CANCEL; Return is WRITE.
    ASSERT_TRUE (openWriteDialog());
    rig.forgetSent();
    EXPECT_TRUE (pressKey (juce::KeyPress::escapeKey));
    EXPECT_TRUE (WindowTest::pumpUntil ([&] { return main.writeDialog == nullptr; }));
    EXPECT_TRUE (rig.synth.getReceivedSysex().empty());

    ASSERT_TRUE (openWriteDialog());
    rig.click (*main.writeDialog->bankButtons[1]);
    rig.clickRow (*main.writeDialog->grid, 4);   // the grid has the keyboard now: keys it leaves go to the dialog
    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return main.writeDialog->hasKeyboardFocus (true); }));
    EXPECT_TRUE (pressKey (juce::KeyPress::returnKey));
    EXPECT_TRUE (WindowTest::pumpUntil ([&] { return main.writeDialog == nullptr; }));
    rig.settle();
    ASSERT_EQ (rig.synth.getReceivedSysex().size(), 1u) << "the program dump of WRITE";
    EXPECT_EQ (rig.model().currentBank, 1);
    EXPECT_EQ (rig.model().currentProgram, 4);

    // The about panel: either key closes it.
    for (const int key : { juce::KeyPress::returnKey, juce::KeyPress::escapeKey })
    {
        main.showAbout (true);
        ASSERT_TRUE (WindowTest::pumpUntil ([&] { return main.aboutPanel != nullptr && main.aboutPanel->hasKeyboardFocus (false); }));
        EXPECT_TRUE (pressKey (key));
        EXPECT_TRUE (WindowTest::pumpUntil ([&] { return main.aboutPanel == nullptr; }));
    }

    // The progress panel of a transfer: Escape is CANCEL.
    rig.synth.setAnswersRequests (false);
    main.startTransfer (TransferKind::receiveOneBank, 0);
    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return main.progressPanel != nullptr && main.progressPanel->hasKeyboardFocus (false); }));
    EXPECT_TRUE (pressKey (juce::KeyPress::escapeKey));
    EXPECT_TRUE (WindowTest::pumpUntil ([&] { return main.progressPanel == nullptr; }));
    EXPECT_FALSE (rig.model().transferRunning.load());
}
