#include "MainComp.h"

#include "EditorPanel.h"
#include "GroupClass.h"
#include "KeyBrd.h"
#include "QmsCont.h"
#include "VarnixAudioProcessor.h"

#include <bitset>
#include <utility>

// The model reports everything as command codes on one queue. Posting calls
// commandPosted (or stateCommandPosted) under the model's lock on the thread
// that posted, except on the audio thread, whose codes the processor's poll
// announces from the message thread; both only wake the message thread,
// where the drain takes the whole queue at once and handles it with the
// lock released, in order, less the codes a later one of the same drain
// makes good (dropSuperseded).
namespace
{
// The section each digit key's KeyCommand scrolls to: 1..7 their own number,
// 8 the modulation section and 9 the arpeggiator; 0 none.
constexpr int sectionOfDigit[10] { 0, 1, 2, 3, 4, 5, 6, 7, 10, 11 };

constexpr uint32_t controllerOf (uint32_t payload) noexcept { return (payload >> 7) & 0x7f; }
constexpr int modWheelController = 1;

// The index bits of a ParameterChanged code as the handler reads them.
constexpr uint32_t parameterOf (CommandCode code) noexcept { return (code >> 8) & 0x7ff; }

// Keeps, of a drain's codes (oldest first), those whose effect no later code
// of the same drain undoes, so a flood (a MIDI feedback loop sending
// thousands of program changes a second) costs one page refresh per drain:
// - the page is refreshed once, by the newest EditBufferChanged, or by the
//   RefreshAll when there is one (it refreshes the page where it stands);
//   every ParameterChanged before the newest of these two is dropped, since
//   the refresh reads the EditBuffer after them;
// - codes that show a value or re-read the model, where only the last one
//   matters, are kept last of their kind: ParameterChanged per index, the
//   wheels (per controller; pitch bend), BankChanged, SlidersChanged and
//   LatchChanged per latch;
// - everything whose order matters stays, in order: key commands, transfer
//   steps and ends, the on-line status, and codes unknown here.
void dropSuperseded (juce::Array<CommandCode>& codes)
{
    namespace F = CommandFamily;
    const bool refreshesEverything = codes.contains (makeCommand (F::RefreshAll));
    bool pageRefreshedLater = false;
    std::bitset<2048> parameterSeen;
    std::bitset<128> controllerSeen;
    std::bitset<16> latchSeen;
    bool pitchBendSeen = false, bankSeen = false, slidersSeen = false;

    const auto firstFromTheEnd = [] (auto& seen, size_t key)
    {
        const bool first = ! seen.test (key);
        seen.set (key);
        return first;
    };

    int kept = codes.size();

    for (int i = codes.size(); --i >= 0;)
    {
        const auto code = codes.getUnchecked (i);
        bool keep = true;

        switch (commandFamily (code))
        {
            case F::EditBufferChanged:
                keep = ! std::exchange (pageRefreshedLater, true) && ! refreshesEverything;
                break;

            case F::RefreshAll:
                pageRefreshedLater = true;
                break;

            case F::ParameterChanged:
                keep = ! pageRefreshedLater && firstFromTheEnd (parameterSeen, parameterOf (code));
                break;

            case F::ControllerChange: keep = firstFromTheEnd (controllerSeen, controllerOf (commandPayload (code))); break;
            case F::LatchChanged:     keep = firstFromTheEnd (latchSeen, commandField (code)); break;
            case F::PitchBend:        keep = ! std::exchange (pitchBendSeen, true); break;
            case F::BankChanged:      keep = ! std::exchange (bankSeen, true); break;
            case F::SlidersChanged:   keep = ! std::exchange (slidersSeen, true); break;
            default:                  break;
        }

        if (keep)
            codes.setUnchecked (--kept, code);
    }

    codes.removeRange (0, kept);
}
}

void MainComp::commandPosted (MidiCntrState&)
{
    triggerAsyncUpdate();
}

void MainComp::stateCommandPosted()
{
    triggerAsyncUpdate();
}

void MainComp::handleStateCommand (CommandCode code)
{
    showEditorSectionForKey (code);
}

void MainComp::handleAsyncUpdate()
{
    // While the window is torn down the codes stay for the next one.
    if (editorPage == nullptr || keyboardPanel == nullptr)
        return;

    juce::Array<CommandCode> codes;
    model().takeCommands (codes);
    dropSuperseded (codes);

    for (auto code : codes)
        handleCommandCode (code);

    showNotices();
}

//==============================================================================
void MainComp::handleCommandCode (CommandCode code)
{
    const auto payload = commandPayload (code);

    switch (commandFamily (code))
    {
        case CommandFamily::ControllerChange:
            if (controllerOf (payload) == modWheelController)
                keyboardPanel->modWheel->setValue ((int) (payload & 0x7f), false);
            break;

        case CommandFamily::PitchBend:
            keyboardPanel->pitchWheel->setValue ((int) ((payload >> 7) & 0x7f), false);
            break;

        case CommandFamily::ParameterChanged:
            // Index in bits 8..18, value in bits 0..7. The program number's
            // codes (index 1024, values up to 791) run into the index bits and
            // read as indexes from 1024 up, which no control has.
            editorPage->showParameter ((int) parameterOf (code), (int) (code & 0xff), false);
            break;

        case CommandFamily::EditBufferChanged:
            editorPage->refreshAll();
            break;

        case CommandFamily::GlobalsReceived:
            showStatusText (onLineText);
            showGlobalsOnMidiPage();
            break;

        case CommandFamily::GlobalsRequested:
            showStatusText (offLineText);
            break;

        case CommandFamily::BankReceiveDone:
            // A receive's end comes once the model ended it: one that runs
            // now is a later receive, which this end is not for.
            if (progressPanel != nullptr && ! model().isBankReceiveRunning())
                finishTransfer();
            break;

        case CommandFamily::BankReceiveEnded:
            showReceiveEnded();
            break;

        case CommandFamily::BankReceiveStep:
            if (progressPanel != nullptr)
                showTransferStep ((int) ((payload >> 8) & 0xff), (int) (payload & 0xff));
            break;

        case CommandFamily::BankChanged:
            refillBankGrid();
            break;

        case CommandFamily::ProgramSent:
            showProgramSent ((int) commandField (code), (int) payload);
            break;

        case CommandFamily::SlidersChanged:
            showSliders();
            break;

        case CommandFamily::LatchChanged:
            showLatch ((int) commandField (code));
            break;

        case CommandFamily::KeyCommand:
            showEditorSectionForKey (code);
            break;

        case CommandFamily::RefreshAll:
            refreshEverything();
            break;

        default:   // notes, PitchBendIn and unknown families: nothing on screen
            break;
    }
}

void MainComp::showEditorSectionForKey (CommandCode code)
{
    for (int digit = 1; digit <= 9; ++digit)
    {
        if (code == makeCommand (CommandFamily::KeyCommand, 0, (uint32_t) (KeyCommandNumber::digitBase + digit)))
        {
            editorPage->scrollToSection (sectionOfDigit[digit]);
            return;
        }
    }
}

void MainComp::showStatusText (const juce::String& text)
{
    keyboardPanel->setStatusText (text);

    if (midiPageShown)
        showStatusOnMidiPage (text);
}

// What the model has to tell about the files (a file set aside, a save that
// failed) goes on the status line, each notice once, and only while the
// window is on the screen: a notice leaves the notices' file only when a
// window shows it.
void MainComp::showNotices()
{
    auto& notices = model().notices;

    if (keyboardPanel == nullptr || ! isShowing() || ! notices.hasPending())
        return;

    // The message thread never waits for the file: while another process
    // holds it, the window looks again shortly.
    if (const auto taken = notices.take (0); ! taken.isEmpty())
    {
        auto shown = juce::StringArray::fromLines (keyboardPanel->getNoticeText());
        shown.addArray (taken);
        shown.removeEmptyStrings();
        keyboardPanel->setNoticeText (shown.joinIntoString ("\n"));
    }

    if (notices.hasPending() && ! noticesRetryDue)
    {
        noticesRetryDue = true;
        juce::Timer::callAfterDelay (noticesRetryMs, [safe = juce::Component::SafePointer<MainComp> (this)]
        {
            if (safe != nullptr)
            {
                safe->noticesRetryDue = false;
                safe->showNotices();
            }
        });
    }
}

//==============================================================================
void MainComp::showSliders()
{
    editorPage->getSection (0, 0).showLatestSliders();
}

void MainComp::showLatch (int latch)
{
    const auto& controls = editorPage->getSection (0, 0).getControls();

    if (latch < 0 || latch > 1 || controls.size() < 2)
        return;

    const auto& m = model();
    controls[latch]->setValue (latch == 0 ? m.sliderLatch1.load() : m.sliderLatch2.load(), {});
}

//==============================================================================
// The queue overflowed and codes were dropped: everything shown is read from
// the model again, so the screen ends as if it had seen every code. (What the
// model cannot restore, key commands, transfer steps and the wheels' last
// positions, stays queued around this code.) Received notes are never shown,
// so the keyboard has nothing to forget.
void MainComp::refreshEverything()
{
    auto& m = model();
    editorPage->refreshAll();
    refillBankGrid();

    showSliders();
    showLatch (0);
    showLatch (1);
    showStatusText (m.globalsReceived ? onLineText : offLineText);
    showGlobalsOnMidiPage();
}
