#include "banks/BankRig.h"

#include "AboutPanel.h"
#include "BareSpot.h"
#include "KeyPlayClass.h"
#include "MIDI_Setup.h"
#include "MIDI_scan.h"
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
    WindowTest::pumpUntil ([&] { return rig.screen->peer().isFocused(); });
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

// Every dialog-like panel of the window, once it has the keyboard (shown, or
// clicked), answers Return as its default button and Escape as its cancel or
// close; closed, it leaves the keys to the host again (the note label, which
// had them before, is not handed them back), and never takes Space or letters.
TEST (HostKeys, ReturnAndEscapeAnswerEachPanelAsItsButtonsDo)
{
    BankRig rig;
    rig.open();
    rig.settleScreen();
    activate (rig);
    auto& main = rig.main();
    auto& label = *rig.keyboard().noteLabel;
    label.isKeyDown = [] (int) { return false; };

    const auto pressKey = [&] (int key) { return rig.screen->peer().handleKeyPress (juce::KeyPress (key)); };
    const auto hasKeys = [] (const juce::Component* panel) { return panel != nullptr && panel->hasKeyboardFocus (true); };
    const int returnKey = juce::KeyPress::returnKey, escapeKey = juce::KeyPress::escapeKey;

    const auto openMidiPage = [&] {
        rig.click (rig.actionButton ("MIDI"));
        ASSERT_TRUE (WindowTest::pumpUntil ([&] { return hasKeys (main.midiSetupPage.get()); }));
    };
    const auto openGlobals = [&] {
        ASSERT_NO_FATAL_FAILURE (openMidiPage());
        rig.click (main.midiSetupPage->globalsButton);
        ASSERT_TRUE (WindowTest::pumpUntil ([&] { return main.midiSetupPage != nullptr && hasKeys (main.midiSetupPage->getGlobalsPage()); }));
    };
    // The synthesizer does not answer: the check gives up at its next tick.
    // The page's own request for the global settings is answered first: an
    // answer still on its way would be a good answer to the check, which then
    // closes itself.
    const auto openCheck = [&] {
        ASSERT_NO_FATAL_FAILURE (openMidiPage());
        rig.settle();
        rig.synth.setAnswersRequests (false);
        rig.click (main.midiSetupPage->checkButton);
        ASSERT_TRUE (WindowTest::pumpUntil ([&] { return main.scanPanel != nullptr; }));
        main.scanPanel->maxTries = 0;
        ASSERT_TRUE (WindowTest::pumpUntil ([&] {
            return main.scanPanel == nullptr || (main.scanPanel->notConnected && hasKeys (main.scanPanel.get()));
        }));
        ASSERT_NE (main.scanPanel, nullptr) << "the check closed itself: it had an answer";
    };
    const auto openWriteDialog = [&] {
        rig.click (rig.actionButton ("WRITE"));
        ASSERT_TRUE (WindowTest::pumpUntil ([&] { return hasKeys (main.writeDialog.get()); }));
    };
    const auto openProgress = [&] {
        rig.synth.setAnswersRequests (false);
        main.startTransfer (TransferKind::receiveOneBank, 0);
        ASSERT_TRUE (WindowTest::pumpUntil ([&] { return hasKeys (main.progressPanel.get()); }));
    };

    // The MIDI page, still open, has the keys back once its inner panel has gone.
    const auto midiPageHasKeysBack = [&] { return main.midiSetupPage != nullptr && main.midiSetupPage->hasKeyboardFocus (false); };

    const struct
    {
        const char* panel;
        int key;
        std::function<void()> open;
        std::function<bool()> answered;
    } cases[] {
        { "MIDI setup page: OK", returnKey, openMidiPage, [&] { return main.midiSetupPage == nullptr && ! main.midiPageShown; } },
        { "MIDI setup page: OK", escapeKey, openMidiPage, [&] { return main.midiSetupPage == nullptr && ! main.midiPageShown; } },
        { "MIDI setup page, clicked while its globals page shows: the globals page closes", returnKey,
          [&] {
              ASSERT_NO_FATAL_FAILURE (openGlobals());
              WindowTest::click (*main.midiSetupPage, { 500.0f, 120.0f });
              ASSERT_TRUE (WindowTest::pumpUntil (midiPageHasKeysBack));
          },
          [&] { return midiPageHasKeysBack() && ! main.midiSetupPage->isGlobalsPageShown(); } },
        { "globals page: close mark", returnKey, openGlobals,
          [&] { return midiPageHasKeysBack() && ! main.midiSetupPage->isGlobalsPageShown(); } },
        { "globals page: close mark", escapeKey, openGlobals,
          [&] { return midiPageHasKeysBack() && ! main.midiSetupPage->isGlobalsPageShown(); } },
        { "connection check \"NOT CONNECTED!\": closes", returnKey, openCheck,
          [&] { return main.scanPanel == nullptr && ! rig.model().connectionCheckShown && midiPageHasKeysBack(); } },
        { "connection check \"NOT CONNECTED!\": closes", escapeKey, openCheck,
          [&] { return main.scanPanel == nullptr && ! rig.model().connectionCheckShown && midiPageHasKeysBack(); } },
        { "write dialog: CANCEL", escapeKey, openWriteDialog,
          [&] {
              if (main.writeDialog != nullptr)
                  return false;

              rig.settle();
              return rig.synth.getReceivedSysex().empty();
          } },
        { "write dialog, its slot clicked: WRITE", returnKey,
          [&] {
              ASSERT_NO_FATAL_FAILURE (openWriteDialog());
              rig.click (*main.writeDialog->bankButtons[1]);
              rig.clickRow (*main.writeDialog->grid, 4);   // the grid has the keys now: those it leaves reach the dialog
              ASSERT_TRUE (WindowTest::pumpUntil ([&] { return hasKeys (main.writeDialog.get()); }));
          },
          [&] {
              if (main.writeDialog != nullptr)
                  return false;

              rig.settle();
              return rig.synth.getReceivedSysex().size() == 1 && rig.model().currentBank == 1 && rig.model().currentProgram == 4;
          } },
        { "about panel: closes", returnKey, [&] { main.showAbout (true); }, [&] { return main.aboutPanel == nullptr; } },
        { "about panel: closes", escapeKey, [&] { main.showAbout (true); }, [&] { return main.aboutPanel == nullptr; } },
        { "progress panel: CANCEL", escapeKey, openProgress,
          [&] { return main.progressPanel == nullptr && ! rig.model().transferRunning.load(); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.panel) + (c.key == returnKey ? " (Return)" : " (Escape)"));

        // The musician was playing from the computer keyboard.
        WindowTest::click (label, { 20.0f, 5.0f });
        ASSERT_TRUE (WindowTest::pumpUntil ([&] { return label.hasKeyboardFocus (false); }));

        ASSERT_NO_FATAL_FAILURE (c.open());
        rig.forgetSent();

        if (&c == cases)   // the note label under the page shows that it no longer has the keys
        {
            WindowTest::saveSnapshot (*rig.editor, "midi_page_has_the_keys");
            WindowTest::saveSnapshot (rig.keyboard(), "keyboard_panel_under_the_midi_page");
        }

        EXPECT_FALSE (pressKey (' ')) << "Space goes on to the host while the panel is open";
        EXPECT_TRUE (pressKey (c.key));
        EXPECT_TRUE (WindowTest::pumpUntil (c.answered));

        if (main.midiSetupPage != nullptr)
        {
            EXPECT_TRUE (pressKey (escapeKey));
            EXPECT_TRUE (WindowTest::pumpUntil ([&] { return main.midiSetupPage == nullptr; }));
        }

        rig.synth.setAnswersRequests (true);
        rig.settleScreen();
        rig.forgetSent();
        EXPECT_FALSE (label.hasKeyboardFocus (false));
        EXPECT_FALSE (pressKey (' ')) << "Space goes on to the host";
        EXPECT_FALSE (pressKey ('z')) << "so do letters";
        EXPECT_TRUE (rig.sent().empty());
    }

    // The progress panel's lone button is a cancel: Return leaves the transfer running.
    ASSERT_NO_FATAL_FAILURE (openProgress());
    EXPECT_FALSE (pressKey (returnKey));
    WindowTest::pump (30);
    EXPECT_NE (main.progressPanel, nullptr);
    EXPECT_TRUE (rig.model().transferRunning.load());
    EXPECT_TRUE (pressKey (escapeKey));
    EXPECT_TRUE (WindowTest::pumpUntil ([&] { return main.progressPanel == nullptr; }));
    rig.synth.setAnswersRequests (true);

    // The note label plays again once clicked.
    WindowTest::click (label, { 20.0f, 5.0f });
    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return label.hasKeyboardFocus (false); }));
    rig.forgetSent();
    EXPECT_TRUE (pressKey ('z'));
    EXPECT_EQ (rig.sent(), (std::vector<Bytes> { { 0x90, 36, 100 } }));
}
