#pragma once

#include "FileMan.h"
#include "GridListener.h"
#include "Listeners.h"
#include "qmsbutChangeListener.h"
#include "winToolListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class AboutPanel;
class BankComp;
class DSI_Program;
class EditorPanel;
class KeyBrd;
class Lib_Manager_Win;
class MIDI_Setup;
class MIDI_scan;
class MidiCntrState;
class OnScreenWatcher;
class ProgBar;
class ProgramTransmitter;
class QmsBut;
class QmsGrid;
class VarnixAudioProcessor;
class WinMovCan;
class WriteSnd;

// The whole visible plug-in: the editor page with its app bar and sections,
// the keyboard panel, the bank panel, the overlays shown over them and the
// librarian window. It turns the model's command codes into screen updates
// and routes every click and change message of its children.
//
// Split by concern: construction, teardown and layout (MainComp.cpp), the
// command queue (MainComp_Commands.cpp), the children's events
// (MainComp_Events.cpp), and one file per panel it shows (_About, _BankPanel,
// _Overlays, _Transfers, _Menus, _Librarian). Message thread only, except
// commandPosted and stateCommandPosted, which any thread calls under the
// model's lock and which only wake the message thread.
class MainComp : public juce::Component,
                 public juce::ChangeListener,
                 public juce::ChangeBroadcaster,
                 public stateListener,
                 public qmsbutChangeListener,
                 public MidiCntrStateListener,
                 public winToolListener,
                 public GridListener,
                 public juce::AsyncUpdater
{
public:
    explicit MainComp (VarnixAudioProcessor* processor);
    ~MainComp() override;

    //==============================================================================
    // Size and panels (MainComp.cpp).
    void resized() override;
    void layoutPanels();
    void handleCornerDrag (int newPageHeight);
    void placeKeyboard();
    void storeDisplayArea();
    void fitStartupGeometryToDisplay();
    bool isGeometryAsOpened();   // the musician has changed nothing since the window opened

    // The window size of a first start, and the editor page's height per scale
    // (to the nearest pixel, so that a scale kept in thousandths gives back the
    // page height it was taken from).
    static constexpr int defaultWidth = 1200, defaultHeight = 730;
    static constexpr int appBarHeight = 54;
    static constexpr int keyboardHeight = 172;
    static int pageHeightForScale (float scale) noexcept { return juce::roundToInt (scale * 640.0f + 70.0f); }

    // The largest editor scale: the page at this scale and the whole keyboard
    // panel under it fill the window's largest height, (1082 - 172 - 70) / 640.
    static constexpr float largestEditorScale = 840.0f / 640.0f;

    //==============================================================================
    // Overlays and windows, each in the file of its panel.
    void showBankPanel (bool show);
    void showMidiSetup (bool show);
    void showWriteDialog (bool show);
    void showScanPanel (bool show);
    void showAbout (bool show);
    void openLibrarian();
    void startTransfer (int transferKind, int bank);
    void finishTransfer();

    // Menus (MainComp_Menus.cpp).
    void showChannelMenu();
    void showChannelMenuSoon();
    void showProgramSelectMenu();
    void showCategoryMenu (int purpose, int bank = 0, int slot = 0);
    void showEditMenu();
    void showFileMenu();
    void showSendMenu();
    void reloadEditBuffer();
    void sendEditBuffer();

    //==============================================================================
    // Bank panel, bank menus, copy buffer, transfers and the write dialog
    // (MainComp_BankPanel.cpp, MainComp_Menus.cpp, MainComp_Transfers.cpp,
    // MainComp_WriteDialog.cpp).
    enum CategoryMenuPurpose { editBufferCategory = 87, bankGridCategory = 88, writeDialogCategory = 89 };
    void showProgramMenu (int bank, int slot);
    void showBankPresetsMenu();
    void showBankFileMenu();
    void showTransferMenu();
    void copyEditBuffer();
    void pasteToSlot (int bank, int slot);

    //==============================================================================
    // Command codes (MainComp_Commands.cpp).
    void commandPosted (MidiCntrState& model) override;
    void stateCommandPosted() override;
    void handleStateCommand (CommandCode code) override;
    void handleAsyncUpdate() override;
    void handleCommandCode (CommandCode code);
    void showEditorSectionForKey (CommandCode code);

    // Events of the children (MainComp_Events.cpp).
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void qmsbutClicked (QmsBut* button) override;
    void winToolClicked (WinMovCan* strip, int code) override;
    void gridChanged (QmsGrid* grid) override;
    void handleAppBarCommand (int id);
    void handleMidiSetupCode (int code, int value);

    //==============================================================================
    // The texts of the on-line status.
    static constexpr const char* onLineText = "DSI:  PROPHET 12 MDL ON-LINE";
    static constexpr const char* offLineText = "OFF-LINE";

    // The owning pointers of panels that live in files of their own: each
    // panel's file deletes its kind, so this header needs none of them whole.
    struct PanelDeleter
    {
        void operator() (Lib_Manager_Win*) const noexcept;
        void operator() (BankComp*) const noexcept;
        void operator() (MIDI_Setup*) const noexcept;
        void operator() (MIDI_scan*) const noexcept;
        void operator() (WriteSnd*) const noexcept;
        void operator() (ProgBar*) const noexcept;
        void operator() (ProgramTransmitter*) const noexcept;
    };

    template <typename Panel>
    using Owned = std::unique_ptr<Panel, PanelDeleter>;

    //==============================================================================
    // Fields, read and set directly by the panels' code and by tests.
    VarnixAudioProcessor* processor;
    Owned<Lib_Manager_Win> librarianWindow;
    Owned<BankComp> bankPanel;
    bool bankPanelShown = false;
    std::unique_ptr<EditorPanel> editorPage;
    Owned<MIDI_Setup> midiSetupPage;
    Owned<MIDI_scan> scanPanel;
    bool midiPageShown = false;
    std::unique_ptr<AboutPanel> aboutPanel;
    FileMan fileServices { this };
    Owned<WriteSnd> writeDialog;
    bool writeDialogShown = false;
    Owned<ProgBar> progressPanel;
    std::unique_ptr<KeyBrd> keyboardPanel;
    std::unique_ptr<DSI_Program> copyBuffer;
    bool copyValid = false;
    bool aboutShown = false;
    Owned<ProgramTransmitter> transmitter;   // sends a bank transmit's dumps; made on first use
    int shownTransferKind = -1;              // the TransferKind the progress panel shows
    int programsOnTheirWay = 0;              // SEND and WRITE dumps handed over and not reported back yet

private:
    MidiCntrState& model() const noexcept;

    // Construction steps.
    void initialise();
    void createEditorPanel();
    void createKeyboardPanel();
    juce::Rectangle<int> startupWindowSize() const;   // at 0, 0
    float startupEditorScale() const;
    void applyStartupWindowSize();
    void applyStartupEditorScale();
    void applyStartupKeyboardScale();
    void storeGeometry();
    void saveGeometryIfChanged();
    void deletePanels();

    // Command actions.
    void showSliders();
    void showLatch (int latch);
    void showStatusText (const juce::String& text);

    // The notices about the files, taken only while the window is on the
    // screen (a host that makes the editor only to ask whether there is one
    // never shows it): as it comes onto the screen, and as they arrive.
    void showNotices();
    std::unique_ptr<OnScreenWatcher> noticesWatcher;
    bool noticesRetryDue = false;
    static constexpr int noticesRetryMs = 100;

    void refreshEverything();
    void programDisplayClicked (int zone);

    // What the panels in files of their own do for the layout, a code or an event.
    void layoutOverlays();
    juce::Component* layoutBankPanel();
    juce::Component* shownBankPanel() const;
    void refillBankGrid();
    void showTransferStep (int bank, int program);
    void showProgramSent (int result, int slot);
    void showReceiveEnded();
    void showStatusOnMidiPage (const juce::String& text);
    void showGlobalsOnMidiPage();
    void showChosenInput (int chosen);
    void showChosenOutput (int chosen);
    void repaintMidiPagePorts();
    void showMidiButtonThroughPage();

    // The bank panel, menus, transfers and write dialog.
    static constexpr int bankPanelBottomMargin = 74;
    void createBankPanel();
    void handleBankPanelCode (int code);
    bool handleBanksChange (juce::ChangeBroadcaster* source);
    bool handleBanksButton (QmsBut* button);
    bool confirmTransmit (int kind, int bank);
    bool confirmReceive (const juce::String& title);
    bool confirmOutput (const juce::String& title);
    void receiveEditBuffer();
    void layoutWriteDialog();
    void writeDialogDisplayClicked (int zone);
    void writeProgram();
    juce::String editBufferName() const;
    const juce::String* copiedName();
    void copyToBuffer (const juce::MemoryBlock& program);
    QmsBut* appBarButton (int id) const;
    int savedEditorPageHeight = 0;
    juce::String copyName;

    // The geometry file's content as the window opened (fitted to the display
    // it is shown on): a close that finds it unchanged writes nothing (a host
    // that opens the window only to ask about it, or a musician who changed
    // nothing).
    juce::MemoryBlock openedGeometry;
    juce::Rectangle<int> openedMainBounds;   // the window's bounds as read when it opened

    // Where the window sits in the outermost window that holds it on the
    // screen: the host's title bar and bars above it take room of the display.
    juce::Point<int> placeInHost;

    // Takes the display area again whenever the window is shown or moves.
    class DisplayWatcher;
    std::unique_ptr<DisplayWatcher> displayWatcher;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComp)
};
