#pragma once

#include "HostDisplayRefresh.h"
#include "HostEditQueue.h"
#include "HostHeldValues.h"
#include "HostParameters.h"
#include "MessageThreadPoll.h"
#include "MidiCntrState.h"
#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <mutex>
#include <memory>
#include <vector>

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
                             private EditBufferListener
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
    // waiting, allocating or running listeners; the model applies them here,
    // in the order they were made. Runs by itself every few milliseconds and
    // before anything on the message thread that reads or changes the sound
    // for the host; elsewhere it does nothing.
    void applyHostEdits();

    // The same before a state is saved or restored, on whatever thread the
    // host calls that: a host may call it on a thread of its own while the
    // plug-in's message thread runs beside it (JUCE's Linux hosting does), and
    // an edit handed over before the restore must not land after it.
    void applyHostEditsBeforeAStateCall();

    // ChangeListener: drains the HostParameterQueue on the message thread.
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    // Timer: ends the pending host change gestures.
    void timerCallback() override;

    MidiCntrState model;

    // Tells the host that every parameter value may have changed (message
    // thread); runs after each replacement of the EditBuffer as a whole.
    void refreshHostDisplay();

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
    void applyHostValue (int hostIndex, float value);
    void applyHostProgram (int program);
    void endBlock() noexcept;

    // The host's edits on their way from the audio thread to the model.
    HostEditQueue hostEdits;
    std::vector<HostEditQueue::Edit> hostEditsInHand;   // the message thread's
    // Held by whichever thread applies the edits; the message thread only
    // tries it, so a listener calling back into the processor meanwhile (or
    // a state call applying them on another thread) leaves it nothing to do.
    std::mutex applyingHostEdits;
    // The host program last chosen, for the audio thread, which never waits
    // for the model (-1: none chosen yet).
    std::atomic<int> hostProgramForAudioThread { -1 };

    // On the message thread or in a state call: the audio thread's copy of the
    // program follows the model's (a restore, a program chosen on the
    // synthesizer or in the window) unless a change it handed over waits.
    void syncHostProgramForAudioThread();
    void applyHandedOverEdits();   // with applyingHostEdits held
    // Screen codes of host controllers (the modulation wheel, pitch bend)
    // the audio thread owes: one bit each, posted from the message thread.
    std::atomic<int> hostControllerCodesOwed { 0 };

    // Last value of each host-only parameter (624..881), by host index; the
    // audio thread writes them, any thread reads them.
    std::array<std::atomic<int>, HostParameters::controllerValueSlots> controllerValues;
    // One flag per host parameter: its change gesture is open.
    std::array<std::atomic<bool>, HostParameters::gestureFlagSlots> gestureFlags;
    // Gestures the timer ends; touched on the message thread only.
    juce::Array<int> pendingGestures;

    std::shared_ptr<Steinberg::Vst::IUnitHandler> unitHandler;   // released with the processor

    void editBufferReplaced() override { hostDisplayRefresh.request(); }
    HostDisplayRefresh hostDisplayRefresh { [this] { refreshHostDisplay(); } };

    // What the host holds of each host parameter 0..623.
    HostHeldValues hostHeldValues;

    // What the audio thread only handed over or flagged reaches the message
    // thread here: the host's edits, the host refresh and the screen's
    // wake-up for the codes it posted. Runs for
    // the instance's whole life (a host may change programs from a worker
    // thread while it is stopped). Last, so it stops first.
    MessageThreadPoll audioThreadPoll { [this] {
        applyHostEdits();
        syncHostProgramForAudioThread();
        hostDisplayRefresh.flush();
        model.wakeCommandListenersForAudioThreadCodes();
    } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VarnixAudioProcessor)
};
