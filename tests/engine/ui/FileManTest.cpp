/*
 * Tests FileMan's file dialogs and SysEx readers against files put into a temporary settings
 * folder. Each dialog code maps to a title and patterns; chooseFile joins the patterns into a
 * filter and asks a chooser that the fixture installs through the static setChooserForTesting
 * hook. readSysexBank keeps only whole program dumps and records them in fileBytes and
 * lastProgram, while readSysexProgram takes the first F0 to F7 message and adds it to
 * programMessages. The load operations run a dialog and then the matching reader; the last test
 * feeds the factory file into a model's bank.
 */
#include "FileMan.h"
#include "MidiCntrState.h"
#include "TempSettingsFolder.h"

#include <gtest/gtest.h>

namespace
{
juce::MemoryBlock text (const char* t) { return juce::MemoryBlock (t, std::strlen (t)); }

// A 1024-byte program with every byte set to fill except the last, which is 0.
juce::MemoryBlock programWithFill (int fill)
{
    juce::MemoryBlock program (1024);
    program.fillWith ((juce::uint8) fill);
    program[1023] = 0;
    return program;
}

// A ProgramDump (F0 01 2B 02 bank program, packed data, F7) of a program.
juce::MemoryBlock programDump (int fill, int bank = 0, int slot = 0)
{
    const juce::uint8 head[] = { 0xf0, 0x01, 0x2b, 0x02, (juce::uint8) bank, (juce::uint8) slot };
    juce::MemoryBlock dump (head, sizeof (head));
    const auto program = programWithFill (fill);
    dump.append (packProgramData (program.getData(), program.getSize()).getData(), (size_t) ProgramLayout::packedSize);
    dump.append ("\xf7", 1);
    return dump;
}

// A zero-filled run of length bytes that starts with F0 and ends with F7, a SysEx frame of any
// length; length must be positive.
juce::MemoryBlock fStartingRun (size_t length)
{
    juce::MemoryBlock run (length, true);
    run[0] = (char) 0xf0;
    run[length - 1] = (char) 0xf7;
    return run;
}

class FileManTest : public SettingsFolderTest
{
protected:
    // The chooser hook is static, so leaving it set would let later tests call a lambda that
    // points at this fixture after it is destroyed.
    void TearDown() override { FileMan::setChooserForTesting ({}); }

    // Writes content to name under the temporary root and returns the file, for the readers and
    // the chooser.
    juce::File put (const char* name, const juce::MemoryBlock& content) const
    {
        const auto file = settings.root().getChildFile (name);
        TempSettingsFolder::put (file, content);
        return file;
    }

    // The chooser answers with `answer` (nullopt = cancel) and records what it was asked.
    void answerChooser (std::optional<juce::File> answer)
    {
        // Captures answer by value and this by pointer, so requests must outlive the hook, which
        // TearDown ensures.
        FileMan::setChooserForTesting ([this, answer] (const FileMan::ChooserRequest& request)
        {
            requests.push_back (request);
            return answer;
        });
    }

    std::vector<FileMan::ChooserRequest> requests;
};
}

//==============================================================================
TEST_F (FileManTest, DialogCodesGiveTheirTitlesAndPatterns)
{
    // Codes 104 to 111 here are save dialogs with one pattern each; load codes 1 and 3 also accept
    // plain .syx files.
    const struct { int code; const char* title; juce::StringArray patterns; } cases[] = {
        { 1,   "Load Single Prophet 12 Program",  { "*.p12p", "*.syx" } },
        { 3,   "Load Prophet 12 Program Bank",    { "*.p12b", "*.syx" } },
        { 4,   "Load Program 12 Library",         { "*.p12l", "*.p12b" } },
        { 6,   "Load Prophet 12 Data",            { ".p_12" } },
        { 10,  "Load FX Preset Bank",             { "*.fxb" } },
        { 11,  "Load FX Preset",                  { "*.fxp" } },
        { 104, "Save Prophet 12 Program Library", { "*.p12l" } },
        { 106, "Save Prophet 12 Data",            { "*.p_12" } },
        { 110, "Save FX Preset Bank",             { "*.fxb" } },
        { 111, "Save FX Preset",                  { "*.fxp" } },
    };

    FileMan files;
    for (const auto& c : cases)
    {
        files.getDialogSpec (c.code);
        EXPECT_EQ (files.dialogTitle, c.title) << c.code;
        EXPECT_EQ (files.dialogPatterns, c.patterns) << c.code;
    }

    for (int unknown : { 8, 9, 12, 100, 107, 112, 0, -1 })
    {
        // Setting code 11 first shows that an unknown code clears the patterns but leaves the
        // previous title in place.
        files.getDialogSpec (11);
        files.getDialogSpec (unknown);
        EXPECT_EQ (files.dialogTitle, "Load FX Preset") << unknown;
        EXPECT_TRUE (files.dialogPatterns.isEmpty()) << unknown;
    }
}

TEST_F (FileManTest, LoadDialogOpensAtTheDefaultFolderAndKeepsThePick)
{
    const auto picked = put ("bank.syx", text ("x"));
    answerChooser (picked);

    FileMan files;
    // Load code 3: the filter is the patterns joined by semicolons, and the load dialog starts
    // from an empty File.
    ASSERT_TRUE (files.chooseFile (FileMan::loadMode, 3));
    EXPECT_EQ (files.chosenPath, picked.getFullPathName());
    ASSERT_EQ (requests.size(), 1u);
    EXPECT_FALSE (requests[0].forSaving);
    EXPECT_EQ (requests[0].title, "Load Prophet 12 Program Bank");
    EXPECT_EQ (requests[0].filter, "*.p12b;*.syx");
    EXPECT_EQ (requests[0].initialLocation, juce::File());
}

TEST_F (FileManTest, CancelOrAnotherModeGivesFalseAndKeepsTheChosenPath)
{
    answerChooser (std::nullopt);
    FileMan files;
    files.chosenPath = "before";
    EXPECT_FALSE (files.chooseFile (FileMan::loadMode, 1));
    // Cancelling a save dialog also returns false; each cancelled dialog still counts as a
    // request.
    EXPECT_FALSE (files.chooseFile (FileMan::saveMode, 104, "lib"));
    EXPECT_EQ (requests.size(), 2u);

    // 97 is neither load nor save mode, so chooseFile returns false without asking the chooser.
    EXPECT_FALSE (files.chooseFile (97, 1));
    EXPECT_EQ (requests.size(), 2u);   // no dialog at all
    EXPECT_EQ (files.chosenPath, "before");
}

TEST_F (FileManTest, SaveDialogStartsInTheSettingsFolderWithTheProposedName)
{
    answerChooser (settings.root().getChildFile ("x.fxp"));
    FileMan files;
    ASSERT_TRUE (files.chooseFile (FileMan::saveMode, 111, "My Preset.fxp"));
    ASSERT_EQ (requests.size(), 1u);
    EXPECT_TRUE (requests[0].forSaving);
    // The save dialog starts at the proposed name inside the settings folder, not at the temporary
    // root where the answer lies.
    EXPECT_EQ (requests[0].initialLocation, settings.settingsFolder().getChildFile ("My Preset.fxp"));
    EXPECT_EQ (requests[0].filter, "*.fxp");

    // A code without patterns offers every file.
    ASSERT_TRUE (files.chooseFile (FileMan::saveMode, 107, "x"));
    EXPECT_EQ (requests[1].filter, "*");
}

TEST_F (FileManTest, SaveAppendsTheDialogsExtensionWhenThePickHasNone)
{
    const auto folder = settings.root().getChildFile ("my.folder");
    // An existing extension is kept only when two or more characters follow the last dot: lib.ab
    // and one.txt stay, while lib.a becomes lib.a.p12l and lib. becomes lib..p12l. The dot in
    // my.folder must not count as the pick's extension.
    const struct { int code; const char* name; const char* expected; } cases[] = {
        { 104, "lib",     "lib.p12l" },
        { 104, "lib.ab",  "lib.ab" },
        { 104, "lib.a",   "lib.a.p12l" },
        { 104, "lib.",    "lib..p12l" },
        { 104, "lib.p12l", "lib.p12l" },
        { 110, "banks",   "banks.fxb" },
        { 111, "one",     "one.fxp" },
        { 111, "one.txt", "one.txt" },
    };

    for (const auto& c : cases)
    {
        answerChooser (folder.getChildFile (c.name));
        FileMan files;
        ASSERT_TRUE (files.chooseFile (FileMan::saveMode, c.code, "proposed"));
        EXPECT_EQ (files.chosenPath, folder.getChildFile (c.expected).getFullPathName()) << c.name;
    }
}

//==============================================================================
TEST_F (FileManTest, BankFileOfNinetyNineDumpsWithBytesBetweenReadsAsNinetyNine)
{
    juce::MemoryBlock plain, withJunk;
    // Dump k carries fill k in slot k; the junk copy puts the first k % 7 bytes of "junk\xf0\xf7"
    // before each dump, so some dumps follow an F0 with no F7 of its own, and some follow an empty
    // F0 F7 pair.
    for (int k = 0; k < 99; ++k)
    {
        const auto dump = programDump (k, 0, k);
        plain.append (dump.getData(), dump.getSize());
        withJunk.append ("junk\xf0\xf7", (size_t) (k % 7));   // a stray F0 now and then
        withJunk.append (dump.getData(), dump.getSize());
    }
    // Ends with an F0 that no F7 closes.
    withJunk.append ("\xf0 trailing", 10);

    for (const auto& content : { plain, withJunk })
    {
        FileMan files;
        ASSERT_TRUE (files.readSysexBank (put ("bank.p12b", content).getFullPathName()));
        EXPECT_EQ (files.lastProgram->dumpCount, 99);
        // fileBytes and lastProgram data both hold only the dumps, in order, without the junk or
        // the trailing bytes.
        EXPECT_EQ (files.fileBytes, plain);
        EXPECT_EQ (files.lastProgram->data, plain);
    }
}

TEST_F (FileManTest, RunsOfOtherLengthsAreNoBankDump)
{
    // An edit-buffer dump of 1176 bytes and F0 to F7 runs of 1177 and 1179 bytes sit around the
    // 1178 bytes of one program dump that the factory test counts; the plain text has no SysEx at
    // all.
    const juce::MemoryBlock cases[] = {
        DSI_Program::makeEditBufferDump (programWithFill (1)),   // 1176 bytes
        fStartingRun (1177),
        fStartingRun (1179),
        text ("no sysex here at all"),
    };

    for (const auto& content : cases)
    {
        FileMan files;
        EXPECT_FALSE (files.readSysexBank (put ("bank.syx", content).getFullPathName())) << content.getSize();
        // A refused file still leaves lastProgram set with no dumps, and fileBytes keeps every
        // byte that was read.
        ASSERT_NE (files.lastProgram, nullptr);
        EXPECT_EQ (files.lastProgram->dumpCount, 0);
        EXPECT_EQ (files.fileBytes, content);   // the file as read
    }
}

TEST_F (FileManTest, FilesOfNineBytesOrMissingAreRefusedByBothReaders)
{
    const auto nine = put ("nine.syx", text ("\xf0\x01\x2b\x03\x00\x00\x00\x00\xf7"));
    // A nine-byte SysEx message, a file that does not exist, a folder and an empty path must each
    // be refused by both readers.
    for (const auto& path : { nine.getFullPathName(), settings.root().getChildFile ("missing.syx").getFullPathName(),
                              settings.root().getFullPathName(), juce::String() })
    {
        FileMan files;
        EXPECT_FALSE (files.readSysexBank (path)) << path;
        EXPECT_FALSE (files.readSysexProgram (path)) << path;
        EXPECT_TRUE (files.programMessages.isEmpty());
    }
}

TEST_F (FileManTest, ProgramFileLoadsItsFirstMessageWhateverSurroundsIt)
{
    auto content = text ("Some words before the dump ");
    const auto first = programDump (0x21);
    const auto second = programDump (0x45);
    content.append (first.getData(), first.getSize());
    content.append (second.getData(), second.getSize());

    FileMan files;
    ASSERT_TRUE (files.readSysexProgram (put ("one.p12p", content).getFullPathName()));
    // Only the first dump loads; the text before it and the second dump are ignored.
    EXPECT_EQ (files.lastProgram->getDataBlock(), programWithFill (0x21));
    EXPECT_EQ (files.programMessages, first);

    // An edit-buffer dump also loads; readSysexProgram appends to programMessages rather than
    // emptying it, so the size is the sum of both messages.
    const auto editBufferDump = DSI_Program::makeEditBufferDump (programWithFill (0x33));
    ASSERT_TRUE (files.readSysexProgram (put ("eb.syx", editBufferDump).getFullPathName()));
    EXPECT_EQ (files.lastProgram->getDataBlock(), programWithFill (0x33));
    EXPECT_EQ (files.programMessages.getSize(), first.getSize() + editBufferDump.getSize());
}

TEST_F (FileManTest, ProgramFileWithoutAWholeProgramMessageIsRefused)
{
    FileMan files;
    // An F0 that is never closed, and an F7 that comes before the only F0, both give no message.
    EXPECT_FALSE (files.readSysexProgram (put ("a.syx", text ("\xf0 no end here at all")).getFullPathName()));
    EXPECT_FALSE (files.readSysexProgram (put ("b.syx", text ("\xf7 F7 before \xf0 F0")).getFullPathName()));
    EXPECT_TRUE (files.programMessages.isEmpty());

    // A message of another length is taken but does not load.
    EXPECT_FALSE (files.readSysexProgram (put ("c.syx", text ("\xf0\x01\x2b\x02 short \xf7")).getFullPathName()));
    EXPECT_EQ (files.programMessages, text ("\xf0\x01\x2b\x02 short \xf7"));
}

TEST_F (FileManTest, LoadOperationsRunTheirDialogAndReadThePick)
{
    // A bank file of one dump that is picked twice: first as a bank, then as a single program.
    const auto bankFile = put ("bank.syx", programDump (5));
    answerChooser (bankFile);

    FileMan files;
    EXPECT_TRUE (files.loadSysexBankFile());
    EXPECT_EQ (requests.back().title, "Load Prophet 12 Program Bank");
    EXPECT_EQ (files.lastProgram->dumpCount, 1);

    // Leftover bytes show that loadSysexProgramFile empties programMessages before reading.
    files.programMessages.append ("old", 3);
    EXPECT_TRUE (files.loadSysexProgramFile());
    EXPECT_EQ (requests.back().title, "Load Single Prophet 12 Program");
    EXPECT_EQ (files.programMessages, programDump (5));   // emptied first

    answerChooser (std::nullopt);
    // After cancelling, both operations return false and programMessages ends up empty, so the
    // emptying happens even when no file is read.
    EXPECT_FALSE (files.loadSysexBankFile());
    EXPECT_FALSE (files.loadSysexProgramFile());
    EXPECT_TRUE (files.programMessages.isEmpty());
}

//==============================================================================
TEST_F (FileManTest, FactoryFileReadsAsAllItsDumpsAndFillsOneBankOfNinetyNine)
{
    // The path is fixed when the build is configured; without the file the test is skipped rather
    // than failed.
    const juce::String path (P12_FACTORY_SYX_PATH);
    if (path.isEmpty() || ! juce::File (path).existsAsFile())
        GTEST_SKIP() << "no factory SysEx file in this build";

    FileMan files;
    ASSERT_TRUE (files.readSysexBank (path));
    // 396 dumps of 1178 bytes each, and fileBytes holds exactly those dumps.
    EXPECT_EQ (files.lastProgram->dumpCount, 396);
    EXPECT_EQ (files.fileBytes.getSize(), 396u * 1178u);

    MidiCntrState model;
    auto& bank = *model.synthBanks[0];
    auto dumps = files.fileBytes;
    // Gets a copy, so files.fileBytes stays whole for the slicing below.
    bank.importSysexBank (dumps);
    EXPECT_EQ (bank.data.getSize(), Bank_Program::bankBytes);

    // Slot 98 holds the 99th dump; nothing of the 100th went anywhere.
    DSI_Program ninetyNinth;
    // The 99th dump starts 98 * 1178 = 115444 bytes into the file.
    juce::MemoryBlock dump (static_cast<const char*> (files.fileBytes.getData()) + 98 * 1178, 1178);
    ASSERT_TRUE (ninetyNinth.loadFromSysex (dump));
    EXPECT_EQ (bank.getProgramBlock (98), ninetyNinth.getDataBlock());

    EXPECT_EQ (model.buildBanksCacheImage().getSize(), 811034u);
}
