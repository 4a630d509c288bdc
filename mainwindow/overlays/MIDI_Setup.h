#pragma once

#include "Check_But.h"
#include "DialogKeys.h"
#include "Global_Container.h"
#include "Global_Listener.h"
#include "QmsBut.h"
#include "QmsLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class MidiCntrState;

// The overlay page on which the user picks the MIDI input and output that
// reach the synthesizer, sets the SysEx size option, opens the page of the
// synthesizer's global settings and the connection check, and closes the
// page with OK. It opens no port itself: each choice is stored as a change
// code and value and broadcast, and the main window acts on it and sets the
// page's port state again. Shown or clicked, it has the keyboard: Return and
// Escape answer the panel on top, the globals page while it shows (it closes,
// the page stays), else OK (its choices are kept as they are made: there is
// nothing to cancel). The globals page opens in front of everything: the
// page reports it, and the main window closes the connection check, which
// would otherwise lie over it. Drawn unscaled. Message thread only.
class MIDI_Setup : public juce::Component,
                   private juce::Timer,
                   public juce::ChangeListener,
                   public juce::ChangeBroadcaster,
                   public qmsbutChangeListener,
                   public Global_Listener
{
public:
    // MidiSetupCode values the page reports.
    enum Code
    {
        inputPicked = 300,            // value: index in the input names, 0 "NONE"
        outputPicked = 302,           // value: index in the output names
        okClicked = 203,              // value unchanged
        connectionCheckClicked = 211, // value unchanged: show the connection check afresh
        programChangeToggled = 212,   // value: 1 ticked, 0 not
        globalsPageOpened = 213       // value unchanged: nothing of the main window may lie over it
    };

    enum ButtonId { okButtonId = 1111, globalsButtonId = 999, checkButtonId = 211 };

    static constexpr const char* noPortName = "NONE";

    explicit MIDI_Setup (MidiCntrState& model);
    ~MIDI_Setup() override;

    // "NONE" followed by the given device names, in the port controller's order.
    void setDeviceLists (const juce::StringArray& inputs, const juce::StringArray& outputs);

    // Places the children at their final places and shows the page at 0, 0, width x height.
    void layout (int width, int height);

    void toggleGlobalsPage();
    void closeGlobalsPage();
    bool isGlobalsPageShown() const noexcept { return globalsShown; }
    Global_Container* getGlobalsPage() const noexcept { return globalsPage.get(); }

    // New global parameters arrived: the globals page, when shown, shows them.
    void showGlobalValues();

    // The menus; each runs through PopupMenuRunner.
    void showPortMenu (int code);
    void showSysexSizeMenu();

    // The zones of the port lines (a click there opens that line's menu once
    // the press has ended).
    static juce::Rectangle<int> inputLineZone()  { return { 61, 81, 289, 23 }; }
    static juce::Rectangle<int> outputLineZone() { return { 61, 131, 289, 23 }; }
    static juce::Rectangle<int> portLinesArea()  { return { 40, 20, 750, 250 }; }

    // Where CHECK, GLOBALS and OK lie on a page of the given width (the
    // connection check keeps clear of them), and where the globals page opens.
    static juce::Rectangle<int> buttonColumn (int pageWidth);
    static juce::Rectangle<int> globalsPageArea (int pageWidth, int pageHeight);

    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    bool hitTest (int x, int y) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void qmsbutClicked (QmsBut* sender) override;
    void globalContainerEvent (int code, int value) override;

    // State shown by the page, set by the main window.
    QmsLabel statusLabel;
    bool inputOpen = false, outputOpen = false;
    juce::StringArray inputNames { noPortName }, outputNames { noPortName };
    int chosenInput = 0, chosenOutput = 0;

    // Children the main window and tests reach.
    juce::Label glbLabel { "glbLabel" };
    Check_But programChangeBox;
    QmsLabel sysexSizeLabel;
    QmsBut okButton { "OK", okButtonId, qmsButDark };
    QmsBut globalsButton { "GLOBALS", globalsButtonId, qmsButDark };
    QmsBut checkButton { "CHECK", checkButtonId, qmsButDark };

    // The last report, read by the main window when the broadcast arrives.
    int changeCode = 0, changeValue = 0;

    // Where the button that closes the page lies under it (the app bar's MIDI
    // button, set by the main window): presses there go through to it,
    // unless the globals page lies over it.
    juce::Rectangle<int> closeButtonArea;

private:
    void timerCallback() override;
    void report (int code, int value);
    void showSysexSizeText();
    void paintPortLine (juce::Graphics& g, int y, const juce::String& name, bool open);
    void fitToSize();

    MidiCntrState& model;
    std::unique_ptr<Global_Container> globalsPage;
    bool globalsShown = false;
    bool laidOut = false;
    bool answerReturnOrEscape();
    DialogKeys keys { *this, [this] { return answerReturnOrEscape(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MIDI_Setup)
};
