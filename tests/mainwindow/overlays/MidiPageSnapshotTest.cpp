#include "MidiPageFixture.h"

#include "GlobalParameters.h"
#include "MIDI_Setup.h"

using namespace WindowTest;

// Snapshots of the MIDI pages over the main window's area, for a person to
// judge (build/test-artifacts/midi_*.png).
class MidiPageSnapshotTest : public MidiPageFixture
{
protected:
    MidiPageSnapshotTest()
    {
        rig.midi.addOutputDevice ("USB MIDI Interface with a Rather Long Device Name 2");
        auto& ports = *model().ports;
        ports.refreshInputNames();
        ports.refreshOutputNames();

        page = std::make_unique<MIDI_Setup> (model());
        backdrop.addChildComponent (*page);
        page->setDeviceLists (ports.inputNames, ports.outputNames);
        page->chosenInput = 1;
        page->inputOpen = true;
        page->chosenOutput = 2;
        page->outputOpen = false;
        page->statusLabel.setText ("DSI:  PROPHET 12 MDL ON-LINE");
        page->setAlwaysOnTop (true);
        page->layout (mainWidth, mainHeight);
        pump();
    }

    ~MidiPageSnapshotTest() override
    {
        page.reset();
    }

    std::unique_ptr<MIDI_Setup> page;
};

TEST_F (MidiPageSnapshotTest, SetupPage)
{
    saveSnapshot (backdrop, "midi_setup_page");
}

TEST_F (MidiPageSnapshotTest, GlobalSettingsPage)
{
    click (page->globalsButton, { 37, 8 });
    rig.settle();
    auto* globals = page->getGlobalsPage();
    ASSERT_NE (globals, nullptr);

    // A few settings away from their defaults, and one byte out of range as a
    // dump may bring it (an edit would clamp it): Coarse shows "28".
    GlobalParameters::writeByte (model(), 0, 40);
    globals->getControl (1)->setValue (63);
    globals->getControl (10)->setValue (1);
    globals->getControl (19)->setValue (2);
    globals->getControl (23)->setValue (1);
    globals->getControl (25)->setValue (8);
    pump();

    saveSnapshot (backdrop, "midi_global_settings");
    saveSnapshot (*globals, "midi_global_settings_page", 2.0f);
}

TEST_F (MidiPageSnapshotTest, ConnectionCheckScanning)
{
    rig.synth.setAnswersRequests (false);
    auto& check = startCheck();
    check.stopTimer();   // held in its first state for the picture
    saveSnapshot (backdrop, "midi_connection_check_scanning");
}

TEST_F (MidiPageSnapshotTest, ConnectionCheckFailed)
{
    rig.synth.setAnswersRequests (false);
    auto& check = startCheck();
    ASSERT_TRUE (pumpUntil ([&] { return check.notConnected; }));
    saveSnapshot (backdrop, "midi_connection_check_failed");
}

TEST_F (MidiPageSnapshotTest, ConnectionCheckWarnings)
{
    setSynthGlobal (5, 1);
    setSynthGlobal (6, 2);
    setSynthGlobal (7, 0);
    auto& check = startCheck();
    rig.settle();   // the reply is in before the first tick, however slow the machine
    ASSERT_TRUE (pumpUntil ([&] { return check.warnings.size() == 3; }));
    saveSnapshot (backdrop, "midi_connection_check_warnings");
}
