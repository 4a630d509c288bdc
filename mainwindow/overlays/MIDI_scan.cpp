#include "MIDI_scan.h"

#include "ArialFont.h"
#include "GlobalParameters.h"
#include "MidiCntrState.h"

namespace
{
// The settings the plug-in relies on, by GlobalParameterIndex and the values
// they may hold (the values as the global settings page names them).
struct RequiredSetting
{
    int index;
    int lowest, highest;
    bool MIDI_scan::* flag;
    const char* line;
};

const RequiredSetting requiredSettings[] {
    { 7, 1, 1, &MIDI_scan::controllerWrong, "- MIDI Controller Send/Receive = ON" },   // "MIDI Controller Enable" on
    { 5, 0, 0, &MIDI_scan::paramSendWrong, "- Parameter send = NRPN" },               // "MIDI Param Send" "NRPN"
    // "MIDI Param Recv." "All" or "NRPN only": both take the NRPN the plug-in
    // sends, and the page's own manual settings ask for NRPN.
    { 6, 0, 1, &MIDI_scan::paramReceiveWrong, "- Parameter Receive = ALL" },
};

const juce::Colour boxFill { 0xee15222a }, boxEdge { 0xddffffff };
}

MIDI_scan::MIDI_scan (MidiCntrState& m) : model (m)
{
    linkButton.setColour (juce::HyperlinkButton::textColourId, juce::Colour (0xcc8ed3ff));
    linkButton.setBounds (350, 10, 150, 24);
    linkButton.setWantsKeyboardFocus (false);
    addChildComponent (linkButton);
}

MIDI_scan::~MIDI_scan()
{
    stopTimer();
}

void MIDI_scan::begin()
{
    triesDone = requestsSent = 0;
    place (scanningHeight);
    startScan();
    startTimer (timerIntervalMs);
}

void MIDI_scan::startScan()
{
    scanning = true;
    model.requestGlobals();
    repaint();
}

void MIDI_scan::timerCallback()
{
    if (model.globalsReceived)
    {
        stopTimer();
        checkGlobalSettings();
        return;
    }

    if (triesDone >= maxTries)
    {
        stopTimer();
        scanning = false;
        notConnected = true;
        linkButton.setVisible (true);
        place (panelHeight);
        repaint();
        return;
    }

    if (requestsSent < requestsPerTry)
    {
        scanning = true;
        model.requestGlobals();
        ++requestsSent;
        return;
    }

    requestsSent = 0;
    ++triesDone;
}

void MIDI_scan::checkGlobalSettings()
{
    // The synthesizer answered: the scan is over, whatever the check finds.
    scanning = false;

    for (const auto& required : requiredSettings)
    {
        const int value = GlobalParameters::readByte (model, required.index);
        this->*required.flag = value < required.lowest || value > required.highest;

        if (this->*required.flag)
            warnings.add (required.line);
    }

    if (warnings.isEmpty())
    {
        stopTimer();
        sendChangeMessage();
        return;
    }

    place (20 * warnings.size() + 50);
    repaint();
}

void MIDI_scan::place (int height)
{
    int y = panelY;

    if (auto* parent = getParentComponent())
        y = juce::jmax (0, juce::jmin (panelY, parent->getHeight() - height));

    setBounds (panelX, y, panelWidth, height);
}

void MIDI_scan::mouseDown (const juce::MouseEvent&)
{
    stopTimer();
    sendChangeMessage();
}

//==============================================================================
void MIDI_scan::paintBox (juce::Graphics& g, int height) const
{
    const juce::Rectangle<float> box (1.0f, 1.0f, (float) getWidth() - 2.0f, (float) height - 2.0f);
    g.setColour (boxFill);
    g.fillRoundedRectangle (box, 10.0f);
    g.setColour (boxEdge);
    g.drawRoundedRectangle (box, 10.0f, 3.0f);
}

void MIDI_scan::paint (juce::Graphics& g)
{
    const auto title = [&g] (const juce::String& text) {
        g.setColour (juce::Colours::white);
        g.setFont (arialFont (17.0f, juce::Font::bold));
        g.drawSingleLineText (text, 10, 30);
    };

    if (scanning)
    {
        paintBox (g, 32);
        paintBox (g, getHeight());
        title ("Scanning...");
    }

    if (notConnected)
    {
        paintBox (g, getHeight());
        title ("NOT CONNECTED!");
        g.setFont (arialFont (15.0f));
        g.drawSingleLineText ("- Check USB/MIDI cables.", 30, 55);
        g.drawSingleLineText ("- Prophet 12 global setting: SYSEX send/receive should be set to ON.", 30, 75);
    }
    else if (! warnings.isEmpty())
    {
        paintBox (g, getHeight());
        title ("WARNING!");
        g.setFont (arialFont (14.0f));
        g.drawSingleLineText ("Prophet 12 Global settings should be set MANUALLY as follows:", 100, 30);

        for (int i = 0; i < warnings.size(); ++i)
            g.drawSingleLineText (warnings[i], 120, 50 + 20 * i);
    }
}
