/*
 * Tests the connection check panel, MIDI_scan, started through the fixture the way the main window
 * opens it. The simulated synthesizer's globals decide the outcome. When the reply has no wrong
 * settings, the panel asks to be closed through a change broadcast that scanCloses counts. When
 * some settings are wrong, it lists the ones to change, one line each. After maxTries tries
 * without a reply it shows "not connected" with a link to the help. Without a usable port it shows
 * only port lines and sends no request. Other tests check where the panel sits in windows of
 * several sizes, always clear of MIDI_Setup's button column.
 */
#include "MidiPageFixture.h"

#include "MIDI_Setup.h"
#include "MIDI_scan.h"
#include "SettingsFiles.h"

using namespace WindowTest;

// The connection check against the simulated synthesizer. Its timer runs
// fast here; the retry rule is the product's.
class MidiScanTest : public MidiPageFixture
{
protected:
    MIDI_scan& startQuietCheck()
    {
        // Earlier traffic is forgotten, so request counts start from the check's own first
        // request.
        rig.forgetSent();
        return startCheck();
    }

    bool finished()
    {
        // In every outcome tested here, the check is over once its timer stops.
        return pumpUntil ([this] { return ! scan->isTimerRunning(); });
    }

    static juce::MemoryBlock settingsFileNow()
    {
        return TempSettingsFolder::contentOf (SettingsFiles::getSettingsFile());
    }
};

TEST_F (MidiScanTest, AllSettingsRightClosesThePanelAfterTheReply)
{
    auto& p = startQuietCheck();
    // While scanning, the panel has the fixed scanningHeight; it changes size once a result is
    // shown.
    EXPECT_EQ (p.getBounds(), juce::Rectangle<int> (p.panelX, p.panelY, p.panelWidth, MIDI_scan::scanningHeight));
    EXPECT_TRUE (p.scanning);

    // The reply arrives before the first tick: the first tick goes straight to the check.
    rig.settle();
    ASSERT_TRUE (finished());
    ASSERT_TRUE (pumpUntil ([this] { return scanCloses.count == 1; }));
    EXPECT_TRUE (p.warnings.isEmpty());
    EXPECT_FALSE (p.notConnected);

    rig.settle();
    // Only the first request went out, since the reply arrived before any retry.
    EXPECT_EQ (rig.synth.getGlobalsRequests(), 1);
}

TEST_F (MidiScanTest, WrongSettingsAreListedOneLineEach)
{
    struct Case { std::vector<std::pair<int, int>> bytes; juce::StringArray lines; };
    // Byte 5 is parameter send, byte 6 parameter receive and byte 7 controller send/receive, as
    // the warning lines show. Send 1 is wrong, receive 2 or 3 is wrong, receive 0 or 1 is
    // accepted, and controller 0 is wrong.
    const Case cases[] {
        { { { 5, 1 } }, { "- Parameter send = NRPN" } },
        { { { 6, 2 } }, { "- Parameter Receive = All or NRPN" } },
        { { { 6, 1 } }, {} },   // "NRPN only": the rule the page's manual settings state too
        { { { 6, 0 } }, {} },
        { { { 7, 0 }, { 5, 2 }, { 6, 3 } },
          { "- MIDI Controller Send/Receive = ON", "- Parameter send = NRPN", "- Parameter Receive = All or NRPN" } },
    };

    for (const auto& c : cases)
    {
        // Defaults are restored for each case, so only the listed bytes differ.
        rig.synth.setGlobals (SimulatedProphet12::defaultGlobals());

        for (auto [index, value] : c.bytes)
            setSynthGlobal (index, value);

        // Closes are counted relative to this case, because earlier cases may already have closed
        // the panel.
        const int closesBefore = scanCloses.count;
        auto& p = startQuietCheck();
        rig.settle();
        ASSERT_TRUE (finished());

        EXPECT_EQ (p.warnings, c.lines);
        EXPECT_EQ (p.controllerWrong, c.lines.contains ("- MIDI Controller Send/Receive = ON"));
        EXPECT_EQ (p.paramSendWrong, c.lines.contains ("- Parameter send = NRPN"));
        EXPECT_EQ (p.paramReceiveWrong, c.lines.contains ("- Parameter Receive = All or NRPN"));
        EXPECT_FALSE (p.scanning);

        if (c.lines.isEmpty())
        {
            // Nothing to set by hand: it asks to be closed.
            EXPECT_TRUE (pumpUntil ([&] { return scanCloses.count == closesBefore + 1; }));
            continue;
        }

        // The height is 20 px per warning line plus 50, so three lines give 110; the left, top and
        // width stay the panel's own.
        EXPECT_EQ (p.getHeight(), 20 * c.lines.size() + 50);
        EXPECT_EQ (p.getBounds().withHeight (0), juce::Rectangle<int> (p.panelX, p.panelY, p.panelWidth, 0));
        pump();
        EXPECT_EQ (scanCloses.count, closesBefore);   // it stays open showing the warnings
    }
}

TEST_F (MidiScanTest, ASilentSynthesizerIsNotConnectedAfterTheLastTryAndNothingChanges)
{
    rig.synth.setAnswersRequests (false);
    // These are taken before the check, to show that a failed check changes neither the settings,
    // the global parameters nor the settings file.
    const auto settingsBefore = model().appSettings;
    const auto globalsBefore = model().globalParameters;
    const auto fileBefore = settingsFileNow();

    auto& p = startQuietCheck();
    ASSERT_TRUE (finished());

    EXPECT_TRUE (p.notConnected);
    EXPECT_FALSE (p.scanning);
    EXPECT_TRUE (p.linkButton.isVisible());
    EXPECT_EQ (p.linkButton.getButtonText(), "Host settings");
    EXPECT_EQ (p.getBounds(), juce::Rectangle<int> (p.panelX, p.panelY, p.panelWidth, p.panelHeight));
    EXPECT_EQ (p.triesDone, p.maxTries);

    // The first request and one per try.
    rig.settle();
    EXPECT_EQ (rig.synth.getGlobalsRequests(), 1 + p.maxTries * p.requestsPerTry);

    EXPECT_EQ (model().appSettings, settingsBefore);
    EXPECT_EQ (model().globalParameters, globalsBefore);
    EXPECT_EQ (settingsFileNow(), fileBefore);
    EXPECT_EQ (scanCloses.count, 0);
}

TEST_F (MidiScanTest, ReceiveRuleIsStatedAlikeInTheWarningAndOnThePage)
{
    setSynthGlobal (6, 3);
    auto& p = startQuietCheck();
    rig.settle();   // the reply is in before the first tick, however slow the machine
    ASSERT_TRUE (finished());
    ASSERT_EQ (p.warnings.size(), 1);

    MIDI_Setup page (model());
    // The setup page's label and the warning state the receive rule in the same words, and the
    // help text contains it too.
    EXPECT_TRUE (page.glbLabel.getText().contains ("MIDI Parameter Receive: All or NRPN\n"));
    EXPECT_EQ (p.warnings[0], "- Parameter Receive = All or NRPN");
    EXPECT_TRUE (MIDI_scan::helpText().contains ("Parameter Receive = All or NRPN"));
}

TEST_F (MidiScanTest, WithoutAPortItSaysWhichAndSendsNothing)
{
    struct Case { bool closeInput, closeOutput; juce::StringArray lines; };
    const Case cases[] {
        { true, false, { "- No MIDI In port is chosen: pick one on the MIDI page." } },
        { false, true, { "- No MIDI Out port is chosen: pick one on the MIDI page." } },
        { true, true, { "- No MIDI In port is chosen: pick one on the MIDI page.",
                        "- No MIDI Out port is chosen: pick one on the MIDI page." } },
    };

    for (const auto& c : cases)
    {
        // Choosing port 0 leaves no input chosen, as the expected line says.
        if (c.closeInput)
            model().selectInputPort (0);

        if (c.closeOutput)
            model().selectOutputPort (0);

        rig.synth.clearLog();
        auto& p = startQuietCheck();
        EXPECT_TRUE (p.noPort);
        EXPECT_EQ (p.portLines, c.lines);
        EXPECT_FALSE (p.scanning);
        EXPECT_FALSE (p.isTimerRunning());
        EXPECT_TRUE (p.linkButton.isVisible());
        EXPECT_EQ (p.getHeight(), 20 * c.lines.size() + 50);

        // Four ticks pass without a request or a close, so a missing port is never retried.
        pump (4 * fastTickMs);
        EXPECT_FALSE (p.notConnected);
        EXPECT_EQ (rig.synth.getGlobalsRequests(), 0);
        EXPECT_EQ (scanCloses.count, 0);

        // Both ports are chosen again for the next case, found by the simulated synthesizer's port
        // names.
        model().selectInputPort (model().findInputPort (rig.synth.fromSynth));
        model().selectOutputPort (model().findOutputPort (rig.synth.toSynth));
    }

    // A port chosen that is not open (another program held it) is told
    // apart from none chosen.
    model().ports->closePort (MidiDirection::output, model().ports->outputIndex);
    // The closed output stays chosen, so the line names the port and says it could not be opened,
    // instead of saying no port was chosen.
    auto& p = startQuietCheck();
    EXPECT_EQ (p.portLines, juce::StringArray ("- The MIDI Out port \"Prophet 12 In\" could not be opened."));
}

TEST_F (MidiScanTest, TheLinkShowsTheHelpInThePanelAndOpensNoAddress)
{
    rig.synth.setAnswersRequests (false);
    auto& p = startQuietCheck();
    ASSERT_TRUE (finished());
    ASSERT_TRUE (p.linkButton.isVisible());
    // The link carries no well-formed URL; clicking it shows the help inside the panel instead.
    EXPECT_FALSE (p.linkButton.getURL().isWellFormed());

    click (p.linkButton, p.linkButton.getLocalBounds().getCentre().toFloat());
    ASSERT_TRUE (pumpUntil ([&] { return p.helpShown; }));
    EXPECT_TRUE (p.helpView.isVisible());
    EXPECT_EQ (p.helpView.getText(), MIDI_scan::helpText());
    EXPECT_FALSE (p.linkButton.isVisible());
    // The help panel stays inside the window and clear of the setup page's buttons.
    EXPECT_TRUE (backdrop.getLocalBounds().contains (p.getBounds()));
    EXPECT_EQ (p.getWidth(), p.helpWidth);
    EXPECT_FALSE (p.getBounds().intersects (MIDI_Setup::buttonColumn (mainWidth)));
    EXPECT_EQ (scanCloses.count, 0);

    // What the lines mean and how a host gives the ports to the plug-in.
    for (auto* words : { "NOT CONNECTED!", "NO PORT CHOSEN!", "WARNING!", "MIDI Param Recv.", "host's MIDI settings" })
        EXPECT_TRUE (p.helpView.getText().contains (words)) << words;

    // The help scrolls and selects, and takes no key from the host.
    click (p.helpView, { 40, 40 });
    // A click inside the help must neither close the panel nor move keyboard focus to the help.
    pump();
    EXPECT_EQ (scanCloses.count, 0);
    EXPECT_FALSE (p.helpView.hasKeyboardFocus (true));
    saveSnapshot (backdrop, "midi_connection_check_help");

    // A click elsewhere on the panel asks for it to be closed.
    click (p, { 5, 5 });
    EXPECT_TRUE (pumpUntil ([this] { return scanCloses.count == 1; }));
}

// The MIDI setup page's CHECK, GLOBALS and OK stay clear of the panel.
TEST_F (MidiScanTest, InTheSmallestWindowTheHelpFillsItLeftOfThePagesButtons)
{
    // At 454 x 298 both the result panel and its link must still fit inside the window.
    backdrop.setSize (454, 298);
    rig.synth.setAnswersRequests (false);
    auto& p = startQuietCheck();
    ASSERT_TRUE (finished());
    EXPECT_TRUE (backdrop.getLocalBounds().contains (p.getBounds()));
    EXPECT_TRUE (p.getLocalBounds().contains (p.linkButton.getBounds()));
    EXPECT_FALSE (p.getBounds().intersects (MIDI_Setup::buttonColumn (454)));

    p.showHelp();
    // The help takes the full window height and 364 px of width, left of the button column, and
    // the help view ends 12 px inside the panel's right edge.
    EXPECT_EQ (p.getBounds(), juce::Rectangle<int> (0, 0, 364, 298));
    EXPECT_EQ (p.helpView.getRight(), p.getWidth() - 12);
    saveSnapshot (backdrop, "midi_connection_check_help_454x298");
}

TEST_F (MidiScanTest, AWindowResizedWhileItShowsPlacesItAgain)
{
    rig.synth.setAnswersRequests (false);
    auto& p = startQuietCheck();
    ASSERT_TRUE (finished());
    EXPECT_EQ (p.getBounds(), juce::Rectangle<int> (p.panelX, p.panelY, p.panelWidth, p.panelHeight));

    // Shrinking the window places the panel again without changing its height. Growing the window
    // while the help shows keeps the help's size.
    backdrop.setSize (454, 298);
    EXPECT_TRUE (backdrop.getLocalBounds().contains (p.getBounds()));
    EXPECT_FALSE (p.getBounds().intersects (MIDI_Setup::buttonColumn (454)));
    EXPECT_EQ (p.getHeight(), p.panelHeight);

    p.showHelp();
    backdrop.setSize (mainWidth, mainHeight);
    EXPECT_EQ (p.getWidth(), p.helpWidth);
    EXPECT_EQ (p.getHeight(), p.helpHeight);
    EXPECT_FALSE (p.getBounds().intersects (MIDI_Setup::buttonColumn (mainWidth)));
}

TEST_F (MidiScanTest, InAShortWindowItIsLiftedToStayOnScreen)
{
    backdrop.setSize (mainWidth, 540);
    rig.synth.setAnswersRequests (false);
    auto& p = startQuietCheck();
    EXPECT_EQ (p.getBounds(), juce::Rectangle<int> (p.panelX, p.panelY, p.panelWidth, MIDI_scan::scanningHeight));

    ASSERT_TRUE (finished());
    // In a 540 px window the panel is raised so that its bottom meets the window's bottom edge:
    // its top is 540 - panelHeight.
    EXPECT_EQ (p.getBounds(), juce::Rectangle<int> (p.panelX, 540 - p.panelHeight, p.panelWidth, p.panelHeight));
}

TEST_F (MidiScanTest, AClickAtAnyTimeStopsItAndAsksToBeClosed)
{
    rig.synth.setAnswersRequests (false);
    auto& p = startQuietCheck();
    ASSERT_TRUE (p.isTimerRunning());

    // A click while scanning stops the timer at once; the request to close follows through the
    // broadcast.
    click (p, { 20, 20 });
    EXPECT_FALSE (p.isTimerRunning());
    ASSERT_TRUE (pumpUntil ([this] { return scanCloses.count == 1; }));
}
