/*
 * Checks how the model reads and writes its settings files: the 400-byte settings block, the
 * window geometry file, the ports file and the start-up preset, plus the shared read and write
 * helpers. Each test places bytes in a temporary settings folder with TempSettingsFolder::put,
 * builds a MidiCntrState (which reads its files when constructed), and checks memory and then the
 * disk with contentOf. Writes happen when the model is destroyed, or on explicit calls such as
 * accessSettingsFile (1), accessPortsFile (1) and saveWindowGeometry. Several tests use an old
 * modification time to show that a file whose content would not change is not rewritten.
 */
#include "MidiCntrState.h"
#include "MIDI_PORTS_Control.h"
#include "SafeFileWriter.h"
#include "TempSettingsFolder.h"

#include <gtest/gtest.h>

namespace
{
juce::MemoryBlock bytes (std::initializer_list<int> values)
{
    juce::MemoryBlock block;
    for (auto v : values)
    {
        // Only the low byte of each value is kept, so 256 would append 0 and -1 would append 0xff.
        const auto b = (juce::uint8) v;
        block.append (&b, 1);
    }
    return block;
}

// The length comes from strlen, so no terminating zero is stored and content stops at the first
// zero byte; the 0x0f to 0x12 markers used below are not zero, so they survive.
juce::MemoryBlock text (const char* t) { return juce::MemoryBlock (t, std::strlen (t)); }

juce::MemoryBlock settingsWith (size_t size, int channelByte)
{
    // Zero-filled, with only byte 6 (the MIDI channel) set.
    juce::MemoryBlock block (size, true);
    block[6] = (char) channelByte;
    return block;
}

juce::uint8 byteAt (const juce::MemoryBlock& block, size_t i) { return (juce::uint8) block[i]; }

// Laid out as the header text, the ten bytes "Version100", then the program. With the 23-character
// header and 1024 program bytes used below, that is 1057 bytes.
juce::MemoryBlock presetChunk (const char* header, size_t programBytes, int fill)
{
    auto chunk = text (header);
    chunk.append ("Version100", 10);
    juce::MemoryBlock program (programBytes);
    program.fillWith ((juce::uint8) fill);
    chunk.append (program.getData(), program.getSize());
    return chunk;
}

class SettingsFile : public SettingsFolderTest
{
protected:
    juce::File file() const { return settings.settingsFile ("ph12plugstV2.dat"); }
};

class PortsFileOfModel : public SettingsFolderTest
{
protected:
    juce::File file() const { return settings.settingsFile ("pro12plports.dat"); }
};
}

//==============================================================================
// A first start (a host's scan among them) writes nothing: the defaults are
// in memory, and reach the disk once something differs from them.
TEST_F (SettingsFile, FirstStartWritesNothingUntilSomethingChanges)
{
    // The folder is absent at first, so any folder seen later was created by the model.
    ASSERT_FALSE (settings.settingsFolder().exists());

    auto model = std::make_unique<MidiCntrState>();
    EXPECT_FALSE (settings.settingsFolder().exists());
    EXPECT_EQ (model->midiChannel.load(), 1);
    EXPECT_EQ (byteAt (model->appSettings, 6), 1);
    EXPECT_EQ (model->portNames, juce::StringArray ({ "NONE", "NONE", "NONE", "0" }));

    // With the settings equal to the defaults, this call must not create the folder either.
    model->accessSettingsFile (1);   // the MIDI page's OK with nothing changed
    model.reset();
    EXPECT_FALSE (settings.settingsFolder().exists()) << "an instance that changed nothing wrote";

    model = std::make_unique<MidiCntrState>();
    // Changing the channel byte makes the settings differ from the defaults, so destroying the
    // model writes them.
    model->appSettings[6] = 3;
    model->accessPortsFile (1);
    model.reset();

    // Defaults as stored: 400 zero bytes except 0xff in bytes 0 to 2, 100 in byte 3 and the
    // channel in byte 6.
    auto expected = juce::MemoryBlock (400, true);
    expected[0] = expected[1] = expected[2] = (char) 0xff;
    expected[3] = 100;
    expected[6] = 3;
    EXPECT_EQ (TempSettingsFolder::contentOf (file()), expected);

    const auto ports = TempSettingsFolder::contentOf (settings.settingsFile ("pro12plports.dat"));
    // Each of the four fields is followed by its own marker, 0x0f to 0x12 in turn: 4+1 + 4+1 + 4+1
    // + 1+1 = 17 bytes.
    EXPECT_EQ (ports, text ("NONE\x0f" "NONE\x10" "NONE\x11" "0\x12"));
    EXPECT_EQ (ports.getSize(), 17u);
    EXPECT_FALSE (settings.settingsFile ("Ph12_data.dat").exists()) << "the factory banks, unchanged, were written";
}

TEST_F (SettingsFile, ChannelOutsideOneToSixteenBecomesOneInTheBlockToo)
{
    // Stored channels 0, 17 and 255 lie outside 1..16 and become 1; 1, 5 and 16 are kept.
    const struct { int stored, channel; } cases[] = { { 0, 1 }, { 17, 1 }, { 255, 1 }, { 1, 1 }, { 5, 5 }, { 16, 16 } };

    for (const auto& c : cases)
    {
        TempSettingsFolder::put (file(), settingsWith (400, c.stored));
        MidiCntrState model;
        EXPECT_EQ (model.midiChannel.load(), c.channel) << c.stored;
        // The corrected channel is also written into byte 6 of the in-memory block, not only into
        // midiChannel.
        EXPECT_EQ (byteAt (model.appSettings, 6), c.channel) << c.stored;
    }
}

TEST_F (SettingsFile, LongFileIsReadAndWrittenBackWhole)
{
    // A 401-byte file is longer than the layout; the extra byte 400 (0xab) is kept in memory and
    // on disk.
    auto stored = settingsWith (401, 9);
    stored[400] = (char) 0xab;
    TempSettingsFolder::put (file(), stored);

    {
        MidiCntrState model;
        EXPECT_EQ (model.appSettings, stored);
        EXPECT_EQ (model.midiChannel.load(), 9);
    }

    EXPECT_EQ (TempSettingsFolder::contentOf (file()), stored);
}

TEST_F (SettingsFile, ShortFileGivesDefaultsAndStaysUntilTheNextWrite)
{
    // At 399 bytes the file is one byte short of the layout, so none of its content is used.
    auto stored = settingsWith (399, 9);
    stored.fillWith (7);
    TempSettingsFolder::put (file(), stored);

    auto model = std::make_unique<MidiCntrState>();
    auto defaults = SettingsFiles::AppSettings::defaults();
    defaults[6] = 1;
    EXPECT_EQ (model->appSettings, defaults);
    EXPECT_EQ (model->midiChannel.load(), 1);
    // Reading alone leaves the short file untouched.
    EXPECT_EQ (TempSettingsFolder::contentOf (file()), stored);

    model.reset();
    // Destroying the model replaces the short file with the defaults in use.
    EXPECT_EQ (TempSettingsFolder::contentOf (file()), defaults);
}

TEST_F (SettingsFile, WriteAfterTheFileWasDeletedStoresTheSettingsInUse)
{
    MidiCntrState model;
    model.appSettings[6] = 7;
    model.appSettings[7] = 1;
    // The file disappears after it was read; the next access must still write the values held in
    // memory.
    ASSERT_TRUE (file().deleteFile());

    model.accessSettingsFile (1);

    const auto content = TempSettingsFolder::contentOf (file());
    ASSERT_EQ (content.getSize(), 400u);
    EXPECT_EQ (byteAt (content, 6), 7);
    EXPECT_EQ (byteAt (content, 7), 1);
    EXPECT_EQ (byteAt (model.appSettings, 6), 7);
}

TEST_F (SettingsFile, ProgramChangeOptionIsOnForByteSevenOfOneOnly)
{
    // Byte 7 turns the option on only when it is exactly 1; 0, 2 and 255 all leave it off.
    for (const auto& [stored, on] : { std::pair { 1, true }, { 0, false }, { 2, false }, { 255, false } })
    {
        auto block = settingsWith (400, 1);
        block[7] = (char) stored;
        TempSettingsFolder::put (file(), block);
        MidiCntrState model;
        EXPECT_EQ (model.programChangeOption, on) << stored;
    }
}

TEST_F (SettingsFile, FolderInTheWayOfTheFileGivesDefaultsAndWritesNothing)
{
    // A directory at the settings file's path gives the defaults and is left in place afterwards.
    ASSERT_TRUE (file().createDirectory());
    {
        MidiCntrState model;
        EXPECT_EQ (model.appSettings.getSize(), 400u);
        EXPECT_EQ (model.midiChannel.load(), 1);
    }
    EXPECT_TRUE (file().isDirectory());
}

//==============================================================================
TEST (SettingsFolder, EveryPathLiesUnderTheRootSetForTesting)
{
    const TempSettingsFolder folder;
    // During tests every settings file lies in root/VarnixSettings; the start-up preset lies
    // elsewhere, under root/Library/Prophet 12.
    const auto settingsFolder = folder.root().getChildFile ("VarnixSettings");

    EXPECT_EQ (SettingsFiles::getSettingsFolder(), settingsFolder);
    EXPECT_EQ (SettingsFiles::getSettingsFile(), settingsFolder.getChildFile ("ph12plugstV2.dat"));
    EXPECT_EQ (SettingsFiles::getBanksCacheFile(), settingsFolder.getChildFile ("Ph12_data.dat"));
    EXPECT_EQ (SettingsFiles::getWindowGeometryFile(), settingsFolder.getChildFile ("pro12ltwh.dat"));
    EXPECT_EQ (SettingsFiles::getPortsFile(), settingsFolder.getChildFile ("pro12plports.dat"));
    EXPECT_EQ (SettingsFiles::getLibraryFile(), settingsFolder.getChildFile ("p12Lib.p12l"));
    EXPECT_EQ (SettingsFiles::getStartupPresetFile(),
               folder.root().getChildFile ("Library").getChildFile ("Prophet 12").getChildFile ("preset.prop12patch"));
}

TEST (SettingsFolder, TheTestRunNeverPointsAtTheUsersFolder)
{
    const auto users = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
    EXPECT_NE (SettingsFiles::getApplicationDataRoot(), users);
    // The test root must lie inside the temporary directory, so a test run never touches the
    // user's data.
    EXPECT_TRUE (SettingsFiles::getApplicationDataRoot().isAChildOf (juce::File::getSpecialLocation (juce::File::tempDirectory)));
}

TEST (SettingsFolder, ReadsTakeWholeRegularFilesWithinTheirBoundAndNothingElse)
{
    const TempSettingsFolder folder;
    const auto file = folder.root().getChildFile ("f.dat");
    TempSettingsFolder::put (file, text ("0123456789"));

    // Without a bound the whole file is read. With a bound, a size equal to it (10) is accepted,
    // one byte over (bound 9) gives nothing with status unusable, and a missing path gives
    // missing. Directories, missing files and a default File all read as empty.
    EXPECT_EQ (SettingsFiles::readFileBytes (file).getSize(), 10u);
    EXPECT_EQ (SettingsFiles::readFileBytes (file, 10).getSize(), 10u);
    EXPECT_TRUE (SettingsFiles::readFileBytes (file, 9).isEmpty());   // larger than its bound: unusable
    EXPECT_EQ (SettingsFiles::readFile (file, 9).status, SettingsFiles::ReadStatus::unusable);
    EXPECT_EQ (SettingsFiles::readFile (folder.root().getChildFile ("missing"), 9).status, SettingsFiles::ReadStatus::missing);
    EXPECT_EQ (SettingsFiles::readFileBytes (file, 400).getSize(), 10u);
    EXPECT_TRUE (SettingsFiles::readFileBytes (folder.root()).isEmpty());
    EXPECT_TRUE (SettingsFiles::readFileBytes (folder.root().getChildFile ("missing")).isEmpty());
    EXPECT_TRUE (SettingsFiles::readFileBytes ({}).isEmpty());
    EXPECT_FALSE (SettingsFiles::writeFileBytes ({}, text ("x")));
}

//==============================================================================
TEST (WindowGeometry, WrittenGeometryReadsBackWithScalesWithinAThousandth)
{
    const TempSettingsFolder folder;
    {
        MidiCntrState model;
        // The keyboard width of 65535 is the largest value a 16-bit field holds.
        model.mainBounds = { 0, 0, 1280, 720 };
        model.editorBounds = { 3, 54, 1200, 600 };
        model.keyboardBounds = { 0, 654, 65535, 66 };
        model.editorScale = 1.2346f;
        model.keyboardScale = 0.873f;
        EXPECT_TRUE (model.saveWindowGeometry());
    }

    const auto file = folder.settingsFile ("pro12ltwh.dat");
    const auto content = TempSettingsFolder::contentOf (file);
    // Sixteen-bit fields stored high byte first, as 1280 = 5 * 256 + 0 shows with bytes 4 and 5.
    ASSERT_EQ (content.getSize(), 100u);
    EXPECT_EQ (byteAt (content, 4), 1280 / 256);   // high byte first
    EXPECT_EQ (byteAt (content, 5), 1280 % 256);
    // Scales are stored as rounded thousandths in bytes 24 and 25: 1.2346 gives 1234.6, which
    // rounds to 1235.
    EXPECT_EQ (byteAt (content, 24) * 256 + byteAt (content, 25), 1235);   // the nearest thousandth
    for (size_t i = 28; i < 100; ++i)
        EXPECT_EQ (byteAt (content, i), 0) << i;

    MidiCntrState model;
    model.loadWindowGeometry();
    EXPECT_EQ (model.mainBounds, juce::Rectangle<int> (0, 0, 1280, 720));
    EXPECT_EQ (model.editorBounds, juce::Rectangle<int> (3, 54, 1200, 600));
    // Loading also sets the startup copies of bounds and scales to the loaded values.
    EXPECT_EQ (model.startupEditorBounds, model.editorBounds);
    EXPECT_EQ (model.keyboardBounds, juce::Rectangle<int> (0, 654, 65535, 66));
    EXPECT_EQ (model.startupKeyboardBounds, model.keyboardBounds);
    EXPECT_NEAR (model.editorScale, 1.2346f, 0.001f);
    EXPECT_NEAR (model.startupEditorScale, 1.2346f, 0.001f);
    EXPECT_NEAR (model.keyboardScale, 0.873f, 0.001f);
    EXPECT_NEAR (model.startupKeyboardScale, 0.873f, 0.001f);
}

TEST (WindowGeometry, ValuesOutsideSixteenBitsAreHeldAtTheEnds)
{
    const TempSettingsFolder folder;
    MidiCntrState model;
    // -20 is held at 0 and 70000 at 65535; a scale of 80 (80000 thousandths) is held at 65535,
    // read back as 65.535.
    model.mainBounds = { -20, 70000, 10, 10 };
    model.editorScale = 80.0f;
    model.saveWindowGeometry();
    model.loadWindowGeometry();
    EXPECT_EQ (model.mainBounds, juce::Rectangle<int> (0, 65535, 10, 10));
    EXPECT_NEAR (model.editorScale, 65.535f, 0.001f);
}

// What was read and is written unchanged is the same file, byte for byte:
// no scale turns from 1300 into 1299, and bytes 28.. stay as they were.
TEST (WindowGeometry, AFileReadAndWrittenUnchangedKeepsEveryByte)
{
    const TempSettingsFolder folder;
    const auto file = folder.settingsFile ("pro12ltwh.dat");

    // Includes the field's ends (1 and 65535) and values such as 1300 and 1156 whose float form
    // could round one thousandth low.
    for (int permille : { 1300, 1156, 1001, 999, 1500, 575, 1, 65535 })
    {
        juce::MemoryBlock saved (100, true);
        // Bytes 0 to 23 and 28 to 99 get patterns that a rebuilt file would not reproduce unless
        // it kept them.
        for (size_t i = 0; i < 24; ++i)
            saved[i] = (char) (i * 37 + 5);
        saved[24] = (char) (permille >> 8);
        saved[25] = (char) (permille & 0xff);
        saved[26] = (char) (1300 >> 8);
        saved[27] = (char) (1300 & 0xff);
        for (size_t i = 28; i < 100; ++i)
            saved[i] = (char) (i ^ 0xa5);
        TempSettingsFolder::put (file, saved);

        MidiCntrState model;
        model.loadWindowGeometry();
        // Deleting the file makes the save really write, since saving unchanged content writes
        // nothing.
        ASSERT_TRUE (file.deleteFile());
        EXPECT_TRUE (model.saveWindowGeometry());
        EXPECT_EQ (TempSettingsFolder::contentOf (file), saved) << permille;
    }
}

TEST (WindowGeometry, SavingWhatTheFileHoldsWritesNothing)
{
    const TempSettingsFolder folder;
    const auto file = folder.settingsFile ("pro12ltwh.dat");
    const juce::Time longAgo (2001, 0, 1, 12, 0);

    MidiCntrState model;
    model.mainBounds = { 0, 0, 1000, 700 };
    model.editorScale = 1.3f;
    ASSERT_TRUE (model.saveWindowGeometry());
    ASSERT_TRUE (file.setLastModificationTime (longAgo));

    // The same content again: the old modification time shows no write took place.
    EXPECT_TRUE (model.saveWindowGeometry());
    EXPECT_EQ (file.getLastModificationTime(), longAgo);

    MidiCntrState another;
    another.loadWindowGeometry();
    // A second model that loaded the file and saves it unchanged does not write either.
    EXPECT_TRUE (another.saveWindowGeometry());
    EXPECT_EQ (file.getLastModificationTime(), longAgo);

    // A change of one pixel is enough to make the file be rewritten.
    another.mainBounds.setWidth (1001);
    EXPECT_TRUE (another.saveWindowGeometry());
    EXPECT_NE (file.getLastModificationTime(), longAgo);
}

TEST (WindowGeometry, FileOfTwentySevenBytesChangesNothing)
{
    const TempSettingsFolder folder;
    // Twenty-seven bytes is one short of the 28 that hold the bounds and both scales.
    juce::MemoryBlock shortFile (27);
    shortFile.fillWith (0x11);
    TempSettingsFolder::put (folder.settingsFile ("pro12ltwh.dat"), shortFile);

    MidiCntrState model;
    model.loadWindowGeometry();
    // Nothing is taken from the short file: the bounds stay empty at the origin and the scales
    // stay 1.
    EXPECT_TRUE (model.editorBounds.isEmpty());
    EXPECT_EQ (model.editorBounds.getPosition(), juce::Point<int>());
    EXPECT_EQ (model.editorScale, 1.0f);
    EXPECT_EQ (model.startupKeyboardScale, 1.0f);
}

//==============================================================================
TEST_F (PortsFileOfModel, NameFollowedByTheFourMarkersGivesThatNameAlone)
{
    // Empty second and third fields stay empty; the empty fourth field becomes "0", giving a
    // SysexChunkMode of 0.
    TempSettingsFolder::put (file(), text ("DSI Prophet 12\x0f\x10\x11\x12"));
    MidiCntrState model;
    EXPECT_EQ (model.portNames, juce::StringArray ({ "DSI Prophet 12", "", "", "0" }));
    EXPECT_EQ (model.ports->SysexChunkMode, 0);
}

TEST_F (PortsFileOfModel, FourthFieldSetsTheSysexSizeOnlyWhenNotZero)
{
    // The fourth field is read as an integer: leading spaces and '+' are accepted, text or nothing
    // gives 0, a value past the int range is held at 2147483647, and -3 stays -3. The stored entry
    // is the number written back out.
    const struct { const char* field; int mode; const char* entry; } cases[] = {
        { "1", 1, "1" }, { "  +2", 2, "2" }, { "0", 0, "0" }, { "abc", 0, "0" }, { "", 0, "0" },
        { "99999999999999999999", 2147483647, "2147483647" }, { "-3", -3, "-3" }
    };

    for (const auto& c : cases)
    {
        auto content = text ("In\x0fOut\x10Third\x11");
        content.append (c.field, std::strlen (c.field));
        content.append ("\x12", 1);
        TempSettingsFolder::put (file(), content);

        MidiCntrState model;
        EXPECT_EQ (model.ports->SysexChunkMode, c.mode) << c.field;
        EXPECT_EQ (model.portNames, juce::StringArray ({ "In", "Out", "Third", c.entry })) << c.field;
    }
}

TEST_F (PortsFileOfModel, ShortFileGivesTheDefaultsAndIsWrittenAgainOnlyWhenThePortsAreKept)
{
    // Two bytes cannot hold the four markers, so the defaults are used while the file is left as
    // it is.
    TempSettingsFolder::put (file(), text ("ab"));
    MidiCntrState model;
    EXPECT_EQ (model.portNames, juce::StringArray ({ "NONE", "NONE", "NONE", "0" }));
    EXPECT_EQ (TempSettingsFolder::contentOf (file()), text ("ab"));

    // Only keeping the ports writes the file, here with the defaults.
    model.accessPortsFile (1);   // the MIDI page's OK
    EXPECT_EQ (TempSettingsFolder::contentOf (file()), text ("NONE\x0f" "NONE\x10" "NONE\x11" "0\x12"));
}

TEST_F (PortsFileOfModel, WriteTakesTheSysexSizeAndKeepsTheThirdName)
{
    TempSettingsFolder::put (file(), text ("In\x0fOut\x10Kept\x11" "0\x12"));
    MidiCntrState model;
    // The fourth field is written from SysexChunkMode; the third name, which nothing here changes,
    // is kept from the file.
    model.ports->SysexChunkMode = 1;
    model.portNames.set (0, "Other In");
    model.accessPortsFile (1);
    EXPECT_EQ (TempSettingsFolder::contentOf (file()), text ("Other In\x0fOut\x10Kept\x11" "1\x12"));
}

TEST_F (PortsFileOfModel, WritingWhatTheFileHoldsWritesNothing)
{
    TempSettingsFolder::put (file(), text ("In\x0fOut\x10Kept\x11" "0\x12"));
    const juce::Time longAgo (2001, 0, 1, 12, 0);
    ASSERT_TRUE (file().setLastModificationTime (longAgo));

    MidiCntrState model;
    // Content equal to the file writes nothing, as the unchanged modification time shows.
    model.accessPortsFile (1);
    EXPECT_EQ (file().getLastModificationTime(), longAgo);

    model.portNames.set (1, "Other Out");
    model.accessPortsFile (1);
    EXPECT_EQ (TempSettingsFolder::contentOf (file()), text ("In\x0fOther Out\x10Kept\x11" "0\x12"));

    // Deleted meanwhile: written again, though nothing changed.
    ASSERT_TRUE (file().deleteFile());
    model.accessPortsFile (1);
    EXPECT_EQ (TempSettingsFolder::contentOf (file()), text ("In\x0fOther Out\x10Kept\x11" "0\x12"));
}

//==============================================================================
class StartupPreset : public SettingsFolderTest
{
protected:
    juce::File file() const
    {
        return settings.root().getChildFile ("Library").getChildFile ("Prophet 12").getChildFile ("preset.prop12patch");
    }

    // Drains the commands the model has queued, so each call sees only those queued since the
    // last.
    static juce::Array<CommandCode> commandsOf (MidiCntrState& model)
    {
        juce::Array<CommandCode> codes;
        model.takeCommands (codes);
        return codes;
    }
};

TEST_F (StartupPreset, ValidPresetBecomesSlotZeroAndTheEditBuffer)
{
    // A 23-character header, then "Version100", then exactly 1024 program bytes: those bytes
    // become slot 0 and the edit buffer, and one EditBufferChanged command is queued.
    TempSettingsFolder::put (file(), presetChunk ("Vurazer12VarnixSettings", 1024, 0x2a));
    MidiCntrState model;

    juce::MemoryBlock expected (1024);
    expected.fillWith (0x2a);
    EXPECT_EQ (model.getCurrentHostProgram(), 0);
    EXPECT_EQ (model.getProgramBankSlot (0), expected);
    EXPECT_EQ (model.getEditBuffer(), expected);
    EXPECT_EQ (commandsOf (model), juce::Array<CommandCode> ({ makeCommand (CommandFamily::EditBufferChanged) }));
    EXPECT_TRUE (file().existsAsFile());   // read, never written
}

// An unusable preset is no preset: the model starts on host program 0.
TEST_F (StartupPreset, WrongHeadOrShortFileStartsAsWithoutAPreset)
{
    // The cases are a header one letter off, a program one byte short, a header cut short, and an
    // empty file.
    const juce::MemoryBlock cases[] = {
        presetChunk ("Vurazer12VarnixSettingz", 1024, 0x2a),
        presetChunk ("Vurazer12VarnixSettings", 1023, 0x2a),
        text ("Vurazer12Varnix"),
        juce::MemoryBlock()
    };

    for (const auto& content : cases)
    {
        TempSettingsFolder::put (file(), content);
        MidiCntrState model;
        EXPECT_EQ (model.getCurrentHostProgram(), 0) << content.getSize();
        EXPECT_EQ (commandsOf (model), juce::Array<CommandCode> ({ makeCommand (CommandFamily::EditBufferChanged) })) << content.getSize();
        // Without a usable preset, slot 0 holds program 0 of synth bank 4.
        EXPECT_EQ (model.getProgramBankSlot (0), model.getSynthBankProgram (4, 0));
        EXPECT_EQ (model.getEditBuffer(), model.getProgramBankSlot (0));
    }
}

//==============================================================================
// A write that fails leaves the old file whole.
class FailedWrite : public SettingsFolderTest
{
protected:
    // Clears the test suffix so that later tests use the ordinary temporary names.
    void TearDown() override { SafeFileWriter::setTemporarySuffixForTesting ({}); }
};

TEST_F (FailedWrite, FolderInTheWayOfTheTemporaryFileKeepsTheOldFiles)
{
    auto model = std::make_unique<MidiCntrState>();
    model->appSettings[6] = 2;
    model->synthBanks[0]->renameProgram (0, "Saved");
    // Destroying the model writes both the changed settings and the changed bank.
    model.reset();   // settings and a full bank cache on disk

    const auto settingsFile = settings.settingsFile ("ph12plugstV2.dat");
    const auto cacheFile = settings.settingsFile ("Ph12_data.dat");
    const auto oldSettings = TempSettingsFolder::contentOf (settingsFile);
    const auto oldCache = TempSettingsFolder::contentOf (cacheFile);

    // A known suffix makes each temporary name predictable, so a directory can be created there
    // and make each write fail.
    SafeFileWriter::setTemporarySuffixForTesting (".in-the-way");
    for (const auto& f : { settingsFile, cacheFile })
        ASSERT_TRUE (SafeFileWriter::temporaryFileFor (f).createDirectory());

    model = std::make_unique<MidiCntrState>();
    model->appSettings[6] = 9;
    model->synthBanks[0]->renameProgram (0, "Changed");
    model->accessSettingsFile (1);
    EXPECT_FALSE (model->writeBanksCache());
    model.reset();

    EXPECT_EQ (TempSettingsFolder::contentOf (settingsFile), oldSettings);
    EXPECT_EQ (TempSettingsFolder::contentOf (cacheFile), oldCache);
    // The directory in the way is left in place after the failed write.
    EXPECT_TRUE (SafeFileWriter::temporaryFileFor (settingsFile).isDirectory());   // not ours to delete
}

TEST_F (FailedWrite, ReadOnlyFolderKeepsTheOldFile)
{
    const auto folder = settings.settingsFolder();
    const auto target = folder.getChildFile ("ph12plugstV2.dat");
    TempSettingsFolder::put (target, text ("old content"));

    ASSERT_TRUE (folder.setReadOnly (true));
    const auto probe = folder.getChildFile ("probe");
    // Some users, such as a superuser, can still create files in a read-only folder; the probe
    // finds out before anything is relied on.
    const bool stillWritable = probe.create().wasOk();
    probe.deleteFile();

    if (stillWritable)
    {
        folder.setReadOnly (false);
        GTEST_SKIP() << "this user can write into read-only folders";
    }

    EXPECT_FALSE (SettingsFiles::writeFileBytes (target, text ("new content")));
    folder.setReadOnly (false);
    EXPECT_EQ (TempSettingsFolder::contentOf (target), text ("old content"));
}

TEST_F (FailedWrite, SuccessfulWritesLeaveNoTemporaryFilesBehind)
{
    {
        MidiCntrState model;
        model.appSettings[6] = 2;
        model.synthBanks[0]->renameProgram (0, "Saved");
        model.saveWindowGeometry();
        model.accessPortsFile (1);
    }

    juce::StringArray names;
    // Directories are listed too, so a temporary directory would show up.
    for (const auto& f : settings.settingsFolder().findChildFiles (juce::File::findFilesAndDirectories, false))
        names.add (f.getFileName());
    // Case-sensitive sort: "Ph12_data.dat" starts with an upper-case letter and comes first.
    names.sort (false);

    EXPECT_EQ (names, juce::StringArray ({ "Ph12_data.dat", "ph12plugstV2.dat", "pro12ltwh.dat", "pro12plports.dat" }));
}
