/*
 * Drives each popup menu of the main window through BankRig. A test queues the item ids it wants
 * in menuAnswers, then clicks a display zone, grid row, panel button or action button. It reads
 * back the recorded menus, whose describeMenu lines show ids, separators, ticks and submenu
 * headers. Each recorded menu also keeps the component it was shown against, and some are saved as
 * pictures. The tests then check the model, the file chooser requests, the files written and the
 * messages the simulated synthesizer received. Recorded menus pile up within a test, so each wait
 * counts the total so far.
 */
#include "BankRig.h"

#include "BankFolder.h"
#include "DSI_Program.h"
#include "EditorPanel.h"
#include "LCD_Comp.h"
#include "MenuSnapshot.h"
#include "ParDes.h"
#include "QmsLabel.h"

// Every popup menu of the main window in the real window: its items, ids,
// submenus and ticks as the user sees them (each saved as a picture), and
// what each item does to the model, the files and the synthesizer.
namespace
{
using Bytes = BankRig::Bytes;
using Lines = std::vector<std::string>;

// Holds the model's lock while reading the name from synthBanks, as the other reads of synthBanks
// in these tests do.
std::string nameOf (MidiCntrState& m, int bank, int slot)
{
    const juce::ScopedLock sl (m.lock);
    return m.synthBanks[bank]->getProgramName (slot).toStdString();
}

std::string editBufferName (MidiCntrState& m)
{
    const juce::ScopedLock sl (m.lock);
    return m.programBank->getCurrentProgramName().toStdString();
}

// A click on a zone of the page's program display.
void clickDisplayZone (BankRig& rig, int zone)
{
    BankRig::clickZone (rig.page().getProgramDisplay(), zone);
}

// rig.menus keeps every menu shown since the rig was opened, so count is the running total: the
// second menu of a test waits for 2.
bool waitForMenus (BankRig& rig, size_t count)
{
    return WindowTest::pumpUntil ([&] { return rig.menus.size() >= count; });
}

// Copies the block's bytes into a Bytes vector so they compare directly with the rig's expected
// byte sequences.
Bytes bytesOf (const juce::MemoryBlock& block)
{
    const auto* p = static_cast<const juce::uint8*> (block.getData());
    return Bytes (p, p + block.getSize());
}

Bytes readFile (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return bytesOf (block);
}

// Every picture name gets the bank_menu_ prefix.
void saveMenuPicture (BankRig& rig, const juce::PopupMenu& menu, const juce::String& name)
{
    MenuSnapshot::save (menu, "bank_menu_" + name, rig.main());
}
}

TEST (Menus, ProgramSelectListsTheCurrentBankAndTicksOnlyAUserBank)
{
    BankRig rig;
    rig.open();
    auto& m = rig.model();
    // Programs are numbered 99 per bank across all banks: 5 * 99 + 12 = 507 addresses bank index
    // 5, slot index 12.
    m.selectProgram (5 * 99 + 12, false, false);   // F2, program 13
    rig.settleScreen();
    rig.forgetSent();

    rig.menuAnswers = { 100001 };   // "User Bank 2"
    // lcdSlotZone opens the program select menu, which is shown at the mouse.
    clickDisplayZone (rig, lcdSlotZone);
    ASSERT_TRUE (waitForMenus (rig, 1));
    rig.settleScreen();

    const auto lines = describeMenu (rig.menus[0].menu);
    // Four user bank items, one separator and the 99 programs of the current bank: 104 lines.
    ASSERT_EQ (lines.size(), 4u + 1u + 99u);
    EXPECT_EQ (Lines (lines.begin(), lines.begin() + 5),
               (Lines { "100000 User Bank 1", "100001 User Bank 2", "100002 User Bank 3", "100003 User Bank 4", "---" }))
        << "a factory bank is current: no bank is ticked";
    // Program items use id 1000 + slot, so slot 0 is 1000 and slot 98 is 1098; their names come
    // from bank 5, the current one.
    EXPECT_EQ (lines[5], "1000 " + nameOf (m, 5, 0));
    EXPECT_EQ (lines[103], "1098 " + nameOf (m, 5, 98));
    EXPECT_EQ (rig.menus[0].target, nullptr) << "at the mouse";

    // Choosing a bank keeps the program index: the bank becomes 1 and the program stays 12.
    EXPECT_EQ (m.currentBank, 1);
    EXPECT_EQ (m.currentProgram, 12) << "the same program number in the chosen bank";
    const auto sent = rig.channelMessages();
    // A MIDI bank select (controller 32, value 1) and a program change to 12, both on channel 1 as
    // the status bytes 0xb0 and 0xc0 show.
    EXPECT_NE (std::find (sent.begin(), sent.end(), Bytes { 0xb0, 32, 1 }), sent.end());
    EXPECT_NE (std::find (sent.begin(), sent.end(), Bytes { 0xc0, 12 }), sent.end());

    // A user bank current is ticked; choosing a program selects it in that bank.
    rig.menuAnswers = { 1040 };
    // 1040 is slot 40 of the current bank, which is now User Bank 2.
    clickDisplayZone (rig, lcdSlotZone);
    ASSERT_TRUE (waitForMenus (rig, 2));
    // Entry 1 of the description is the User Bank 2 item, ticked now that a user bank is current.
    EXPECT_EQ (describeMenu (rig.menus[1].menu)[1], "[x] 100001 User Bank 2");
    saveMenuPicture (rig, rig.menus[1].menu, "program_select");
    EXPECT_EQ (m.currentBank, 1);
    EXPECT_EQ (m.currentProgram, 40);
}

TEST (Menus, TheEditBuffersCategoryChangesThatByteOnlyAndShowsOnTheDisplay)
{
    BankRig rig;
    rig.open();
    rig.settleScreen();
    const auto before = rig.editBufferBytes();

    rig.menuAnswers = { 9 };   // "Soft Bass"
    clickDisplayZone (rig, lcdCategoryZone);
    ASSERT_TRUE (waitForMenus (rig, 1));
    rig.settleScreen();
    ASSERT_TRUE (rig.drainScreen());

    const auto lines = describeMenu (rig.menus[0].menu);
    // 26 category items, with ids starting at 1.
    ASSERT_EQ (lines.size(), 26u);
    // Item ids are one-based while ParDes::categoryName takes a zero-based index, so id 1 names
    // category 0.
    EXPECT_EQ (lines[0], "1 " + ParDes::categoryName (0).toStdString());
    EXPECT_EQ (lines[8], "9 Soft Bass");
    saveMenuPicture (rig, rig.menus[0].menu, "category");

    auto after = rig.editBufferBytes();
    // Id 9 stores 8, the zero-based category, into byte 426 of the edit buffer.
    EXPECT_EQ (after[426], 8);
    // Restoring byte 426 from before lets one comparison show that all other bytes are unchanged.
    after[426] = before[426];
    EXPECT_EQ (after, before) << "no other byte changed";
    EXPECT_EQ (rig.page().getProgramDisplay().categoryName, "Soft Bass");
}

TEST (Menus, CopyOnOneSlotAndPasteOnAnotherCopiesTheProgram)
{
    BankRig rig;
    rig.open();
    auto& m = rig.model();
    rig.openBankPanel();
    // Taken before any paste, so the later check on slot 7 compares with the name slot 3 had.
    const auto copied = nameOf (m, 0, 3);

    // Before any copy the paste item has no name and does nothing.
    rig.menuAnswers = { 2 };
    // Row 1 is slot index 1 of U1; its menu offers copy, paste, save and load for that slot.
    rig.clickRow (rig.grid(), 1, 100.0f, true);
    rig.settleScreen();
    ASSERT_EQ (rig.menus.size(), 1u);
    // Before any copy the paste item's name is empty, which leaves only a trailing space.
    EXPECT_EQ (describeMenu (rig.menus[0].menu),
               (Lines { "1 Copy Program: " + nameOf (m, 0, 1), "2 Paste ", "---", "3 Save " + nameOf (m, 0, 1),
                        "4 Load Program " }));

    rig.menuAnswers = { 1 };
    // Id 1 on row 3 copies slot 3 and sets copyValid.
    rig.clickRow (rig.grid(), 3, 100.0f, true);
    rig.settleScreen();
    EXPECT_TRUE (rig.main().copyValid);

    rig.menuAnswers = { 2 };
    // Id 2 on row 7 pastes the copy into slot 7; this is the third menu of the test.
    rig.clickRow (rig.grid(), 7, 100.0f, true);
    rig.settleScreen();
    ASSERT_EQ (rig.menus.size(), 3u);
    EXPECT_EQ (describeMenu (rig.menus[2].menu)[1], "2 Paste " + juce::String (copied).paddedRight (' ', 16).toStdString())
        << "the copy's 16-character name";
    saveMenuPicture (rig, rig.menus[2].menu, "bank_slot");

    // Slot 7 now holds slot 3's bytes exactly, name included.
    EXPECT_EQ (rig.modelBank (0)[7], rig.modelBank (0)[3]);
    EXPECT_EQ (nameOf (m, 0, 7), copied);
    ASSERT_TRUE (rig.drainScreen());
    // The grid numbers programs from 1, so slot 0 of U1 shows as U1 P 1.
    EXPECT_EQ (rig.grid().getSlotText (0), "U1 P 1") << "the grid was filled again";
}

TEST (Menus, PresetsFillAUserBankFromTheFactoryImageOrWithInitProgramsAndDoNothingInCategoryMode)
{
    BankRig rig;
    rig.open();
    auto& m = rig.model();
    rig.openBankPanel();

    // "User Bank 2" of "Load Factory Presets to": factory bank 2 into user bank 2.
    Bank_Program expected ("expected");
    // Factory bank index 1 is Factory Bank 2, which item 101 should copy into user bank index 1.
    BankFolder::loadFactoryBank (expected, 1);
    {
        const juce::ScopedLock sl (m.lock);
        // Renaming slot 0 first means the equality check below can pass only if the load overwrote
        // the bank.
        m.synthBanks[1]->renameProgram (0, "Changed");
    }

    // Load Factory Presets to items use id 100 + user bank index, so 101 is User Bank 2.
    rig.menuAnswers = { 101 };
    rig.click (*rig.bankPanel().presetsButton);
    ASSERT_TRUE (waitForMenus (rig, 1));
    // Gives the load started from the menu time to run before the bank is compared.
    WindowTest::pump (40);

    EXPECT_EQ (describeMenu (rig.menus[0].menu),
               (Lines { "> Load Factory Presets to", "  100 User Bank 1", "  101 User Bank 2", "  102 User Bank 3",
                        "  103 User Bank 4", "---", "99 Initialize User Program Bank 1" }));
    // This menu is anchored to the presets button rather than shown at the mouse.
    EXPECT_EQ (rig.menus[0].target, rig.bankPanel().presetsButton.get());
    saveMenuPicture (rig, rig.menus[0].menu, "presets");
    {
        const juce::ScopedLock sl (m.lock);
        EXPECT_TRUE (m.synthBanks[1]->data == expected.data) << "into the user bank the item names";
    }

    // Initialise the current bank (U1).
    rig.menuAnswers = { 99 };
    // Id 99 initialises the current bank, U1, so every slot becomes the default program.
    rig.click (*rig.bankPanel().presetsButton);
    ASSERT_TRUE (waitForMenus (rig, 2));
    WindowTest::pump (40);
    const auto init = bytesOf (BankFolder::defaultProgram());

    for (const auto& program : rig.modelBank (0))
        ASSERT_EQ (program, init);

    EXPECT_EQ (rig.grid().getSlotText (0), "U1 P 1");

    // A factory bank is current: no initialise item.
    rig.click (*rig.bankPanel().bankTabs[6]);
    // Waits for tab 6 to make factory bank index 6 current.
    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return m.currentBank == 6; }));
    rig.click (*rig.bankPanel().presetsButton);
    ASSERT_TRUE (waitForMenus (rig, 3));
    // Only the submenu header and its four items remain: no separator and no initialise item.
    EXPECT_EQ (describeMenu (rig.menus[2].menu).size(), 5u);

    // In category mode the button does nothing.
    rig.click (*rig.bankPanel().categoryButtons[2]);
    // With a category button pressed, the presets button opens no menu, so the count stays at 3.
    rig.click (*rig.bankPanel().presetsButton);
    WindowTest::pump (100);
    EXPECT_EQ (rig.menus.size(), 3u);
}

TEST (Menus, TheBankFileMenuSavesABankAsDumpsAndLoadsOneBackByteForByte)
{
    BankRig rig;
    rig.open();
    auto& m = rig.model();
    rig.openBankPanel();
    const auto folder = rig.settings.root();

    // Save U2 as 99 ProgramDumps naming bank 1 and their slots.
    const auto bankFile = folder.getChildFile ("saved bank");
    // The chooser answers with this file, which has no extension; the save adds .p12b.
    rig.chooserAnswers = { bankFile };
    // Save items use id 200 + bank index and load items 100 + bank index, so 201 saves U2.
    rig.menuAnswers = { 201 };
    rig.click (*rig.bankPanel().fileButton);
    ASSERT_TRUE (waitForMenus (rig, 1));

    EXPECT_EQ (describeMenu (rig.menus[0].menu),
               (Lines { "100 Load Program Bank To Bank U1", "101 Load Program Bank To Bank U2",
                        "102 Load Program Bank To Bank U3", "103 Load Program Bank To Bank U4", "---",
                        "200 Save Program Bank U1", "201 Save Program Bank U2", "202 Save Program Bank U3",
                        "203 Save Program Bank U4" }));
    saveMenuPicture (rig, rig.menus[0].menu, "bank_file");

    ASSERT_EQ (rig.chooserRequests.size(), 1u);
    EXPECT_TRUE (rig.chooserRequests[0].forSaving);
    EXPECT_EQ (rig.chooserRequests[0].title, "Save Prophet 12 Program Bank");
    // The chooser opens on a file named after the bank.
    EXPECT_EQ (rig.chooserRequests[0].initialLocation.getFileName(), "User Bank 2.p12b");

    const auto written = folder.getChildFile ("saved bank.p12b");
    const auto bytes = readFile (written);
    // One 1178-byte ProgramDump per slot, 99 slots.
    ASSERT_EQ (bytes.size(), 99u * 1178u);

    for (int slot = 0; slot < 99; ++slot)
    {
        // Slot n occupies bytes n * 1178 up to (n + 1) * 1178; slot 2, for example, spans 2356 to
        // 3534.
        const Bytes dump (bytes.begin() + slot * 1178, bytes.begin() + (slot + 1) * 1178);
        // Each dump names bank index 1 and its own slot, and carries that slot's program.
        ASSERT_EQ (dump, SimulatedProphet12::makeProgramDump (0x2b, 1, slot, rig.modelBank (1)[(size_t) slot])) << slot;
    }

    EXPECT_TRUE (folder.findChildFiles (juce::File::findFiles, false, "*.tmp*").isEmpty()) << "no temporary file left";

    // Loading it into U4 gives U4 the same programs, byte for byte.
    rig.chooserAnswers = { written };
    // 103 loads the saved file into U4.
    rig.menuAnswers = { 103 };
    rig.click (*rig.bankPanel().fileButton);
    ASSERT_TRUE (waitForMenus (rig, 2));
    EXPECT_EQ (rig.modelBank (3), rig.modelBank (1));

    // A file of 40 dumps replaces slots 0..39 of U3 and leaves the others.
    const auto beforeU3 = rig.modelBank (2);
    juce::MemoryBlock forty;

    for (int slot = 0; slot < 40; ++slot)
    {
        // These dumps name bank 7 and carry makeProgram (7, slot), yet they land in U3, the bank
        // the menu item names.
        const auto dump = SimulatedProphet12::makeProgramDump (0x2b, 7, slot, SimulatedProphet12::makeProgram (7, slot));
        forty.append (dump.data(), dump.size());
    }

    const auto fortyFile = folder.getChildFile ("forty.syx");
    ASSERT_TRUE (fortyFile.replaceWithData (forty.getData(), forty.getSize()));
    rig.chooserAnswers = { fortyFile };
    rig.menuAnswers = { 102 };
    rig.click (*rig.bankPanel().fileButton);
    ASSERT_TRUE (waitForMenus (rig, 3));

    const auto afterU3 = rig.modelBank (2);
    for (int slot = 0; slot < 99; ++slot)
        ASSERT_EQ (afterU3[(size_t) slot], slot < 40 ? SimulatedProphet12::makeProgram (7, slot) : beforeU3[(size_t) slot]) << slot;

    EXPECT_EQ (m.currentBank, 0) << "loading changes no selection";
}

TEST (Menus, TheMidiMenuNamesItsBanksAndReceivingFactoryBank3AsksForBank6)
{
    BankRig rig;
    rig.open();
    // 5 * 99 selects slot 0 of bank index 5, Factory Bank 2, which the transmit submenu title
    // names.
    rig.model().selectProgram (5 * 99, false, false);
    rig.openBankPanel();
    // Because the synthesizer does not answer, the receive started from the menu gets no further
    // than its first request.
    rig.synth.setAnswersRequests (false);
    rig.settleScreen();
    rig.forgetSent();

    // Receive items use id 1 + bank index, so 7 is Factory Bank 3, bank index 6.
    rig.menuAnswers = { 7 };
    rig.click (*rig.bankPanel().midiButton);
    ASSERT_TRUE (waitForMenus (rig, 1));
    rig.settle();

    Lines expected { "> Receive Program Bank " };
    const char* names[] { "User Bank 1", "User Bank 2", "User Bank 3", "User Bank 4",
                          "Factory Bank 1", "Factory Bank 2", "Factory Bank 3", "Factory Bank 4" };

    for (int bank = 0; bank < 8; ++bank)
        expected.push_back ("  " + std::to_string (1 + bank) + " " + names[bank]);

    expected.insert (expected.end(), { "200 Receive All User Banks", "250 Receive All Factory Banks", "---",
                                       "> Transmit Program Factory Bank 2 to:" });

    for (int bank = 0; bank < 8; ++bank)
        expected.push_back ("  " + std::to_string (100 + bank) + " " + names[bank]);

    expected.insert (expected.end(), { "300 Transmit All User Banks", "350 Transmit All Factory Banks" });
    EXPECT_EQ (describeMenu (rig.menus[0].menu), expected);
    EXPECT_EQ (rig.menus[0].target, rig.bankPanel().midiButton.get());
    saveMenuPicture (rig, rig.menus[0].menu, "midi");

    // Exactly one sysex message reached the synthesizer: the request for the chosen bank.
    EXPECT_EQ (rig.synth.getReceivedSysex(), (std::vector<Bytes> { { 0xf0, 0x01, 0x2b, 0x05, 0x06, 0x00, 0xf7 } }));
    // transferKind 0 records the kind of the receive that is still waiting for its answer.
    EXPECT_EQ (rig.model().transferKind, 0);

    if (rig.main().progressPanel != nullptr)   // a slow machine's pictures may outlast the receive's patience
        rig.click (*rig.main().progressPanel->cancelButton);
}

TEST (Menus, EditCopiesAndPastesTheEditBufferAndScrollsToSections)
{
    BankRig rig;
    rig.open();
    rig.settleScreen();
    auto& m = rig.model();
    const auto original = rig.editBufferBytes();
    // The copy item's label shows this edit buffer name.
    const auto name = editBufferName (m);

    // Id 1 copies the edit buffer.
    rig.menuAnswers = { 1 };
    rig.click (rig.actionButton ("EDIT"));
    ASSERT_TRUE (waitForMenus (rig, 1));

    // Voice Parameters items use id 100 + the section key number shown in brackets.
    Lines expected { "1 Copy Program: " + name, "2 Paste ", "---", "> Voice Parameters ",
                     "  101 OSCILLATORS            [1] ", "  102 CHARACTER                [2] ",
                     "  103 VCA / LPF / HPF           [3] ", "  104 HPF / FEEDBACK           [4] ",
                     "  105 VCA                           [5] ", "  106 FEEDBACK  / DELAY      [6] ",
                     "  107 LFO                            [7] ", "  108 MODS                        [8] ",
                     "  109 ARP / SLIDERS            [9] " };
    EXPECT_EQ (describeMenu (rig.menus[0].menu), expected);
    EXPECT_EQ (rig.menus[0].target, &rig.actionButton ("EDIT"));
    EXPECT_TRUE (rig.main().copyValid);

    // Change the edit buffer, then paste the copy back.
    m.storeProgram (false, 0, 0, juce::MemoryBlock (SimulatedProphet12::makeProgram (3, 3).data(), 1024));
    rig.menuAnswers = { 2 };
    rig.click (rig.actionButton ("EDIT"));
    ASSERT_TRUE (waitForMenus (rig, 2));
    // The expected paste label is the copy's name as DSI_Program reads it from the original bytes.
    DSI_Program copy;
    copy.replaceData (juce::MemoryBlock (original.data(), original.size()));
    EXPECT_EQ (describeMenu (rig.menus[1].menu)[1], "2 Paste " + copy.getName().toStdString())
        << "the copy's name as a program reads it (bytes below 32 read as A)";
    saveMenuPicture (rig, rig.menus[1].menu, "edit");
    // Id 2 pasted the copy back, so the edit buffer equals the bytes taken before.
    EXPECT_EQ (rig.editBufferBytes(), original);

    rig.menuAnswers = { 108 };
    rig.click (rig.actionButton ("EDIT"));
    ASSERT_TRUE (waitForMenus (rig, 3));
    EXPECT_EQ (rig.section (11).getX(), 0) << "[8] scrolls to the modulation section";

    rig.menuAnswers = { 109 };
    rig.click (rig.actionButton ("EDIT"));
    ASSERT_TRUE (waitForMenus (rig, 4));
    EXPECT_TRUE (rig.section (14).isVisible()) << "[9] to the arpeggiator";
}

TEST (Menus, FileLoadsAProgramIntoTheEditBufferSavesItAsADumpAndOpensAbout)
{
    BankRig rig;
    rig.open();
    rig.settleScreen();
    auto& m = rig.model();
    const auto folder = rig.settings.root();

    // Load: a ProgramDump with text before it; nothing goes to the synthesizer.
    const auto program = SimulatedProphet12::makeProgram (6, 6);
    // Five text bytes ahead of the dump check that loading finds a dump that does not start the
    // file.
    auto fileBytes = Bytes { 'h', 'e', 'l', 'l', 'o' };
    const auto dump = SimulatedProphet12::makeProgramDump (0x2b, 6, 6, program);
    fileBytes.insert (fileBytes.end(), dump.begin(), dump.end());
    const auto programFile = folder.getChildFile ("one.p12p");
    ASSERT_TRUE (programFile.replaceWithData (fileBytes.data(), fileBytes.size()));
    // Clears the record so that the checks after the load see only what the load sent.
    rig.forgetSent();

    rig.chooserAnswers = { programFile };
    rig.menuAnswers = { 1 };
    rig.click (rig.actionButton ("FILE"));
    ASSERT_TRUE (waitForMenus (rig, 1));
    rig.settleScreen();

    EXPECT_EQ (rig.editBufferBytes(), program);
    EXPECT_TRUE (rig.synth.getReceivedSysex().empty());
    EXPECT_TRUE (rig.channelMessages().empty());

    // Save: one EditBufferDump, which loads back as the same program.
    const auto name = editBufferName (m);
    // Answered without an extension; the save writes again.p12p.
    rig.chooserAnswers = { folder.getChildFile ("again") };
    rig.menuAnswers = { 2 };
    rig.click (rig.actionButton ("FILE"));
    ASSERT_TRUE (waitForMenus (rig, 2));

    EXPECT_EQ (describeMenu (rig.menus[1].menu), (Lines { "1 Load Single Program", "2 Save " + name, "---", "3 About" }));
    saveMenuPicture (rig, rig.menus[1].menu, "file");
    EXPECT_EQ (rig.chooserRequests.back().title, "Save Prophet 12 Program");
    // The chooser opens on the trimmed edit buffer name, made into a legal file name, plus .p12p.
    EXPECT_EQ (rig.chooserRequests.back().initialLocation.getFileName(),
               juce::File::createLegalFileName (juce::String (name).trim()) + ".p12p");

    const auto saved = readFile (folder.getChildFile ("again.p12p"));
    EXPECT_EQ (saved, SimulatedProphet12::makeEditBufferDump (0x2b, program));

    // Replaces the edit buffer, so reloading the saved file has to bring the program back.
    m.storeProgram (false, 0, 0, juce::MemoryBlock (SimulatedProphet12::makeProgram (0, 1).data(), 1024));
    rig.chooserAnswers = { folder.getChildFile ("again.p12p") };
    rig.menuAnswers = { 1 };
    rig.click (rig.actionButton ("FILE"));
    ASSERT_TRUE (waitForMenus (rig, 3));
    EXPECT_EQ (rig.editBufferBytes(), program);

    // About.
    rig.menuAnswers = { 3 };
    rig.click (rig.actionButton ("FILE"));
    ASSERT_TRUE (waitForMenus (rig, 4));
    EXPECT_TRUE (rig.main().aboutShown);
    rig.main().showAbout (false);
}

TEST (Menus, TheBankSlotMenuSavesAProgramDumpNamingItsSlotAndLoadsAProgramIntoTheSlot)
{
    BankRig rig;
    rig.open();
    rig.openBankPanel();
    const auto folder = rig.settings.root();
    // Slot 4's name gives the default file name when that slot is saved.
    const auto slotName = nameOf (rig.model(), 0, 4);

    rig.chooserAnswers = { folder.getChildFile ("slot") };
    // Id 3 on row 4 saves slot 4 as a ProgramDump naming bank 0 and slot 4.
    rig.menuAnswers = { 3 };
    rig.clickRow (rig.grid(), 4, 100.0f, true);
    rig.settleScreen();

    EXPECT_EQ (rig.chooserRequests.back().initialLocation.getFileName(),
               juce::File::createLegalFileName (slotName) + ".p12p");
    const auto saved = readFile (folder.getChildFile ("slot.p12p"));
    EXPECT_EQ (saved, SimulatedProphet12::makeProgramDump (0x2b, 0, 4, rig.modelBank (0)[4]));

    // Load it into slot 9: the same program, byte for byte.
    rig.chooserAnswers = { folder.getChildFile ("slot.p12p") };
    // Id 4 on row 9 loads the saved file into slot 9.
    rig.menuAnswers = { 4 };
    rig.clickRow (rig.grid(), 9, 100.0f, true);
    rig.settleScreen();
    EXPECT_EQ (rig.modelBank (0)[9], rig.modelBank (0)[4]);

    // A cancelled load changes nothing.
    const auto before = rig.modelBank (0);
    rig.menuAnswers = { 4 };
    rig.clickRow (rig.grid(), 10, 100.0f, true);
    rig.settleScreen();
    EXPECT_EQ (rig.modelBank (0), before);
}

TEST (Menus, SendSendsTheEditBufferAsAnEditBufferDumpOrLoadsTheHostsProgram)
{
    BankRig rig;
    rig.open();
    rig.settleScreen();
    auto& m = rig.model();
    ASSERT_EQ (m.getCurrentHostProgram(), 0);   // a first start edits host program 0
    const auto edited = SimulatedProphet12::makeProgram (2, 2);
    // Changes the edit buffer so that it differs from host program 0.
    m.storeProgram (false, 0, 0, juce::MemoryBlock (edited.data(), edited.size()));
    rig.forgetSent();

    // Id 1 sends the edit buffer as an EditBufferDump.
    rig.menuAnswers = { 1 };
    rig.click (rig.actionButton ("SEND"));
    ASSERT_TRUE (waitForMenus (rig, 1));
    rig.settle();

    const juce::String hostName = m.programBank->getProgramName (0);
    EXPECT_EQ (describeMenu (rig.menus[0].menu),
               (Lines { "1 Current Preset: " + editBufferName (m), "2 FX Bank Preset: " + hostName.toStdString() }));
    // Sending the current preset leaves host program 0 selected.
    EXPECT_EQ (m.getCurrentHostProgram(), 0);
    saveMenuPicture (rig, rig.menus[0].menu, "send");
    // Only the EditBufferDump went out, and the synthesizer's edit buffer took it.
    EXPECT_EQ (rig.synth.getReceivedSysex(), (std::vector<Bytes> { SimulatedProphet12::makeEditBufferDump (0x2b, edited) }));
    EXPECT_EQ (rig.synth.getEditBuffer(), edited);

    // Id 2 loads host program 0's slot into the edit buffer.
    rig.menuAnswers = { 2 };
    rig.click (rig.actionButton ("SEND"));
    ASSERT_TRUE (waitForMenus (rig, 2));
    EXPECT_EQ (rig.editBufferBytes(), bytesOf (m.getProgramBankSlot (0)));
}

TEST (Menus, TheChannelMenuSetsTheChannelForEverythingSentAfterwards)
{
    BankRig rig;
    rig.open();
    rig.settleScreen();
    auto& m = rig.model();
    // The app bar's channel label opens the channel menu.
    auto& label = rig.page().getAppBar().getChannelLabel();

    rig.menuAnswers = { 5 };
    rig.click (label);
    ASSERT_TRUE (waitForMenus (rig, 1));

    Lines expected;
    // Id n selects channel n, for n from 1 to 16.
    for (int n = 1; n <= 16; ++n)
        expected.push_back (std::to_string (n) + " Channel " + std::to_string (n));

    EXPECT_EQ (describeMenu (rig.menus[0].menu), expected);
    EXPECT_EQ (rig.menus[0].target, &label);
    saveMenuPicture (rig, rig.menus[0].menu, "channel");

    EXPECT_EQ (m.midiChannel.load(), 5);
    // The channel is also stored in byte 6 of appSettings.
    EXPECT_EQ ((int) (juce::uint8) m.appSettings[6], 5);
    EXPECT_EQ (label.getText(), "Chan: 5");

    rig.forgetSent();
    // Selecting program 3 sends a program change whose status byte is 0xc0 plus channel minus 1,
    // so 0xc4 for channel 5.
    m.selectProgram (3, true, false);
    const auto sent = rig.channelMessages();
    ASSERT_FALSE (sent.empty());
    EXPECT_EQ (sent.back(), (Bytes { 0xc4, 3 })) << "program change on channel 5";
}
