/*
 * Runs the MIDI setup page: two port lines whose menus pick an input and an output, a sysex buffer
 * size choice, a program change checkbox, and the OK, GLOBALS and CHECK buttons. Each user choice
 * is reported to the owner as a change message, and the owner reads changeCode and changeValue
 * when the message arrives. GLOBALS builds a Global_Container on top, and the page answers that
 * container's close mark through a short timer. layout must run once before resizes move the
 * buttons and the globals page.
 */
#include "MIDI_Setup.h"

#include "ArialFont.h"
#include "MIDI_PORTS_Control.h"
#include "MidiCntrState.h"
#include "PopupMenuRunner.h"

namespace
{
// The close runs from the timer, after the globals page's mouse handler has returned.
constexpr int globalsCloseDelayMs = 100;

// The column of OK, GLOBALS and CHECK: at x 690, or nearer in a window too
// narrow for that, so the page can always be closed and checked.
constexpr int buttonColumnX = 690, buttonWidth = 74, buttonHeight = 18, rightMargin = 10;
constexpr int okY = 240, globalsY = 200, checkY = 160;
const juce::Rectangle<int> globalsPageBounds { 38, 285, 750, 350 };

// Shown while the globals page is closed, inside the lower box that paint draws at the same place.
const juce::String manualSettingsText =
    "Prophet 12 Global Settings should be set manually as follows:\n\n"
    "MIDI Channel: All\nMIDI Parameter Send: NRPN\nMIDI Parameter Receive: All or NRPN\nMIDI Control Enable: ON\n"
    "MIDI Sysex Enable: ON\nMIDI Sysex Cable: USB or MIDI (depending on your connection)\n"
    "MIDI Out Select: USB or MIDI (depending on your connection)\n";

constexpr const char* sysexSizeTexts[] { "256", "SySex Size" };
}

MIDI_Setup::MIDI_Setup (MidiCntrState& m) : model (m)
{
    glbLabel.setText (manualSettingsText, juce::dontSendNotification);
    glbLabel.setFont (arialFont (14.0f));
    glbLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    glbLabel.setJustificationType (juce::Justification::centredLeft);
    glbLabel.setEditable (false);
    addAndMakeVisible (glbLabel);

    // These bounds are replaced by layout.
    statusLabel.setup ("------", "Arial", 13.0f);
    statusLabel.setBounds (0, 2, 500, 14);
    addAndMakeVisible (statusLabel);

    programChangeBox.setup ("Control Program Change with Automation", 13.0f);
    programChangeBox.addChangeListener (this);
    // Added hidden; paint draws its caption only while it is visible.
    addChildComponent (programChangeBox);

    sysexSizeLabel.setup ({}, "Arial", 12.0f);
    sysexSizeLabel.look = 2;
    sysexSizeLabel.backgroundColour = juce::Colour (0xff000000);
    sysexSizeLabel.frameColour = juce::Colour (0xff9f9f9f);
    sysexSizeLabel.setOpaque (true);
    sysexSizeLabel.setBounds (180, 172, 100, 16);
    sysexSizeLabel.addChangeListener (this);
    // Shows the current choice, or the first text when no ports object exists yet.
    showSysexSizeText();
    addAndMakeVisible (sysexSizeLabel);

    // Starting places only; fitToSize moves all three buttons into the button column once layout
    // has run.
    const std::pair<QmsBut*, juce::Rectangle<int>> buttons[] { { &okButton, { 326, 200, 74, 18 } },
                                                               { &globalsButton, { 326, 140, 74, 18 } },
                                                               { &checkButton, { 326, 170, 74, 18 } } };
    for (const auto& [button, bounds] : buttons)
    {
        button->setup (bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight(), true);
        button->addListener (this);
        addAndMakeVisible (*button);
    }

    setSize (400, 200);
}

MIDI_Setup::~MIDI_Setup()
{
    // Stops a pending close so the timer never fires on a page being destroyed.
    stopTimer();

    // The globals page is deleted after this body along with the other members. Unregistering
    // first keeps it from calling back into this page.
    if (globalsPage != nullptr)
        globalsPage->removeListener (this);
}

void MIDI_Setup::setDeviceLists (const juce::StringArray& inputs, const juce::StringArray& outputs)
{
    // The no-port name is always entry 0, so a stored index 0 means no port and each list holds at
    // least one name.
    inputNames = juce::StringArray (noPortName);
    inputNames.addArray (inputs);
    outputNames = juce::StringArray (noPortName);
    outputNames.addArray (outputs);
    // Only the port lines change with the lists, so only they repaint.
    repaint (portLinesArea());
}

void MIDI_Setup::layout (int width, int height)
{
    // From here on, resized keeps the layout in step with the size.
    laidOut = true;
    statusLabel.setBounds (40, 30, 400, 14);
    programChangeBox.setBounds (390, 60, 300, 18);
    glbLabel.setBounds (50, 310, 730, 160);
    glbLabel.setVisible (true);

    // setBounds calls resized only when the size changes; the direct fitToSize also covers a call
    // with unchanged bounds.
    setBounds (0, 0, width, height);
    fitToSize();
    setVisible (true);
}

void MIDI_Setup::resized()
{
    if (laidOut)
        fitToSize();
}

juce::Rectangle<int> MIDI_Setup::buttonColumn (int pageWidth)
{
    // For example, width 800 gives min(690, 716) = 690, and width 700 gives 700 - 84 = 616.
    const int x = juce::jmin (buttonColumnX, pageWidth - buttonWidth - rightMargin);
    // The column spans from CHECK at 160 down to the bottom of OK at 258, so it is 98 high.
    return { x, checkY, buttonWidth, okY + buttonHeight - checkY };
}

// At its own place where the window holds it; else moved up and left into
// the window, and cut to the window where even that is too small: its close
// mark (top right) and the MIDI settings (on its left) stay in view.
juce::Rectangle<int> MIDI_Setup::globalsPageArea (int pageWidth, int pageHeight)
{
    // For example, an 800 by 600 page gives x 38, y min(285, 250) = 250 and a full 750 by 350
    // page. A 700 by 500 page gives x 0, y 150 and the width cut to 700.
    const int x = juce::jmax (0, juce::jmin (globalsPageBounds.getX(), pageWidth - globalsPageBounds.getWidth()));
    const int y = juce::jmax (0, juce::jmin (globalsPageBounds.getY(), pageHeight - globalsPageBounds.getHeight()));
    return { x, y, juce::jmin (globalsPageBounds.getWidth(), pageWidth - x), juce::jmin (globalsPageBounds.getHeight(), pageHeight - y) };
}

void MIDI_Setup::fitToSize()
{
    const auto column = buttonColumn (getWidth());
    okButton.setBounds (column.getX(), okY, buttonWidth, buttonHeight);
    globalsButton.setBounds (column.getX(), globalsY, buttonWidth, buttonHeight);
    checkButton.setBounds (column.getX(), checkY, buttonWidth, buttonHeight);

    if (globalsPage != nullptr)
        globalsPage->setBounds (globalsPageArea (getWidth(), getHeight()));
}

// In a small window the globals page may lie over that button: what is drawn
// on top takes the press (its close mark is there).
bool MIDI_Setup::hitTest (int x, int y)
{
    // Clicks on the globals page come first, even inside the close button area.
    if (globalsPage != nullptr && globalsPage->getBounds().contains (x, y))
        return true;

    // Returning false there lets the press go to whatever lies below this page.
    return ! closeButtonArea.contains (x, y);
}

//==============================================================================
void MIDI_Setup::report (int code, int value)
{
    // Stored before sending because change messages arrive later and several may merge into one,
    // so the owner sees only the latest code and value.
    changeCode = code;
    changeValue = value;
    sendChangeMessage();
}

// On the release of a press on the same line: a menu run inside the press
// would leave the framework holding the button down when the window closed
// under it.
void MIDI_Setup::mouseUp (const juce::MouseEvent& e)
{
    const auto onLine = [&e] (juce::Rectangle<int> line) {
        return line.contains (e.getMouseDownPosition()) && line.contains (e.getPosition());
    };

    // Both the press and the release must fall on the line, so a drag that leaves it opens
    // nothing.
    if (onLine (inputLineZone()))
        showPortMenu (inputPicked);
    else if (onLine (outputLineZone()))
        showPortMenu (outputPicked);
}

void MIDI_Setup::showPortMenu (int code)
{
    const auto& names = code == inputPicked ? inputNames : outputNames;

    // "NONE" alone: there is nothing to choose.
    if (names.size() < 2)
        return;

    juce::PopupMenu menu;

    for (int i = 0; i < names.size(); ++i)
        menu.addItem (i + 1, names[i]);

    // Item IDs are index + 1, and 0 means the menu was dismissed.
    const int picked = PopupMenuRunner::show (*this, menu);

    if (picked <= 0)
        return;

    (code == inputPicked ? chosenInput : chosenOutput) = picked - 1;
    // The stored index also picks the name that paint shows.
    report (code, picked - 1);
}

void MIDI_Setup::showSysexSizeMenu()
{
    juce::PopupMenu menu;
    menu.addItem (1, sysexSizeTexts[0]);
    menu.addItem (2, sysexSizeTexts[1]);

    // self tells whether the page still exists when the menu call returns, and no member is
    // touched if it does not.
    const juce::Component::SafePointer<MIDI_Setup> self (this);
    const int picked = PopupMenuRunner::show (*this, menu, juce::PopupMenu::Options().withTargetComponent (&sysexSizeLabel));

    if (self == nullptr)
        return;

    // The choice reaches the ports file when the page closes.
    if (picked > 0 && model.ports != nullptr)
        model.ports->SysexChunkMode = picked - 1;

    // Refreshes the label even after a dismissed menu.
    showSysexSizeText();
}

void MIDI_Setup::showSysexSizeText()
{
    // No ports object or mode 0 shows the first text; any other mode shows the second.
    const bool smallest = model.ports == nullptr || model.ports->SysexChunkMode == 0;
    sysexSizeLabel.setText (sysexSizeTexts[smallest ? 0 : 1]);
}

//==============================================================================
void MIDI_Setup::qmsbutClicked (QmsBut* sender)
{
    // OK and CHECK carry the value of the last report rather than a value of their own.
    if (sender == &okButton)
        report (okClicked, changeValue);
    else if (sender == &globalsButton)
        toggleGlobalsPage();
    else if (sender == &checkButton)
        report (connectionCheckClicked, changeValue);
}

void MIDI_Setup::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Reports 1 when ticked and 0 when unticked.
    if (source == &programChangeBox)
        report (programChangeToggled, programChangeBox.ticked ? 1 : 0);
    else if (source == &sysexSizeLabel)
        showSysexSizeMenu();
}

//==============================================================================
void MIDI_Setup::toggleGlobalsPage()
{
    // GLOBALS opens the page, or closes it when it is already shown.
    if (globalsShown)
    {
        closeGlobalsPage();
        return;
    }

    // Asks the model for the synthesizer's globals before the page exists. The controls read the
    // block when they paint, and showGlobalValues repaints those whose byte changed.
    model.requestGlobals();
    globalsShown = true;
    glbLabel.setVisible (false);

    // A new page is built each time, since the old one was deleted on close.
    globalsPage = std::make_unique<Global_Container> (model);
    globalsPage->setBounds (globalsPageArea (getWidth(), getHeight()));
    addAndMakeVisible (*globalsPage);
    globalsPage->addListener (this);
    // Kept above this page's other children, the buttons included.
    globalsPage->setAlwaysOnTop (true);
    // The page takes Return and Escape while it shows.
    DialogKeys::giveKeysTo (*globalsPage);
    repaint();
    report (globalsPageOpened, changeValue);
}

void MIDI_Setup::closeGlobalsPage()
{
    // Cancels a close already due from the close mark, since this call does that work now.
    stopTimer();
    globalsShown = false;

    if (globalsPage != nullptr)
    {
        // Unregistered before deletion so the page holds no pointer back here.
        globalsPage->removeListener (this);
        globalsPage.reset();
    }

    // The manual text and its box return to the space the page left.
    glbLabel.setVisible (true);
    repaint();
}

// The keys reach the page itself while the globals page shows when the page
// (or one of its own buttons) was clicked last: they still answer the page on top.
bool MIDI_Setup::answerReturnOrEscape()
{
    // With the globals page open, Return or Escape closes only that page; otherwise they act as
    // OK.
    if (globalsShown)
        closeGlobalsPage();
    else
        okButton.click();

    // The keys are always reported as handled.
    return true;
}

void MIDI_Setup::showGlobalValues()
{
    // There is nothing to refresh while the globals page is closed.
    if (globalsPage != nullptr)
        globalsPage->showModelValues();
}

void MIDI_Setup::globalContainerEvent (int code, int)
{
    // Closed from the timer, never from inside the page's own mouse handler.
    if (code == closeMarkClicked)
        startTimer (globalsCloseDelayMs);
}

void MIDI_Setup::timerCallback()
{
    // Stopped first so the close runs only once.
    stopTimer();
    closeGlobalsPage();
}

//==============================================================================
void MIDI_Setup::paint (juce::Graphics& g)
{
    const juce::Colour boxFill { 0xdd15222a }, boxEdge { 0xdd457089 };

    g.fillAll (juce::Colour (0x88000000));

    const auto drawBox = [&] (juce::Rectangle<float> box) {
        g.setColour (boxFill);
        g.fillRoundedRectangle (box, 10.0f);
        g.setColour (boxEdge);
        g.drawRoundedRectangle (box, 10.0f, 3.0f);
    };

    // The lower box frames glbLabel, so it is drawn only when the label shows.
    if (glbLabel.isVisible())
        drawBox ({ 40.0f, 310.0f, 749.0f, 160.0f });

    drawBox ({ 40.0f, 20.0f, 749.0f, 250.0f });

    g.setFont (arialFont (14.0f));
    g.setColour (juce::Colour (0xfff3f3f3));
    g.drawSingleLineText ("MIDI In Port", 60, 74);
    g.drawSingleLineText ("MIDI Out Port", 60, 124);
    g.drawSingleLineText ("SysEx Buffer Size:", 60, 184);

    g.setFont (arialFont (12.0f));
    g.setColour (juce::Colour (0xff888888));
    g.drawSingleLineText ("Change only if receiving causes an error (Receiving SysEx).", 60, 204);

    if (programChangeBox.isVisible())
        programChangeBox.paintCaption (g);

    // StringArray's operator[] gives an empty string for an index outside the list, so such an
    // index draws a blank name.
    paintPortLine (g, 80, inputNames[chosenInput], inputOpen);
    paintPortLine (g, 130, outputNames[chosenOutput], outputOpen);
}

void MIDI_Setup::paintPortLine (juce::Graphics& g, int y, const juce::String& name, bool open)
{
    const juce::Colour lineFill { 0xff282626 }, lineEdge { 0xfffbffff }, lightOn { 0xffff0000 }, lightOff { 0xff432d24 };

    g.setColour (lineFill);
    g.fillRect (60, y, 290, 24);
    g.setColour (lineEdge);
    g.drawRect (60, y, 290, 24, 1);

    // A long device name ends with an ellipsis before the state light.
    g.setColour (juce::Colours::white);
    g.setFont (arialFont (14.0f));
    // The text is 258 wide from x 64, so it ends at 322, short of the light at 330.
    g.drawText (name, 64, y + 1, 258, 22, juce::Justification::centredLeft, true);

    const juce::Rectangle<float> light (330.0f, (float) y + 8.0f, 10.0f, 8.0f);
    // An open port fills the light with the on colour and rims it with the off colour; a closed
    // port shows the off colour rimmed in black.
    g.setColour (open ? lightOn : lightOff);
    g.fillRoundedRectangle (light, 2.0f);
    g.setColour (open ? lightOff : juce::Colours::black);
    g.drawRoundedRectangle (light, 2.0f, 1.0f);
}
