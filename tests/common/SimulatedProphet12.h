#pragma once

#include "LoopbackMidi.h"

#include <utility>
#include <vector>

// A Prophet 12 module standing in for the instrument, connected through a
// LoopbackMidi: one device that sends into the plug-in ("Prophet 12 Out"
// by default) and one the plug-in sends to ("Prophet 12 In").
//
// It holds eight banks of 99 programs with made-up content, an edit buffer
// and global parameters; answers program, edit-buffer and global requests
// with dumps; stores program dumps into the user banks (its factory banks are
// read-only) and edit-buffer dumps into its edit buffer; follows NRPN, bank
// select and program change; and its front
// panel sends NRPN changes, program changes, bank select, notes, the
// modulation wheel and pitch bend. Everything it receives is logged.
class SimulatedProphet12
{
public:
    using Bytes = LoopbackMidi::Bytes;

    static constexpr juce::uint8 moduleProduct = 0x2b, keyboardProduct = 0x2a;

    explicit SimulatedProphet12 (LoopbackMidi& midi,
                                 juce::String fromSynthDevice = "Prophet 12 Out",
                                 juce::String toSynthDevice = "Prophet 12 In");
    ~SimulatedProphet12();

    const juce::String fromSynth, toSynth;

    //==============================================================================
    // Memory.
    static Bytes makeProgram (int bank, int slot);   // distinct content per slot, 1024 bytes
    Bytes getProgram (int bank, int slot) const;
    void setProgram (int bank, int slot, const Bytes& program);
    Bytes getEditBuffer() const;
    void setEditBuffer (const Bytes& program);
    static Bytes defaultGlobals();   // 26 bytes, one per global parameter
    Bytes getGlobals() const;
    void setGlobals (const Bytes& data);
    int getBank() const;
    int getProgramNumber() const;

    // Product byte of the dumps it sends (the module's unless a test asks).
    void setProductByte (juce::uint8 product);
    // When off, requests are logged but not answered.
    void setAnswersRequests (bool answer);
    // Answers this many more program requests, then goes silent (as with
    // setAnswersRequests (false)); a negative count answers every one.
    void setProgramAnswersLeft (int count);
    // A request for slot `asked` is answered `times` times with the dump of
    // slot `answered` instead (a lost or mixed-up dump).
    void answerWithAnotherSlot (std::pair<int, int> asked, std::pair<int, int> answered, int times = 1);
    // Every program request is answered twice: the dump, then a copy of it.
    void setAnswersProgramRequestsTwice (bool twice);

    //==============================================================================
    // Message layouts (static so tests can build their own).
    static Bytes pack (const Bytes& program1024);
    static Bytes unpack (const juce::uint8* packed, int size);
    static Bytes makeProgramDump (juce::uint8 product, int bank, int slot, const Bytes& program);
    static Bytes makeEditBufferDump (juce::uint8 product, const Bytes& program);
    static Bytes makeGlobalsDump (juce::uint8 product, const Bytes& data);

    //==============================================================================
    // Front panel: sent on `channel` (1..16).
    int channel = 1;
    void turnNrpn (int number, int value);         // 99, 98, 6, 38
    void sendDataEntryLow (int valueLow7);          // 38 alone
    void sendProgramChange (int program);
    void sendBankSelect (int bank);
    void sendNoteOn (int note, int velocity);
    void sendNoteOff (int note);
    void sendModWheel (int value);
    void sendPitchBend (int value14);
    void sendRaw (const Bytes& bytes);

    //==============================================================================
    // What it received.
    // Data entry (6, 38, 96, 97) lands on the parameter that 99/98 or
    // 101/100, whichever came last, selected, as on the instrument: an NRPN
    // changes a program byte or a global, an RPN changes nothing here.
    struct Nrpn { int number; int value; };
    std::vector<Nrpn> getReceivedNrpn() const;
    std::vector<Nrpn> getReceivedRpn() const;
    std::vector<Bytes> getReceivedChannelMessages() const;
    std::vector<Bytes> getReceivedSysex() const;
    std::vector<std::pair<int, int>> getProgramRequests() const;   // (bank, program) in order
    int getEditBufferRequests() const;
    int getGlobalsRequests() const;
    void clearLog();

private:
    void receive (const juce::uint8* data, int size);
    void handleChannelMessage (const Bytes& message);
    void handleSysex (const Bytes& message);
    void send (const Bytes& bytes);
    void sendChannel (int status, int data1, int data2 = -1);

    LoopbackMidi& midi;
    mutable juce::CriticalSection lock;

    std::vector<Bytes> banks;   // 8 x 99 programs
    Bytes editBuffer, globals;
    int bank = 0, program = 0;
    juce::uint8 product = moduleProduct;
    bool answersRequests = true;
    int programAnswersLeft = -1;
    std::pair<int, int> redirectFrom { -1, -1 }, redirectTo { -1, -1 };
    int redirectsLeft = 0;
    bool answersTwice = false;

    // Receive parser state.
    Bytes sysex;
    bool inSysex = false;
    int runningStatus = 0;
    Bytes channelData;
    int nrpnHigh = 0x7f, nrpnLow = 0x7f, rpnHigh = 0x7f, rpnLow = 0x7f, dataHigh = 0;
    bool rpnSelected = false;

    void applyDataEntry (int value);
    void applyNrpn (int number, int value);

    std::vector<Nrpn> receivedNrpn, receivedRpn;
    std::vector<Bytes> receivedChannel, receivedSysex;
    std::vector<std::pair<int, int>> programRequests;
    int editBufferRequests = 0, globalsRequests = 0;
};
