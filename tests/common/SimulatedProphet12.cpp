/*
 * Stands in for the instrument on a LoopbackMidi: bytes the plug-in sends arrive in receive, which
 * reassembles SysEx and channel messages from the raw stream, and the front-panel methods send
 * back through the other device. Channel messages update the selected NRPN, bank, program and edit
 * buffer; SysEx requests are answered with dumps built by pack and the make…Dump helpers, and
 * incoming dumps are unpacked into memory. All memory, settings and logs share one lock, which
 * each handler releases before it sends a reply.
 */
#include "SimulatedProphet12.h"
#include "ParameterTable.h"

namespace
{
// Four of the eight banks are user banks. A 1024-byte program packs to 1171 bytes: 146 full groups
// of eight, plus a last group of three.
constexpr int numBanks = 8, numUserBanks = 4, numSlots = 99, programSize = 1024, packedSize = 1171;
// Offsets into the unpacked 1024-byte program.
constexpr int nameOffset = 402, nameLength = 16, categoryOffset = 426;
// Bytes of one incoming SysEx kept at most (65536).
constexpr int maxReceivedSysex = 64 * 1024;

// Data bytes a channel status carries: program change and channel pressure take one, the others
// take two, e.g. 0xc3 gives 1 and 0xe0 gives 2.
int dataBytesFor (int status)
{
    switch (status & 0xf0)
    {
        case 0xc0:
        case 0xd0: return 1;
        default:   return 2;
    }
}

bool validSlot (int bank, int slot) { return bank >= 0 && bank < numBanks && slot >= 0 && slot < numSlots; }
}

// Fills all 792 programs, starts the edit buffer on bank 0 slot 0 and registers the two loopback
// devices.
SimulatedProphet12::SimulatedProphet12 (LoopbackMidi& m, juce::String fromSynthDevice, juce::String toSynthDevice)
    : fromSynth (std::move (fromSynthDevice)), toSynth (std::move (toSynthDevice)), midi (m)
{
    // Bank-major order, so slot (b, s) sits at b * 99 + s, e.g. bank 2 slot 5 at 203.
    for (int b = 0; b < numBanks; ++b)
        for (int s = 0; s < numSlots; ++s)
            banks.push_back (makeProgram (b, s));

    // Matches bank = program = 0.
    editBuffer = banks[0];
    globals = defaultGlobals();

    midi.addInputDevice (fromSynth);
    // Bytes the plug-in sends to toSynth reach receive.
    midi.addOutputDevice (toSynth, [this] (const juce::uint8* data, int size) { receive (data, size); });
}

SimulatedProphet12::~SimulatedProphet12()
{
    // Hands the device an empty receiver in place of the lambda that captures this.
    midi.setReceiver (toSynth, {});
}

//==============================================================================
SimulatedProphet12::Bytes SimulatedProphet12::defaultGlobals()
{
    // One byte per global parameter, GlobalParameterIndex 0..25, as an
    // instrument set up for the plug-in holds them: tuning centred, channel 1,
    // parameters sent and received as NRPN, controllers and SysEx on.
    return { 12, 50, 1, 0, 0, 0, 0, 1, 1, 2, 3, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0 };
}

// Content is a function of byte index, bank and slot, so each slot differs and a test can rebuild
// any slot's expected bytes.
SimulatedProphet12::Bytes SimulatedProphet12::makeProgram (int b, int s)
{
    Bytes program ((size_t) programSize);

    for (int i = 0; i < programSize; ++i)
        program[(size_t) i] = (juce::uint8) ((i * 31 + b * 71 + s * 13 + (i >> 3)) & 0xff);

    // e.g. b = 0, s = 4 gives "Sim 1-005", padded with spaces to 16 characters.
    const auto name = ("Sim " + juce::String (b + 1) + "-" + juce::String (s + 1).paddedLeft ('0', 3))
                          .paddedRight (' ', nameLength);

    for (int i = 0; i < nameLength; ++i)
        program[(size_t) (nameOffset + i)] = (juce::uint8) name[i];

    // Category cycles 0..25 with the slot number.
    program[(size_t) categoryOffset] = (juce::uint8) (s % 26);
    return program;
}

SimulatedProphet12::Bytes SimulatedProphet12::getProgram (int b, int s) const
{
    const juce::ScopedLock sl (lock);
    // An out-of-range slot yields an empty Bytes.
    return validSlot (b, s) ? banks[(size_t) (b * numSlots + s)] : Bytes();
}

void SimulatedProphet12::setProgram (int b, int s, const Bytes& p)
{
    const juce::ScopedLock sl (lock);

    // Out-of-range writes are ignored.
    if (validSlot (b, s))
        banks[(size_t) (b * numSlots + s)] = p;
}

SimulatedProphet12::Bytes SimulatedProphet12::getEditBuffer() const { const juce::ScopedLock sl (lock); return editBuffer; }
void SimulatedProphet12::setEditBuffer (const Bytes& p)             { const juce::ScopedLock sl (lock); editBuffer = p; }
SimulatedProphet12::Bytes SimulatedProphet12::getGlobals() const     { const juce::ScopedLock sl (lock); return globals; }
void SimulatedProphet12::setGlobals (const Bytes& data)             { const juce::ScopedLock sl (lock); globals = data; }
int SimulatedProphet12::getBank() const                             { const juce::ScopedLock sl (lock); return bank; }
int SimulatedProphet12::getProgramNumber() const                    { const juce::ScopedLock sl (lock); return program; }
void SimulatedProphet12::setProductByte (juce::uint8 p)             { const juce::ScopedLock sl (lock); product = p; }
void SimulatedProphet12::setAnswersRequests (bool a)                { const juce::ScopedLock sl (lock); answersRequests = a; }
void SimulatedProphet12::setProgramAnswersLeft (int count)         { const juce::ScopedLock sl (lock); programAnswersLeft = count; }

// handleSysex consumes this state, one use per matching request.
void SimulatedProphet12::answerWithAnotherSlot (std::pair<int, int> asked, std::pair<int, int> answered, int times)
{
    const juce::ScopedLock sl (lock);
    redirectFrom = asked;
    redirectTo = answered;
    redirectsLeft = times;
}

void SimulatedProphet12::setAnswersProgramRequestsTwice (bool twice)
{
    const juce::ScopedLock sl (lock);
    answersTwice = twice;
}

//==============================================================================
// Each group of up to seven data bytes travels as one byte with their high
// bits (bit k for byte k) followed by the seven bytes' low bits.
SimulatedProphet12::Bytes SimulatedProphet12::pack (const Bytes& in)
{
    Bytes out;

    for (int start = 0; start < programSize; start += 7)
    {
        const int count = juce::jmin (7, programSize - start);
        juce::uint8 high = 0;

        // Input bytes past its end count as zero, and bytes beyond 1024 are ignored, so the output
        // is always 1171 bytes.
        for (int k = 0; k < count; ++k)
            if ((size_t) (start + k) < in.size() && (in[(size_t) (start + k)] & 0x80) != 0)
                high = (juce::uint8) (high | (1 << k));

        out.push_back (high);

        for (int k = 0; k < count; ++k)
            out.push_back ((size_t) (start + k) < in.size() ? (juce::uint8) (in[(size_t) (start + k)] & 0x7f) : 0);
    }

    return out;   // 1171 bytes
}

SimulatedProphet12::Bytes SimulatedProphet12::unpack (const juce::uint8* packed, int size)
{
    Bytes out;

    // Each group of eight rebuilds up to seven bytes, e.g. 1171 packed bytes give 146 × 7 = 1022
    // bytes, then two more from the last group of three.
    for (int g = 0; g * 8 < size && (int) out.size() < programSize; ++g)
    {
        const auto high = packed[g * 8];

        for (int k = 0; k < 7 && g * 8 + 1 + k < size && (int) out.size() < programSize; ++k)
            out.push_back ((juce::uint8) (packed[g * 8 + 1 + k] | (((high >> k) & 1) << 7)));
    }

    // Zero-fills short input, so the result is always 1024 bytes.
    out.resize ((size_t) programSize);
    return out;
}

SimulatedProphet12::Bytes SimulatedProphet12::makeProgramDump (juce::uint8 productByte, int b, int s, const Bytes& p)
{
    // Bank and slot ride as raw bytes after the header: 6 + 1171 + 1 = 1178 bytes.
    Bytes dump { 0xf0, 0x01, productByte, 0x02, (juce::uint8) b, (juce::uint8) s };
    const auto packed = pack (p);
    dump.insert (dump.end(), packed.begin(), packed.end());
    dump.push_back (0xf7);
    return dump;   // 1178 bytes
}

SimulatedProphet12::Bytes SimulatedProphet12::makeEditBufferDump (juce::uint8 productByte, const Bytes& p)
{
    Bytes dump { 0xf0, 0x01, productByte, 0x03 };
    const auto packed = pack (p);
    dump.insert (dump.end(), packed.begin(), packed.end());
    dump.push_back (0xf7);
    return dump;   // 1176 bytes
}

SimulatedProphet12::Bytes SimulatedProphet12::makeGlobalsDump (juce::uint8 productByte, const Bytes& data)
{
    // Globals travel unpacked, one byte each.
    Bytes dump { 0xf0, 0x01, productByte, 0x0f };
    dump.insert (dump.end(), data.begin(), data.end());
    dump.push_back (0xf7);
    return dump;
}

//==============================================================================
void SimulatedProphet12::send (const Bytes& bytes)
{
    midi.sendFromDevice (fromSynth, bytes);
}

void SimulatedProphet12::sendChannel (int status, int data1, int data2)
{
    // The status's low nibble becomes the channel clamped into 1..16, so channel 0 sends as
    // channel 1; data bytes keep their low seven bits.
    Bytes message { (juce::uint8) ((status & 0xf0) | ((juce::jlimit (1, 16, channel) - 1))), (juce::uint8) (data1 & 0x7f) };

    // A negative data2 makes a two-byte message.
    if (data2 >= 0)
        message.push_back ((juce::uint8) (data2 & 0x7f));

    send (message);
}

void SimulatedProphet12::turnNrpn (int number, int value)
{
    // Numbers and values split into seven-bit halves, e.g. number 1025 and value 300 send 99:8,
    // 98:1, 6:2, 38:44.
    sendChannel (0xb0, 99, number >> 7);
    sendChannel (0xb0, 98, number);
    sendChannel (0xb0, 6, value >> 7);
    sendChannel (0xb0, 38, value);
}

// A lone 38; a receiver combines it with the last 6 it saw.
void SimulatedProphet12::sendDataEntryLow (int valueLow7) { sendChannel (0xb0, 38, valueLow7); }
void SimulatedProphet12::sendBankSelect (int b)           { sendChannel (0xb0, 32, b); }
void SimulatedProphet12::sendNoteOn (int note, int velocity) { sendChannel (0x90, note, velocity); }
void SimulatedProphet12::sendNoteOff (int note)           { sendChannel (0x80, note, 0); }
void SimulatedProphet12::sendModWheel (int value)         { sendChannel (0xb0, 1, value); }
void SimulatedProphet12::sendPitchBend (int value14)      { sendChannel (0xe0, value14 & 0x7f, (value14 >> 7) & 0x7f); }
void SimulatedProphet12::sendRaw (const Bytes& bytes)     { send (bytes); }

// Updates its own program and edit buffer the way a received program change does; an invalid
// number changes nothing here but is still sent.
void SimulatedProphet12::sendProgramChange (int p)
{
    {
        const juce::ScopedLock sl (lock);

        if (validSlot (bank, p))
        {
            program = p;
            editBuffer = banks[(size_t) (bank * numSlots + p)];
        }
    }

    sendChannel (0xc0, p);
}

//==============================================================================
// The bytes arrive as whole messages or as raw slices of a long SysEx: they
// are read as one stream.
void SimulatedProphet12::receive (const juce::uint8* data, int size)
{
    for (int i = 0; i < size; ++i)
    {
        const auto b = data[i];

        // Real-time bytes neither end a SysEx nor reset running status.
        if (b >= 0xf8)
            continue;   // real-time bytes may sit anywhere

        if (b == 0xf0)
        {
            // A new F0 drops any unfinished SysEx.
            inSysex = true;
            sysex.assign (1, b);
            continue;
        }

        if (inSysex)
        {
            if (b == 0xf7)
            {
                sysex.push_back (b);
                inSysex = false;
                handleSysex (sysex);
                continue;
            }

            if (b < 0x80)
            {
                // Bytes beyond the cap are dropped, but the message still completes at F7.
                if ((int) sysex.size() < maxReceivedSysex)
                    sysex.push_back (b);

                continue;
            }

            // The byte then falls through to the status handling below.
            inSysex = false;   // any other status byte ends an unfinished SysEx
        }

        if (b >= 0x80)
        {
            // System common bytes clear running status, so the data after them is ignored until a
            // channel status comes.
            runningStatus = b < 0xf0 ? b : 0;
            channelData.clear();
            continue;
        }

        if (runningStatus == 0)
            continue;

        channelData.push_back (b);

        // Running status lets data follow without repeating the status, e.g. B0 63 00 62 05 yields
        // B0 63 00 and B0 62 05.
        if ((int) channelData.size() == dataBytesFor (runningStatus))
        {
            Bytes message { (juce::uint8) runningStatus };
            message.insert (message.end(), channelData.begin(), channelData.end());
            channelData.clear();
            handleChannelMessage (message);
        }
    }
}

void SimulatedProphet12::handleChannelMessage (const Bytes& m)
{
    const juce::ScopedLock sl (lock);
    receivedChannel.push_back (m);

    switch (m[0] & 0xf0)
    {
        case 0xb0:
            switch (m[1])
            {
                // Choosing an NRPN or RPN number decides where later data entry goes.
                case 99:  nrpnHigh = m[2]; rpnSelected = false; break;
                case 98:  nrpnLow = m[2];  rpnSelected = false; break;
                case 101: rpnHigh = m[2];  rpnSelected = true; break;
                case 100: rpnLow = m[2];   rpnSelected = true; break;
                // The high byte persists, so a later lone 38 reuses it.
                case 6:   dataHigh = m[2]; break;
                // e.g. 6:2 then 38:44 applies 2 × 128 + 44 = 300.
                case 38:  applyDataEntry (dataHigh * 128 + m[2]); break;

                case 96:   // data increment and decrement step the selected parameter
                case 97:
                {
                    // Steps from the edit buffer's current byte for the selected NRPN. With an RPN
                    // selected, or a number that maps to no program byte, nothing happens.
                    const int number = nrpnHigh * 128 + nrpnLow;
                    const auto index = ParameterTable::get().getParameterForNrpn (number);

                    if (! rpnSelected && index >= 0 && index < programSize)
                        applyDataEntry (editBuffer[(size_t) index] + (m[1] == 96 ? 1 : -1));
                    break;
                }

                // Bank select accepts only banks 0..7.
                case 32:
                    if (m[2] < numBanks)
                        bank = m[2];
                    break;
                default:
                    break;
            }
            break;

        case 0xc0:
            // Loads the slot into the edit buffer, as sendProgramChange does.
            if (validSlot (bank, m[1]))
            {
                program = m[1];
                editBuffer = banks[(size_t) (bank * numSlots + program)];
            }
            break;

        default:
            break;
    }
}

void SimulatedProphet12::applyDataEntry (int value)
{
    // RPN values are only logged.
    if (rpnSelected)
        receivedRpn.push_back ({ rpnHigh * 128 + rpnLow, value });
    else
        applyNrpn (nrpnHigh * 128 + nrpnLow, value);
}

void SimulatedProphet12::applyNrpn (int number, int value)
{
    // Every NRPN is logged, even one that maps nowhere.
    receivedNrpn.push_back ({ number, value });

    // NRPNs from 1024 up address globals, e.g. 1025 sets globals[1]; numbers past the globals'
    // size are ignored.
    if (number >= 1024)
    {
        if ((size_t) (number - 1024) < globals.size())
            globals[(size_t) (number - 1024)] = (juce::uint8) value;
    }
    else if (const auto index = ParameterTable::get().getParameterForNrpn (number); index >= 0 && index < programSize)
    {
        // The low eight bits are stored. An index that is negative or 1024 and up is ignored.
        editBuffer[(size_t) index] = (juce::uint8) (value & 0xff);
    }
}

// The reply is built under the lock and sent after the lock is released.
void SimulatedProphet12::handleSysex (const Bytes& m)
{
    Bytes reply;
    bool twice = false;
    {
        const juce::ScopedLock sl (lock);
        // Logged before any check, so malformed or foreign messages appear in the log too.
        receivedSysex.push_back (m);

        // Requires the manufacturer byte at m[1] and either of the two product bytes.
        if (m.size() < 5 || m[1] != 0x01 || (m[2] != moduleProduct && m[2] != keyboardProduct))
            return;

        switch (m[3])
        {
            // A program request is F0 01 product 05 bank program F7, seven bytes.
            case 0x05:
                if (m.size() >= 7)
                {
                    programRequests.emplace_back (m[4], m[5]);
                    auto slot = std::make_pair ((int) m[4], (int) m[5]);

                    // The redirect is used up before the answer count is checked, so an unanswered
                    // request still consumes one.
                    if (slot == redirectFrom && redirectsLeft > 0)
                    {
                        --redirectsLeft;
                        slot = redirectTo;
                    }

                    // A negative count always answers and zero never does. A positive count counts
                    // down, e.g. 2 answers two requests and then goes silent.
                    if (programAnswersLeft == 0)
                        break;

                    if (programAnswersLeft > 0)
                        --programAnswersLeft;

                    // An invalid slot uses up an answer but sends nothing.
                    if (validSlot (slot.first, slot.second))
                        reply = makeProgramDump (product, slot.first, slot.second,
                                                 banks[(size_t) (slot.first * numSlots + slot.second)]);
                }
                break;

            case 0x06:
                ++editBufferRequests;
                reply = makeEditBufferDump (product, editBuffer);
                break;

            case 0x0e:
                ++globalsRequests;
                reply = makeGlobalsDump (product, globals);
                break;

            // Only banks 0..3 take a full program dump, whose packed data starts after the
            // six-byte header.
            case 0x02:
                // As on the instrument, the factory banks (4..7) are read-only.
                if (m.size() >= 1178 && validSlot (m[4], m[5]) && m[4] < numUserBanks)
                    banks[(size_t) (m[4] * numSlots + m[5])] = unpack (m.data() + 6, packedSize);
                break;

            case 0x03:
                if (m.size() >= 1176)
                    editBuffer = unpack (m.data() + 4, packedSize);
                break;

            default:
                break;
        }

        // With answers off, the counters and state changes above still happen; only the reply is
        // dropped.
        if (! answersRequests)
            reply.clear();

        twice = answersTwice;
    }

    if (reply.empty())
        return;

    send (reply);

    // Only program dumps (type 0x02) are sent twice.
    if (reply[3] == 0x02 && twice)
        send (reply);
}

//==============================================================================
std::vector<SimulatedProphet12::Nrpn> SimulatedProphet12::getReceivedNrpn() const { const juce::ScopedLock sl (lock); return receivedNrpn; }
std::vector<SimulatedProphet12::Nrpn> SimulatedProphet12::getReceivedRpn() const { const juce::ScopedLock sl (lock); return receivedRpn; }
std::vector<SimulatedProphet12::Bytes> SimulatedProphet12::getReceivedChannelMessages() const { const juce::ScopedLock sl (lock); return receivedChannel; }
std::vector<SimulatedProphet12::Bytes> SimulatedProphet12::getReceivedSysex() const { const juce::ScopedLock sl (lock); return receivedSysex; }
std::vector<std::pair<int, int>> SimulatedProphet12::getProgramRequests() const { const juce::ScopedLock sl (lock); return programRequests; }
int SimulatedProphet12::getEditBufferRequests() const { const juce::ScopedLock sl (lock); return editBufferRequests; }
int SimulatedProphet12::getGlobalsRequests() const { const juce::ScopedLock sl (lock); return globalsRequests; }

// Clears the log and request counters only; memory, parser state and test settings stay.
void SimulatedProphet12::clearLog()
{
    const juce::ScopedLock sl (lock);
    receivedNrpn.clear();
    receivedRpn.clear();
    receivedChannel.clear();
    receivedSysex.clear();
    programRequests.clear();
    editBufferRequests = globalsRequests = 0;
}
