#include "MainComp.h"

#include "AboutPanel.h"
#include "AppBar.h"
#include "AppSetBarBut.h"
#include "CorButton.h"
#include "EditorPanel.h"
#include "KeyBrd.h"
#include "LCD_Comp.h"
#include "MIDI_Setup.h"
#include "MIDI_scan.h"
#include "QmsBut.h"
#include "QmsLabel.h"
#include "VarnixAudioProcessor.h"

// Who sent what: each handler tests its senders in a fixed order and the
// first that matches acts. A panel that is not shown never matches.
namespace AppBarCommand
{
enum : int
{
    reload = 70,
    receive = 71,
    edit = 73,
    file = 75,
    midi = 77,
    banks = 99,
    send = 701,
    about = 968,
    write = 969
};
}

namespace MidiSetupCode
{
enum : int
{
    requestGlobals = 201,
    ok = 203,
    programChangeOption = 206,
    connectionCheck = 211,
    inputChosen = 300,
    settingsChanged = 301,
    outputChosen = 302,
    globalParameter3 = 303
};
}

//==============================================================================
void MainComp::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (editorPage == nullptr)
        return;

    auto& bar = editorPage->getAppBar();
    auto& display = editorPage->getProgramDisplay();
    auto& corner = editorPage->getCornerHandle();

    if (source == &editorPage->getMenuButton())           return openLibrarian();
    if (source == &bar.getChannelLabel())                  return showChannelMenuSoon();
    if (source == &display)                                return programDisplayClicked (display.zoneCode);
    if (source == &corner)                                 return handleCornerDrag (corner.newPageHeight);

    if (aboutShown && aboutPanel != nullptr && source == aboutPanel.get())
    {
        if (! writeDialogShown)
            showAbout (false);

        return;
    }

    if (midiPageShown && midiSetupPage != nullptr && source == midiSetupPage.get())
        return handleMidiSetupCode (midiSetupPage->changeCode, midiSetupPage->changeValue);

    // Then, each while shown: the write dialog's program display (rename on
    // zone 2, category menu 89 on zone 3), the bank panel (its code).
    if (handleBanksChange (source))
        return;

    if (model().connectionCheckShown && scanPanel != nullptr && source == scanPanel.get())
        return showScanPanel (false);

    if (keyboardPanel != nullptr && source == keyboardPanel.get())
        return placeKeyboard();

    // Anything else (the app bar's drags, the page itself) changes nothing.
}

void MainComp::programDisplayClicked (int zone)
{
    if (zone == lcdSlotZone)
    {
        showProgramSelectMenu();
    }
    else if (zone == lcdCategoryZone)
    {
        const juce::Component::SafePointer<MainComp> self (this);
        showCategoryMenu (87);

        if (self != nullptr)   // the window may have closed under the menu
            editorPage->showEditBufferCategory();
    }
}

void MainComp::showChannelMenuSoon()
{
    // The page listens to the channel label too: were the window to close
    // under the menu inside this broadcast, the label's own list of listeners
    // would be gone before the broadcast ended. So the menu opens once it is over.
    juce::MessageManager::callAsync ([self = juce::Component::SafePointer<MainComp> (this)]
    {
        if (self != nullptr)
            self->showChannelMenu();
    });
}

//==============================================================================
void MainComp::qmsbutClicked (QmsBut* button)
{
    if (editorPage == nullptr || button == nullptr)
        return;

    auto& bar = editorPage->getAppBar();

    if (bar.isActionButton (button))
        return handleAppBarCommand (button->id);

    // Then: the progress panel's CANCEL while a transfer runs, the write
    // dialog's WRITE and CANCEL while it is shown, the bank panel's OK while
    // it is shown.
    if (handleBanksButton (button))
        return;

    if (bar.isSectionButton (button))
    {
        // The page scrolls through its own listener; the panels over it go.
        if (bankPanelShown)
            showBankPanel (false);

        if (writeDialogShown)
            showWriteDialog (false);
    }
}

void MainComp::handleAppBarCommand (int id)
{
    switch (id)
    {
        case AppBarCommand::reload:   reloadEditBuffer(); break;
        case AppBarCommand::receive:  receiveEditBuffer(); break;
        case AppBarCommand::edit:     showEditMenu(); break;
        case AppBarCommand::file:     showFileMenu(); break;
        case AppBarCommand::midi:     if (! writeDialogShown) showMidiSetup (! midiPageShown); break;
        case AppBarCommand::banks:    if (! writeDialogShown) showBankPanel (! bankPanelShown); break;
        case AppBarCommand::send:     showSendMenu(); break;
        case AppBarCommand::about:    if (! writeDialogShown) showAbout (! aboutShown); break;
        case AppBarCommand::write:    if (writeDialogShown || confirmOutput ("Write")) showWriteDialog (! writeDialogShown); break;
        default: break;
    }
}

//==============================================================================
void MainComp::handleMidiSetupCode (int code, int value)
{
    auto& m = model();

    // A port choice is kept at once: a window closed before OK loses none.
    const auto portsChanged = [this, &m]
    {
        repaintMidiPagePorts();
        m.requestGlobals();
        m.accessSettingsFile (1);
        m.accessPortsFile (1);
    };

    switch (code)
    {
        case MidiSetupCode::inputChosen:
            m.selectInputPort (value);
            showChosenInput (value);
            portsChanged();
            break;

        case MidiSetupCode::outputChosen:
            m.selectOutputPort (value);
            showChosenOutput (value);
            portsChanged();
            break;

        case MidiSetupCode::ok:
            // The page goes whether or not the write dialog is up: marked
            // hidden but left on screen, it would be orphaned, and the next
            // MIDI button would build a second one over it.
            m.requestGlobals();
            m.accessSettingsFile (1);
            showMidiSetup (false);
            break;

        case MidiSetupCode::requestGlobals:
            m.requestGlobals();
            break;

        case MidiSetupCode::programChangeOption:
        {
            const bool on = value == 1;
            m.programChangeOption = on;
            m.appSettings[7] = (char) (on ? 1 : 0);
            m.requestGlobals();
            m.accessSettingsFile (1);
            break;
        }

        case MidiSetupCode::settingsChanged:
            m.requestGlobals();
            m.accessSettingsFile (1);
            break;

        case MidiSetupCode::connectionCheck:
            if (m.connectionCheckShown)
                showScanPanel (false);

            showScanPanel (true);
            break;

        // The check lies above the MIDI page, over the globals page's place:
        // whatever it shows (asking, its result, the help), the page opened
        // later is in front, so the check goes.
        case MIDI_Setup::globalsPageOpened:
            if (m.connectionCheckShown)
                showScanPanel (false);

            break;

        case MidiSetupCode::globalParameter3:
            m.sendNrpn (1027, value);
            break;

        default:
            break;
    }
}
