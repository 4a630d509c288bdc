/*
 * Exercises Bank_Program, a flat block of 1024-byte program slots kept beside a separate current
 * program, together with BankFolder's filling, factory loading and the factory image the banks are
 * cut from. Most tests first fill a bank with BankFolder::fillBank, after which slots read "Basic
 * Program", and then check what the accessors read back. Two helpers build the inputs.
 * namedProgram gives a DSI_Program's bytes with only the name set. programDumpOf wraps such bytes
 * in the 1178-byte dump layout that importSysexBank reads.
 */
#include "BankFolder.h"
#include "DSI_Program.h"
#include <gtest/gtest.h>

namespace
{
// Builds one dump of 6 + 1172 = 1178 bytes: a fixed header whose last byte is `slot`, then the
// edit-buffer dump's bytes from its fifth byte on. The import tests append exactly 1178 bytes per
// dump, so this length sets their stride.
juce::MemoryBlock programDumpOf (const juce::MemoryBlock& program, int slot)
{
    const auto editDump = DSI_Program::makeEditBufferDump (program);
    const juce::uint8 header[] = { 0xf0, 0x01, 0x2b, 0x02, 0x00, (juce::uint8) slot };
    juce::MemoryBlock dump (header, sizeof (header));
    dump.append (static_cast<const char*> (editDump.getData()) + 4, 1172);
    return dump;
}

// Only the name differs from a fresh DSI_Program, so the import and store tests can tell slots
// apart by getProgramName alone.
juce::MemoryBlock namedProgram (const juce::String& name)
{
    DSI_Program program;
    program.setName (name);
    return program.data;
}
}

// An empty bank has no slot bytes, yet reads of slot 0 or 5 still answer: an empty name, category
// 0, "NOR" mode text and a zeroed 1024-byte block, while getProgramData gives nothing.
TEST (Bank_Program, ANewBankIsEmpty)
{
    Bank_Program bank ("User Bank 1");
    EXPECT_EQ (bank.data.getSize(), 0u);
    EXPECT_EQ (bank.currentProgram, juce::MemoryBlock (1024, true));
    EXPECT_EQ (bank.getProgramName (5), "");
    EXPECT_EQ (bank.getAbModeText (5), "NOR");
    EXPECT_EQ (bank.getProgramCategory (5), 0);
    EXPECT_EQ (bank.getArpIndicator (5), "");
    EXPECT_EQ (bank.getProgramData (0).getSize(), 0u);
    EXPECT_EQ (bank.getProgramBlock (0), juce::MemoryBlock (1024, true));
}

TEST (Bank_Program, FillWithDefaultPrograms)
{
    Bank_Program bank ("User Bank 2");
    BankFolder::fillBank (bank, false);
    // bankBytes is 99 slots of 1024 bytes, 101376, which the factory image offsets in
    // FactoryImageLayout confirm.
    ASSERT_EQ (bank.data.getSize(), Bank_Program::bankBytes);
    EXPECT_EQ (bank.getProgramName (98), "Basic Program");
    EXPECT_EQ (bank.currentProgram, BankFolder::defaultProgram());
    EXPECT_EQ (bank.getAbModeText (0), "A + B");

    // makeProgramDump gives 1176 bytes, two fewer than programDumpOf's 1178.
    const auto dump = bank.makeProgramDump (42);
    ASSERT_EQ (dump.getSize(), 1176u);
    EXPECT_EQ ((juce::uint8) dump[3], 0x03);
}

TEST (Bank_Program, NamesAreTrimmedForSlotsButNotForTheCurrentProgram)
{
    Bank_Program bank ("Program Bank");
    BankFolder::fillBank (bank, false);
    bank.renameProgram (3, "Lead");
    EXPECT_EQ (bank.getProgramName (3), "Lead");

    bank.setCurrentProgram (*std::make_unique<juce::MemoryBlock> (bank.getProgramBlock (3)));
    // getProgramName trims the 16-character name field, but getCurrentProgramName keeps the
    // padding: "Lead" followed by twelve spaces.
    EXPECT_EQ (bank.getCurrentProgramName(), "Lead            ");
}

TEST (Bank_Program, ArpIndicatorAndAbModeText)
{
    Bank_Program bank ("User Bank 1");
    BankFolder::fillBank (bank, false);

    // Byte 425 at 2 gives "A | B", while 7, above the 2 that every factory slot stays within (see
    // FactoryImageLayout), gives no text. The arp indicator is read from bytes 296 and 808.
    auto program = bank.getProgramBlock (0);
    program[296] = 0;
    program[808] = 1;
    program[425] = 2;
    bank.setProgramBytes (0, program);
    EXPECT_EQ (bank.getArpIndicator (0), "(A)");
    EXPECT_EQ (bank.getAbModeText (0), "A | B");

    program[808] = 0;
    program[425] = 7;
    bank.setProgramBytes (0, program);
    EXPECT_EQ (bank.getArpIndicator (0), "");
    EXPECT_EQ (bank.getAbModeText (0), "");

    // 300 bytes just reach offset 296, so even a short current program carries the byte the
    // indicator reads.
    juce::MemoryBlock shortCurrent (300, true);
    shortCurrent[296] = 1;
    bank.setCurrentProgram (shortCurrent);   // padded to 1024
    EXPECT_EQ (bank.getCurrentArpIndicator(), "(A)");
}

TEST (Bank_Program, ImportSysexBank)
{
    Bank_Program bank ("User Bank 1");
    BankFolder::fillBank (bank, false);
    const auto original = bank.data;

    // Three dumps change slots 0..2 only; the bank and program bytes are ignored.
    juce::MemoryBlock three;
    // Each dump names slot 50, yet they land in slots 0, 1 and 2: the import places each dump by
    // its position in the block.
    for (int k = 0; k < 3; ++k)
        three.append (programDumpOf (namedProgram ("Imported " + juce::String (k)), 50).getData(), 1178);
    bank.importSysexBank (three);
    // importSysexBank empties the block it is given, so each later case builds a fresh one.
    EXPECT_EQ (three.getSize(), 0u);
    EXPECT_EQ (bank.getProgramName (0), "Imported 0");
    EXPECT_EQ (bank.getProgramName (2), "Imported 2");
    EXPECT_EQ (bank.getProgramName (3), "Basic Program");
    EXPECT_EQ (bank.data.getSize(), Bank_Program::bankBytes);

    // A block shorter than one dump changes nothing.
    const auto before = bank.data;
    // One byte short of a single 1178-byte dump: no slot is written and the bank keeps its size.
    juce::MemoryBlock tooShort (1177, true);
    bank.importSysexBank (tooShort);
    EXPECT_EQ (bank.data, before);

    // 99 dumps replace the whole bank; past 99 the extra dumps are dropped.
    juce::MemoryBlock many;
    // Of 101 dumps, slots 0 to 98 take the first 99 and the last two are dropped. The import
    // leaves the current program as it was.
    for (int k = 0; k < 101; ++k)
        many.append (programDumpOf (namedProgram ("Full " + juce::String (k)), k).getData(), 1178);
    bank.importSysexBank (many);
    EXPECT_EQ (bank.data.getSize(), Bank_Program::bankBytes);
    EXPECT_EQ (bank.getProgramName (0), "Full 0");
    EXPECT_EQ (bank.getProgramName (98), "Full 98");
    EXPECT_EQ (bank.currentProgram, BankFolder::defaultProgram());
}

TEST (Bank_Program, WritesPastTheEndAppend)
{
    Bank_Program bank ("scratch");
    const auto program = namedProgram ("First");
    bank.setProgramBytes (5, program);   // data is empty: lands at the end
    EXPECT_EQ (bank.data.getSize(), 1024u);
    EXPECT_EQ (bank.getProgramName (0), "First");

    // Slot 0 exists now, so the category write lands in the program that was just appended.
    bank.setProgramCategory (0, 12);
    EXPECT_EQ (bank.getProgramCategory (0), 12);
}

TEST (Bank_Program, StoreCurrentProgramAndSetBoth)
{
    Bank_Program bank ("Program Bank");
    BankFolder::fillBank (bank, false);
    auto lead = namedProgram ("Both");
    // One block sets both slot 7 and the current program, and the call leaves `lead` empty.
    bank.setProgramAndCurrent (7, lead);
    EXPECT_EQ (lead.getSize(), 0u);
    EXPECT_EQ (bank.getProgramName (7), "Both");
    EXPECT_EQ (bank.getCurrentProgramName().trimEnd(), "Both");

    // Copies the current program into slot 8 and returns its 1024 bytes.
    const auto stored = bank.storeCurrentProgram (8);
    EXPECT_EQ (stored.getSize(), 1024u);
    EXPECT_EQ (bank.getProgramName (8), "Both");
}

TEST (BankFolder, FactoryImageLayout)
{
    const auto image = BankFolder::factoryImage();
    // Expected layout: a 13-byte marker, then four banks of bankBytes (13 + 4 × 101376 = 405517),
    // then the closing marker. A second marker follows at 405530, then 320 zero bytes up to
    // 405863, then its closing marker.
    ASSERT_EQ (image.getSize(), BankFolder::factoryImageSize);
    const auto* bytes = static_cast<const char*> (image.getData());
    EXPECT_EQ (juce::String (bytes, 13), "Proph12 Data>");
    EXPECT_EQ (juce::String (bytes + 405517, 13), "<Proph12 Data");
    EXPECT_EQ (juce::String (bytes + 405530, 13), "Proph12pList>");
    EXPECT_EQ (juce::String (bytes + 405863, 13), "<Proph12pList");
    for (size_t i = 405543; i < 405863; ++i)
        ASSERT_EQ (bytes[i], 0);

    for (int n = 0; n < 4; ++n)
    {
        Bank_Program bank ("Factory Bank");
        BankFolder::loadFactoryBank (bank, n);
        ASSERT_EQ (bank.data.getSize(), Bank_Program::bankBytes);
        // Bank n is cut from offset 13 + n × bankBytes, so bank 2 starts at 13 + 202752 = 202765.
        EXPECT_EQ (0, memcmp (bank.data.getData(), bytes + 13 + (size_t) n * Bank_Program::bankBytes, Bank_Program::bankBytes));

        for (int slot = 0; slot < 99; ++slot)
        {
            EXPECT_LE (bank.getProgramByte (slot, 425), 2);
            EXPECT_LE (bank.getProgramByte (slot, 426), 25);
        }
    }

    Bank_Program fromImage ("cache");
    // Cuts bank 2 out of a whole image exactly as loadFactoryBank does. An image of 1000 bytes,
    // too short for any bank, leaves the bank empty.
    fromImage.loadFromCacheImage (2, image);
    Bank_Program direct ("direct");
    BankFolder::loadFactoryBank (direct, 2);
    EXPECT_EQ (fromImage.data, direct.data);

    Bank_Program untouched ("short image");
    untouched.loadFromCacheImage (3, juce::MemoryBlock (1000, true));
    EXPECT_EQ (untouched.data.getSize(), 0u);
}
