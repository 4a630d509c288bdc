#include "../EditorRig.h"

#include "AppBar.h"
#include "GlobalParameters.h"
#include "RepaintRecorder.h"
#include "HostParameters.h"
#include "MIDI_PORTS_Control.h"
#include "MIDI_Setup.h"
#include "MIDI_scan.h"
#include "MessageBoxRunner.h"
#include "PopupMenuRunner.h"
#include "QmsBut.h"
#include "SettingsFiles.h"

#include <algorithm>
#include <future>
#include <thread>

using namespace WindowTest;

// The MIDI setup page and the connection check in the real editor window:
// opened from the app bar's MIDI button, their reports handled by the main
// component, ports reopened on the loopback devices and files written.
namespace
{
constexpr const char* secondInput = "Studio Hub Out";
constexpr const char* secondOutput = "Studio Hub In";

struct MidiWindow : EditorRig
{
    explicit MidiWindow (bool synthAnswers = true)
    {
        midi.addInputDevice (secondInput);
        midi.addOutputDevice (secondOutput);
        synth.setAnswersRequests (synthAnswers);
        open();
        settleScreen();
    }

    ~MidiWindow()
    {
        PopupMenuRunner::setAnswererForTesting ({});
    }

    void clickCentre (juce::Component& c) { click (c, c.getLocalBounds().getCentre().toFloat()); }

    void clickAppBarButton (const juce::String& caption)
    {
        auto& bar = page().getAppBar();

        for (int i = 0; i < bar.getNumActionButtons(); ++i)
            if (auto* button = bar.getActionButton (i); button->getCaption() == caption)
                return clickCentre (*button);

        ADD_FAILURE() << "no button " << caption;
    }

    // Every menu is answered with `itemId`; the texts of the last one are kept.
    void answerMenus (int itemId)
    {
        PopupMenuRunner::setAnswererForTesting ([this, itemId] (const juce::PopupMenu& menu, const juce::PopupMenu::Options&) {
            lastMenu.clear();

            for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
                lastMenu.add (it.getItem().text);

            return itemId;
        });
    }

    MIDI_Setup* midiPage() const { return main().midiSetupPage.get(); }

    int pagesOnScreen() const
    {
        int pages = 0;

        for (auto* child : main().getChildren())
            pages += dynamic_cast<MIDI_Setup*> (child) != nullptr ? 1 : 0;

        return pages;
    }

    static juce::String portsFileText()
    {
        return TempSettingsFolder::contentOf (SettingsFiles::getPortsFile()).toString();
    }

    juce::StringArray lastMenu;
};

juce::String portsText (const juce::String& input, const juce::String& output)
{
    return input + "\x0f" + output + "\x10" + "NONE\x11" + "0\x12";
}
}

TEST (MidiSetupWiring, TheMidiButtonOpensThePageItsMenuReopensAPortAndOkWritesThePortsFile)
{
    MidiWindow rig;
    auto& main = rig.main();
    rig.forgetSent();

    rig.clickAppBarButton ("MIDI");
    auto* page = rig.midiPage();
    ASSERT_NE (page, nullptr);
    EXPECT_TRUE (main.midiPageShown);
    EXPECT_TRUE (page->isVisible() && page->isAlwaysOnTop());
    EXPECT_EQ (page->getBounds(), main.getLocalBounds());
    EXPECT_EQ (page->inputNames, juce::StringArray ("NONE", "Prophet 12 Out", secondInput));
    EXPECT_EQ (page->outputNames, juce::StringArray ("NONE", "Prophet 12 In", secondOutput));
    EXPECT_EQ (page->chosenInput, 1);
    EXPECT_EQ (page->chosenOutput, 1);
    EXPECT_TRUE (page->inputOpen && page->outputOpen);

    // Opening asked for the globals, and the answer shows on the page.
    rig.settleScreen();
    EXPECT_EQ (rig.synth.getGlobalsRequests(), 1);
    EXPECT_EQ (page->statusLabel.getText(), MainComp::onLineText);

    // The second input device, picked from the page's menu, is opened.
    rig.answerMenus (3);
    click (*page, { 200, 92 });
    EXPECT_EQ (rig.lastMenu, juce::StringArray ("NONE", "Prophet 12 Out", secondInput));
    ASSERT_TRUE (pumpUntil ([&] { return rig.midi.isInputOpen (secondInput); }));
    EXPECT_FALSE (rig.midi.isInputOpen (rig.synth.fromSynth));
    EXPECT_EQ (page->chosenInput, 2);
    EXPECT_TRUE (page->inputOpen);

    // The synthesizer still answers, on a port no longer listened to.
    rig.settleScreen();
    EXPECT_EQ (page->statusLabel.getText(), MainComp::offLineText);

    click (page->okButton, { 37, 8 });
    ASSERT_TRUE (pumpUntil ([&] { return rig.midiPage() == nullptr; }));
    EXPECT_FALSE (main.midiPageShown);
    EXPECT_EQ (rig.pagesOnScreen(), 0);
    EXPECT_EQ (MidiWindow::portsFileText(), portsText (secondInput, "Prophet 12 In"));
}

TEST (MidiSetupWiring, OkWhileTheWriteDialogIsShownLeavesNoPageBehind)
{
    MidiWindow rig;
    auto& main = rig.main();

    rig.clickAppBarButton ("MIDI");
    ASSERT_NE (rig.midiPage(), nullptr);

    rig.answerMenus (3);
    click (*rig.midiPage(), { 200, 142 });   // the second output
    ASSERT_TRUE (pumpUntil ([&] { return rig.midi.isOutputOpen (secondOutput); }));

    main.writeDialogShown = true;   // the write dialog over the page
    click (rig.midiPage()->okButton, { 37, 8 });
    ASSERT_TRUE (pumpUntil ([&] { return rig.midiPage() == nullptr; }));
    EXPECT_FALSE (main.midiPageShown);
    EXPECT_EQ (rig.pagesOnScreen(), 0);
    EXPECT_EQ (MidiWindow::portsFileText(), portsText ("Prophet 12 Out", secondOutput));

    // Once the dialog is gone, the MIDI button opens one page again.
    main.writeDialogShown = false;
    rig.clickAppBarButton ("MIDI");
    EXPECT_EQ (rig.pagesOnScreen(), 1);
    EXPECT_TRUE (main.midiPageShown);
}

TEST (MidiSetupWiring, CheckOpensTheConnectionCheckWhichClosesOnAGoodAnswer)
{
    MidiWindow rig;
    auto& main = rig.main();
    rig.clickAppBarButton ("MIDI");
    rig.settleScreen();

    rig.clickCentre (rig.midiPage()->checkButton);
    ASSERT_TRUE (pumpUntil ([&] { return main.scanPanel != nullptr; }));
    EXPECT_TRUE (rig.model().connectionCheckShown);
    EXPECT_TRUE (main.scanPanel->isVisible() && main.scanPanel->isAlwaysOnTop());
    EXPECT_GT (main.getIndexOfChildComponent (main.scanPanel.get()), main.getIndexOfChildComponent (rig.midiPage()));

    // All the settings the plug-in needs are right: the check closes itself.
    // The answer is in before the check could give up, however slow the machine.
    rig.settle();
    ASSERT_TRUE (pumpUntil ([&] { return main.scanPanel == nullptr; }));
    EXPECT_FALSE (rig.model().connectionCheckShown);
    EXPECT_NE (rig.midiPage(), nullptr);
}

TEST (MidiSetupWiring, ACheckThatGetsNoAnswerShowsNotConnectedUntilClicked)
{
    MidiWindow rig;
    auto& main = rig.main();
    rig.clickAppBarButton ("MIDI");
    rig.settleScreen();
    rig.synth.setAnswersRequests (false);
    const auto settingsBefore = rig.model().appSettings;

    // CHECK twice: the second shows the check afresh (the first one carries a mark).
    rig.clickCentre (rig.midiPage()->checkButton);
    ASSERT_TRUE (pumpUntil ([&] { return main.scanPanel != nullptr; }));
    main.scanPanel->warnings.add ("first");
    rig.clickCentre (rig.midiPage()->checkButton);
    ASSERT_TRUE (pumpUntil ([&] { return main.scanPanel != nullptr && main.scanPanel->warnings.isEmpty(); }));
    EXPECT_TRUE (main.scanPanel->scanning);

    auto* check = main.scanPanel.get();
    check->startTimer (20);   // the retries at test speed
    ASSERT_TRUE (pumpUntil ([&] { return main.scanPanel.get() != check || check->notConnected; }));
    ASSERT_EQ (main.scanPanel.get(), check) << "the check stays open";
    EXPECT_EQ (rig.model().appSettings, settingsBefore);

    // It covers none of the page's text: the port box and the manual settings.
    EXPECT_FALSE (check->getBounds().intersects (MIDI_Setup::portLinesArea()));
    EXPECT_FALSE (check->getBounds().intersects (rig.midiPage()->glbLabel.getBounds()));
    EXPECT_TRUE (main.getLocalBounds().contains (check->getBounds()));

    click (*check, { 20, 20 });
    ASSERT_TRUE (pumpUntil ([&] { return main.scanPanel == nullptr; }));
    EXPECT_FALSE (rig.model().connectionCheckShown);
}

TEST (MidiSetupWiring, TheGlobalsPageOpenedBeforeTheSynthesizerAnswersShowsItsDump)
{
    MidiWindow rig (false);
    rig.clickAppBarButton ("MIDI");
    rig.settleScreen();
    rig.clickCentre (rig.midiPage()->globalsButton);
    rig.settleScreen();
    auto* globals = rig.midiPage()->getGlobalsPage();
    ASSERT_NE (globals, nullptr);
    rig.forgetSent();

    // The controls on the page, and whether each shows the block's byte on screen.
    std::vector<GlbCont*> onPage;

    for (int i = 0; i < GlobalParameters::numSettings; ++i)
        if (! GlobalParameters::find (i)->isHidden())
            onPage.push_back (globals->getControl (i));

    const auto screenShowsBlock = [&] {
        return std::all_of (onPage.begin(), onPage.end(), [] (GlbCont* c) { return c->valueDrawn == c->getValue(); });
    };

    // Nothing has come yet: the page shows the empty block.
    ASSERT_TRUE (pumpUntil (screenShowsBlock));
    EXPECT_EQ (onPage[0]->valueDrawn, 0);

    // The synthesizer comes on line and sends its globals: the page shows them.
    auto dump = SimulatedProphet12::defaultGlobals();
    rig.synth.sendRaw (SimulatedProphet12::makeGlobalsDump (SimulatedProphet12::moduleProduct, dump));
    ASSERT_TRUE (pumpUntil ([&] { return globals->getControl (0)->getValue() == dump[0]; }));
    EXPECT_TRUE (pumpUntil (screenShowsBlock));
    EXPECT_EQ (rig.midiPage()->statusLabel.getText(), MainComp::onLineText);

    // A later dump repaints the controls whose byte changed, and those alone.
    auto& repaints = RepaintRecorder::install (*globals);
    dump[0] = 20;
    dump[13] = 2;
    rig.synth.sendRaw (SimulatedProphet12::makeGlobalsDump (SimulatedProphet12::moduleProduct, dump));
    ASSERT_TRUE (pumpUntil ([&] { return repaints.areas.size() >= 2; }));
    rig.settleScreen();
    EXPECT_EQ (repaints.areas, (juce::Array<juce::Rectangle<int>> { globals->getControl (0)->getBounds(),
                                                                    globals->getControl (13)->getBounds() }));

    // Showing is never sending.
    EXPECT_TRUE (rig.synth.getReceivedNrpn().empty());
}

TEST (MidiSetupWiring, SwitchingTheOutputFromThePageNeverMakesTheAudioThreadWait)
{
    MidiWindow rig;
    rig.clickAppBarButton ("MIDI");
    rig.settleScreen();
    rig.forgetSent();

    // While the new output opens (on the message thread, inside the page's
    // report), the host automates a controller from its audio thread.
    bool finishedDuringTheSwitch = false;
    rig.midi.setOutputOpenGate ([&] {
        auto automation = std::async (std::launch::async, [&] {
            for (int i = 1; i <= 20; ++i)
                rig.processor->setParameter (HostParameters::firstController + 20, (float) i / 127.0f);
        });
        finishedDuringTheSwitch = automation.wait_for (std::chrono::seconds (20)) == std::future_status::ready;
    });

    rig.answerMenus (3);
    click (*rig.midiPage(), { 200, 142 });
    ASSERT_TRUE (pumpUntil ([&] { return rig.midi.isOutputOpen (secondOutput); }));
    rig.midi.setOutputOpenGate ({});
    EXPECT_TRUE (finishedDuringTheSwitch) << "the audio thread waited for the port";

    // What it sent meanwhile went out on the new output, in order, values
    // that waited for the port merged into the last one.
    rig.settle();
    std::vector<int> values;

    for (const auto& m : rig.midi.getTransmitted (secondOutput))
        if (m.size() == 3 && m[0] == 0xb0 && m[1] == 20)
            values.push_back (m[2]);

    ASSERT_FALSE (values.empty());
    EXPECT_TRUE (std::is_sorted (values.begin(), values.end()));
    EXPECT_EQ (std::adjacent_find (values.begin(), values.end()), values.end());
    EXPECT_EQ (values.back(), 20);
}

TEST (MidiSetupWiring, ThePageFollowsTheWindowsSize)
{
    MidiWindow rig;
    rig.clickAppBarButton ("MIDI");
    ASSERT_NE (rig.midiPage(), nullptr);

    rig.editor->setSize (1000, 650);
    pump();
    EXPECT_EQ (rig.midiPage()->getBounds(), rig.main().getLocalBounds());
    EXPECT_EQ (rig.midiPage()->getBounds(), juce::Rectangle<int> (0, 0, 1000, 650));
}

TEST (MidiSetupWiring, SnapshotsOverTheEditor)
{
    MidiWindow rig;
    rig.clickAppBarButton ("MIDI");
    rig.settleScreen();
    saveSnapshot (rig.main(), "midi_setup_in_window");

    rig.clickCentre (rig.midiPage()->globalsButton);
    rig.settleScreen();
    ASSERT_NE (rig.midiPage()->getGlobalsPage(), nullptr);
    saveSnapshot (rig.main(), "midi_global_settings_in_window");
}

//==============================================================================
// The page in the smallest window the editor allows: its own buttons and the
// app bar's MIDI button are within reach, so it opens and closes there.
TEST (MidiSetupWiring, InTheSmallestWindowThePageOpensAndClosesWithItsOwnButtons)
{
    MidiWindow rig;
    auto& main = rig.main();
    rig.editor->setSize (454, 298);
    pump();
    ASSERT_EQ (main.getLocalBounds(), juce::Rectangle<int> (0, 0, 454, 298));

    const auto reachable = [&] (juce::Component& c) {
        const auto centre = main.getLocalArea (&c, c.getLocalBounds()).getCentre();
        auto* hit = main.getComponentAt (centre);
        return main.getLocalBounds().contains (main.getLocalArea (&c, c.getLocalBounds()))
               && (hit == &c || c.isParentOf (hit));
    };

    rig.clickAppBarButton ("MIDI");
    ASSERT_NE (rig.midiPage(), nullptr);
    rig.settleScreen();
    auto* page = rig.midiPage();

    for (auto* button : { &page->okButton, &page->globalsButton, &page->checkButton })
        EXPECT_TRUE (reachable (*button)) << button->getCaption();

    EXPECT_TRUE (reachable (*rig.page().getAppBar().getActionButton (3)));   // MIDI
    saveSnapshot (main, "midi_setup_454x298");

    rig.clickCentre (page->okButton);
    ASSERT_TRUE (pumpUntil ([&] { return rig.midiPage() == nullptr; }));

    // The MIDI button, under the page, closes it too.
    rig.clickAppBarButton ("MIDI");
    ASSERT_NE (rig.midiPage(), nullptr);
    rig.clickAppBarButton ("MIDI");
    ASSERT_TRUE (pumpUntil ([&] { return rig.midiPage() == nullptr; }));
    EXPECT_FALSE (main.midiPageShown);

}

// In the smallest window, a middling one and the first start's, while the
// check shows "NOT CONNECTED!" the page's own buttons stay where a click
// reaches them (OK closes the page), and the globals page opens in view with
// its close mark in reach. Where the window holds them, both keep their places.
TEST (MidiSetupWiring, AtEverySizeTheCheckLeavesThePagesButtonsInReachAndTheGlobalsPageOpensInView)
{
    struct Case
    {
        int width, height;
        const char* snapshot;
    };

    const Case cases[] { { 454, 298, "454x298" }, { 700, 340, nullptr }, { 1200, 730, nullptr } };

    MidiWindow rig (false);
    auto& main = rig.main();

    const auto reachable = [&] (juce::Component& c) {
        const auto area = main.getLocalArea (&c, c.getLocalBounds());
        auto* hit = main.getComponentAt (area.getCentre());
        return main.getLocalBounds().contains (area) && (hit == &c || c.isParentOf (hit));
    };

    for (const auto& test : cases)
    {
        SCOPED_TRACE (juce::String (test.width) + "x" + juce::String (test.height));
        rig.editor->setSize (test.width, test.height);
        pump();
        ASSERT_EQ (main.getLocalBounds(), juce::Rectangle<int> (0, 0, test.width, test.height));
        const bool roomy = test.width >= 1200;

        // The check, run until it gives up.
        rig.clickAppBarButton ("MIDI");
        ASSERT_NE (rig.midiPage(), nullptr);
        rig.clickCentre (rig.midiPage()->checkButton);
        ASSERT_TRUE (pumpUntil ([&] { return main.scanPanel != nullptr; }));
        auto* check = main.scanPanel.get();
        check->startTimer (20);
        ASSERT_TRUE (pumpUntil ([&] { return main.scanPanel.get() != check || check->notConnected; }));
        ASSERT_EQ (main.scanPanel.get(), check) << "the check stays open";
        rig.settleScreen();

        auto* page = rig.midiPage();
        EXPECT_TRUE (main.getLocalBounds().contains (check->getBounds()));
        EXPECT_FALSE (check->getBounds().intersects (MIDI_Setup::buttonColumn (test.width)));
        EXPECT_TRUE (reachable (check->linkButton));

        for (auto* button : { &page->checkButton, &page->globalsButton, &page->okButton })
            EXPECT_TRUE (reachable (*button)) << button->getCaption();

        if (roomy)
            EXPECT_EQ (check->getBounds(), juce::Rectangle<int> (check->panelX, check->panelY, check->panelWidth, check->panelHeight));

        if (test.snapshot != nullptr)
            saveSnapshot (main, juce::String ("midi_setup_") + test.snapshot + "_check");

        rig.clickCentre (page->okButton);
        ASSERT_TRUE (pumpUntil ([&] { return rig.midiPage() == nullptr && main.scanPanel == nullptr; }));

        // The globals page.
        rig.clickAppBarButton ("MIDI");
        ASSERT_NE (rig.midiPage(), nullptr);
        page = rig.midiPage();
        rig.clickCentre (page->globalsButton);
        auto* globals = page->getGlobalsPage();
        ASSERT_NE (globals, nullptr);
        rig.settleScreen();

        const auto globalsArea = main.getLocalArea (globals, globals->getLocalBounds());
        EXPECT_TRUE (main.getLocalBounds().contains (globalsArea)) << globalsArea.toString();

        if (roomy)
            EXPECT_EQ (globals->getBounds(), juce::Rectangle<int> (38, 285, 750, 350));

        // Its MIDI settings, on its left, are in view (the ones the check asks for).
        for (int index : { 5, 6, 7, 8, 9, 10 })
            EXPECT_TRUE (reachable (*globals->getControl (index))) << "control " << index;

        const juce::Point<int> mark { globals->getWidth() - 18, 16 };
        ASSERT_TRUE (globals->isInCloseMark (mark));
        EXPECT_EQ (main.getComponentAt (main.getLocalPoint (globals, mark)), globals);

        if (test.snapshot != nullptr)
            saveSnapshot (main, juce::String ("midi_globals_") + test.snapshot);

        click (*globals, mark.toFloat());
        ASSERT_TRUE (pumpUntil ([&] { return rig.midiPage() != page || ! page->isGlobalsPageShown(); }));
        ASSERT_EQ (rig.midiPage(), page) << "the page stays open";
        rig.clickCentre (page->okButton);
        ASSERT_TRUE (pumpUntil ([&] { return rig.midiPage() == nullptr; }));
    }
}

// A port picked on the page is kept when the editor closes without OK: the
// next start opens it. So is the SysEx size.
TEST (MidiSetupWiring, APortPickedIsKeptWhenTheEditorClosesWithThePageOpen)
{
    MidiWindow rig;
    rig.clickAppBarButton ("MIDI");
    auto* page = rig.midiPage();
    ASSERT_NE (page, nullptr);

    rig.answerMenus (3);
    click (*page, { 200, 92 });
    ASSERT_TRUE (pumpUntil ([&] { return rig.midi.isInputOpen (secondInput); }));
    EXPECT_EQ (MidiWindow::portsFileText(), portsText (secondInput, "Prophet 12 In"));

    rig.answerMenus (2);
    rig.clickCentre (page->sysexSizeLabel);
    ASSERT_TRUE (pumpUntil ([&] { return rig.model().ports->SysexChunkMode == 1; }));

    rig.close();
    EXPECT_EQ (MidiWindow::portsFileText(), juce::String (secondInput) + "\x0f" "Prophet 12 In\x10" "NONE\x11" "1\x12");

    // The next start.
    rig.processor.reset();
    EXPECT_FALSE (rig.midi.isInputOpen (secondInput));
    rig.processor = std::make_unique<VarnixAudioProcessor>();
    EXPECT_TRUE (rig.midi.isInputOpen (secondInput));
    EXPECT_TRUE (rig.midi.isOutputOpen ("Prophet 12 In"));
    EXPECT_EQ (rig.model().ports->SysexChunkMode, 1);
}

// NONE closes the output: the light goes out, the status goes off line and
// nothing more reaches the device used before.
TEST (MidiSetupWiring, OutputNoneClosesTheOutputAndTheStatusFollows)
{
    MidiWindow rig;
    auto& main = rig.main();
    rig.clickAppBarButton ("MIDI");
    rig.settleScreen();
    auto* page = rig.midiPage();
    ASSERT_EQ (page->statusLabel.getText(), MainComp::onLineText);
    rig.forgetSent();

    rig.answerMenus (1);
    click (*page, { 200, 142 });
    ASSERT_TRUE (pumpUntil ([&] { return ! rig.midi.isOutputOpen (rig.synth.toSynth); }));
    EXPECT_EQ (page->chosenOutput, 0);
    EXPECT_FALSE (page->outputOpen);
    EXPECT_EQ (MidiWindow::portsFileText(), portsText ("Prophet 12 Out", "NONE"));

    rig.settleScreen();
    EXPECT_EQ (page->statusLabel.getText(), MainComp::offLineText);
    EXPECT_EQ (rig.keyboard().statusText, MainComp::offLineText);

    // RECV, an edit on screen and a note: nothing reaches the old device,
    // and RECV says why.
    std::vector<MessageBoxRunner::Request> boxes;
    MessageBoxRunner::setAnswererForTesting ([&] (const MessageBoxRunner::Request& request) { boxes.push_back (request); return true; });
    main.handleAppBarCommand (71);
    MessageBoxRunner::setAnswererForTesting ({});
    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_TRUE (boxes[0].message.contains ("No MIDI output is open")) << boxes[0].message;
    rig.processor->setParameter (HostParameters::firstController + 20, 0.5f);
    rig.model().sendNoteOn (1, 60, 100);
    rig.settle();
    EXPECT_TRUE (rig.midi.getTransmitted (rig.synth.toSynth).empty());
    EXPECT_EQ (rig.synth.getGlobalsRequests(), 0);
}

// The check belongs to its page: OK or the MIDI button take it along, and it
// asks for nothing more.
TEST (MidiSetupWiring, TheCheckGoesWithItsPage)
{
    MidiWindow rig (false);
    auto& main = rig.main();

    for (const bool byOk : { true, false })
    {
        rig.clickAppBarButton ("MIDI");
        rig.clickCentre (rig.midiPage()->checkButton);
        ASSERT_TRUE (pumpUntil ([&] { return main.scanPanel != nullptr; }));
        ASSERT_TRUE (main.scanPanel->isTimerRunning());

        if (byOk)
            rig.clickCentre (rig.midiPage()->okButton);
        else
            rig.clickAppBarButton ("MIDI");

        ASSERT_TRUE (pumpUntil ([&] { return rig.midiPage() == nullptr; })) << byOk;
        EXPECT_EQ (main.scanPanel, nullptr);
        EXPECT_FALSE (rig.model().connectionCheckShown);

        rig.settle();
        const int requests = rig.synth.getGlobalsRequests();
        pump (1000);
        rig.settle();
        EXPECT_EQ (rig.synth.getGlobalsRequests(), requests) << "the check goes on asking";
    }
}

TEST (MidiSetupWiring, CheckWithNoPortChosenSaysSo)
{
    MidiWindow rig;
    auto& main = rig.main();
    rig.clickAppBarButton ("MIDI");
    rig.answerMenus (1);
    click (*rig.midiPage(), { 200, 92 });   // input NONE
    ASSERT_TRUE (pumpUntil ([&] { return ! rig.midi.isInputOpen (rig.synth.fromSynth); }));

    rig.clickCentre (rig.midiPage()->checkButton);
    ASSERT_TRUE (pumpUntil ([&] { return main.scanPanel != nullptr; }));
    EXPECT_TRUE (main.scanPanel->noPort);
    EXPECT_EQ (main.scanPanel->portLines, juce::StringArray ("- No MIDI In port is chosen: pick one on the MIDI page."));
    EXPECT_FALSE (main.scanPanel->isTimerRunning());
    saveSnapshot (main, "midi_connection_check_no_port");
}
