#pragma once

#include "DialogKeys.h"
#include "OutsideClickWatcher.h"
#include "TextField.h"

#include <juce_gui_basics/juce_gui_basics.h>

class MidiCntrState;

// The connection check: a small overlay of the main window that asks the
// synthesizer for its global parameters until it answers or the tries are
// used up. An answer is checked for the MIDI settings the plug-in relies on
// and the panel lists what must be set by hand (or closes itself when all is
// well); no answer shows "NOT CONNECTED!" with hints. Without an open input
// and output there is nothing to check: it says which port is missing and
// sends nothing. Where it gives up, the "Host settings" link shows the help
// compiled into the plug-in (what its lines mean, and how a host gives the
// synthesizer's ports to the plug-in) in the panel itself. Any click outside
// that text closes it through the main window (on the panel, and while the
// help shows anywhere else in the plug-in too); so do Return and Escape once
// it has the keyboard (shown or clicked). Whatever it shows, the main window
// closes it when the MIDI page's globals page opens, which it would cover. It reads the block and never
// writes a setting. Message thread only.
//
// The retry rule: the first request goes out at once; then every tick of the
// timer (400 ms) either sends one request (requestsPerTry per try) or starts
// the next try; after maxTries (3) tries without an answer it gives up. So
// four requests go out and the check gives up 2.8 s after it began.
class MIDI_scan : public juce::Component,
                  public juce::ChangeBroadcaster,
                  public juce::Timer
{
public:
    static constexpr int scanningHeight = 40;

    explicit MIDI_scan (MidiCntrState& model);
    ~MIDI_scan() override;

    // Places the panel as a strip at its stored place, sets the retry
    // counters, sends the first request and starts the timer; or, with a
    // port missing, shows which at once.
    void begin();

    void startScan();
    void timerCallback() override;
    void checkGlobalSettings();

    // The help in place of the panel's lines (what the link does).
    void showHelp();

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void parentSizeChanged() override;

    // The help's text, as compiled in.
    static juce::String helpText();

    bool notConnected = false;
    bool controllerWrong = false, paramSendWrong = false, paramReceiveWrong = false;
    bool scanning = false;
    juce::StringArray warnings;

    // Set when the check could not run: what is missing, one line a port.
    bool noPort = false;
    juce::StringArray portLines;

    bool helpShown = false;

    // The retry loop's counters and the timer's interval.
    int timerIntervalMs = 400;
    int maxTries = 3, requestsPerTry = 1, triesDone = 0, requestsSent = 0;

    // Where the panel places itself (in its parent), and its full height: under
    // the MIDI setup page's boxes, centred on them, so it hides none of their
    // text. A parent too small for that moves it to fit, and never over the
    // page's CHECK, GLOBALS and OK: it is closed by a click.
    int panelX = 154, panelY = 480, panelWidth = 520, panelHeight = 90;

    // The help's largest size; a smaller window gets all of itself that lies
    // beside the page's buttons.
    int helpWidth = 600, helpHeight = 440;

    juce::HyperlinkButton linkButton { "Host settings", {} };
    TextField helpView;

private:
    bool findMissingPorts();
    bool close();
    void paintBox (juce::Graphics& g, int height) const;
    void place (int height);
    void placeHelp();
    juce::Rectangle<int> clearOfPageButtons (juce::Rectangle<int> bounds) const;

    MidiCntrState& model;
    bool portUnchosen = false;   // a port is NONE (not merely closed)
    DialogKeys keys { *this, [this] { return close(); } };
    OutsideClickWatcher clicksOutsideHelp { [this] { close(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MIDI_scan)
};
