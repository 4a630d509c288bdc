#include "MIDI_scan.h"

#include "ArialFont.h"
#include "GlobalParameters.h"
#include "MIDI_PORTS_Control.h"
#include "MIDI_Setup.h"
#include "MidiCntrState.h"

namespace HelpData
{
extern const char connectionHelp[];
}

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
    // sends. The MIDI page's manual settings state the same rule.
    { 6, 0, 1, &MIDI_scan::paramReceiveWrong, "- Parameter Receive = All or NRPN" },
};

const juce::Colour boxFill { 0xee15222a }, boxEdge { 0xddffffff };

// The help's place: below the title, inside the box.
constexpr int helpTop = 40, helpMargin = 12;

// The gap kept around the MIDI setup page's buttons.
constexpr int buttonsMargin = 6;
}

MIDI_scan::MIDI_scan (MidiCntrState& m) : model (m)
{
    linkButton.setColour (juce::HyperlinkButton::textColourId, juce::Colour (0xcc8ed3ff));
    linkButton.setWantsKeyboardFocus (false);
    linkButton.onClick = [this] { showHelp(); };
    addChildComponent (linkButton);
    clicksOutsideHelp.spare (helpView);

    // Read only and never the keyboard's: keys stay the host's, the wheel scrolls.
    helpView.setMultiLine (true, true);
    helpView.setReadOnly (true);
    helpView.setScrollbarsShown (true);
    helpView.setCaretVisible (false);
    helpView.setWantsKeyboardFocus (false);
    helpView.setMouseClickGrabsKeyboardFocus (false);
    helpView.setFont (arialFont (14.0f));
    helpView.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    helpView.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    helpView.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    helpView.setColour (juce::TextEditor::textColourId, juce::Colours::white);
    addChildComponent (helpView);
}

MIDI_scan::~MIDI_scan()
{
    stopTimer();
}

void MIDI_scan::begin()
{
    triesDone = requestsSent = 0;

    // Without both ports no request can be answered: trying would only end
    // in blaming the cables.
    if (findMissingPorts())
    {
        noPort = true;
        place (20 * portLines.size() + 50);
        linkButton.setVisible (true);
        repaint();
        return;
    }

    place (scanningHeight);
    startScan();
    startTimer (timerIntervalMs);
}

bool MIDI_scan::findMissingPorts()
{
    portLines.clear();
    portUnchosen = false;

    if (model.ports == nullptr)
        return false;

    const auto describe = [this] (bool open, const juce::String& savedName, const juce::String& port) {
        if (open)
            return;

        if (savedName.isEmpty() || savedName == MIDI_Setup::noPortName)
        {
            portUnchosen = true;
            portLines.add ("- No " + port + " port is chosen: pick one on the MIDI page.");
        }
        else
            portLines.add ("- The " + port + " port \"" + savedName + "\" could not be opened.");
    };

    describe (model.ports->isInputOpen(), model.portNames[0], "MIDI In");
    describe (model.ports->isOutputOpen(), model.portNames[1], "MIDI Out");
    return ! portLines.isEmpty();
}

juce::String MIDI_scan::helpText()
{
    return juce::String::fromUTF8 (HelpData::connectionHelp).removeCharacters ("\r");
}

void MIDI_scan::showHelp()
{
    stopTimer();
    scanning = false;
    helpShown = true;
    linkButton.setVisible (false);

    placeHelp();

    if (helpView.isEmpty())
        helpView.setText (helpText(), false);

    helpView.setCaretPosition (0);
    helpView.setVisible (true);
    clicksOutsideHelp.start();
    repaint();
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
    int x = panelX, y = panelY, width = panelWidth;

    // Within a window smaller than the place it likes: moved up and left, and
    // never wider than the window.
    if (auto* parent = getParentComponent())
    {
        width = juce::jmin (panelWidth, parent->getWidth());
        x = juce::jmax (0, juce::jmin (panelX, parent->getWidth() - width));
        y = juce::jmax (0, juce::jmin (panelY, parent->getHeight() - height));
    }

    setBounds (clearOfPageButtons ({ x, y, width, height }));
}

// As large as it may be and the window allows, centred in the window (or
// beside the MIDI setup page's buttons).
void MIDI_scan::placeHelp()
{
    if (auto* parent = getParentComponent())
        setBounds (clearOfPageButtons (parent->getLocalBounds().withSizeKeepingCentre (juce::jmin (helpWidth, parent->getWidth()),
                                                                                       juce::jmin (helpHeight, parent->getHeight()))));
    else
        setSize (helpWidth, helpHeight);
}

// The MIDI setup page under the panel keeps CHECK, GLOBALS and OK in reach:
// a panel that would cover them goes above them when it fits there, else it
// keeps to their left.
juce::Rectangle<int> MIDI_scan::clearOfPageButtons (juce::Rectangle<int> bounds) const
{
    auto* parent = getParentComponent();

    if (parent == nullptr)
        return bounds;

    const auto buttons = MIDI_Setup::buttonColumn (parent->getWidth()).expanded (buttonsMargin);

    if (! bounds.intersects (buttons))
        return bounds;

    if (bounds.getHeight() <= buttons.getY())
        return bounds.withY (buttons.getY() - bounds.getHeight());

    const int width = juce::jmin (bounds.getWidth(), buttons.getX());
    return bounds.withWidth (width).withX (juce::jmax (0, juce::jmin (bounds.getX(), buttons.getX() - width)));
}

// A window resized while the panel shows: it is placed again by the same rules.
void MIDI_scan::parentSizeChanged()
{
    if (helpShown)
        placeHelp();
    else if (getHeight() > 0)
        place (getHeight());
}

// The link keeps to the panel's top right, in a narrow window too.
void MIDI_scan::resized()
{
    linkButton.setBounds (juce::jmin (350, getWidth() - 160), 10, 150, 24);
    helpView.setBounds (getLocalBounds().withTrimmedTop (helpTop).reduced (helpMargin, 0).withTrimmedBottom (helpMargin));
}

void MIDI_scan::mouseDown (const juce::MouseEvent&)
{
    close();
}

bool MIDI_scan::close()
{
    stopTimer();
    sendChangeMessage();
    return true;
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

    if (helpShown)
    {
        paintBox (g, getHeight());
        title ("CONNECTION HELP");
        return;
    }

    if (noPort)
    {
        paintBox (g, getHeight());
        title (portUnchosen ? "NO PORT CHOSEN!" : "PORT NOT OPEN!");
        g.setFont (arialFont (15.0f));

        for (int i = 0; i < portLines.size(); ++i)
            g.drawSingleLineText (portLines[i], 30, 55 + 20 * i);

        return;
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
