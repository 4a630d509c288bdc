#include "MainComp.h"

#include "VarnixAudioProcessor.h"

// The MIDI setup page and the connection-check panel: created when shown,
// deleted when hidden. (The write dialog is MainComp_WriteDialog.cpp.)

// Nothing builds them yet, so the unique pointers never call these.
void MainComp::PanelDeleter::operator() (MIDI_Setup*) const noexcept { jassertfalse; }
void MainComp::PanelDeleter::operator() (MIDI_scan*) const noexcept  { jassertfalse; }

void MainComp::showMidiSetup (bool show)
{
    if (show)
        return;   // the page is not built yet

    midiPageShown = false;
    model().accessPortsFile (1);

    if (midiSetupPage != nullptr)
        midiSetupPage.reset();
}

void MainComp::showScanPanel (bool) {}

// The write dialog and the MIDI setup page follow the main component's size.
void MainComp::layoutOverlays()
{
    layoutWriteDialog();
}

// What the command handler and the page's codes show on the MIDI setup page.
void MainComp::showStatusOnMidiPage (const juce::String&) {}
void MainComp::showChosenInput (int) {}
void MainComp::showChosenOutput (int) {}
void MainComp::repaintMidiPagePorts() {}
