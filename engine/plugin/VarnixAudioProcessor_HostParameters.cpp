/*
 * Maps the host's 882 parameter slots onto the model: slots from 624 up are host-only MIDI
 * controllers kept in controllerValues, and the rest are found through the parameter table and
 * read or set through the hand-over. Writes to a host-only slot send MIDI at once, but only when
 * the rounded value changes; writes to sound parameters are handed to the hand-over. Edits from
 * the screen or the synthesizer go through parameterChanged, which applies waiting host edits
 * first, stores the value, reports it inside a change gesture and sends it on. Gestures either end
 * at once or wait in pendingGestures for the timer to close them after the last edit.
 */
#include "VarnixAudioProcessor.h"
#include "ParDes.h"
#include "ParameterTable.h"
#include "ThreadRole.h"

#include <cmath>

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
JUCE_BEGIN_IGNORE_WARNINGS_MSVC (4996)

namespace
{
const ParameterTable& table() { return ParameterTable::get(); }

// True for 624..881, the slots with no ParameterIndex behind them; 0..623 go through the table.
bool isHostOnly (int hostIndex) noexcept
{
    return hostIndex >= HostParameters::firstController && hostIndex < HostParameters::count;
}

// Nearest integer, halves to the even neighbour, from a single-precision product.
int roundHalfEven (float value) noexcept
{
    // In the default rounding mode, 63.5 becomes 64 and 62.5 becomes 62.
    return (int) std::nearbyint (value);
}
}

//==============================================================================
const juce::String VarnixAudioProcessor::getParameterName (int hostIndex)
{
    using namespace HostParameters;

    if (hostIndex < 0 || hostIndex >= count)
        return {};

    // The named cases come first: 625 and 631 lie inside the controller range and 880 and 881
    // above the aftertouch start, so the range tests below would name them CC# 1, CC# 7, AT# 128
    // and AT# 129.
    if (hostIndex == modWheel)   return "MOD WHEEL";
    if (hostIndex == volume)     return "VOLUME";
    if (hostIndex == pitchBend)  return "PITCHBEND";
    if (hostIndex == channelPressure) return "CHANNELPRESS";
    // Aftertouch is tested before controllers because every index from 752 up also passes the
    // controller test.
    if (hostIndex >= firstAftertouch) return "AT# " + juce::String (hostIndex - firstAftertouch);
    if (hostIndex >= firstController) return "CC# " + juce::String (hostIndex - firstController);

    const int p = table().getParameterForHostIndex (hostIndex);

    // A host index with no table entry has an empty name.
    if (p < 0)
        return {};

    // Indexes past the program layout, such as the program number and the slider latches, get no
    // layer prefix; below it, the first layerSize bytes are layer A and the rest are layer B.
    if (p >= ProgramLayout::size)
        return table().getName (p);

    return (p < ProgramLayout::layerSize ? "A " : "B ") + table().getName (p);
}

float VarnixAudioProcessor::getParameter (int hostIndex)
{
    if (isHostOnly (hostIndex))
    {
        // Pitch bend spans 0..16383 and every other controller 0..127; a stored 64 reads back as
        // 64/127, about 0.504.
        const float range = hostIndex == HostParameters::pitchBend ? 16383.0f : 127.0f;
        return juce::jlimit (0.0f, 1.0f, (float) controllerValues[(size_t) hostIndex].load() / range);
    }

    const int p = table().getParameterForHostIndex (hostIndex);

    if (p < 0)
        return 0.0f;

    // The audio thread never waits for the model.
    if (ThreadRole::ofHostCall() == ThreadRole::Role::audio)
        return handOver.valueForAudioThread (hostIndex);

    return handOver.valueForHost (hostIndex);
}

const juce::String VarnixAudioProcessor::getParameterText (int hostIndex)
{
    if (isHostOnly (hostIndex))
        return juce::String (controllerValues[(size_t) hostIndex].load());

    const int p = table().getParameterForHostIndex (hostIndex);

    if (p < 0)
        return {};

    const int value = model.getParameterValue (p);

    // Sound parameters get their text from ParDes; the other indexes are handled case by case
    // below.
    if (p < ProgramLayout::size)
        return ParDes::parameterValueText (p, value);

    switch (p)
    {
        case MidiCntrState::programNumberIndex:
            // A program number above the table's maximum shows as empty text rather than a name.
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

    // Edits of the sound go through the hand-over: the audio thread's wait
    // for the message thread.
    if (! isHostOnly (hostIndex))
        return handOver.hostSets (hostIndex, newValue);

    // Host controllers go out at once, also from the audio thread, which
    // never waits for the port: its sends queue until the port is free.
    const ThreadRole::Scope role (ThreadRole::ofHostCall());
    // For example, 0.5 gives 127 * 0.5 = 63.5, which rounds to 64; for pitch bend, 16383 * 0.5 =
    // 8191.5 rounds to 8192.
    const float range = hostIndex == HostParameters::pitchBend ? 16383.0f : 127.0f;
    const int value = roundHalfEven (range * juce::jlimit (0.0f, 1.0f, newValue));

    // The exchange stores and compares in one step, so a host that repeats a value sends nothing,
    // and only a value that differs reaches the synthesizer.
    if (controllerValues[(size_t) hostIndex].exchange (value) != value)
        sendHostController (hostIndex, value);
}

void VarnixAudioProcessor::sendHostController (int hostIndex, int value)
{
    using namespace HostParameters;

    // Host index ranges pick the message: 624..751 are controller number index - 624, 752..879 are
    // poly aftertouch on note index - 752, 880 is pitch bend and 881 is channel pressure.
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
        handOver.controllerCodeOwed (hostIndex);
    else
        postHostControllerCommand (hostIndex);
}

void VarnixAudioProcessor::postHostControllerCommand (int hostIndex)
{
    const int channel = model.midiChannel;
    // The value is read again here, so a code owed by the audio thread and posted later carries
    // the latest value.
    const int value = controllerValues[(size_t) hostIndex].load();

    if (hostIndex == HostParameters::modWheel)
        model.postControllerCommand (channel, value);
    else
        model.postCommand (makeCommand (CommandFamily::PitchBend, (uint32_t) (channel - 1), (uint32_t) value));
}

void VarnixAudioProcessor::tellProgramChanged()
{
    // Asks the host to read the current program again.
    updateHostDisplay (ChangeDetails().withProgramChanged (true));
}

//==============================================================================
void VarnixAudioProcessor::beginGesture (int hostIndex)
{
    if (! juce::isPositiveAndBelow (hostIndex, HostParameters::count))
        return;

    // The flag makes beginning idempotent: only the first call for an open gesture reaches the
    // host, and endGesture closes a gesture only if it is open.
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
    // Each edit restarts the timer, so this runs gestureTimerMs after the latest edit, not the
    // first, and closes every pending gesture at once.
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
    handOver.applyWaiting();
    model.setParameterValue (index, value);

    // Some ParameterIndex values have no host slot; they change the model and the synthesizer but
    // skip the gesture and the host report.
    const int hostIndex = table().getHostIndex (index);
    const bool isHostParameter = hostIndex != ParameterTable::noHostIndex;

    if (isHostParameter)
    {
        beginGesture (hostIndex);
        // The host is told the value read back from the model, not the one passed in.
        handOver.tell (hostIndex, HostParameters::hostValueOf (index, model.getParameterValue (index)));
    }

    if (sendToSynth)
    {
        if (index < ProgramLayout::size)
        {
            model.sendParameterNrpn (index, value);
        }
        else if (index == MidiCntrState::programNumberIndex)
        {
            // A program number edit is split into its parts, and the resulting flat program is
            // selected on the synthesizer.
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
            // An edit with no end of its own leaves the gesture open until the timer fires.
            pendingGestures.addIfNotAlreadyThere (hostIndex);
            startTimer (HostParameters::gestureTimerMs);
        }
    }

    // Posted last, once the model, the host and the synthesizer all have the new value.
    if (postCommand)
        model.postCommand (makeParameterChanged (index, value));
}

// A change from the synthesizer reaches model, host and screen; nothing
// goes back to the synthesizer.
void VarnixAudioProcessor::applySynthesizerChange (int parameterIndex, int value)
{
    // The gesture stays open for the timer, so a run of synthesizer changes to one parameter forms
    // a single host gesture.
    parameterChanged (parameterIndex, value, false, false, true);
}

JUCE_END_IGNORE_WARNINGS_MSVC
JUCE_END_IGNORE_WARNINGS_GCC_LIKE
