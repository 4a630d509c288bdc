#include "MainComp.h"

#include "DialogKeys.h"
#include "EditorPanel.h"
#include "MIDI_PORTS_Control.h"
#include "MIDI_Setup.h"
#include "MIDI_scan.h"
#include "QmsBut.h"
#include "VarnixAudioProcessor.h"
#include "WindowPlacement.h"

// The MIDI setup page and the connection-check panel: created when shown,
// deleted when hidden. (The write dialog is MainComp_WriteDialog.cpp.)

namespace
{
constexpr int midiButtonId = 77;
}

//==============================================================================
// The MIDI setup page and the connection check.
void MainComp::PanelDeleter::operator() (MIDI_Setup* page) const noexcept { delete page; }
void MainComp::PanelDeleter::operator() (MIDI_scan* panel) const noexcept { delete panel; }

void MainComp::showMidiSetup (bool show)
{
    midiPageShown = show;
    auto& m = model();

    if (! show)
    {
        m.accessPortsFile (1);
        midiSetupPage.reset();

        // The check belongs to the page: it stops and goes with it.
        if (scanPanel != nullptr)
            showScanPanel (false);

        return;
    }

    // Each opening starts from the port controller's state; a page still
    // there is replaced, never doubled.
    midiSetupPage.reset (new MIDI_Setup (m));
    auto& page = *midiSetupPage;
    addChildComponent (page);
    page.addChangeListener (this);

    auto& ports = *m.ports;
    ports.refreshInputNames();
    ports.refreshOutputNames();
    page.setDeviceLists (ports.inputNames, ports.outputNames);
    page.chosenInput = ports.isInputOpen() ? ports.inputIndex + 1 : 0;
    page.chosenOutput = ports.isOutputOpen() ? ports.outputIndex + 1 : 0;
    page.inputOpen = ports.isInputOpen();
    page.outputOpen = ports.isOutputOpen();

    WindowPlacement::keepAbove (page);
    page.layout (getWidth(), getHeight());
    DialogKeys::giveKeysTo (page);
    showMidiButtonThroughPage();
    m.requestGlobals();
}

// The page covers the app bar, whose MIDI button closes it again.
void MainComp::showMidiButtonThroughPage()
{
    if (midiSetupPage == nullptr)
        return;

    auto* button = appBarButton (midiButtonId);
    midiSetupPage->closeButtonArea = button != nullptr ? getLocalArea (button, button->getLocalBounds()) : juce::Rectangle<int>();
}

// The check's entry point is the MIDI setup page's CHECK (code 211): the
// panel is shown and started at once (MIDI_scan tells its retry rule).
void MainComp::showScanPanel (bool show)
{
    model().connectionCheckShown = show;

    if (! show)
    {
        scanPanel.reset();
        return;
    }

    scanPanel.reset (new MIDI_scan (model()));
    addAndMakeVisible (*scanPanel);
    scanPanel->addChangeListener (this);
    WindowPlacement::keepAbove (*scanPanel);
    scanPanel->begin();
    DialogKeys::giveKeysTo (*scanPanel);
}

void MainComp::showStatusOnMidiPage (const juce::String& text)
{
    if (midiSetupPage != nullptr)
        midiSetupPage->statusLabel.setText (text);
}

void MainComp::showGlobalsOnMidiPage()
{
    if (midiSetupPage != nullptr)
        midiSetupPage->showGlobalValues();
}

void MainComp::showChosenInput (int chosen)
{
    if (midiSetupPage != nullptr)
    {
        midiSetupPage->chosenInput = chosen;
        midiSetupPage->inputOpen = model().ports->isInputOpen();
    }
}

void MainComp::showChosenOutput (int chosen)
{
    if (midiSetupPage != nullptr)
    {
        midiSetupPage->chosenOutput = chosen;
        midiSetupPage->outputOpen = model().ports->isOutputOpen();
    }
}

void MainComp::repaintMidiPagePorts()
{
    if (midiSetupPage != nullptr)
        midiSetupPage->repaint (MIDI_Setup::portLinesArea());
}

// The write dialog and the MIDI setup page follow the main component's size.
void MainComp::layoutOverlays()
{
    layoutWriteDialog();

    if (midiPageShown && midiSetupPage != nullptr)
    {
        midiSetupPage->setSize (getWidth(), getHeight());
        showMidiButtonThroughPage();
    }
}
