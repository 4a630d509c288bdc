#pragma once

#include "HostHandOver.h"
#include "HostParameters.h"
#include "MidiCntrState.h"
#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>

namespace Steinberg { namespace Vst { class IUnitHandler; } }

// The object the host talks to: holds the synth model, presents it as host
// parameters and 99 host programs, saves and restores the host state and
// makes no sound of its own (audio passes through; host MIDI is discarded,
// the plug-in reaches the synthesizer over its own ports).
class VarnixAudioProcessor : public juce::AudioProcessor,
                             public juce::VST3ClientExtensions,
                             public juce::ChangeListener,
                             public CableListener,
                             public juce::Timer,
                             public juce::ChangeBroadcaster,
                             private EditBufferListener,
                             private HostHandOver::Host
{
public:
    static constexpr int numHostPrograms = Bank_Program::numSlots;

    VarnixAudioProcessor();
    ~VarnixAudioProcessor() override;

    const juce::String getName() const override { return "Tollvex"; }
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    // While the host bypasses the plug-in: audio and MIDI pass through.
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlockBypassed;

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    int getNumPrograms() override { return numHostPrograms; }
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    // Host state: the BankStateChunk and the ProgramStateChunk.
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    void getCurrentProgramStateInformation (juce::MemoryBlock& destData) override;
    void setCurrentProgramStateInformation (const void* data, int sizeInBytes) override;
    static void makeProgramStateChunk (const juce::MemoryBlock& program, juce::MemoryBlock& block);
    void writeBankChunk (juce::MemoryBlock& block);
    bool restoreBankChunk (const void* data, size_t size, size_t headerLength);

    const juce::String getInputChannelName (int channelIndex) const override  { return juce::String (channelIndex + 1); }
    const juce::String getOutputChannelName (int channelIndex) const override { return juce::String (channelIndex + 1); }

    // The host parameters, through the framework's legacy parameter interface.
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    JUCE_BEGIN_IGNORE_WARNINGS_MSVC (4996)
    int getNumParameters() override { return HostParameters::count; }
    const juce::String getParameterName (int hostIndex) override;
    float getParameter (int hostIndex) override;
    const juce::String getParameterText (int hostIndex) override;
    void setParameter (int hostIndex, float newValue) override;
    JUCE_END_IGNORE_WARNINGS_MSVC
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    void beginGesture (int hostIndex);
    void endGesture (int hostIndex);

    // CableListener
    void parameterChanged (int parameterIndex, int value, bool endGestureNow, bool sendToSynth, bool postCommand) override;
    // A screen control of a host-only parameter (the modulation wheel): stores
    // the controller value and reports it to the host within a gesture. The
    // control sends its own MIDI. Message thread only.
    void hostControllerChanged (int hostIndex, int value, bool endGestureNow) override;

    // The host's parameter and program changes made on the audio thread (or
    // any thread but the message thread) are handed over there without
    // waiting, allocating or running listeners; the hand-over's drain applies
    // them to the model in the order they were made, then tells the host
    // what it owes it (HostHandOver). Runs by itself every few milliseconds;
    // anything on the message thread that reads or changes the sound for
    // the host applies the edits waiting first. Elsewhere it does nothing.
    void applyHostEdits() { handOver.drain(); }

    // ChangeListener: the model's changes from the synthesizer wait for the
    // drain.
    void changeListenerCallback (juce::ChangeBroadcaster*) override { handOver.drain(); }

    // Timer: ends the pending host change gestures.
    void timerCallback() override;

    MidiCntrState model;

    // Tells the host that names of its programs changed inside the plug-in
    // (the librarian renamed or loaded program-bank slots), so that its
    // program list reads them anew. Message thread.
    void programNamesChanged();

    // VST3ClientExtensions: the host's component handler, through which a
    // VST3 host hears that its program list changed.
    void setIComponentHandler (Steinberg::FUnknown* handler) override;

private:
    void sendHostController (int hostIndex, int value);
    void postHostControllerCommand (int hostIndex);

    // HostHandOver::Host
    void tellValue (int hostIndex, float value) override { sendParamChangeMessageToListeners (hostIndex, value); }
    void tellProgramChanged() override;
    void postControllerCode (int hostIndex) override { postHostControllerCommand (hostIndex); }
    void applySynthesizerChange (int parameterIndex, int value) override;

    // EditBufferListener
    void editBufferReplaced() override { handOver.soundReplaced(); }

    // Last value of each host-only parameter (624..881), by host index; the
    // audio thread writes them, any thread reads them.
    std::array<std::atomic<int>, HostParameters::controllerValueSlots> controllerValues;
    // One flag per host parameter: its change gesture is open.
    std::array<std::atomic<bool>, HostParameters::gestureFlagSlots> gestureFlags;
    // Gestures the timer ends; touched on the message thread only.
    juce::Array<int> pendingGestures;

    std::shared_ptr<Steinberg::Vst::IUnitHandler> unitHandler;   // released with the processor

    // What passes between the host and the model. Last, so that it stops
    // first.
    HostHandOver handOver { model, *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VarnixAudioProcessor)
};
