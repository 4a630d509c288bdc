#pragma once

#include "Bank_Program.h"
#include "CommandCode.h"
#include "CommandQueue.h"
#include "HostParameterQueue.h"
#include "LibraryKeeper.h"
#include "Listeners.h"
#include "ParDes.h"
#include "ParameterTable.h"
#include "QmsResor.h"
#include "RealtimeSendQueue.h"
#include "ShortMidiMessage.h"
#include "UserNotices.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <bitset>
#include <functional>
#include <memory>
#include <vector>

class MIDI_PORTS_Control;
enum class MidiDirection;

// The plug-in's model of the connected Prophet 12 and the hub every other
// part reaches it through: edit buffer, eight synth banks, the host's program
// bank, global parameters, settings, the ports, and one queue of command
// codes for the screen.
//
// Threads: the host's audio thread, the MIDI input thread and the message
// thread all run code here. One recursive lock guards the listener lists,
// the queues, every write of program data, every copy of a whole program and
// every change of the current bank and program. It is never held while a
// CableListener is called or MIDI is handed to a port.
class MidiCntrState : public juce::MidiInputCallback,
                      public juce::ChangeBroadcaster
{
public:
    static constexpr int numSynthBanks = 8;
    static constexpr int maxFlatProgram = numSynthBanks * Bank_Program::numSlots - 1; // 791

    // ParameterIndex values beyond the program bytes.
    enum SpecialParameter
    {
        programNumberIndex = 1024,
        slider1Index = 1025,
        slider2Index = 1026,
        sliderPressIndex = 1027,
        sliderLatch1Index = 1028,
        sliderLatch2Index = 1029,
        numParameterIndexes = 1030
    };

    MidiCntrState();
    ~MidiCntrState() override;

    //==============================================================================
    // Listeners (each list guarded by the lock; adding twice keeps one entry).
    void addCableListener (CableListener* listener);
    void removeCableListener (CableListener* listener);
    void addStateListener (stateListener* listener);
    void removeStateListener (stateListener* listener);
    void addMidiCntrStateListener (MidiCntrStateListener* listener);
    void removeMidiCntrStateListener (MidiCntrStateListener* listener);
    void addEditBufferListener (EditBufferListener* listener);
    void removeEditBufferListener (EditBufferListener* listener);

    //==============================================================================
    // The command queue: any thread posts (never allocating), the main window
    // takes it whole. Bounded: see CommandQueue and CommandFamily::RefreshAll.
    // Command listeners hear of a code at once, except of one the audio
    // thread posts: that only raises a flag (a listener wakes its thread by
    // posting a message, which may block or allocate), and the processor's
    // poll wakes them later through wakeCommandListenersForAudioThreadCodes.
    void postCommand (CommandCode code);
    void wakeCommandListenersForAudioThreadCodes();   // message thread
    void postStateCommand (CommandCode code);
    void postControllerCommand (int midiChannel, int value);
    void takeCommands (juce::Array<CommandCode>& destination);

    void notifyCableListeners (int parameterIndex, int value, bool endGestureNow);
    void notifyHostController (int hostIndex, int value, bool endGestureNow);

    // Changes received from the synthesizer on their way to the host.
    void postHostParameter (int index, int value);
    void takeHostParameterQueue (juce::Array<juce::uint32>& destination);

    //==============================================================================
    // Parameters and programs.
    void setParameterValue (int parameterIndex, int value);
    int getParameterValue (int parameterIndex) const;
    void splitProgramIndex (int flatProgramNumber, int defaultBank, int defaultProgram);
    void selectProgram (int flatProgramNumber, bool sendToSynth, bool notifyHost);
    bool storeProgram (bool toBank, int bank, int slot, const juce::MemoryBlock& program);
    void loadCurrentProgram();
    juce::String programDisplayName (int flatProgramNumber) const;

    int getCurrentFlatProgram() const;
    juce::MemoryBlock getEditBuffer() const;               // a copy, 1024 bytes
    void copyEditBuffer (juce::uint8* dest1024) const;      // no allocation
    juce::MemoryBlock getSynthBankProgram (int bank, int slot) const;
    juce::MemoryBlock getProgramBankSlot (int slot) const;
    int getCurrentHostProgram() const;

    // The host program that is current, made 0 when none was chosen yet.
    int ensureCurrentHostProgram();

    // A program of 1024 bytes becomes the current host program's slot and the
    // EditBuffer (a program state chunk, the start-up preset); nothing is sent.
    void applyProgramToCurrentHostProgram (const juce::uint8* program1024);
    // The same for a given host program 0..98, which becomes the current one
    // (a bank state chunk's sound being edited); any other slot: as above.
    void applyProgramToHostProgram (int slot, const juce::uint8* program1024);
    bool restorePresetChunk (const void* data, size_t size);

    static bool isValidBank (int bank) noexcept { return bank >= 0 && bank < numSynthBanks; }

    //==============================================================================
    // MIDI bound for the host's MIDI output; times are millisecond-clock stamps.
    void addHostMidiEvent (const juce::MidiMessage& message, juce::uint32 timeMs);
    void clearHostMidiQueue();
    void fillHostMidiBuffer (juce::MidiBuffer& hostBuffer, int startSample, int numSamples);

    //==============================================================================
    // ---- MIDI: sending to the synthesizer (MidiCntrState_Send.cpp) ----
    // All of it goes out on the model's MIDI channel except the notes, whose
    // channel the caller gives; everything is dropped while no output is open.
    // Nothing here waits for the wire: it is handed to the one sending path
    // (MidiSender), which writes it in order; the audio thread (ThreadRole)
    // hands it over without waiting or allocating.
    void sendParameterNrpn (int parameterIndex, int value);
    void sendNrpn (int nrpnNumber, int value);
    // Controllers that move the synthesizer's NRPN or RPN pointer or its data
    // (96..101, 6, 38) make the next parameter NRPN name its number again.
    void sendController (int controller, int value);
    void sendPitchBend (int value14);
    void sendPolyAftertouch (int note, int value);
    void sendChannelPressure (int value);
    void setAndSendParameter (int parameterIndex, int value);
    void setSliderValue (int parameterIndex, int value);
    void sendBankSelectAndProgramChange();
    void sendNoteOn (int channel, int note, int velocity);
    void sendNoteOff (int channel, int note);

    int getDroppedRealtimeSends() const noexcept;

    // ---- MIDI: dumps to the synthesizer (MidiCntrState_Transmit.cpp) ----
    // Not on the audio thread. Hands a SysEx of any length to the one sending
    // path and returns at once; dropped when it reaches a closed output. A
    // ProgramDump (which the synthesizer stores) is followed by a pause:
    // nothing else goes out until its wire time at 5-pin speed and the time
    // to store it have passed from its start (ProgramTransmitter's pacing).
    // whenWritten (sent or not: no output) and afterPause run on the
    // sender's thread.
    void sendSysexDump (juce::MemoryBlock dump,
                        std::function<void (bool sent)> whenWritten = {},
                        std::function<void()> afterPause = {});

    // A program for the synthesizer's edit buffer (slot -1: an
    // EditBufferDump) or for a slot of its user banks (a ProgramDump naming
    // it): SEND and WRITE. ProgramSent is posted once it went out and, for a
    // slot, had its time to be stored; or when no output took it.
    void sendProgram (int bank, int slot, const juce::MemoryBlock& program);
    // In a whenWritten that was told its dump was not sent: why, as the
    // ProgramSent result (noOutput, or cutShort by a port switch).
    juce::uint32 notSentResult() const noexcept;

    // ---- MIDI: ports (MidiCntrState_Ports.cpp) ----
    // 1-based position of the saved name among the available devices, 0 = none.
    int findInputPort (const juce::String& savedName);
    int findOutputPort (const juce::String& savedName);
    void openPort (MidiDirection direction, int keptListIndex);
    void selectInputPort (int deviceNumber);    // 0 = none
    void selectOutputPort (int deviceNumber);   // 0 = none
    void closeInputPort();
    void reopenSavedPorts();                    // start-up: the names in portNames

    // ---- MIDI: SysEx with the synthesizer (MidiCntrState_Sysex.cpp) ----
    enum RequestKind { programDumpRequest = 5, editBufferDumpRequest = 6, globalParametersRequest = 14 };
    static constexpr int maxSysexBytes = 8192;   // reassembly bound; a longer SysEx is dropped

    static juce::MemoryBlock sysexHeader();      // F0 01 2B
    void sendRequest (int kind, int bank, int program);
    void requestGlobals();
    void handleSysex (const juce::uint8* message, int size);
    void handleProgramDump (const juce::uint8* message, int size);
    void storeGlobalDump (const juce::uint8* message, int size);
    void onGlobalsDumpDuringConnectionCheck();   // the settings-file write of that case

    // ---- MIDI: bank receive (MidiCntrState_Sysex.cpp) ----
    // The window stores the TransferKind and starts the receive at program 0
    // of `bank` (message thread): the transfer-running and bank-receive flags
    // are set and the first request handed to the sender. Its clocks start
    // when a request has gone out on the wire, not when it was handed over.
    // The receive ends by itself, window or not: with its last program
    // (BankChanged, BankReceiveDone), or when the synthesizer stayed silent
    // for getBankReceiveTimeoutMs after a request went out
    // (BankReceiveEnded). The window ends it with endBankReceive (CANCEL, its
    // close). Every end clears both flags and the kind and takes back a
    // request that has not gone out yet; the answer still on its way, and a
    // second copy of an answer already stored, change nothing when they come
    // soon after.
    void startBankReceive (int bank);
    void endBankReceive();
    bool isBankReceiveRunning() const;
    // The slot asked for and not received yet, bank * 99 + program; -1: none.
    int getBankReceiveSlot() const;

    // What the last receive left in the banks, for the message of its end.
    struct BankReceiveOutcome
    {
        int kind = -1;                  // its TransferKind
        int firstSlot = 0;              // where it started, bank * 99
        int stoppedAt = -1;             // the slot it waited for when it ended; -1: it completed
        std::vector<int> alsoReceived;  // slots stored outside firstSlot .. stoppedAt - 1, in order
    };
    BankReceiveOutcome getBankReceiveOutcome() const;

    static constexpr int defaultBankReceiveTimeoutMs = 3000;   // a dump takes 0.4 s at 5-pin speed
    static int getBankReceiveTimeoutMs() noexcept;
    static void setBankReceiveTimeoutForTesting (int ms) noexcept;   // 0: the default
    // How long after a receive's last request went out or its end an answer
    // to it is still taken for a late one.
    static constexpr int defaultLateAnswerWindowMs = 10000;
    static void setLateAnswerWindowForTesting (int ms) noexcept;     // 0: the default

    // ---- MIDI: received messages (MIDI input thread; MidiCntrState_Receive.cpp) ----
    void handleIncomingMidiMessage (juce::MidiInput* source, const juce::MidiMessage& message) override;
    void handlePartialSysexMessage (juce::MidiInput* source, const juce::uint8* messageData,
                                    int numBytesSoFar, double timestamp) override;
    void handleController (const juce::MidiMessage& message);

    //==============================================================================
    // The model's data. Read directly by the rest of the plug-in; writes of
    // program data and of the current bank and program go through the lock.
    mutable juce::CriticalSection lock;

    juce::MemoryBlock globalParameters;   // GlobalParameterBlock, 100 bytes
    juce::MemoryBlock appSettings;        // AppSettingsBlock, 400 bytes

    std::unique_ptr<MIDI_PORTS_Control> ports;

    // ---- MIDI: saved ports (entries 0..3: input name, output name, a third
    // name, the SysEx size setting; "NONE" = no port). Read and written with
    // the ports file; the port choice changes entries 0 and 1.
    juce::StringArray portNames { "NONE", "NONE", "NONE", "0" };

    // Written by host automation on the audio thread and by the screen.
    std::atomic<int> slider1 { 0 }, sliderPress { 0 }, slider2 { 0 };
    std::atomic<int> latestSlider1 { 0 }, latestSliderPress { 0 }, latestSlider2 { 0 };
    std::atomic<int> sliderLatch1 { 0 }, sliderLatch2 { 0 };

    std::atomic<int> midiChannel { 1 };
    bool programChangeOption = false;
    std::atomic<bool> transferRunning { false };
    std::atomic<bool> bankReceive { false };
    std::atomic<int> transferKind { TransferKind::idle };
    int currentHostProgram = -1;
    int keyboardOctave = 2;
    int keyboardVelocity = 100;
    bool useLoadedData = false;

    int currentBank = 0;
    int currentProgram = 0;

    // Running NRPN state of what is being received (that of what was sent
    // lives in the sender, MidiSender).
    juce::uint8 receivedNrpnLow = 0xff, receivedNrpnHigh = 0xff, receivedDataHigh = 0;

    float keyboardScale = 1.0f;

    juce::OwnedArray<Bank_Program> synthBanks;   // "User Bank 1".."Factory Bank 4"
    std::unique_ptr<Bank_Program> programBank;  // "Program Bank"; currentProgram is the EditBuffer

    std::atomic<bool> connectionCheckShown { false };
    std::atomic<bool> globalsReceived { false };
    // Until a connection check records values of its own, settings bytes 0
    // and 1 keep their defaults.
    juce::uint8 connectionCheckValues[2] { 255, 255 };

    // Window geometry of the main window, kept for the settings file.
    juce::Rectangle<int> mainBounds, editorBounds, keyboardBounds;
    juce::Rectangle<int> startupMainBounds, startupEditorBounds, startupKeyboardBounds;
    float editorScale = 1.0f, startupEditorScale = 1.0f, startupKeyboardScale = 1.0f;
    juce::Rectangle<int> displayArea;

    // The widget artwork every editor shares; decodes nothing until first drawn.
    QmsResor artwork;

    // The shared parameter descriptors, built here at the latest so that no
    // audio or MIDI thread ever pays for building them; and the value texts.
    const ParameterTable& parameterTable { ParameterTable::get() };
    ParDes valueTexts;

    //==============================================================================
    // ---- Settings files (MidiCntrState_Settings.cpp) ----
    // Settings, bank cache, window geometry, ports and the start-up preset in
    // the settings folder (SettingsFiles.h). Mode 0 reads, mode 1 writes.
    void accessSettingsFile (int mode);
    void resetSettings();
    juce::MemoryBlock readBanksCache() const;
    juce::MemoryBlock buildBanksCacheImage() const;   // always 811,034 bytes
    juce::uint64 banksCacheFingerprint() const;       // SettingsFiles::fingerprint of that image
    bool writeBanksCache();
    void loadWindowGeometry();
    bool saveWindowGeometry();
    juce::MemoryBlock windowGeometryImage() const;   // the file's 100 bytes for the current geometry
    void accessPortsFile (int mode);
    void readPortsFile();
    void writePortsFile();
    bool loadStartupPresetFile();

    // Where an unusable bank cache was kept at start-up (empty when none),
    // so the user's banks in it can still be recovered.
    juce::File keptAsideBanksCache;

    // What the user must hear of about the files (shown by the main window),
    // and the default library file across the editor's openings.
    UserNotices notices;
    LibraryKeeper library { notices };

private:
    juce::MemoryBlock& editBuffer() const noexcept { return programBank->currentProgram; }
    void notifyCommandListeners();   // under the lock
    void createBanks();

    // ---- Settings files: start-up steps and their state ----
    void takeMidiChannelFromSettings();
    void takeProgramChangeOptionFromSettings();
    void writeSettingsBlock (const juce::File& file);
    bool writeTelling (const juce::File& file, const juce::MemoryBlock& content, const juce::String& whatItHolds);
    bool writeIfChanged (const juce::File& file, juce::MemoryBlock content, juce::MemoryBlock& baseline,
                         bool& onDisk, const juce::String& whatItHolds);
    juce::File setAsideUnusable (const juce::File& file, const juce::String& reason, const juce::String& consequence);
    bool sameAsBaseline (const juce::MemoryBlock& content, const juce::MemoryBlock& baseline) const;
    void fillBanksFromCache();
    // The bank cache's image in order, without making it; a null piece is zeros.
    void forEachBanksCachePiece (const std::function<void (const void* bytes, size_t size)>& piece) const;
    void keepUnusableBanksCacheAside (const juce::String& reason);

    // The settings and banks as this instance read them, started with (when
    // nothing usable was there) or last wrote them: content equal to that is
    // not written again, so an instance that changed nothing writes nothing
    // (a host's scan on a first start neither). A file read or written that
    // is gone later (deleted by the user) is written again all the same.
    juce::MemoryBlock settingsBaseline;
    juce::uint64 banksCacheBaseline = 0;   // SettingsFiles::fingerprint of the image
    juce::MemoryBlock geometryBaseline, portsBaseline;   // the bytes read or last written
    bool settingsOnDisk = false, banksCacheOnDisk = false, geometryOnDisk = false, portsOnDisk = false;

    // A file that could not be read and could not be kept aside is left
    // alone: this instance never writes it.
    bool settingsWriteBlocked = false, banksCacheWriteBlocked = false;
    bool portsWriteBlocked = false, geometryWriteBlocked = false;

    juce::Array<CableListener*> cableListeners;
    juce::Array<stateListener*> stateListeners;
    juce::Array<MidiCntrStateListener*> commandListeners;
    juce::Array<EditBufferListener*> editBufferListeners;
    std::atomic<bool> commandListenersOwedAWake { false };
    CommandQueue commandQueue;
    HostParameterQueue hostParameterQueue;

    juce::MidiBuffer hostMidiQueue;   // event positions hold millisecond times

    // ---- MIDI: private state of sending and receiving ----
    // Received SysEx being reassembled; touched by the MIDI input thread only.
    // Allocated once at its bound, so reassembly never allocates.
    juce::HeapBlock<juce::uint8> sysexBuffer;
    int sysexFill = 0;

    // Everything the model sends is handed to the port controller's sender.
    void send (const RealtimeSendQueue::Item& item);
    void sendShortMessage (const ShortMidiMessage& message);
    void sendNrpnItem (RealtimeSendQueue::Item::Kind kind, int index, int number, int value);

    // A bank receive's bookkeeping, under the lock.
    struct ReceiveState
    {
        juce::uint32 id = 0;       // the running or last receive; its requests' withdraw tag
        int kind = -1;             // its TransferKind
        int firstSlot = 0;         // where it started
        int asked = -1;            // slot asked for and not received yet (bank * 99 + program)
        int reasks = 0;            // times it was asked again after a later slot answered
        juce::uint32 requestNumber = 0;   // counts its requests; the latest is the one asked
        bool finished = false;     // its last program came
        bool requestOut = false;   // the last request has gone out on the wire
        bool withdrawn = false;    // the last request was taken back before it went out
        double askedAtMs = 0.0;    // when the last request went out
        double heardAtMs = 0.0;    // when it went out or the answer asked for came
        double endedAtMs = 0.0;    // when the last receive ended
        std::bitset<numSynthBanks * Bank_Program::numSlots> stored;   // slots it stored
    };
    ReceiveState receiveState;
    std::unique_ptr<juce::Timer> receiveClock;   // ticks on the message thread while a receive runs

    bool handleReceiveDump (int bank, int program, const juce::MemoryBlock& unpacked);
    void noteReceiveRequest (int slot);
    void requestWentOut (juce::uint32 receiveId, juce::uint32 requestNumber);
    juce::uint32 endBankReceiveLocked();
    void withdrawReceiveRequest (juce::uint32 receiveId);
    void checkReceiveSilence();
    bool isLateReceiveAnswer (int slot, const juce::MemoryBlock& unpacked) const;
    int nextReceiveSlot (int slot) const;

    void appendToSysex (const juce::uint8* data, int size);
    void resetSysex() noexcept { sysexFill = 0; }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiCntrState)
};
