#include "EditorRig.h"

#include "AppBar.h"
#include "QmsBut.h"
#include "SettingsFiles.h"

// Clicks and change messages of the window's children, and the codes the
// MIDI setup page reports, reaching the model and the synthesizer.
namespace
{
using Bytes = LoopbackMidi::Bytes;

QmsBut& actionButton (EditorRig& rig, const juce::String& caption)
{
    auto& bar = rig.page().getAppBar();

    for (int i = 0; i < bar.getNumActionButtons(); ++i)
        if (bar.getActionButton (i)->getCaption() == caption)
            return *bar.getActionButton (i);

    ADD_FAILURE() << "no action button " << caption;
    return *bar.getActionButton (0);
}

int countSent (EditorRig& rig, const Bytes& message)
{
    const auto sent = rig.sent();
    return (int) std::count (sent.begin(), sent.end(), message);
}
}

TEST (EventRouting, RecvAsksForTheEditBufferAndItsDumpRefreshesThePage)
{
    EditorRig rig;
    rig.open();
    rig.settleScreen();
    rig.forgetSent();

    auto program = SimulatedProphet12::makeProgram (2, 40);
    rig.synth.setEditBuffer (program);
    auto& recv = actionButton (rig, "RECV");
    WindowTest::click (recv, recv.getLocalBounds().getCentre().toFloat());
    rig.settle();

    EXPECT_EQ (countSent (rig, Bytes { 0xf0, 0x01, 0x2b, 0x06, 0xf7 }), 1);
    ASSERT_EQ (rig.model().getParameterValue (188), program[188]);
    ASSERT_TRUE (rig.drainScreen());

    for (auto [index, control] : rig.allControls())
        EXPECT_EQ (control->shownValue, juce::jlimit (control->minimum, control->maximum, (int) program[(size_t) index]))
            << "parameter " << index;
}

TEST (EventRouting, AKeyboardDraggedBelowThePageSnapsBackToItsEdge)
{
    EditorRig rig;
    auto& editor = rig.open();
    auto& keyboard = rig.keyboard();
    const int bottom = rig.page().getBottom();
    ASSERT_EQ (keyboard.getY(), bottom);

    // Up over the page: it stays where it is dropped.
    WindowTest::drag (editor, { 600.0f, (float) bottom + 5.0f }, { 600.0f, (float) bottom - 295.0f });
    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return keyboard.getY() == bottom - 300; }));
    WindowTest::pump (60);
    EXPECT_EQ (keyboard.getY(), bottom - 300);

    // Dropped less than 140 px above the page's bottom edge: back to the edge.
    const int top = keyboard.getY();
    WindowTest::drag (editor, { 600.0f, (float) top + 5.0f }, { 600.0f, (float) top + 205.0f });
    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return keyboard.getY() == bottom; }));
    EXPECT_TRUE (keyboard.isAlwaysOnTop());
}

TEST (EventRouting, ActionButtonsToggleTheirPanelsUnlessTheWriteDialogIsUp)
{
    EditorRig rig;
    rig.open();
    auto& main = rig.main();

    main.writeDialogShown = true;

    for (int id : { 77, 99, 968 })
        main.handleAppBarCommand (id);

    EXPECT_EQ (main.aboutPanel, nullptr);
    main.writeDialogShown = false;

    auto& banks = actionButton (rig, "BANKS");   // toggles the bank panel
    WindowTest::click (banks, banks.getLocalBounds().getCentre().toFloat());
    WindowTest::pump (40);
    EXPECT_TRUE (main.bankPanelShown);
    WindowTest::click (banks, banks.getLocalBounds().getCentre().toFloat());
    WindowTest::pump (40);
    EXPECT_FALSE (main.bankPanelShown);

    main.handleAppBarCommand (968);
    EXPECT_NE (main.aboutPanel, nullptr);
    main.handleAppBarCommand (968);
    EXPECT_EQ (main.aboutPanel, nullptr);

    main.handleAppBarCommand (12345);   // no such command
    EXPECT_EQ (main.aboutPanel, nullptr);
}

TEST (EventRouting, MidiSetupCodesReachTheModelTheFilesAndTheSynthesizer)
{
    EditorRig rig;
    rig.open();
    rig.settleScreen();
    auto& main = rig.main();
    auto& m = rig.model();
    const auto settingsFile = SettingsFiles::getSettingsFile();
    const auto portsFile = SettingsFiles::getPortsFile();

    // 206: the program-change option, kept in settings byte 7 and written.
    rig.forgetSent();
    settingsFile.deleteFile();
    main.handleMidiSetupCode (206, 1);
    EXPECT_TRUE (m.programChangeOption);
    EXPECT_EQ ((int) (juce::uint8) m.appSettings[7], 1);
    EXPECT_TRUE (settingsFile.existsAsFile());
    EXPECT_EQ (countSent (rig, Bytes { 0xf0, 0x01, 0x2b, 0x0e, 0xf7 }), 1);

    main.handleMidiSetupCode (206, 0);
    EXPECT_FALSE (m.programChangeOption);
    EXPECT_EQ ((int) (juce::uint8) m.appSettings[7], 0);

    // 303: the synthesizer's global parameter 3, as NRPN 1027.
    rig.forgetSent();
    main.handleMidiSetupCode (303, 2);
    rig.settle();
    const auto nrpn = rig.synth.getReceivedNrpn();
    ASSERT_FALSE (nrpn.empty());
    EXPECT_EQ (nrpn.back().number, 1027);
    EXPECT_EQ (nrpn.back().value, 2);

    // 302 and 300 with 0: "NONE" chosen for both ports (the input closes at once).
    main.handleMidiSetupCode (302, 0);
    main.handleMidiSetupCode (300, 0);
    EXPECT_EQ (m.portNames[0], "NONE");
    EXPECT_EQ (m.portNames[1], "NONE");
    EXPECT_FALSE (rig.midi.isInputOpen (rig.synth.fromSynth));

    // 212 and unknown codes: nothing.
    settingsFile.deleteFile();
    main.handleMidiSetupCode (212, 1);
    main.handleMidiSetupCode (999, 1);
    EXPECT_FALSE (settingsFile.existsAsFile());

    // 203 (OK) while the write dialog is up closes the page all the same:
    // ports and settings are written and nothing stays marked hidden on screen.
    portsFile.deleteFile();
    main.midiPageShown = true;
    main.writeDialogShown = true;
    main.handleMidiSetupCode (203, 0);
    EXPECT_FALSE (main.midiPageShown);
    EXPECT_EQ (main.midiSetupPage, nullptr);
    EXPECT_TRUE (portsFile.existsAsFile());
    EXPECT_TRUE (settingsFile.existsAsFile());
}
