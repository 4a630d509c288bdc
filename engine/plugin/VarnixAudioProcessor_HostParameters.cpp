#include "VarnixAudioProcessor.h"
#include "MidiSender.h"
#include "ParDes.h"
#include "ParameterTable.h"
#include "ThreadRole.h"

#include <bitset>
#include <cmath>

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
JUCE_BEGIN_IGNORE_WARNINGS_MSVC (4996)

namespace
{
const ParameterTable& table() { return ParameterTable::get(); }

bool isHostOnly (int hostIndex) noexcept
{
    return hostIndex >= HostParameters::firstController && hostIndex < HostParameters::count;
}

// The bit of a host controller whose screen code the audio thread owes.
int codeOwedBit (int hostIndex) noexcept
{
    return hostIndex == HostParameters::modWheel ? 1 : 2;
}

// Nearest integer, halves to the even neighbour, from a single-precision product.
int roundHalfEven (float value) noexcept
{
    return (int) std::nearbyint (value);
}
}

//==============================================================================
const juce::String VarnixAudioProcessor::getParameterName (int hostIndex)
{
    using namespace HostParameters;

    if (hostIndex < 0 || hostIndex >= count)
        return {};

    if (hostIndex == modWheel)   return "MOD WHEEL";
    if (hostIndex == volume)     return "VOLUME";
    if (hostIndex == pitchBend)  return "PITCHBEND";
    if (hostIndex == channelPressure) return "CHANNELPRESS";
    if (hostIndex >= firstAftertouch) return "AT# " + juce::String (hostIndex - firstAftertouch);
    if (hostIndex >= firstController) return "CC# " + juce::String (hostIndex - firstController);

    const int p = table().getParameterForHostIndex (hostIndex);

    if (p < 0)
        return {};

    if (p >= ProgramLayout::size)
        return table().getName (p);

    return (p < ProgramLayout::layerSize ? "A " : "B ") + table().getName (p);
}

float VarnixAudioProcessor::getParameter (int hostIndex)
{
    if (isHostOnly (hostIndex))
    {
        const float range = hostIndex == HostParameters::pitchBend ? 16383.0f : 127.0f;
        return juce::jlimit (0.0f, 1.0f, (float) controllerValues[(size_t) hostIndex].load() / range);
    }

    const int p = table().getParameterForHostIndex (hostIndex);

    if (p < 0)
        return 0.0f;

    // The audio thread never waits for the model. There the host reads a
    // value only to compare a new one of its own with it (JUCE's VST3 wrapper
    // hands over only values that differ): the value it holds answers that
    // as the model's would, since a value it holds is no edit.
    if (ThreadRole::ofHostCall() == ThreadRole::Role::audio)
    {
        const auto held = hostHeldValues.get (hostIndex);

        // Within 0..1 as every value the host reads, whatever it handed over.
        if (! std::isnan (held))
            return juce::jlimit (0.0f, 1.0f, held);

        const juce::ScopedTryLock sl (model.lock);
        return sl.isLocked() ? HostParameters::hostValueOf (p, model.getParameterValue (p)) : 0.0f;
    }

    return HostParameters::hostValueOf (p, model.getParameterValue (p));
}

const juce::String VarnixAudioProcessor::getParameterText (int hostIndex)
{
    if (isHostOnly (hostIndex))
        return juce::String (controllerValues[(size_t) hostIndex].load());

    const int p = table().getParameterForHostIndex (hostIndex);

    if (p < 0)
        return {};

    const int value = model.getParameterValue (p);

    if (p < ProgramLayout::size)
        return ParDes::parameterValueText (p, value);

    switch (p)
    {
        case MidiCntrState::programNumberIndex:
            return value <= table().getMaximum (p) ? model.programDisplayName (value) : juce::String();
        case MidiCntrState::sliderLatch1Index:
        case MidiCntrState::sliderLatch2Index:
            return value != 0 ? "ON" : "OFF";
        default:
            return juce::String (value);
    }
}

void VarnixAudioProcessor::setParameter (int hostIndex, float newValue)
{
    // A value that is no number at all (NaN, infinities) changes nothing.
    if (hostIndex < 0 || hostIndex >= HostParameters::count || ! std::isfinite (newValue))
        return;

    // A value the host holds already is no edit, even when the sound was
    // replaced under it since (a program change): its second delivery of its
    // own edit, or its echo of our report. Otherwise the host holds it now.
    if (hostIndex < ParameterTable::numMappedHostParameters)
    {
        if (hostHeldValues.isHeld (hostIndex, newValue))
            return;

        hostHeldValues.hold (hostIndex, newValue);
    }

    // Host automation while the host plays comes on the audio thread, which
    // never waits for the model or the port, allocates or runs listeners:
    // its sends queue until the port is free, and its edits of the sound
    // are handed over to the message thread.
    const ThreadRole::Scope role (ThreadRole::ofHostCall());
    const bool onAudioThread = ThreadRole::isAudioThread();

    if (isHostOnly (hostIndex))
    {
        const float range = hostIndex == HostParameters::pitchBend ? 16383.0f : 127.0f;
        const int value = roundHalfEven (range * juce::jlimit (0.0f, 1.0f, newValue));

        if (controllerValues[(size_t) hostIndex].exchange (value) != value)
            sendHostController (hostIndex, value);

        return;
    }

    if (onAudioThread)
    {
        hostEdits.pushParameter (hostIndex, newValue);
        return;
    }

    // After the edits the audio thread made before this one.
    applyHostEdits();
    applyHostValue (hostIndex, newValue);
}

void VarnixAudioProcessor::applyHostValue (int hostIndex, float newValue)
{
    const int p = table().getParameterForHostIndex (hostIndex);

    if (p < 0)
        return;

    // A host value that stands for the model's own value (the one we report
    // for it) changes nothing. Our reports come back this way: through the
    // framework at once, and from the host in its next block after a refresh.
    // A byte the host cannot represent (200 on "LPF Freq", 0..164, reports
    // 1.0) would otherwise come back as another byte and go out to the
    // synthesizer although nobody edited it.
    const int current = model.getParameterValue (p);

    if (newValue == HostParameters::hostValueOf (p, current))
        return;

    // The host runs its own gesture; an unchanged value sends nothing.
    const int value = HostParameters::modelValueFromHost (p, newValue);

    if (value != current)
        model.setAndSendParameter (p, value);
}

void VarnixAudioProcessor::applyHostEdits()
{
    // One drain at a time, on the message thread; a listener that calls
    // back into the processor meanwhile finds nothing to do.
    if (! juce::MessageManager::existsAndIsCurrentThread())
        return;

    const std::unique_lock<std::mutex> applying (applyingHostEdits, std::try_to_lock);

    if (applying.owns_lock())
        applyHandedOverEdits();
}

void VarnixAudioProcessor::applyHostEditsBeforeAStateCall()
{
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        applyHostEdits();
        return;
    }

    const std::lock_guard<std::mutex> applying (applyingHostEdits);
    applyHandedOverEdits();
}

namespace
{
// Of the values of one parameter handed over since the last drain, only the
// last one decides what the model, the screen and the synthesizer end on,
// and a program selection replaces every byte of the sound edited before
// it: those edits are left out rather than applied and sent only to be
// replaced at once, so the message thread keeps up with automation however
// dense (a host rendering offline runs blocks back to back). A host program
// change keeps its place, with the edits on either side of it.
void leaveOutSupersededEdits (std::vector<HostEditQueue::Edit>& edits)
{
    const auto& table = ParameterTable::get();
    std::bitset<(size_t) HostEditQueue::numParameters> editedLater;
    bool selectedLater = false;
    size_t kept = edits.size();

    for (size_t i = edits.size(); i-- > 0;)
    {
        const auto& edit = edits[i];

        if (edit.kind == HostEditQueue::Edit::program || ! juce::isPositiveAndBelow (edit.index, HostEditQueue::numParameters))
        {
            editedLater.reset();
            selectedLater = false;
        }
        else
        {
            const int p = table.getParameterForHostIndex (edit.index);

            if (editedLater.test ((size_t) edit.index) || (selectedLater && p >= 0 && p < ProgramLayout::size))
                continue;

            editedLater.set ((size_t) edit.index);
            selectedLater = selectedLater || p == MidiCntrState::programNumberIndex;
        }

        edits[--kept] = edit;
    }

    edits.erase (edits.begin(), edits.begin() + (std::ptrdiff_t) kept);
}
}

void VarnixAudioProcessor::applyHandedOverEdits()
{
    const auto owed = hostControllerCodesOwed.exchange (0);

    for (const int hostIndex : { HostParameters::modWheel, HostParameters::pitchBend })
        if ((owed & codeOwedBit (hostIndex)) != 0)
            postHostControllerCommand (hostIndex);

    if (hostEdits.isEmpty())
        return;

    hostEdits.takeAll (hostEditsInHand);
    leaveOutSupersededEdits (hostEditsInHand);
    const MidiSender::MergingValues automation;

    for (const auto& edit : hostEditsInHand)
    {
        if (edit.kind == HostEditQueue::Edit::program)
            applyHostProgram (edit.index);
        else
            applyHostValue (edit.index, edit.value);
    }

    hostEditsInHand.clear();
}

void VarnixAudioProcessor::sendHostController (int hostIndex, int value)
{
    using namespace HostParameters;

    if (hostIndex < firstAftertouch)
        model.sendController (hostIndex - firstController, value);
    else if (hostIndex < pitchBend)
        model.sendPolyAftertouch (hostIndex - firstAftertouch, value);
    else if (hostIndex == pitchBend)
        model.sendPitchBend (value);
    else
        model.sendChannelPressure (value);

    // The modulation wheel and pitch bend also move on screen; the audio
    // thread leaves their codes to the message thread (posting runs the
    // screen's listeners under the model's lock).
    if (hostIndex != modWheel && hostIndex != pitchBend)
        return;

    if (ThreadRole::isAudioThread())
        hostControllerCodesOwed |= codeOwedBit (hostIndex);
    else
        postHostControllerCommand (hostIndex);
}

void VarnixAudioProcessor::postHostControllerCommand (int hostIndex)
{
    const int channel = model.midiChannel;
    const int value = controllerValues[(size_t) hostIndex].load();

    if (hostIndex == HostParameters::modWheel)
        model.postControllerCommand (channel, value);
    else
        model.postCommand (makeCommand (CommandFamily::PitchBend, (uint32_t) (channel - 1), (uint32_t) value));
}

//==============================================================================
// After the EditBuffer was replaced as a whole the host is told, once, of
// every value that differs from what it holds. JUCE 7.0.5's VST3 wrapper
// keeps its own copy of each value, which it re-reads from the plug-in only
// when the host restores a state; a restart request alone ("values changed")
// makes hosts read that stale copy again. So each differing value goes
// through the framework's parameter notification, which updates the copy
// and the host: no change gesture (the host edited nothing), and nothing
// for values the host already holds. Message thread.
void VarnixAudioProcessor::refreshHostDisplay()
{
    for (int hostIndex = 0; hostIndex < HostHeldValues::size; ++hostIndex)
    {
        // A host edit that lands between reading the value and recording it
        // as told (the audio thread's automation) is read again, so the host
        // is never told a value older than its own edit.
        for (;;)
        {
            const auto held = hostHeldValues.get (hostIndex);
            const auto value = getParameter (hostIndex);

            if (held == value)
                break;

            if (hostHeldValues.replace (hostIndex, held, value))
            {
                sendParamChangeMessageToListeners (hostIndex, value);
                break;
            }
        }
    }

    // The host's own program parameter follows a host program chosen inside
    // the plug-in (the librarian's selections).
    updateHostDisplay (ChangeDetails().withProgramChanged (true));
}

//==============================================================================
void VarnixAudioProcessor::beginGesture (int hostIndex)
{
    if (! juce::isPositiveAndBelow (hostIndex, HostParameters::count))
        return;

    if (! gestureFlags[(size_t) hostIndex].exchange (true))
        beginParameterChangeGesture (hostIndex);
}

void VarnixAudioProcessor::endGesture (int hostIndex)
{
    if (! juce::isPositiveAndBelow (hostIndex, HostParameters::count))
        return;

    if (gestureFlags[(size_t) hostIndex].exchange (false))
        endParameterChangeGesture (hostIndex);
}

void VarnixAudioProcessor::timerCallback()
{
    for (auto hostIndex : pendingGestures)
        endGesture (hostIndex);

    pendingGestures.clearQuick();
    stopTimer();
}

void VarnixAudioProcessor::parameterChanged (int index, int value, bool endGestureNow, bool sendToSynth, bool postCommand)
{
    if (index < 0 || index >= ParameterTable::numParameterIndexes)
        return;

    // After the edits the host made on the audio thread before this one.
    applyHostEdits();
    model.setParameterValue (index, value);

    const int hostIndex = table().getHostIndex (index);
    const bool isHostParameter = hostIndex != ParameterTable::noHostIndex;

    if (isHostParameter)
    {
        beginGesture (hostIndex);
        // This calls our own setParameter first, which finds the value it
        // is given standing for the stored one and sends nothing, then tells
        // the host.
        setParameterNotifyingHost (hostIndex, HostParameters::hostValueOf (index, model.getParameterValue (index)));
    }

    if (sendToSynth)
    {
        if (index < ProgramLayout::size)
        {
            model.sendParameterNrpn (index, value);
        }
        else if (index == MidiCntrState::programNumberIndex)
        {
            model.splitProgramIndex (value, -1, -1);
            model.selectProgram (model.getCurrentFlatProgram(), true, false);
        }
        else if (index <= MidiCntrState::sliderPressIndex)
        {
            model.setSliderValue (index, value);
        }
        else
        {
            const uint32_t latch = index == MidiCntrState::sliderLatch1Index ? 0u : 1u;
            model.postCommand (makeCommand (CommandFamily::LatchChanged, latch));
        }
    }

    if (isHostParameter)
    {
        if (endGestureNow)
        {
            endGesture (hostIndex);
        }
        else
        {
            pendingGestures.addIfNotAlreadyThere (hostIndex);
            startTimer (HostParameters::gestureTimerMs);
        }
    }

    if (postCommand)
        model.postCommand (makeParameterChanged (index, value));
}

void VarnixAudioProcessor::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // Changes from the synthesizer reach model, host and screen; nothing
    // goes back to the synthesizer.
    juce::Array<juce::uint32> entries;
    model.takeHostParameterQueue (entries);

    for (auto entry : entries)
    {
        const int index = (int) (entry >> 16);

        if (index < ParameterTable::numParameterIndexes)
            parameterChanged (index, (int) (entry & 0xffff), false, false, true);
    }
}

JUCE_END_IGNORE_WARNINGS_MSVC
JUCE_END_IGNORE_WARNINGS_GCC_LIKE
