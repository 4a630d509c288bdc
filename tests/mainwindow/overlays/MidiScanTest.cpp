#include "MidiPageFixture.h"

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
        rig.forgetSent();
        return startCheck();
    }

    bool finished()
    {
        return pumpUntil ([this] { return ! scan->isTimerRunning(); }, 10000);
    }

    static juce::MemoryBlock settingsFileNow()
    {
        return TempSettingsFolder::contentOf (SettingsFiles::getSettingsFile());
    }
};

TEST_F (MidiScanTest, AllSettingsRightClosesThePanelAfterTheReply)
{
    auto& p = startQuietCheck();
    EXPECT_EQ (p.getBounds(), juce::Rectangle<int> (p.panelX, p.panelY, p.panelWidth, MIDI_scan::scanningHeight));
    EXPECT_TRUE (p.scanning);

    // The reply arrives before the first tick: the first tick goes straight to the check.
    rig.settle();
    ASSERT_TRUE (finished());
    ASSERT_TRUE (pumpUntil ([this] { return scanCloses.count == 1; }));
    EXPECT_TRUE (p.warnings.isEmpty());
    EXPECT_FALSE (p.notConnected);

    rig.settle();
    EXPECT_EQ (rig.synth.getGlobalsRequests(), 1);
}

TEST_F (MidiScanTest, WrongSettingsAreListedOneLineEach)
{
    struct Case { std::vector<std::pair<int, int>> bytes; juce::StringArray lines; };
    const Case cases[] {
        { { { 5, 1 } }, { "- Parameter send = NRPN" } },
        { { { 6, 2 } }, { "- Parameter Receive = ALL" } },
        { { { 6, 1 } }, {} },   // "NRPN only", as the page's manual settings ask
        { { { 6, 0 } }, {} },
        { { { 7, 0 }, { 5, 2 }, { 6, 3 } },
          { "- MIDI Controller Send/Receive = ON", "- Parameter send = NRPN", "- Parameter Receive = ALL" } },
    };

    for (const auto& c : cases)
    {
        rig.synth.setGlobals (SimulatedProphet12::defaultGlobals());

        for (auto [index, value] : c.bytes)
            setSynthGlobal (index, value);

        const int closesBefore = scanCloses.count;
        auto& p = startQuietCheck();
        ASSERT_TRUE (finished());

        EXPECT_EQ (p.warnings, c.lines);
        EXPECT_EQ (p.controllerWrong, c.lines.contains ("- MIDI Controller Send/Receive = ON"));
        EXPECT_EQ (p.paramSendWrong, c.lines.contains ("- Parameter send = NRPN"));
        EXPECT_EQ (p.paramReceiveWrong, c.lines.contains ("- Parameter Receive = ALL"));
        EXPECT_FALSE (p.scanning);

        if (c.lines.isEmpty())
        {
            // Nothing to set by hand: it asks to be closed.
            EXPECT_TRUE (pumpUntil ([&] { return scanCloses.count == closesBefore + 1; }));
            continue;
        }

        EXPECT_EQ (p.getHeight(), 20 * c.lines.size() + 50);
        EXPECT_EQ (p.getBounds().withHeight (0), juce::Rectangle<int> (p.panelX, p.panelY, p.panelWidth, 0));
        pump();
        EXPECT_EQ (scanCloses.count, closesBefore);   // it stays open showing the warnings
    }
}

TEST_F (MidiScanTest, ASilentSynthesizerIsNotConnectedAfterTheLastTryAndNothingChanges)
{
    rig.synth.setAnswersRequests (false);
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

TEST_F (MidiScanTest, InAShortWindowItIsLiftedToStayOnScreen)
{
    backdrop.setSize (mainWidth, 540);
    rig.synth.setAnswersRequests (false);
    auto& p = startQuietCheck();
    EXPECT_EQ (p.getBounds(), juce::Rectangle<int> (p.panelX, p.panelY, p.panelWidth, MIDI_scan::scanningHeight));

    ASSERT_TRUE (finished());
    EXPECT_EQ (p.getBounds(), juce::Rectangle<int> (p.panelX, 540 - p.panelHeight, p.panelWidth, p.panelHeight));
}

TEST_F (MidiScanTest, AClickAtAnyTimeStopsItAndAsksToBeClosed)
{
    rig.synth.setAnswersRequests (false);
    auto& p = startQuietCheck();
    ASSERT_TRUE (p.isTimerRunning());

    click (p, { 20, 20 });
    EXPECT_FALSE (p.isTimerRunning());
    ASSERT_TRUE (pumpUntil ([this] { return scanCloses.count == 1; }));
}
