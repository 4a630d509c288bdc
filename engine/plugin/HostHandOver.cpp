#include "HostHandOver.h"
#include "HostParameters.h"
#include "MidiCntrState.h"
#include "MidiSender.h"
#include "ThreadRole.h"

#include <bitset>
#include <cmath>

namespace
{
const ParameterTable& table() { return ParameterTable::get(); }

// The bit of a host controller whose screen code the audio thread owes.
int codeOwedBit (int hostIndex) noexcept
{
    return hostIndex == HostParameters::modWheel ? 1 : 2;
}

bool isProgramByte (int hostIndex) noexcept
{
    const int p = table().getParameterForHostIndex (hostIndex);
    return p >= 0 && p < ProgramLayout::size;
}

// Raises `value` to `atLeast` unless another thread raised it further.
void raiseTo (std::atomic<std::uint64_t>& value, std::uint64_t atLeast) noexcept
{
    auto now = value.load();

    while (now < atLeast && ! value.compare_exchange_weak (now, atLeast))
    {
    }
}

bool isProgramNumber (int hostIndex) noexcept
{
    return table().getParameterForHostIndex (hostIndex) == MidiCntrState::programNumberIndex;
}
}

HostHandOver::HostHandOver (MidiCntrState& m, Host& h)
    : model (m), host (h)
{
    inHand.reserve ((size_t) HostEditQueue::capacity + HostEditQueue::numParameters + 1);
    keptBack.reserve (inHand.capacity());
    fates.reserve (inHand.capacity());
    programMirror = model.getCurrentHostProgram();
}

HostHandOver::~HostHandOver()
{
    cancelPendingUpdate();
}

void HostHandOver::holdTheModelsValues()
{
    for (int hostIndex = 0; hostIndex < HostHeldValues::size; ++hostIndex)
        held.holdFromTheStart (hostIndex, modelValueForHost (hostIndex));
}

// The audio thread's, or a thread of the host's other than the message
// thread: it hands over (the MIDI input thread applies at once, as it
// always does).
bool HostHandOver::isAudioThreadCall() const noexcept
{
    return ThreadRole::ofHostCall() == ThreadRole::Role::audio;
}

float HostHandOver::modelValueForHost (int hostIndex) const
{
    const int p = table().getParameterForHostIndex (hostIndex);
    return p >= 0 ? HostParameters::hostValueOf (p, model.getParameterValue (p)) : 0.0f;
}

//==============================================================================
void HostHandOver::hostSets (int hostIndex, float value)
{
    if (! juce::isPositiveAndBelow (hostIndex, HostHeldValues::size))
        return;

    // A value the host holds already is no edit, even when the sound was
    // replaced under it since (a program change): its second delivery of its
    // own edit, or its echo of a report.
    const auto arrival = held.judge (hostIndex, value);

    if (arrival == HostHeldValues::Arrival::held)
        return;

    // A report of ours the host hands back after its own newer edit, or a
    // copy of a value it held before a report: the host may show it now
    // (its copy took the report after its edit; JUCE's hosting, restoring a
    // state, copies into its own values what its edit controller read
    // before the refresh's report), so it is told the plug-in's value again.
    if (arrival == HostHeldValues::Arrival::echo || arrival == HostHeldValues::Arrival::earlierCopy)
    {
        owesReport (hostIndex);
        return;
    }

    // The audio thread never waits for the model: the edit waits for the
    // drain, and is known to wait before it is in the queue, so no report
    // tells the host an older value meanwhile.
    if (isAudioThreadCall())
    {
        const auto order = edits.takeOrder();
        held.hold (hostIndex, value, HostHeldValues::tagOf (order));
        edits.pushParameter (hostIndex, value, order);
        return;
    }

    // After the edits the audio thread made before this one; no report
    // tells the host an older value meanwhile.
    const auto waitingEdit = HostHeldValues::tagOf (edits.takeOrder());
    held.hold (hostIndex, value, waitingEdit);
    applyWaiting();
    applyValue (hostIndex, value);
    held.editApplied (hostIndex, waitingEdit);
}

void HostHandOver::hostChoosesProgram (int program)
{
    // A host may call this on the audio thread for a program change inside a
    // block (or from a worker thread): the model takes it in the drain,
    // after the host's edits made before it. It counts as the current
    // program at once, and is known to wait before the mirror tells it.
    if (isAudioThreadCall())
    {
        const auto order = edits.takeOrder();
        raiseTo (programChosen, order);
        programMirror = program;
        edits.pushProgram (program, order);
        return;
    }

    programMirror = program;

    applyWaiting();
    applyProgram (program);
}

int HostHandOver::hostProgram()
{
    // The audio thread never waits for the model: it reads the program last
    // chosen (a change it handed over counts at once). So does the message
    // thread while such a change waits: the host is told no program older
    // than the one it chose (JUCE's VST3 wrapper reports the current program
    // to the host as its program parameter, and hands that value back).
    if (isAudioThreadCall() || programWaits())
        return juce::jmax (0, programMirror.load());

    return model.ensureCurrentHostProgram();
}

bool HostHandOver::programWaits() const noexcept
{
    return programChosen.load() > programTaken.load();
}

// The host reads a value on its audio thread only to compare a new one of
// its own with it (JUCE's VST3 wrapper hands over only values that differ):
// the value it holds answers that as the model's would, since a value it
// holds is no edit.
float HostHandOver::valueForAudioThread (int hostIndex) const
{
    const auto value = held.getValue (hostIndex);

    // Within 0..1 as every value the host reads, whatever it handed over.
    if (! std::isnan (value))
        return juce::jlimit (0.0f, 1.0f, value);

    const juce::ScopedTryLock sl (model.lock);
    return sl.isLocked() ? modelValueForHost (hostIndex) : 0.0f;
}

// Elsewhere the model's value, or, while the host's edit of it waits, the
// value it will take once that edit is applied: the host is never told a
// value older than its own edit.
float HostHandOver::valueForHost (int hostIndex) const
{
    const auto heldNow = held.get (hostIndex);

    if (heldNow.waitingEdit != 0)
        return juce::jlimit (0.0f, 1.0f, heldNow.value);

    return modelValueForHost (hostIndex);
}

void HostHandOver::controllerCodeOwed (int hostIndex) noexcept
{
    controllerCodesOwed |= codeOwedBit (hostIndex);
}

//==============================================================================
void HostHandOver::soundReplaced() noexcept
{
    refreshOwed = true;

    // Several replacements before the message thread gets to it make one
    // refresh. The audio thread only raises the flag (posting a message may
    // block or allocate there); the poll finds it. A replacement within a
    // drain (a program change it applied) is refreshed by that drain, or by
    // the poll's next one: a message posted from here would make each drain
    // post the next while a host keeps changing programs, and JUCE's Linux
    // message loop runs every message posted while it drains its queue, so
    // it would never come back to the host's own messages.
    if (ThreadRole::isAudioThread() || isDrainingHere())
        return;

    triggerAsyncUpdate();
}

void HostHandOver::tell (int hostIndex, float value)
{
    if (juce::isPositiveAndBelow (hostIndex, HostHeldValues::size))
        held.told (hostIndex, value);

    report (hostIndex, value);
}

// The one way to the host's parameter notification. A host edit that came
// in while the report was on its way may be kept by the host under the
// report: its value is told again once the edit is applied.
void HostHandOver::report (int hostIndex, float value)
{
    host.tellValue (hostIndex, value);

    if (juce::isPositiveAndBelow (hostIndex, HostHeldValues::size)
         && held.get (hostIndex) != HostHeldValues::Held { value, 0 })
        owesReport (hostIndex);
}

void HostHandOver::owesReport (int hostIndex) noexcept
{
    reportOwed[(size_t) hostIndex] = true;
    anyReportOwed = true;
}

//==============================================================================
void HostHandOver::drain()
{
    // One drain at a time, on the message thread.
    if (! juce::MessageManager::existsAndIsCurrentThread() || draining)
        return;

    const juce::ScopedValueSetter<bool> inDrain (draining, true);
    applyWaiting();
    applySynthesizerChanges();
    postOwedControllerCodes();

    if (refreshOwed.exchange (false))
        refresh();

    makeOwedReports();
    programFollowsModel();
    model.wakeCommandListenersForAudioThreadCodes();
}

void HostHandOver::applyWaiting()
{
    // A listener that calls back into the processor while the edits are
    // applied finds nothing to do.
    if (! juce::MessageManager::existsAndIsCurrentThread() || applyingHere)
        return;

    const juce::ScopedValueSetter<bool> inApply (applyingHere, true);
    const std::unique_lock<std::mutex> applying (applyingEdits, std::try_to_lock);

    if (applying.owns_lock())
        applyWaitingEdits();
}

// A host may save or restore its state on a thread of its own while the
// plug-in's message thread runs beside it (JUCE's Linux hosting does): an
// edit handed over before it must not land after it. The reports wait for
// the message thread's drain.
void HostHandOver::drainBeforeAStateCall()
{
    if (juce::MessageManager::existsAndIsCurrentThread())
        return applyWaiting();

    const std::lock_guard<std::mutex> applying (applyingEdits);
    applyWaitingEdits();
}

void HostHandOver::programFollowsModel()
{
    // Unless a change the audio thread handed over waits, the audio thread's
    // copy of the program follows the model's (a restore, a program chosen
    // in the librarian). One handed over meanwhile keeps its own.
    if (programWaits())
        return;

    auto mirrored = programMirror.load();
    const int program = model.getCurrentHostProgram();

    if (! programWaits())
        programMirror.compare_exchange_strong (mirrored, program);
}

//==============================================================================
// Of the values of one parameter handed over since the last drain, only the
// last one decides what the model, the screen and the synthesizer end on,
// and a program selection that is carried out replaces every byte of the
// sound edited before it: those edits are left out rather than applied and
// sent only to be replaced at once, so the drain keeps up with automation
// however dense (a host rendering offline runs blocks back to back). Whether
// a "Program No." value selects a program shows only when it is applied (a
// value that rounds to the current program selects nothing): the edits
// before it are kept back until then. A host program change keeps its place,
// with the edits on either side of it, and so does every "Program No." value.
void HostHandOver::applyWaitingEdits()
{
    edits.takeAll (inHand);

    if (inHand.empty())
        return;

    // Which edits a later one of the same parameter supersedes, and which
    // come before a "Program No." value, up to the next host program change.
    std::bitset<(size_t) HostEditQueue::numParameters> editedLater;
    bool selectionLater = false;
    fates.assign (inHand.size(), Fate::apply);

    for (size_t i = inHand.size(); i-- > 0;)
    {
        const auto& edit = inHand[i];

        if (edit.kind == HostEditQueue::Edit::program)
        {
            editedLater.reset();
            selectionLater = false;
        }
        else if (isProgramNumber (edit.index))
        {
            selectionLater = true;
        }
        else
        {
            if (editedLater.test ((size_t) edit.index))
                fates[i] = Fate::superseded;
            else if (selectionLater && isProgramByte (edit.index))
                fates[i] = Fate::keptBack;

            editedLater.set ((size_t) edit.index);
        }
    }

    const MidiSender::MergingValues automation;

    const auto applyKeptBack = [this]
    {
        for (const auto& edit : keptBack)
        {
            applyValue (edit.index, edit.value);
            held.editApplied (edit.index, HostHeldValues::tagOf (edit.order));
        }

        keptBack.clear();
    };

    for (size_t i = 0; i < inHand.size(); ++i)
    {
        const auto& edit = inHand[i];

        if (edit.kind == HostEditQueue::Edit::program)
        {
            applyKeptBack();
            applyProgram (edit.index);
            raiseTo (programTaken, edit.order);
            continue;
        }

        if (fates[i] == Fate::superseded)
        {
            held.editApplied (edit.index, HostHeldValues::tagOf (edit.order));
            continue;
        }

        if (fates[i] == Fate::keptBack)
        {
            keptBack.push_back (edit);
            continue;
        }

        const bool carriedOut = applyValue (edit.index, edit.value);
        held.editApplied (edit.index, HostHeldValues::tagOf (edit.order));

        if (! isProgramNumber (edit.index))
            continue;

        // The selection replaced the sound: the edits kept back are moot.
        if (carriedOut)
        {
            for (const auto& replaced : keptBack)
                held.editApplied (replaced.index, HostHeldValues::tagOf (replaced.order));

            keptBack.clear();
        }
        else
        {
            applyKeptBack();
        }
    }

    applyKeptBack();
    inHand.clear();
}

// True when the model took the value (for "Program No.": a program was selected).
bool HostHandOver::applyValue (int hostIndex, float value)
{
    const int p = table().getParameterForHostIndex (hostIndex);

    if (p < 0)
        return false;

    // A host value that stands for the model's own value (the one we report
    // for it) changes nothing. Our reports come back this way: through the
    // framework at once, and from the host in its next block after a refresh.
    // A byte the host cannot represent (200 on "LPF Freq", 0..164, reports
    // 1.0) would otherwise come back as another byte and go out to the
    // synthesizer although nobody edited it.
    const int current = model.getParameterValue (p);

    if (value == HostParameters::hostValueOf (p, current))
        return false;

    // The host runs its own gesture; an unchanged value sends nothing.
    const int modelValue = HostParameters::modelValueFromHost (p, value);

    if (modelValue == current)
        return false;

    model.setAndSendParameter (p, modelValue);
    return true;
}

void HostHandOver::applyProgram (int program)
{
    {
        const juce::ScopedLock sl (model.lock);
        model.currentHostProgram = program;
    }

    model.loadCurrentProgram();
}

// Changes received from the synthesizer reach model, host and screen;
// nothing goes back to the synthesizer.
void HostHandOver::applySynthesizerChanges()
{
    model.takeHostParameterQueue (synthesizerChanges);

    for (const auto entry : synthesizerChanges)
    {
        const int index = (int) (entry >> 16);

        if (index < ParameterTable::numParameterIndexes)
            host.applySynthesizerChange (index, (int) (entry & 0xffff));
    }

    synthesizerChanges.clearQuick();
}

void HostHandOver::postOwedControllerCodes()
{
    const auto owed = controllerCodesOwed.exchange (0);

    for (const int hostIndex : { HostParameters::modWheel, HostParameters::pitchBend })
        if ((owed & codeOwedBit (hostIndex)) != 0)
            host.postControllerCode (hostIndex);
}

//==============================================================================
// After the EditBuffer was replaced as a whole the host is told, once, of
// every value that differs from what it holds. JUCE 7.0.5's VST3 wrapper
// keeps its own copy of each value, which it re-reads from the plug-in only
// when the host restores a state; a restart request alone ("values changed")
// makes hosts read that stale copy again. So each differing value goes
// through the framework's parameter notification, which updates the copy
// and the host: no change gesture (the host edited nothing), and nothing
// for values the host already holds. A value whose host edit waits is left
// to that edit: once it is applied, the model holds what the host does.
void HostHandOver::refresh()
{
    for (int hostIndex = 0; hostIndex < HostHeldValues::size; ++hostIndex)
    {
        // A host edit that lands between reading the value and recording it
        // as told (the audio thread's automation) is looked at again.
        for (;;)
        {
            const auto heldNow = held.get (hostIndex);

            if (heldNow.waitingEdit != 0)
                break;

            const auto value = modelValueForHost (hostIndex);

            if (heldNow.value == value)
                break;

            if (held.replace (hostIndex, heldNow, value))
            {
                report (hostIndex, value);
                break;
            }
        }
    }

    // The host's own program parameter follows a host program chosen inside
    // the plug-in (the librarian's selections).
    host.tellProgramChanged();
}

void HostHandOver::makeOwedReports()
{
    if (! anyReportOwed.exchange (false))
        return;

    for (int hostIndex = 0; hostIndex < HostHeldValues::size; ++hostIndex)
    {
        if (! reportOwed[(size_t) hostIndex].load())
            continue;

        // Its edit still waits (a state call applies it elsewhere, or it
        // came after this drain took the edits): the next drain looks again.
        if (held.get (hostIndex).waitingEdit != 0)
        {
            anyReportOwed = true;
            continue;
        }

        reportOwed[(size_t) hostIndex] = false;
        tell (hostIndex, modelValueForHost (hostIndex));
    }
}
