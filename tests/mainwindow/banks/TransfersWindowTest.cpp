#include "BankRig.h"

#include "MIDI_PORTS_Control.h"
#include "ThreadRole.h"

#include <cstring>
#include <thread>

// Bank receives and transmits from the bank panel's MIDI menu in the real
// window, against the simulated Prophet 12: requests and dumps on the wire,
// the progress panel's texts, CANCEL, and what ends up in the model and on
// the synthesizer.
namespace
{
using Bytes = BankRig::Bytes;

// Every text a progress panel of the main window showed, in order: it
// follows each panel from the moment the main component adds it.
struct ProgressTexts : public juce::Label::Listener,
                       public juce::ComponentListener
{
    explicit ProgressTexts (MainComp& m) : main (m) { main.addComponentListener (this); }
    ~ProgressTexts() override { main.removeComponentListener (this); }

    void componentChildrenChanged (juce::Component&) override
    {
        if (auto* panel = main.progressPanel.get())
            panel->label->addListener (this);
    }

    void labelTextChanged (juce::Label* label) override { texts.push_back (label->getText().toStdString()); }

    MainComp& main;
    std::vector<std::string> texts;
};

// Starts a transfer from the MIDI menu (the menu item with this id).
void startFromMidiMenu (BankRig& rig, int menuId, ProgressTexts&)
{
    rig.menuAnswers = { menuId };
    rig.click (*rig.bankPanel().midiButton);
    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return ! rig.menus.empty(); }));
}

bool waitUntilFinished (BankRig& rig, int timeoutMs = WindowTest::patientMs)
{
    return WindowTest::pumpUntil ([&] { return rig.main().progressPanel == nullptr; }, timeoutMs);
}

std::vector<std::string> expectedTexts (int firstBank, int lastBank)
{
    std::vector<std::string> texts;

    for (int bank = firstBank; bank <= lastBank; ++bank)
        for (int program = 0; program < 99; ++program)
            texts.push_back (ProgBar::transferProgressText (bank, program).toStdString());

    return texts;
}

std::vector<std::pair<int, int>> slotsOf (int firstBank, int lastBank)
{
    std::vector<std::pair<int, int>> slots;

    for (int bank = firstBank; bank <= lastBank; ++bank)
        for (int program = 0; program < 99; ++program)
            slots.emplace_back (bank, program);

    return slots;
}

std::vector<std::pair<int, int>> dumpSlots (const std::vector<Bytes>& sysex)
{
    std::vector<std::pair<int, int>> slots;

    for (const auto& m : sysex)
        if (m.size() == 1178 && m[3] == 0x02)
            slots.emplace_back (m[4], m[5]);

    return slots;
}

// The simulated synthesizer's banks differ from the plug-in's mirror.
void makeTheSynthesizersBanksDiffer (BankRig& rig)
{
    for (int bank = 0; bank < 8; ++bank)
        for (int slot = 0; slot < 99; ++slot)
        {
            auto program = rig.synth.getProgram (bank, slot);
            program[100] = (juce::uint8) (program[100] ^ 0xff);
            rig.synth.setProgram (bank, slot, program);
        }
}

// The bank panel shows what the model holds: the picture of itself that it
// keeps (and its window draws) is the one it paints anew.
void expectThePanelShowsTheMirror (BankRig& rig)
{
    auto& panel = rig.bankPanel();
    const auto shownInWindow = [&] { return rig.main().createComponentSnapshot (panel.getBounds()); };
    const auto shown = shownInWindow();

    if (auto* cache = panel.getCachedComponentImage())
        cache->invalidateAll();

    const auto fresh = shownInWindow();
    ASSERT_EQ (shown.getBounds(), fresh.getBounds());
    ASSERT_EQ (shown.getFormat(), fresh.getFormat());

    const juce::Image::BitmapData a (shown, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData b (fresh, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < shown.getHeight(); ++y)
        if (std::memcmp (a.getLinePointer (y), b.getLinePointer (y), (size_t) (a.pixelStride * a.width)) != 0)
        {
            WindowTest::saveImage (shown, "transfer_stale_panel");
            FAIL() << "the panel shows a picture older than the bank, on line " << y;
        }
}

// The time-out of a receive, and its late window, as the tests wait for them.
struct ReceiveTimeout
{
    explicit ReceiveTimeout (int ms, int lateWindowMs = 0)
    {
        MidiCntrState::setBankReceiveTimeoutForTesting (ms);
        MidiCntrState::setLateAnswerWindowForTesting (lateWindowMs);
    }

    ~ReceiveTimeout()
    {
        MidiCntrState::setBankReceiveTimeoutForTesting (0);
        MidiCntrState::setLateAnswerWindowForTesting (0);
    }
};

// CANCEL of the progress panel, when there is one.
bool clickCancel (BankRig& rig)
{
    auto* panel = rig.main().progressPanel.get();

    if (panel == nullptr)
        return false;

    rig.click (*panel->cancelButton);
    return true;
}

// Hands the sender a queue of edits of `count` different parameters from
// the audio thread, as host automation does: at 5-pin speed each takes
// about 4 ms on the wire.
void handOverAutomation (BankRig& rig, int count)
{
    std::thread audio ([&] {
        const ThreadRole::Scope role (ThreadRole::Role::audio);
        const auto& table = rig.model().parameterTable;

        for (int index = 0, sent = 0; index < 1024 && sent < count; ++index)
            if (table.getNrpn (index) != ParameterTable::noNrpn)
            {
                rig.model().setAndSendParameter (index, (rig.model().getParameterValue (index) + 1) % 2);
                ++sent;
            }
    });
    audio.join();
}
}

// Each receive of the MIDI menu: the modal panel at "-" until the first dump
// arrives, then one text and one request per program, the model's banks equal
// to the synthesizer's, and the panel gone.
TEST (Transfers, ReceivesShowEachProgramOfTheirBanksAndClose)
{
    struct Case
    {
        int menuId;
        int kind;
        int firstBank, lastBank;
    };

    const Case cases[] {
        { 2, TransferKind::receiveOneBank, 1, 1 },             // User Bank 2: U2:1 .. U2:99
        { 200, TransferKind::receiveAllUserBanks, 0, 3 },      // U1:1 .. U4:99
        { 250, TransferKind::receiveAllFactoryBanks, 4, 7 },   // F1:1 .. F4:99
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.menuId);
        BankRig rig;
        rig.openWithBankPanel();
        makeTheSynthesizersBanksDiffer (rig);
        ProgressTexts progress (rig.main());

        // The synthesizer answers the first request once the panel has been looked at.
        rig.synth.setAnswersRequests (false);
        startFromMidiMenu (rig, c.menuId, progress);
        auto* panel = rig.main().progressPanel.get();
        ASSERT_NE (panel, nullptr);
        EXPECT_TRUE (panel->isCurrentlyModal());
        EXPECT_EQ (panel->getBounds(), rig.main().getLocalBounds());
        EXPECT_EQ (panel->label->getText(), "-");
        EXPECT_TRUE (rig.model().transferRunning);
        EXPECT_TRUE (rig.model().bankReceive);
        EXPECT_EQ (rig.model().transferKind, c.kind);

        rig.settle();
        rig.synth.setAnswersRequests (true);
        rig.synth.sendRaw (SimulatedProphet12::makeProgramDump (0x2b, c.firstBank, 0, rig.synth.getProgram (c.firstBank, 0)));
        ASSERT_TRUE (waitUntilFinished (rig, 60000));

        EXPECT_EQ (progress.texts, expectedTexts (c.firstBank, c.lastBank));
        EXPECT_EQ (rig.synth.getProgramRequests(), slotsOf (c.firstBank, c.lastBank)) << "one request per program";

        for (int bank = c.firstBank; bank <= c.lastBank; ++bank)
            EXPECT_EQ (rig.modelBank (bank), rig.synthBank (bank)) << bank;

        EXPECT_FALSE (rig.model().transferRunning);
        EXPECT_FALSE (rig.model().bankReceive);
        EXPECT_EQ (rig.model().transferKind, -1);
        EXPECT_EQ (rig.grid().getModeArgument(), 0) << "the grid keeps its bank";
    }
}

// Without an output the request cannot go out, without an input no answer
// can come: the receive says so, shows no panel and sends nothing.
TEST (Transfers, AReceiveWithoutAnOutputOrAnInputSaysSoAndSendsNothing)
{
    struct Case { MidiDirection closed; const char* message; };
    const Case cases[] { { MidiDirection::output, "No MIDI output is open" }, { MidiDirection::input, "No MIDI input is open" } };

    for (const auto& c : cases)
    {
        BankRig rig;
        rig.openWithBankPanel();
        auto& ports = *rig.model().ports;
        ports.closePort (c.closed, c.closed == MidiDirection::output ? ports.outputIndex : ports.inputIndex);
        rig.settle();
        rig.forgetSent();
        ProgressTexts progress (rig.main());

        startFromMidiMenu (rig, 2, progress);

        ASSERT_EQ (rig.boxes.size(), 1u) << c.message;
        EXPECT_EQ (rig.boxes[0].title, "Receive Program Bank");
        EXPECT_TRUE (rig.boxes[0].message.contains (c.message)) << rig.boxes[0].message;
        EXPECT_TRUE (rig.boxes[0].message.contains ("Nothing was sent"));
        EXPECT_EQ (rig.main().progressPanel, nullptr) << "nothing waits";
        EXPECT_FALSE (rig.model().transferRunning);
        EXPECT_FALSE (rig.model().bankReceive);
        EXPECT_EQ (rig.model().transferKind, -1);
        rig.settle();
        EXPECT_TRUE (rig.synth.getReceivedSysex().empty());
        EXPECT_TRUE (rig.sent().empty());
    }
}

TEST (Transfers, CancelClosesAtOnceAndALaterDumpIsStoredAsASingleDump)
{
    BankRig rig;
    rig.open();
    rig.openBankPanel();
    rig.synth.setAnswersRequests (false);
    rig.settleScreen();
    ProgressTexts progress (rig.main());

    startFromMidiMenu (rig, 1, progress);
    ASSERT_NE (rig.main().progressPanel, nullptr);

    rig.click (*rig.main().progressPanel->cancelButton);
    EXPECT_EQ (rig.main().progressPanel, nullptr) << "closed at once";
    EXPECT_FALSE (rig.model().transferRunning);
    EXPECT_FALSE (rig.model().bankReceive);
    EXPECT_EQ (rig.model().transferKind, -1);
    rig.settle();
    rig.forgetSent();

    const auto program = SimulatedProphet12::makeProgram (6, 6);
    rig.synth.sendRaw (SimulatedProphet12::makeProgramDump (0x2b, 0, 5, program));
    rig.settleScreen();

    EXPECT_EQ (rig.modelBank (0)[5], program);
    EXPECT_EQ (rig.editBufferBytes(), program) << "it became the current program";
    EXPECT_EQ (rig.model().currentBank, 0);
    EXPECT_EQ (rig.model().currentProgram, 5);
    EXPECT_TRUE (rig.synth.getProgramRequests().empty()) << "no next request";
    EXPECT_TRUE (progress.texts.empty());
}

TEST (Transfers, TransmitsLeaveTheSynthesizerWithExactlyThePluginsBanks)
{
    struct Case
    {
        int menuId;
        const char* title;
        const char* question;
        int firstBank, lastBank, sourceOffset;   // destination banks; source = destination + offset
    };

    const Case cases[] {
        { 101, "Transmit Program Bank",   // U1 (the current bank) into U2
          "Replace all 99 programs of User Bank 2 on the Prophet 12 with the plug-in's User Bank 1?", 1, 1, -1 },
        { 300, "Transmit All User Banks",
          "Replace all four user banks on the Prophet 12 (396 programs) with the plug-in's User Banks 1 to 4?", 0, 3, 0 },
    };

    for (const auto& c : cases)
    {
        BankRig rig;
        rig.openWithBankPanel();
        makeTheSynthesizersBanksDiffer (rig);
        ProgressTexts progress (rig.main());

        startFromMidiMenu (rig, c.menuId, progress);
        ASSERT_EQ (rig.boxes.size(), 1u);
        EXPECT_TRUE (rig.boxes[0].asksOkCancel);
        EXPECT_EQ (rig.boxes[0].title, c.title);
        EXPECT_TRUE (rig.boxes[0].message.startsWith (c.question)) << rig.boxes[0].message;
        ASSERT_TRUE (waitUntilFinished (rig, 60000));
        rig.settleScreen();

        for (int bank = c.firstBank; bank <= c.lastBank; ++bank)
        {
            EXPECT_EQ (rig.synthBank (bank), rig.modelBank (bank + c.sourceOffset)) << "byte for byte, bank " << bank;
            EXPECT_EQ (rig.modelBank (bank), rig.modelBank (bank + c.sourceOffset)) << "the mirror follows, bank " << bank;
        }

        EXPECT_EQ (dumpSlots (rig.synth.getReceivedSysex()), slotsOf (c.firstBank, c.lastBank))
            << "one ProgramDump per slot, in order";
        EXPECT_EQ (progress.texts, expectedTexts (c.firstBank, c.lastBank));
        EXPECT_EQ (rig.model().transferKind, -1);
    }
}

TEST (Transfers, NothingIsSentWithoutConfirmationToAFactoryBankOrWithoutAnOutput)
{
    BankRig rig;
    rig.openWithBankPanel();
    ProgressTexts progress (rig.main());

    struct Case { int menuId; bool answer; const char* title; bool question; };
    const Case cases[] {
        { 101, false, "Transmit Program Bank", true },        // declined
        { 300, false, "Transmit All User Banks", true },      // declined
        { 106, true, "Transmit Program Bank", false },        // into Factory Bank 3: read-only
        { 350, true, "Transmit All Factory Banks", false },   // read-only
    };

    for (const auto& c : cases)
    {
        rig.boxes.clear();
        rig.menus.clear();
        rig.boxAnswer = c.answer;
        startFromMidiMenu (rig, c.menuId, progress);

        ASSERT_EQ (rig.boxes.size(), 1u) << c.menuId;
        EXPECT_EQ (rig.boxes[0].title, c.title);
        EXPECT_EQ (rig.boxes[0].asksOkCancel, c.question) << c.menuId;
        EXPECT_EQ (rig.main().progressPanel, nullptr) << c.menuId;
        EXPECT_EQ (rig.model().transferKind, -1);
    }

    EXPECT_TRUE (rig.boxes[0].message.contains ("read-only"));

    // No output open: said, and nothing shown.
    rig.model().ports->closePort (MidiDirection::output, rig.model().ports->outputIndex);
    rig.boxes.clear();
    rig.menus.clear();
    rig.boxAnswer = true;
    startFromMidiMenu (rig, 101, progress);
    ASSERT_EQ (rig.boxes.size(), 1u);
    EXPECT_TRUE (rig.boxes[0].message.contains ("No MIDI output"));
    EXPECT_EQ (rig.main().progressPanel, nullptr);

    rig.settle();
    EXPECT_TRUE (rig.synth.getReceivedSysex().empty());
}

TEST (Transfers, CancelStopsATransmitAfterTheDumpOnItsWay)
{
    BankRig rig;
    ProgramTransmitter::setPacingForTesting ({ 100000000, 60000 });   // a long pause after each dump
    rig.openWithBankPanel();
    makeTheSynthesizersBanksDiffer (rig);
    const auto before = rig.modelBank (1);
    ProgressTexts progress (rig.main());

    startFromMidiMenu (rig, 101, progress);
    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return progress.texts.size() == 1; }));
    ASSERT_NE (rig.main().progressPanel, nullptr);

    rig.click (*rig.main().progressPanel->cancelButton);
    EXPECT_EQ (rig.main().progressPanel, nullptr);
    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return ! rig.main().transmitter->isSending(); }));
    rig.settleScreen();

    EXPECT_EQ (dumpSlots (rig.synth.getReceivedSysex()), (std::vector<std::pair<int, int>> { { 1, 0 } }));
    EXPECT_EQ (rig.modelBank (1)[0], rig.modelBank (0)[0]);
    EXPECT_EQ (rig.modelBank (1)[1], before[1]) << "the mirror holds exactly what went out";
    EXPECT_EQ (rig.synthBank (1)[0], rig.modelBank (0)[0]);
}

TEST (Transfers, ClosingTheEditorEndsATransmitAfterTheDumpOnItsWay)
{
    BankRig rig;
    ProgramTransmitter::setPacingForTesting ({ 100000000, 60000 });
    rig.openWithBankPanel();
    {
        ProgressTexts progress (rig.main());
        startFromMidiMenu (rig, 100, progress);
        ASSERT_TRUE (WindowTest::pumpUntil ([&] { return progress.texts.size() == 1; }));
    }

    rig.close();   // returns without waiting out the minute's pause
    rig.settle();
    EXPECT_EQ (dumpSlots (rig.synth.getReceivedSysex()).size(), 1u);
}

TEST (Transfers, AtMidiSpeedNothingIsLostAndEditsDuringTheTransferReachTheirParameters)
{
    BankRig rig;
    ProgramTransmitter::setPacingForTesting ({});   // the real pace: 377 ms on the wire, 150 ms to store
    rig.midi.setWireSpeed (rig.synth.toSynth, 3125);
    rig.open();
    rig.openBankPanel();
    makeTheSynthesizersBanksDiffer (rig);
    rig.settleScreen();

    auto& processor = *rig.processor;
    constexpr int first = 10, second = 11, automated = 12;
    processor.parameterChanged (first, 5, true, true, true);   // the synthesizer's NRPN pointer is on `first`
    rig.settle();
    rig.forgetSent();
    ProgressTexts progress (rig.main());

    startFromMidiMenu (rig, 100, progress);   // U1 into U1
    ASSERT_NE (rig.main().progressPanel, nullptr);

    const auto dumpOnTheWire = [&] { return rig.midi.bytesOnTheWire (rig.synth.toSynth) > 100; };
    const auto waitForADumpOnTheWire = [&] {
        for (int i = 0; i < 20000 && ! dumpOnTheWire(); ++i)
            juce::Thread::sleep (1);
        return dumpOnTheWire();
    };

    // Edits made while dumps are on the wire, as a control and the host make them.
    ASSERT_TRUE (waitForADumpOnTheWire());
    processor.parameterChanged (second, 7, true, true, true);
    ASSERT_TRUE (waitForADumpOnTheWire());
    processor.parameterChanged (second, 8, true, true, true);
    ASSERT_TRUE (waitForADumpOnTheWire());
    std::thread audio ([&] {
        const ThreadRole::Scope role (ThreadRole::Role::audio);
        rig.model().setAndSendParameter (automated, 9);
    });
    audio.join();

    ASSERT_TRUE (waitUntilFinished (rig, 120000));
    rig.settle();

    EXPECT_EQ (rig.synthBank (0), rig.modelBank (0)) << "every dump arrived whole";
    EXPECT_EQ (dumpSlots (rig.synth.getReceivedSysex()), slotsOf (0, 0));
    EXPECT_EQ (progress.texts, expectedTexts (0, 0));

    const auto synthProgram = rig.synth.getEditBuffer();
    EXPECT_EQ (synthProgram[first], 5) << "no edit landed on the parameter sent before the transfer";
    EXPECT_EQ (synthProgram[second], 8);
    EXPECT_EQ (synthProgram[automated], 9);
}

// A synthesizer that falls silent (after 0, 10 or 98 answers) ends the
// receive by itself after the time-out, or the user ends it with CANCEL:
// the message names the slot it stopped at, the bank holds the new
// programs up to there and its old ones after, the panel shows exactly
// that, and the answer that comes late changes nothing.
TEST (Transfers, AReceiveTheSynthesizerStopsAnsweringEndsAndTheBankPanelShowsWhatItHolds)
{
    struct Case { int answers; bool cancel; const char* said; };
    const Case cases[] {
        { 0, false, "The Prophet 12 did not answer.\n\nNothing was received: User Bank 1 is as it was." },
        { 10, false, "The Prophet 12 stopped answering at U1:11.\n\nUser Bank 1 holds the received programs up to U1:10; "
                     "from U1:11 on it holds the programs it held before." },
        { 98, false, "The Prophet 12 stopped answering at U1:99.\n\nUser Bank 1 holds the received programs up to U1:98; "
                     "from U1:99 on it holds the programs it held before." },
        { 10, true, nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.answers) + (c.cancel ? " answers, CANCEL" : " answers"));
        // A silence ends the receive at the product's time; a CANCEL comes long before any.
        const ReceiveTimeout timeout (c.cancel ? 60000 : MidiCntrState::defaultBankReceiveTimeoutMs);
        BankRig rig;
        rig.openWithBankPanel();
        makeTheSynthesizersBanksDiffer (rig);
        const auto before = rig.modelBank (0);
        const auto editBefore = rig.editBufferBytes();
        rig.synth.setProgramAnswersLeft (c.answers);
        ProgressTexts progress (rig.main());

        startFromMidiMenu (rig, 1, progress);

        if (c.cancel)
        {
            ASSERT_TRUE (WindowTest::pumpUntil ([&] { return (int) progress.texts.size() == c.answers; }));
            ASSERT_NE (rig.main().progressPanel, nullptr);
            rig.click (*rig.main().progressPanel->cancelButton);
            EXPECT_TRUE (rig.boxes.empty());
        }

        ASSERT_TRUE (waitUntilFinished (rig)) << "it ended";

        if (! c.cancel)
        {
            ASSERT_TRUE (WindowTest::pumpUntil ([&] { return ! rig.boxes.empty(); }));
            ASSERT_EQ (rig.boxes.size(), 1u);
            EXPECT_EQ (rig.boxes[0].title, "Receive Program Bank");
            EXPECT_EQ (rig.boxes[0].message, c.said);
        }

        EXPECT_FALSE (rig.model().transferRunning);
        EXPECT_FALSE (rig.model().bankReceive);
        EXPECT_EQ (rig.model().transferKind, -1);

        const auto bank = rig.modelBank (0);
        const auto synth = rig.synthBank (0);

        for (int slot = 0; slot < 99; ++slot)
            EXPECT_EQ (bank[(size_t) slot], slot < c.answers ? synth[(size_t) slot] : before[(size_t) slot]) << slot;

        WindowTest::pump (60);
        expectThePanelShowsTheMirror (rig);

        if (c.answers == 10 && ! c.cancel)
            WindowTest::saveSnapshot (rig.main(), "transfer_receive_stopped_at_U1_11");

        // The answer to the last request, late.
        rig.synth.sendRaw (SimulatedProphet12::makeProgramDump (0x2b, 0, c.answers, rig.synth.getProgram (0, c.answers)));
        rig.settleScreen();
        EXPECT_EQ (rig.modelBank (0), bank) << "a late answer changes nothing";
        EXPECT_EQ (rig.editBufferBytes(), editBefore);
        EXPECT_EQ (rig.model().currentProgram, 0);
    }
}

// The transmit's dump on the wire goes on, the request of the receive
// started at once goes out after it (neither dropped as stale nor cleared)
// and the bank arrives. The receive's clock starts only once its request
// went out: the dump and its store pause ahead of it are no silence.
TEST (Transfers, AtMidiSpeedAReceiveStartedRightAfterCancellingATransmitBringsItsBank)
{
    BankRig rig;
    ProgramTransmitter::setPacingForTesting ({});
    rig.midi.setWireSpeed (rig.synth.toSynth, 3125);
    rig.openWithBankPanel();
    makeTheSynthesizersBanksDiffer (rig);
    ProgressTexts progress (rig.main());

    startFromMidiMenu (rig, 100, progress);   // U1 into U1
    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return rig.midi.bytesOnTheWire (rig.synth.toSynth) > 100; }, 10000));

    ASSERT_TRUE (clickCancel (rig));
    ASSERT_EQ (rig.main().progressPanel, nullptr);
    rig.menus.clear();
    startFromMidiMenu (rig, 2, progress);   // Receive User Bank 2, at once

    // It may well be over by the time the window is looked at again: what
    // it did is waited for, not its panel.
    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return rig.synth.getProgramRequests().size() >= 99 && ! rig.model().transferRunning; }, 60000));
    ASSERT_TRUE (waitUntilFinished (rig));
    rig.settleScreen();

    EXPECT_EQ (rig.boxes.size(), 1u) << "only the transmit's question";
    EXPECT_EQ (rig.synth.getProgramRequests(), slotsOf (1, 1));
    EXPECT_EQ (rig.modelBank (1), rig.synthBank (1));
    EXPECT_EQ (dumpSlots (rig.synth.getReceivedSysex()), (std::vector<std::pair<int, int>> { { 0, 0 } }))
        << "the transmit stopped after its dump on the wire";
}

// At 5-pin speed a receive is started behind a queue of automation edits
// that takes longer than the time-out to go out: it waits for its request
// to go out and brings its bank; or CANCEL, while the request still waits,
// takes it back: nothing more goes out and nothing changes, also later.
TEST (Transfers, AtMidiSpeedAReceiveBehindAQueueOfEditsWaitsForItsRequestOrCancelTakesItBack)
{
    for (const bool cancel : { false, true })
    {
        SCOPED_TRACE (cancel ? "CANCEL" : "waits");
        const ReceiveTimeout timeout (1000, 1000);
        BankRig rig;
        rig.midi.setWireSpeed (rig.synth.toSynth, 3125);
        rig.openWithBankPanel();
        makeTheSynthesizersBanksDiffer (rig);
        const auto before = rig.modelBank (0);
        ProgressTexts progress (rig.main());

        handOverAutomation (rig, 400);   // about 1.7 s on the wire
        const auto editBefore = rig.editBufferBytes();
        startFromMidiMenu (rig, 1, progress);

        if (cancel)
        {
            ASSERT_TRUE (clickCancel (rig));
            EXPECT_FALSE (rig.model().transferRunning);
        }

        ASSERT_TRUE (waitUntilFinished (rig, 60000));
        rig.settleScreen();
        WindowTest::pump (1500);   // past the late window
        rig.settleScreen();

        EXPECT_TRUE (rig.boxes.empty()) << (rig.boxes.empty() ? juce::String() : rig.boxes[0].message);
        const auto asked = cancel ? std::vector<std::pair<int, int>>() : slotsOf (0, 0);
        EXPECT_EQ (rig.synth.getProgramRequests(), asked);
        EXPECT_EQ (rig.modelBank (0), cancel ? before : rig.synthBank (0));
        EXPECT_EQ (rig.editBufferBytes(), editBefore);
        EXPECT_EQ (rig.model().currentProgram, 0);
        EXPECT_FALSE (rig.model().transferRunning);
        EXPECT_EQ (rig.model().transferKind, -1);
    }
}

// The host closes the editor while the synthesizer is silent in the middle
// of a receive: the receive ends with the window, nothing more is asked,
// a dump the synthesizer sends later is a program dump, and the window
// opened again shows what the bank holds.
TEST (Transfers, ClosingTheEditorEndsAReceiveAndALaterDumpIsAProgramDump)
{
    const ReceiveTimeout timeout (MidiCntrState::defaultBankReceiveTimeoutMs, 300);
    BankRig rig;
    rig.openWithBankPanel();
    makeTheSynthesizersBanksDiffer (rig);
    rig.synth.setProgramAnswersLeft (10);
    {
        ProgressTexts progress (rig.main());
        startFromMidiMenu (rig, 1, progress);
        ASSERT_TRUE (WindowTest::pumpUntil ([&] { return progress.texts.size() == 10; }));
    }

    rig.close();
    EXPECT_FALSE (rig.model().transferRunning);
    EXPECT_FALSE (rig.model().bankReceive);
    EXPECT_EQ (rig.model().transferKind, -1);
    rig.settle();
    WindowTest::pump (600);   // past the late window

    rig.synth.sendRaw (SimulatedProphet12::makeProgramDump (0x2b, 0, 10, rig.synth.getProgram (0, 10)));
    rig.settle();
    WindowTest::pump (600);
    rig.settle();

    auto asked = slotsOf (0, 0);
    asked.resize (11);   // U1:1 to U1:11
    EXPECT_EQ (rig.synth.getProgramRequests(), asked) << "nothing asked after the close";
    EXPECT_EQ (rig.editBufferBytes(), rig.synth.getProgram (0, 10)) << "loaded as a program dump";
    EXPECT_EQ (rig.model().currentProgram, 10);
    EXPECT_EQ (rig.modelBank (0)[10], rig.synth.getProgram (0, 10));

    rig.open();
    rig.openBankPanel();
    rig.settleScreen();
    EXPECT_EQ (rig.main().progressPanel, nullptr);
    EXPECT_TRUE (rig.boxes.empty());
    expectThePanelShowsTheMirror (rig);
}

// The bank list opened on U1 P 31 keeps its first row and its selection
// when a receive of its bank ends, complete or cancelled.
TEST (Transfers, TheBankListKeepsItsPlaceWhenAReceiveEnds)
{
    for (const bool cancel : { false, true })
    {
        SCOPED_TRACE (cancel ? "CANCEL" : "complete");
        BankRig rig;
        rig.open();
        rig.model().selectProgram (30, false, false);
        rig.openBankPanel();
        rig.settleScreen();
        auto& grid = rig.grid();
        ASSERT_EQ (grid.getSelectedRow(), 30);
        const int firstRow = grid.getFirstRow();
        ASSERT_GT (firstRow, 0);
        ProgressTexts progress (rig.main());

        if (cancel)
            rig.synth.setProgramAnswersLeft (10);

        startFromMidiMenu (rig, 1, progress);

        if (cancel)
        {
            ASSERT_TRUE (WindowTest::pumpUntil ([&] { return progress.texts.size() == 10; }));
            ASSERT_TRUE (clickCancel (rig));
        }

        ASSERT_TRUE (waitUntilFinished (rig));
        rig.settleScreen();
        EXPECT_EQ (grid.getFirstRow(), firstRow);
        EXPECT_EQ (grid.getSelectedRow(), 30);
        EXPECT_EQ (grid.getModeArgument(), 0);
    }
}

// A synthesizer that answers U1:46 when asked for U1:41, each time: the
// receive ends after the time-out, and its message says that U1:46 came too.
TEST (Transfers, TheTimeOutMessageNamesAProgramThatCameInPlaceOfTheOneAskedFor)
{
    const ReceiveTimeout timeout (1000);
    BankRig rig;
    rig.openWithBankPanel();
    makeTheSynthesizersBanksDiffer (rig);
    const auto before = rig.modelBank (0);
    rig.synth.answerWithAnotherSlot ({ 0, 40 }, { 0, 45 }, 100);
    ProgressTexts progress (rig.main());

    startFromMidiMenu (rig, 1, progress);
    ASSERT_TRUE (waitUntilFinished (rig));
    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return ! rig.boxes.empty(); }));

    EXPECT_EQ (rig.boxes[0].message, "The Prophet 12 stopped answering at U1:41.\n\nUser Bank 1 holds the received programs up to "
                                     "U1:40, and U1:46 as well; its other programs from U1:41 on are the ones it held before.");
    const auto bank = rig.modelBank (0);
    const auto synth = rig.synthBank (0);

    for (int slot = 0; slot < 99; ++slot)
        EXPECT_EQ (bank[(size_t) slot], slot < 40 || slot == 45 ? synth[(size_t) slot] : before[(size_t) slot]) << slot;
}

//==============================================================================
// RECV and WRITE without an output (RECV also without an input) say so
// before anything else, and send nothing.
TEST (Transfers, RecvAndWriteWithoutTheirPortsSayItAndSendNothing)
{
    struct Case { const char* button; MidiDirection closed; const char* title; const char* said; };
    const Case cases[] {
        { "RECV", MidiDirection::output, "Receive", "No MIDI output is open" },
        { "RECV", MidiDirection::input, "Receive", "No MIDI input is open" },
        { "WRITE", MidiDirection::output, "Write", "No MIDI output is open" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.button) + " " + c.said);
        BankRig rig;
        rig.open();
        rig.settleScreen();
        auto& ports = *rig.model().ports;
        ports.closePort (c.closed, c.closed == MidiDirection::output ? ports.outputIndex : ports.inputIndex);
        rig.forgetSent();

        rig.click (rig.actionButton (c.button));
        ASSERT_TRUE (WindowTest::pumpUntil ([&] { return ! rig.boxes.empty(); }));
        EXPECT_EQ (rig.boxes[0].title, c.title);
        EXPECT_TRUE (rig.boxes[0].message.contains (c.said)) << rig.boxes[0].message;
        EXPECT_TRUE (rig.boxes[0].message.contains ("Nothing was sent.")) << rig.boxes[0].message;
        WindowTest::pump (60);
        EXPECT_FALSE (rig.main().writeDialogShown) << "said before the dialog";
        EXPECT_TRUE (rig.sent().empty());
    }
}

// SEND at 5-pin speed, the MIDI output switched while the dump is on the
// wire, to another open output or to the same one again: an output is open,
// and the status line says the dump was cut short, not that none is open.
TEST (Transfers, APortSwitchedDuringASendSaysTheDumpWasCutShort)
{
    for (const bool sameOutput : { true, false })
    {
        SCOPED_TRACE (sameOutput ? "the same output" : "another output");
        BankRig rig;
        rig.midi.addOutputDevice ("Other MIDI Out");
        rig.midi.setWireSpeed (rig.synth.toSynth, 3125);
        rig.open();
        rig.settleScreen();

        rig.menuAnswers = { 1 };
        rig.click (rig.actionButton ("SEND"));
        ASSERT_TRUE (WindowTest::pumpUntil ([&] { return rig.midi.bytesOnTheWire (rig.synth.toSynth) > 100; }, 10000));
        auto& m = rig.model();
        m.selectOutputPort (m.findOutputPort (sameOutput ? rig.synth.toSynth : juce::String ("Other MIDI Out")));

        ASSERT_TRUE (WindowTest::pumpUntil ([&] { return rig.main().programsOnTheirWay == 0; }, 10000));
        rig.settleScreen();
        EXPECT_TRUE (m.ports->isOutputOpen());
        EXPECT_EQ (rig.keyboard().statusText, "NOT SENT WHOLE: MIDI OUTPUT SWITCHED");
    }
}

//==============================================================================
// SEND > Current Preset at 5-pin speed, with a driver that does not return
// for a while: the window only hands the dump over, the status line says it
// is on its way, and shows the connection again once it went.
TEST (Transfers, SendHandsTheProgramOverAndTheStatusLineFollowsIt)
{
    BankRig rig;
    rig.midi.setWireSpeed (rig.synth.toSynth, 3125);
    rig.open();
    rig.settleScreen();
    ASSERT_EQ (rig.keyboard().statusText, MainComp::onLineText);
    const auto edited = SimulatedProphet12::makeProgram (2, 2);
    rig.model().storeProgram (false, 0, 0, juce::MemoryBlock (edited.data(), edited.size()));
    rig.settleScreen();

    rig.midi.wedgeOutputs (true);
    rig.menuAnswers = { 1 };
    rig.click (rig.actionButton ("SEND"));
    const bool handedOver = WindowTest::pumpUntil ([&] { return rig.keyboard().statusText.startsWith ("SENDING"); });
    rig.midi.wedgeOutputs (false);
    ASSERT_TRUE (handedOver) << rig.keyboard().statusText;
    EXPECT_EQ (rig.keyboard().statusText, "SENDING Sim 3-003 ...");
    WindowTest::saveSnapshot (rig.keyboard(), "send_status_line");

    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return rig.keyboard().statusText == MainComp::onLineText; }));
    EXPECT_EQ (rig.synth.getEditBuffer(), edited);
}

TEST (Transfers, SendWithoutAnOutputSaysSoAndSendsNothing)
{
    BankRig rig;
    rig.open();
    rig.settleScreen();
    rig.model().ports->closePort (MidiDirection::output, rig.model().ports->outputIndex);
    rig.forgetSent();

    rig.menuAnswers = { 1 };
    rig.click (rig.actionButton ("SEND"));
    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return ! rig.boxes.empty(); }));
    EXPECT_EQ (rig.boxes[0].title, "Send");
    EXPECT_TRUE (rig.boxes[0].message.contains ("No MIDI output is open"));
    rig.settle();
    EXPECT_TRUE (rig.sent().empty());
    EXPECT_FALSE (rig.keyboard().statusText.startsWith ("SENDING"));
}

// The host closes the editor while a SEND is still on its way: the program
// still goes out whole, and the next window takes the report quietly.
TEST (Transfers, ClosingTheEditorWhileASendIsOnItsWay)
{
    BankRig rig;
    rig.open();
    rig.settleScreen();
    rig.midi.wedgeOutputs (true);
    rig.menuAnswers = { 1 };
    rig.click (rig.actionButton ("SEND"));
    const bool handedOver = WindowTest::pumpUntil ([&] { return rig.main().programsOnTheirWay == 1; });

    rig.close();
    rig.midi.wedgeOutputs (false);
    ASSERT_TRUE (handedOver);
    rig.settle();
    EXPECT_EQ (rig.synth.getEditBuffer(), rig.editBufferBytes());

    rig.open();
    rig.settleScreen();
    EXPECT_EQ (rig.main().programsOnTheirWay, 0);
    EXPECT_EQ (rig.keyboard().statusText, MainComp::onLineText);
}
