/*
 * Tests how the model builds sysex requests and takes sysex from the simulated synthesizer: the
 * globals dump, program and edit-buffer dumps, malformed or foreign messages, dumps split into
 * pieces, and runaway messages. Each test builds a MidiTestRig, has the synth send raw bytes, and
 * calls settle so delivery finishes. It then checks the model's banks, edit buffer and globals
 * block, the commands it posted and the messages it sent. The helpers snapshot that state so a
 * test can compare it before and after and show that nothing changed.
 */
#include "MidiTestRig.h"
#include "SettingsFiles.h"

using Bytes = MidiTestRig::Bytes;
using Synth = SimulatedProphet12;
using Delivery = LoopbackMidi::SysexDelivery;

namespace
{
// Built once so the expected command lists below can be compared with what takeCommands returns.
const CommandCode bankChanged = makeCommand (CommandFamily::BankChanged);
const CommandCode editBufferChanged = makeCommand (CommandFamily::EditBufferChanged);
const CommandCode globalsReceived = makeCommand (CommandFamily::GlobalsReceived);
const CommandCode globalsRequested = makeCommand (CommandFamily::GlobalsRequested);

// Copies the juce::Array into a std::vector so EXPECT_EQ can compare and print the codes in order.
std::vector<CommandCode> codesOf (const juce::Array<CommandCode>& codes)
{
    return std::vector<CommandCode> (codes.begin(), codes.end());
}

// Copies the whole globals block, its full size and not just the bytes a dump wrote, so untouched
// trailing zeros are compared too.
Bytes globalsOf (MidiCntrState& model)
{
    const auto* p = static_cast<const juce::uint8*> (model.globalParameters.getData());
    return Bytes (p, p + model.globalParameters.getSize());
}

// Every bank's bytes, to show that nothing was stored anywhere.
std::vector<juce::MemoryBlock> allBanks (MidiCntrState& model)
{
    // push_back copies each MemoryBlock, so the snapshot keeps its bytes even if the model's banks
    // change later.
    std::vector<juce::MemoryBlock> banks;

    for (auto* bank : model.synthBanks)
        banks.push_back (bank->data);

    return banks;
}

Bytes slice (const Bytes& bytes, size_t from, size_t to)
{
    // Half-open range [from, to): slice (dump, 0, 500) gives the first 500 bytes and slice (dump,
    // 500, dump.size()) the rest.
    return Bytes (bytes.begin() + (long) from, bytes.begin() + (long) to);
}

Bytes withEnd (Bytes bytes)
{
    // Appends the terminator so a cut-down slice still arrives as a complete, properly ended sysex
    // message, only shorter than its kind needs.
    bytes.push_back (0xf7);
    return bytes;
}
}

TEST (Sysex, RequestsHaveTheModulesLayout)
{
    struct Case { int kind, bank, program; Bytes expected; };
    // Kind 5 carries the bank and program bytes; kinds 6 and 14 carry none. An empty expected
    // value means the kind must send nothing at all.
    const std::vector<Case> cases {
        { 5, 3, 42, bytesOf ({ 0xf0, 0x01, 0x2b, 0x05, 3, 42, 0xf7 }) },
        { 6, 0, 0,  bytesOf ({ 0xf0, 0x01, 0x2b, 0x06, 0xf7 }) },
        { 14, 0, 0, bytesOf ({ 0xf0, 0x01, 0x2b, 0x0e, 0xf7 }) },
        { 100, 1, 1, {} },
        { 7, 1, 1, {} },
    };

    MidiTestRig rig;
    // Keeps the synth from replying, so the only traffic captured is the request itself.
    rig.synth.setAnswersRequests (false);
    EXPECT_EQ (MidiCntrState::sysexHeader(), juce::MemoryBlock ("\xf0\x01\x2b", 3));

    for (auto& c : cases)
    {
        // Cleared per case, so each expectation sees only the message from this one sendRequest.
        rig.forgetSent();
        rig.model->sendRequest (c.kind, c.bank, c.program);
        rig.settle();
        EXPECT_EQ (rig.sentToSynth(), c.expected.empty() ? std::vector<Bytes>() : std::vector<Bytes> { c.expected }) << c.kind;
    }
}

TEST (Sysex, GlobalsRequestPostsFirstAndTheDumpFillsTheBlock)
{
    MidiTestRig rig;
    rig.model->requestGlobals();
    rig.settle();

    // The request posts globalsRequested at once, and the synth's answering dump then posts
    // globalsReceived.
    EXPECT_EQ (codesOf (rig.takeCommands()), (std::vector<CommandCode> { globalsRequested, globalsReceived }));
    EXPECT_TRUE (rig.model->globalsReceived);

    auto expected = rig.synth.getGlobals();
    // resize pads with zeros (or truncates) to the block's 100 bytes, which is what the stored
    // block is compared against.
    expected.resize (100);
    EXPECT_EQ (globalsOf (*rig.model), expected);

    // With no output the request still posts, and nothing answers.
    rig.model->selectOutputPort (0);
    rig.model->ports->closePort (MidiDirection::output, rig.model->ports->outputIndex);
    rig.model->requestGlobals();
    rig.settle();
    // The flag was true from the first dump, so a new request clears it, and with no output
    // nothing arrives to set it again.
    EXPECT_FALSE (rig.model->globalsReceived);
    EXPECT_EQ (codesOf (rig.takeCommands()), (std::vector<CommandCode> { globalsRequested }));
}

TEST (Sysex, GlobalsDumpStoresItsDataBytesUpToTheBlocksSize)
{
    struct Case { size_t dumpSize; size_t stored; };
    // dumpSize counts 5 bytes that are not data, and at most 100 data bytes are stored. For
    // example, 30 gives 25 stored bytes, 5 gives none, and 300 gives 295 data bytes of which only
    // 100 are kept.
    const std::vector<Case> cases { { 30, 25 }, { 5, 0 }, { 6, 1 }, { 105, 100 }, { 300, 100 } };

    for (auto& c : cases)
    {
        MidiTestRig rig;
        Bytes data (c.dumpSize - 5);

        for (size_t i = 0; i < data.size(); ++i)
            data[i] = (juce::uint8) (1 + i % 100);

        rig.synth.sendRaw (Synth::makeGlobalsDump (Synth::keyboardProduct, data));
        rig.settle();

        const auto block = globalsOf (*rig.model);
        ASSERT_EQ (block.size(), 100u);

        for (size_t i = 0; i < 100; ++i)
            EXPECT_EQ (block[i], i < c.stored ? data[i] : 0) << c.dumpSize << " byte " << i;

        EXPECT_TRUE (rig.model->globalsReceived) << c.dumpSize;
        EXPECT_EQ (codesOf (rig.takeCommands()), (std::vector<CommandCode> { globalsReceived })) << c.dumpSize;
    }
}

TEST (Sysex, GlobalsDumpDuringTheConnectionCheckKeepsItsValuesInTheSettingsFile)
{
    MidiTestRig rig;
    // With the connection check shown, its two values must survive the globals dump, both in
    // appSettings and in the saved settings file.
    rig.model->connectionCheckShown = true;
    rig.model->connectionCheckValues[0] = 7;
    rig.model->connectionCheckValues[1] = 9;
    rig.model->requestGlobals();
    rig.settle();

    EXPECT_EQ ((int) (juce::uint8) rig.model->appSettings[0], 7);
    EXPECT_EQ ((int) (juce::uint8) rig.model->appSettings[1], 9);

    juce::MemoryBlock file;
    ASSERT_TRUE (SettingsFiles::getSettingsFile().loadFileAsData (file));
    ASSERT_GE (file.getSize(), 2u);
    EXPECT_EQ ((int) (juce::uint8) file[0], 7);
    EXPECT_EQ ((int) (juce::uint8) file[1], 9);
}

//==============================================================================
TEST (Sysex, ProgramDumpOutsideAReceiveBecomesTheSlotAndTheEditBuffer)
{
    MidiTestRig rig;
    const auto program = Synth::makeProgram (6, 66);
    // A dump arriving with no receive running goes into its slot (bank 2, program 10), becomes the
    // edit buffer and moves the current bank and program there.
    rig.synth.sendRaw (Synth::makeProgramDump (Synth::moduleProduct, 2, 10, program));
    rig.settle();

    EXPECT_EQ (rig.bankProgram (2, 10), program);
    EXPECT_EQ (rig.editBuffer(), program);
    EXPECT_EQ (rig.model->currentBank, 2);
    EXPECT_EQ (rig.model->currentProgram, 10);
    EXPECT_EQ (codesOf (rig.takeCommands()), (std::vector<CommandCode> { bankChanged, editBufferChanged }));
}

TEST (Sysex, EditBufferDumpFromTheKeyboardVersionReplacesTheEditBufferAlone)
{
    MidiTestRig rig;
    const auto banksBefore = allBanks (*rig.model);
    rig.synth.setProductByte (Synth::keyboardProduct);
    rig.synth.setEditBuffer (Synth::makeProgram (3, 3));
    // The keyboard product answers with an edit-buffer dump, which must replace only the edit
    // buffer and leave every bank as it was.
    rig.model->sendRequest (MidiCntrState::editBufferDumpRequest, 0, 0);
    rig.settle();

    EXPECT_EQ (rig.synth.getEditBufferRequests(), 1);
    EXPECT_EQ (rig.editBuffer(), Synth::makeProgram (3, 3));
    EXPECT_EQ (allBanks (*rig.model), banksBefore);
    EXPECT_EQ (codesOf (rig.takeCommands()), (std::vector<CommandCode> { editBufferChanged }));
}

TEST (Sysex, DumpsThatAreTooShortNameNoSlotOrAreNotOursChangeNothing)
{
    const auto program = Synth::makeProgram (1, 1);
    const auto goodDump = Synth::makeProgramDump (Synth::moduleProduct, 1, 1, program);

    // Each copy changes a single header byte of a valid dump, so it is rejected only because it is
    // not from this product or not this message.
    auto otherProduct = goodDump;
    otherProduct[2] = 0x2c;
    auto otherMessage = goodDump;
    otherMessage[3] = 0x04;

    struct Case { const char* what; Bytes message; };
    // Covers truncated dumps, slots out of range, foreign headers, messages with no data, stray
    // end bytes and non-sysex status bytes.
    const std::vector<Case> cases {
        { "program dump one byte short", withEnd (slice (goodDump, 0, 1176)) },
        { "edit buffer dump one byte short", withEnd (slice (Synth::makeEditBufferDump (0x2b, program), 0, 1174)) },
        { "bank byte 8", Synth::makeProgramDump (Synth::moduleProduct, 8, 0, program) },
        { "program byte 99", Synth::makeProgramDump (Synth::moduleProduct, 0, 99, program) },
        { "bank and program 127", Synth::makeProgramDump (Synth::keyboardProduct, 127, 127, program) },
        { "another product", otherProduct },
        { "another message byte", otherMessage },
        { "device inquiry reply", bytesOf ({ 0xf0, 0x7e, 0x00, 0x06, 0x02, 0x01, 0x2b, 0x01, 0xf7 }) },
        { "header only", bytesOf ({ 0xf0, 0x01, 0x2b, 0xf7 }) },
        { "two bytes", bytesOf ({ 0xf0, 0xf7 }) },
        { "dump id without data", bytesOf ({ 0xf0, 0x01, 0x2b, 0x02, 0xf7 }) },
        { "edit buffer id without data", bytesOf ({ 0xf0, 0x01, 0x2a, 0x03, 0xf7 }) },
        { "a lone F7", bytesOf ({ 0xf7 }) },
        { "data bytes with nothing before", bytesOf ({ 0x01, 0x02, 0x03, 0xf7 }) },
        { "system common", bytesOf ({ 0xf2, 0x10, 0x20 }) },
    };

    for (auto& c : cases)
    {
        MidiTestRig rig;
        const auto banksBefore = allBanks (*rig.model);
        const auto editBefore = rig.editBuffer();
        const auto globalsBefore = globalsOf (*rig.model);

        // Also during a bank receive: nothing may be stored or requested.
        for (bool receiving : { false, true })
        {
            // These three fields together make the model act as if receiving all user banks, so
            // the rejection is also checked on the receive path.
            rig.model->transferRunning = receiving;
            rig.model->bankReceive = receiving;
            rig.model->transferKind = receiving ? TransferKind::receiveAllUserBanks : TransferKind::idle;
            rig.synth.sendRaw (c.message);
            rig.settle();

            EXPECT_EQ (allBanks (*rig.model), banksBefore) << c.what;
            EXPECT_EQ (rig.editBuffer(), editBefore) << c.what;
            EXPECT_EQ (globalsOf (*rig.model), globalsBefore) << c.what;
            // The flat program stays 0: no rejected dump may move the current program.
            EXPECT_EQ (rig.model->getCurrentFlatProgram(), 0) << c.what;
            EXPECT_TRUE (rig.takeCommands().isEmpty()) << c.what;
            EXPECT_TRUE (rig.sentToSynth().empty()) << c.what;
        }

        // The buffer is left clean: the next good dump is taken as usual.
        rig.model->transferRunning = false;
        // Back outside a receive, the good dump must be stored, which shows the rejected bytes
        // left nothing behind to corrupt it.
        rig.model->bankReceive = false;
        rig.synth.sendRaw (goodDump);
        rig.settle();
        EXPECT_EQ (rig.bankProgram (1, 1), program) << c.what;
    }
}

TEST (Sysex, HandlersNeverReadPastTheMessage)
{
    // Exact-size copies of every prefix of a dump, handed straight to the
    // handlers: none may be taken as a dump, whatever its claimed kind.
    MidiTestRig rig (false);
    const auto banksBefore = allBanks (*rig.model);
    const auto dump = Synth::makeProgramDump (Synth::moduleProduct, 3, 4, Synth::makeProgram (3, 4));

    // n steps by 1 up to 16, then by 97 (113, 210, ...), staying below 1178, so both short headers
    // and long partial dumps are tried.
    for (size_t n = 0; n < 1178; n += (n < 16 ? 1 : 97))
    {
        // One byte more than n, so the array is never zero-sized; the handlers are still told the
        // length is exactly n.
        std::unique_ptr<juce::uint8[]> exact (new juce::uint8[n + 1]);
        std::copy (dump.begin(), dump.begin() + (long) n, exact.get());
        rig.model->handleSysex (exact.get(), (int) n);
        rig.model->handleProgramDump (exact.get(), (int) n);
        // Capped at 4 bytes, so this call gets at most the first four bytes of the prefix.
        rig.model->storeGlobalDump (exact.get(), (int) juce::jmin ((size_t) 4, n));
    }

    // Null data with zero or nonzero lengths must also leave every bank unchanged.
    rig.model->handleSysex (nullptr, 0);
    rig.model->handleProgramDump (nullptr, 1178);
    rig.model->storeGlobalDump (nullptr, 100);

    EXPECT_EQ (allBanks (*rig.model), banksBefore);
}

//==============================================================================
TEST (Sysex, ADumpCutIntoPiecesIsTakenOnceWhole)
{
    struct Case { Delivery delivery; int pieceSize; };
    // Covers pieces from 256 bytes down to single bytes, a partial delivery followed by the whole
    // message, and one whole message.
    const std::vector<Case> cases {
        { Delivery::pieces, 256 }, { Delivery::pieces, 100 }, { Delivery::pieces, 1 },
        { Delivery::partialThenWhole, 256 }, { Delivery::partialThenWhole, 7 }, { Delivery::whole, 0 },
    };

    for (auto& c : cases)
    {
        MidiTestRig rig;
        // Only the synth-to-model direction is split, so the requests go out as usual.
        rig.midi.setSysexDelivery (rig.synth.fromSynth, c.delivery, c.pieceSize);
        const auto program = Synth::makeProgram (0, 55);
        rig.synth.sendRaw (Synth::makeProgramDump (Synth::keyboardProduct, 3, 97, program));
        rig.settle();

        EXPECT_EQ (rig.bankProgram (3, 97), program) << c.pieceSize;
        EXPECT_EQ (rig.editBuffer(), program) << c.pieceSize;
        EXPECT_EQ (codesOf (rig.takeCommands()), (std::vector<CommandCode> { bankChanged, editBufferChanged })) << c.pieceSize;
    }
}

TEST (Sysex, MessagesPassingBetweenThePiecesLeaveTheDumpWhole)
{
    MidiTestRig rig;
    const auto program = Synth::makeProgram (2, 20);
    const auto dump = Synth::makeProgramDump (Synth::moduleProduct, 0, 20, program);

    rig.synth.sendRaw (slice (dump, 0, 500));
    rig.synth.sendRaw (bytesOf ({ 0xf8 }));               // clock
    rig.synth.sendRaw (bytesOf ({ 0xb0, 1, 99 }));        // modulation wheel
    rig.synth.sendRaw (bytesOf ({ 0xa0, 60, 10 }));       // aftertouch
    rig.synth.sendRaw (bytesOf ({ 0xd0, 10 }));           // channel pressure
    rig.synth.sendRaw (slice (dump, 500, dump.size()));
    rig.settle();

    EXPECT_EQ (rig.bankProgram (0, 20), program);
    // Only the modulation-wheel message posts a command. It comes first because it arrived before
    // the dump was complete.
    EXPECT_EQ (codesOf (rig.takeCommands()),
               (std::vector<CommandCode> { makeCommand (CommandFamily::ControllerChange, 0, 128 + 99), bankChanged, editBufferChanged }));
}

TEST (Sysex, APartialSysexCallDispatchesWhatWasGatheredAndAnIncompleteDumpIsDropped)
{
    MidiTestRig rig;
    const auto banksBefore = allBanks (*rig.model);
    const auto dump = Synth::makeProgramDump (Synth::moduleProduct, 1, 2, Synth::makeProgram (1, 2));

    rig.synth.sendRaw (slice (dump, 0, 600));
    rig.settle();
    // Called as if the input had gone quiet: the 600 bytes gathered so far are dispatched as an
    // incomplete dump and dropped.
    rig.model->handlePartialSysexMessage (nullptr, dump.data(), 600, 0.0);   // the input is quiet
    rig.synth.sendRaw (slice (dump, 600, dump.size()));   // finds nothing to continue
    rig.settle();

    EXPECT_EQ (allBanks (*rig.model), banksBefore);
    EXPECT_TRUE (rig.takeCommands().isEmpty());

    // An empty buffer: the call does nothing.
    rig.model->handlePartialSysexMessage (nullptr, dump.data(), 600, 0.0);
    // Nothing is left gathered after the first call, so a second call must post nothing.
    EXPECT_TRUE (rig.takeCommands().isEmpty());
}

TEST (Sysex, ARunawaySysexWithoutEndIsDroppedAtItsBound)
{
    MidiTestRig rig;
    const auto banksBefore = allBanks (*rig.model);

    // A start and far more data than any message of the synthesizer holds,
    // piece by piece, then an end: none of it is taken.
    rig.synth.sendRaw (bytesOf ({ 0xf0, 0x01, 0x2b, 0x02, 0, 0 }));

    // 100 pieces of 1000 bytes each, 100000 in all, masked to 7 bits so that no status byte ends
    // the message early.
    for (int i = 0; i < 100; ++i)
        rig.synth.sendRaw (Bytes (1000, (juce::uint8) (i & 0x7f)));

    rig.synth.sendRaw (bytesOf ({ 0xf7 }));
    rig.settle();
    EXPECT_EQ (allBanks (*rig.model), banksBefore);
    EXPECT_TRUE (rig.takeCommands().isEmpty());

    // One message past the bound, complete in itself, is dropped as well.
    Bytes huge ((size_t) MidiCntrState::maxSysexBytes + 1, 0x10);
    // The message is one byte over maxSysexBytes but starts and ends properly and carries a header
    // byte, so only its size rejects it.
    huge.front() = 0xf0;
    huge.back() = 0xf7;
    huge[2] = 0x2b;
    huge[3] = 0x0f;
    rig.synth.sendRaw (huge);
    rig.settle();
    EXPECT_TRUE (rig.takeCommands().isEmpty());

    // And the next dump is received as usual.
    const auto program = Synth::makeProgram (0, 0);
    // After both drops, normal reception must still work.
    rig.synth.sendRaw (Synth::makeProgramDump (Synth::moduleProduct, 0, 0, program));
    rig.settle();
    EXPECT_EQ (rig.bankProgram (0, 0), program);
}
