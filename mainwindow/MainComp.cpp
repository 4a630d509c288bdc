#include "MainComp.h"

#include "AboutPanel.h"
#include "AppBar.h"
#include "AppSetBarBut.h"
#include "CorButton.h"
#include "DSI_Program.h"
#include "EditorPanel.h"
#include "HorScrollClass.h"
#include "KeyBrd.h"
#include "LCD_Comp.h"
#include "Lib_Manager_Win.h"
#include "ModalLoop.h"
#include "NativeWindow.h"
#include "OnScreenWatcher.h"
#include "QmsBut.h"
#include "QmsLabel.h"
#include "VarnixAudioProcessor.h"
#include "VarnixAudioProcessorEditor.h"
#include "WindowPlacement.h"
#include "WinMovCan.h"

namespace
{
// The saved sizes below which a first start's defaults apply.
constexpr int smallestSavedSize = 100;
constexpr int displayMargin = 10;
constexpr float smallestSavedEditorScale = 0.1f;
constexpr float smallestSavedKeyboardScale = 0.2f;
constexpr int smallestSavedKeyboardHeight = 50;

using Editor = VarnixAudioProcessorEditor;
static_assert (MainComp::largestEditorScale * 640.0f + 70.0f + MainComp::keyboardHeight == Editor::maximumHeight,
               "the largest page and the keyboard panel fill the window's largest height");

// The corner handle's drag: the page's height limits, and the largest scale
// each display height allows (never more than the window's height holds).
constexpr float lowestPage = 200.0f;

float largestScaleForDisplayHeight (int height) noexcept
{
    return juce::jmin (MainComp::largestEditorScale, height <= 1000 ? 1.0f : (height <= 1200 ? 1.2f : 1.5f));
}

// A keyboard dropped lower than this (times its scale) above the page's
// bottom edge snaps back to it.
constexpr float keyboardSnapDistance = 140.0f;
}

//==============================================================================
// The display the window is on decides its size and scale limits: it is taken
// when the window is shown and whenever the window (or a window of the
// plug-in's holding it) moves. A host moves its own window without telling
// the plug-in, and the framework's Linux code does not hear of it either: so
// while the musician has changed nothing, the window's place on the screen is
// looked at now and then, and a window moved onto another display takes its
// size and scale again. A corner drag and a zoom take the display again as
// they start.
class MainComp::DisplayWatcher : public juce::ComponentMovementWatcher,
                                 private juce::Timer
{
public:
    explicit DisplayWatcher (MainComp& m) : juce::ComponentMovementWatcher (&m), main (m) {}

    using juce::ComponentMovementWatcher::componentMovedOrResized;
    using juce::ComponentMovementWatcher::componentVisibilityChanged;

    // Any component above the main one that moves, the top-level window
    // (whose position is its place on the screen) included.
    void componentMovedOrResized (juce::Component& moved, bool wasMoved, bool wasResized) override
    {
        juce::ComponentMovementWatcher::componentMovedOrResized (moved, wasMoved, wasResized);

        if (wasMoved)
            takeDisplayIfShown();
    }

    void componentMovedOrResized (bool, bool) override {}
    void componentPeerChanged() override { takeDisplayIfShown(); }
    void componentVisibilityChanged() override { takeDisplayIfShown(); }

private:
    static constexpr int lookIntervalMs = 250;

    void timerCallback() override
    {
        if (! main.isShowing() || ! main.isGeometryAsOpened())
            stopTimer();
        else if (NativeWindow::screenBoundsOf (main) != lastPlace)
            takeDisplayIfShown();
    }

    // A window being hidden or closed keeps the display it was on.
    void takeDisplayIfShown()
    {
        if (! main.isShowing())
            return;

        main.storeDisplayArea();
        main.fitStartupGeometryToDisplay();
        lastPlace = NativeWindow::screenBoundsOf (main);

        if (main.isGeometryAsOpened())
            startTimer (lookIntervalMs);
        else
            stopTimer();
    }

    MainComp& main;
    juce::Rectangle<int> lastPlace;
};

//==============================================================================
MainComp::MainComp (VarnixAudioProcessor* p) : processor (p)
{
    model().loadWindowGeometry();
    initialise();
}

MidiCntrState& MainComp::model() const noexcept
{
    return processor->model;
}

void MainComp::initialise()
{
    auto& m = model();
    openedMainBounds = m.mainBounds;

    {
        const juce::ScopedLock sl (m.lock);
        m.addStateListener (this);
    }

    storeDisplayArea();

    // A transfer that ran while no window was open ended with it.
    m.endBankReceive();
    m.transferRunning = false;

    m.artwork.loadKnobImages();

    {
        const juce::ScopedLock sl (m.lock);
        m.addMidiCntrStateListener (this);
    }

    createBankPanel();
    createEditorPanel();
    createKeyboardPanel();
    storeDisplayArea();
    applyStartupWindowSize();
    applyStartupEditorScale();
    applyStartupKeyboardScale();

    editorPage->refreshAll();
    noticesWatcher = std::make_unique<OnScreenWatcher> (*this, [this] { showNotices(); });
    showNotices();
    m.requestGlobals();

    storeGeometry();
    openedGeometry = m.windowGeometryImage();
    displayWatcher = std::make_unique<DisplayWatcher> (*this);
}

void MainComp::createEditorPanel()
{
    editorPage = std::make_unique<EditorPanel> (processor);
    addChildComponent (*editorPage);

    auto& bar = editorPage->getAppBar();
    editorPage->addChangeListener (this);
    bar.addChangeListener (this);
    editorPage->getMenuButton().addChangeListener (this);
    editorPage->getCornerHandle().addChangeListener (this);
    bar.getChannelLabel().addChangeListener (this);
    editorPage->getProgramDisplay().addChangeListener (this);
    bar.addSectionButtonListener (this);
    bar.addActionButtonListener (this);
    bar.getWindowStrip().addListener (this);
}

void MainComp::createKeyboardPanel()
{
    keyboardPanel = std::make_unique<KeyBrd> (&model());
    addChildComponent (*keyboardPanel);
    keyboardPanel->addChangeListener (this);
    keyboardPanel->setAlwaysOnTop (true);
    keyboardPanel->setVisible (true);
}

juce::Rectangle<int> MainComp::startupWindowSize() const
{
    const auto& m = model();
    int width = openedMainBounds.getWidth(), height = openedMainBounds.getHeight();

    if (width < smallestSavedSize)
        width = defaultWidth;

    if (height < smallestSavedSize)
        height = defaultHeight;

    // What the host's window puts above and left of the editor (its title
    // bar, its own bars) is on the display too.
    const int roomWidth = m.displayArea.getWidth() - placeInHost.x;
    const int roomHeight = m.displayArea.getHeight() - placeInHost.y;

    if (roomWidth < width)
        width = roomWidth - displayMargin;

    if (roomHeight < height)
        height = roomHeight - displayMargin;

    // Within the window's own limits, which the host's resize corner applies.
    width = juce::jlimit (Editor::minimumWidth, Editor::maximumWidth, width);
    height = juce::jlimit (Editor::minimumHeight, Editor::maximumHeight, height);
    return { width, height };
}

float MainComp::startupEditorScale() const
{
    const auto& m = model();
    float scale = m.startupEditorScale;

    if (scale < smallestSavedEditorScale)
        scale = 1.0f;
    else if (scale > largestEditorScale)
        scale = largestEditorScale;   // a scale an older window kept, too large for the window

    // No larger than the corner handle reaches on this display.
    if (! m.displayArea.isEmpty())
        scale = juce::jmin (scale, largestScaleForDisplayHeight (m.displayArea.getHeight()));

    return scale;
}

void MainComp::applyStartupWindowSize()
{
    const auto size = startupWindowSize();
    setBounds (getX(), getY(), size.getWidth(), size.getHeight());
}

void MainComp::applyStartupEditorScale()
{
    const float scale = startupEditorScale();
    editorPage->setBounds (0, 0, getWidth(), pageHeightForScale (scale));
    editorPage->setScale (scale);
    editorPage->getCornerHandle().setScalePercent ((int) (scale * 100.0f));
    editorPage->getScrollBar().position = 0;
    editorPage->getScrollBar().positionChanged();
    editorPage->setVisible (true);
}

void MainComp::applyStartupKeyboardScale()
{
    auto& m = model();

    if (m.startupKeyboardScale < smallestSavedKeyboardScale)
        m.startupKeyboardScale = 1.0f;

    m.keyboardScale = m.startupKeyboardScale;

    int height = m.startupKeyboardBounds.getHeight();

    if (height < smallestSavedKeyboardHeight)
        height = keyboardHeight;

    keyboardPanel->setScale (m.keyboardScale, editorPage->getBottom(), getWidth(), height);
}

void MainComp::storeDisplayArea()
{
    WindowPlacement::takeDisplayArea (*this, model().displayArea);
    placeInHost = NativeWindow::placeInOuterWindow (*this);
}

bool MainComp::isGeometryAsOpened()
{
    storeGeometry();
    return model().windowGeometryImage() == openedGeometry;
}

// Built before it is shown, the window took its start-up size and scale from
// the main display. Shown (or moved by the host) on another one, it takes
// them again for that display, for as long as the musician has changed
// nothing: the file keeps what was saved until the musician changes it.
void MainComp::fitStartupGeometryToDisplay()
{
    auto& m = model();

    if (! isGeometryAsOpened())
        return;

    const auto size = startupWindowSize();
    const float scale = startupEditorScale();

    if (size != getLocalBounds() || pageHeightForScale (scale) != editorPage->getHeight())
    {
        setBounds (getX(), getY(), size.getWidth(), size.getHeight());
        applyStartupEditorScale();
        applyStartupKeyboardScale();
        storeGeometry();
        openedGeometry = m.windowGeometryImage();
        sendChangeMessage();
    }
}

//==============================================================================
MainComp::~MainComp()
{
    noticesWatcher.reset();

    // The host may close the window under a menu, a message box or a file
    // dialog of this window or of the librarian's: those end first, and
    // whoever opened them finds itself gone once they return.
    ModalLoop::endAllFor (*this);

    if (librarianWindow != nullptr)
        ModalLoop::endAllFor (*librarianWindow);

    displayWatcher.reset();

    // A transfer ends with the window: a receive as CANCEL ends it (its
    // request is taken back if it has not gone out), a transmit after the
    // dump on its way.
    if (progressPanel != nullptr)
        finishTransfer();

    auto& m = model();
    saveGeometryIfChanged();

    // What a page still open holds (a port is kept as it is picked; the
    // SysEx size is not) is kept as OK would keep it.
    if (midiPageShown)
        m.accessPortsFile (1);

    {
        const juce::ScopedLock sl (m.lock);
        m.removeMidiCntrStateListener (this);
    }
    {
        const juce::ScopedLock sl (m.lock);
        m.removeStateListener (this);
    }

    // No drain from here on: codes still queued wait for the next window.
    cancelPendingUpdate();

    deletePanels();
    // Every panel this owns is gone by now; a child added by anyone else is
    // deleted with the window.
    deleteAllChildren();
    cancelPendingUpdate();
    removeAllChangeListeners();
}

void MainComp::deletePanels()
{
    // In this order; the librarian window last, since its library panel
    // saves the library file as it goes.
    bankPanel.reset();
    editorPage.reset();
    midiSetupPage.reset();
    scanPanel.reset();

    if (aboutPanel != nullptr)
        aboutPanel->exitModalState (0);

    aboutPanel.reset();
    writeDialog.reset();
    progressPanel.reset();
    keyboardPanel.reset();
    copyBuffer.reset();
    librarianWindow.reset();
}

//==============================================================================
void MainComp::resized()
{
    if (editorPage == nullptr || keyboardPanel == nullptr)
        return;

    layoutPanels();
    storeGeometry();
}

void MainComp::storeGeometry()
{
    auto& m = model();
    m.mainBounds = getBounds();
    m.editorBounds = editorPage->getBounds();
    m.keyboardBounds = keyboardPanel->getBounds();
    // The model's keyboard scale is the one the geometry file keeps.
}

void MainComp::saveGeometryIfChanged()
{
    auto& m = model();

    // A keyboard panel dragged since the last layout is where it is now.
    storeGeometry();

    if (m.windowGeometryImage() != openedGeometry)
        m.saveWindowGeometry();
}

void MainComp::layoutPanels()
{
    auto& m = model();
    m.keyboardScale = 1.0f;

    layoutOverlays();

    auto* reference = layoutBankPanel();

    if (reference == nullptr)
    {
        editorPage->setBounds (editorPage->getX(), editorPage->getY(), getWidth(), editorPage->getHeight());
        reference = editorPage.get();
    }

    keyboardPanel->setScale (m.keyboardScale, reference->getBottom(), getWidth(), keyboardHeight);

    if (aboutPanel != nullptr && aboutPanel->isVisible())
    {
        aboutPanel->centreBox (getWidth(), getHeight());
        aboutPanel->setBounds (getLocalBounds());
        aboutPanel->toFront (false);
    }
}

//==============================================================================
void MainComp::handleCornerDrag (int newPageHeight)
{
    auto& handle = editorPage->getCornerHandle();

    switch (handle.changeCode)
    {
        case CorButton::dragStarted:
            storeDisplayArea();
            editorPage->unzoomGroup();
            editorPage->getScrollBar().position = 0;
            editorPage->getScrollBar().positionChanged();
            break;

        case CorButton::dragging:
        {
            const float largest = largestScaleForDisplayHeight (model().displayArea.getHeight());
            const float pageHeight = juce::jlimit (lowestPage, largest * 640.0f + 70.0f, (float) newPageHeight);
            const float scale = (pageHeight - 70.0f) / 640.0f;

            editorPage->setBounds (editorPage->getX(), editorPage->getY(), getWidth(), (int) pageHeight);
            editorPage->setScale (scale);
            editorPage->getScrollBar().position = 0;
            editorPage->getScrollBar().positionChanged();
            setBounds (getX(), getY(), getWidth(), (int) ((float) keyboardPanel->getHeight() + pageHeight));
            handle.setScalePercent ((int) (scale * 100.0f));
            sendChangeMessage();
            break;
        }

        case CorButton::released:
            storeDisplayArea();
            break;

        default:
            break;
    }
}

void MainComp::placeKeyboard()
{
    const juce::Component* reference = shownBankPanel();

    if (reference == nullptr)
        reference = editorPage.get();

    const int bottom = reference->getBottom();
    auto& keyboard = *keyboardPanel;

    if ((float) keyboard.getY() > (float) bottom - keyboardSnapDistance * keyboard.scale)
        keyboard.setTopLeftPosition (keyboard.getX(), bottom);

    WindowPlacement::keepAbove (keyboard);
}
