#include "VarnixAudioProcessor.h"
#include "VarnixAudioProcessorEditor.h"
#include "ThreadRole.h"

VarnixAudioProcessor::VarnixAudioProcessor()
{
    model.addCableListener (this);
    model.addChangeListener (this);
    model.addEditBufferListener (this);

    for (auto& flag : gestureFlags)
        flag = false;

    for (auto& value : controllerValues)
        value = 0;

    controllerValues[(size_t) HostParameters::volume] = 100;
    pendingGestures.ensureStorageAllocated (64);
    setLatencySamples (0);

    // A host reads every value when it loads the plug-in: those of the sound
    // the model starts with are held by the host from the start, so a host
    // that hands them back (after choosing another program at once, say)
    // edits nothing.
    handOver.holdTheModelsValues();
}

VarnixAudioProcessor::~VarnixAudioProcessor()
{
    // No MIDI callback may reach the model while anything is freed.
    model.closeInputPort();
    stopTimer();

    for (int hostIndex = 0; hostIndex < HostParameters::count; ++hostIndex)
        endGesture (hostIndex);

    model.removeEditBufferListener (this);
    model.removeChangeListener (this);
    model.removeCableListener (this);
}

void VarnixAudioProcessor::prepareToPlay (double, int)
{
    setLatencySamples (0);
    model.clearHostMidiQueue();
}

void VarnixAudioProcessor::releaseResources()
{
    model.clearHostMidiQueue();
}

void VarnixAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const ThreadRole::Scope role (ThreadRole::Role::audio);
    const int numSamples = buffer.getNumSamples();
    model.fillHostMidiBuffer (midi, 0, numSamples);

    // Audio passes through; output channels beyond the inputs are cleared.
    for (int channel = getTotalNumInputChannels(); channel < getTotalNumOutputChannels(); ++channel)
        buffer.clear (channel, 0, numSamples);

    handOver.blockEnded();
}

void VarnixAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const ThreadRole::Scope role (ThreadRole::Role::audio);
    juce::AudioProcessor::processBlockBypassed (buffer, midi);

    // The host hands its parameter values over in bypassed blocks as in any
    // other (the synthesizer still follows them).
    handOver.blockEnded();
}

juce::AudioProcessorEditor* VarnixAudioProcessor::createEditor()
{
    return new VarnixAudioProcessorEditor (*this);
}

//==============================================================================
int VarnixAudioProcessor::getCurrentProgram()
{
    return handOver.hostProgram();
}

void VarnixAudioProcessor::setCurrentProgram (int index)
{
    if (Bank_Program::isValidSlot (index))
        handOver.hostChoosesProgram (index);
}

const juce::String VarnixAudioProcessor::getProgramName (int index)
{
    if (! Bank_Program::isValidSlot (index))
        return {};

    const juce::ScopedLock sl (model.lock);
    return model.programBank->getProgramName (index);
}

void VarnixAudioProcessor::changeProgramName (int index, const juce::String& newName)
{
    if (! Bank_Program::isValidSlot (index))
        return;

    handOver.applyWaiting();

    {
        const juce::ScopedLock sl (model.lock);
        model.programBank->renameProgram (index, newName);
    }

    handOver.hostChoosesProgram (index);
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VarnixAudioProcessor();
}
