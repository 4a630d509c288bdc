/*
 * Checks the 7-bit packing of a 1024-byte program and the DSI_Program wrapper built on it.
 * packProgramData turns each run of up to seven data bytes into a group led by one byte that holds
 * their high bits. unpackMsbData reverses this into a 1024-byte block. The DSI_Program tests wrap
 * the packed form in SysEx headers, load it back by length alone, store a 16-character name from
 * byte 402, and split a stream into whole dumps. Each test builds its own program, so no test
 * depends on another's state.
 */
#include "BankFolder.h"
#include "DSI_Program.h"
#include <gtest/gtest.h>

namespace
{
// Fills all 1024 bytes from a seeded juce::Random, so each seed gives the same bytes on every run
// and about half of them have the high bit set.
juce::MemoryBlock randomProgram (int seed)
{
    juce::Random random (seed);
    juce::MemoryBlock program (1024);
    for (size_t i = 0; i < 1024; ++i)
        program[i] = (char) random.nextInt (256);
    return program;
}

juce::uint8 byteAt (const juce::MemoryBlock& block, size_t i) { return (juce::uint8) block[i]; }
}

TEST (ProgramData, PackThenUnpackGivesTheSameBytes)
{
    for (int seed : { 1, 2, 3 })
    {
        auto program = randomProgram (seed);
        // 1024 bytes make 146 groups of seven plus two bytes, so bytes 1022 and 1023 form a short
        // group; setting their high bits checks that this group keeps them too.
        program[1022] = (char) 0xff;   // the short last group
        program[1023] = (char) 0x80;

        const auto packed = packProgramData (program.getData(), program.getSize());
        // The 146 full groups take 8 bytes each (1168), and the short group takes a header byte
        // plus two data bytes (3), giving 1171. Every byte must be below 128 to travel inside
        // SysEx.
        ASSERT_EQ (packed.getSize(), 1171u);
        for (size_t i = 0; i < packed.getSize(); ++i)
            ASSERT_LT (byteAt (packed, i), 128) << i;

        juce::MemoryBlock unpacked;
        unpackMsbData (packed.getData(), packed.getSize(), unpacked);
        EXPECT_EQ (unpacked, program);
    }
}

TEST (ProgramData, PackingPutsHighBitsFirstInEachGroup)
{
    juce::MemoryBlock program (1024, true);
    program[0] = (char) 0x81;   // group 0, bit 0
    program[6] = (char) 0xff;   // group 0, bit 6
    program[1023] = (char) 0x85;

    const auto packed = packProgramData (program.getData(), program.getSize());
    // A group's first byte carries the high bit of its data byte n in bit n, so bytes 0 and 6 set
    // bits 0 and 6 and give 0x41. The data bytes keep only their low seven bits: 0x81 becomes 0x01
    // and 0xff becomes 0x7f.
    EXPECT_EQ (byteAt (packed, 0), 0x41);
    EXPECT_EQ (byteAt (packed, 1), 0x01);
    EXPECT_EQ (byteAt (packed, 7), 0x7f);
    // The short group starts at 1168, and byte 1023 is its second data byte. Its high bit
    // therefore lands in bit 1, and 0x85 is stored at 1170 as 0x05.
    EXPECT_EQ (byteAt (packed, 1168), 0x02);   // bit 1: data byte 1023
    EXPECT_EQ (byteAt (packed, 1170), 0x05);
}

TEST (ProgramData, UnpackingAShortOrLongInputNeverOverruns)
{
    const auto packed = packProgramData (randomProgram (7).getData(), 1024);

    juce::MemoryBlock shortOut;
    unpackMsbData (packed.getData(), 100, shortOut);
    ASSERT_EQ (shortOut.getSize(), 1024u);
    // 100 packed bytes hold 12 groups of 8 (96 bytes, 84 data bytes) plus a header with three data
    // bytes, so 87 bytes are filled and the rest of the 1024-byte output stays zero.
    for (size_t i = 87; i < 1024; ++i)   // 100 packed bytes: 12 full groups and 3 data bytes
        ASSERT_EQ (byteAt (shortOut, i), 0) << i;

    juce::MemoryBlock longInput (packed);
    // Nine extra bytes after a full packed program must be ignored rather than make the output
    // longer.
    longInput.append ("\x7f\x7f\x7f\x7f\x7f\x7f\x7f\x7f\x7f", 9);
    juce::MemoryBlock longOut;
    unpackMsbData (longInput.getData(), longInput.getSize(), longOut);
    EXPECT_EQ (longOut.getSize(), 1024u);
}

TEST (DSI_Program, DefaultProgramIsBasicProgram)
{
    DSI_Program program;
    // The default name is padded with spaces to the full 16 characters.
    EXPECT_EQ (program.getName(), "Basic Program   ");
    const auto& d = program.data;
    ASSERT_EQ (d.getSize(), 1024u);

    struct Expected { int index; int value; };
    const Expected expected[] = {
        { 0, 24 }, { 3, 24 }, { 4, 50 }, { 8, 100 }, { 9, 0 }, { 12, 1 }, { 13, 1 }, { 14, 0 },
        { 16, 0 }, { 19, 3 }, { 20, 7 }, { 23, 10 }, { 24, 4 }, { 27, 7 }, { 28, 64 }, { 48, 70 },
        { 56, 1 }, { 74, 7 }, { 75, 7 }, { 93, 127 }, { 94, 127 }, { 96, 120 }, { 97, 240 },
        { 100, 7 }, { 103, 3 }, { 128, 134 }, { 144, 5 }, { 168, 127 }, { 189, 127 }, { 193, 40 },
        { 206, 14 }, { 209, 19 }, { 222, 150 }, { 223, 240 }, { 226, 127 }, { 238, 59 }, { 241, 29 },
        { 256, 120 }, { 260, 1 }, { 294, 2 }, { 298, 6 }, { 301, 2 }, { 306, 60 }, { 369, 120 },
        { 418, 32 }, { 421, 32 }, { 424, 60 }, { 425, 1 }, { 426, 0 },
        { 85, 83 }, { 86, 57 }, { 88, 1 },                                // layer A low-pass
        { 512 + 85, 163 }, { 512 + 86, 0 }, { 512 + 88, 1 }, { 512 + 89, 64 }, // layer B filters
        { 512 + 0, 24 }, { 512 + 222, 150 }, { 512 + 425, 1 }, { 512 + 402, 'B' }
    };

    for (const auto& e : expected)
        EXPECT_EQ (byteAt (d, (size_t) e.index), e.value) << "byte " << e.index;
}

TEST (DSI_Program, EditBufferDumpOfTheDefaultProgram)
{
    DSI_Program program;
    const auto dump = DSI_Program::makeEditBufferDump (program.data);
    // The dump is a four-byte header, the 1171 packed bytes and a closing 0xf7 (4 + 1171 + 1 =
    // 1176). Only the opening 0xf0 and the closing 0xf7 may be 128 or more.
    ASSERT_EQ (dump.getSize(), 1176u);
    EXPECT_EQ (byteAt (dump, 0), 0xf0);
    EXPECT_EQ (byteAt (dump, 1), 0x01);
    EXPECT_EQ (byteAt (dump, 2), 0x2b);
    EXPECT_EQ (byteAt (dump, 3), 0x03);
    EXPECT_EQ (byteAt (dump, 1175), 0xf7);
    for (size_t i = 1; i < 1175; ++i)
        ASSERT_LT (byteAt (dump, i), 128) << i;

    // A short program is packed as if padded with zeros.
    juce::MemoryBlock shortProgram (program.data.getData(), 500);
    juce::MemoryBlock padded = ByteBlock::slice (shortProgram, 0, 1024);
    EXPECT_EQ (DSI_Program::makeEditBufferDump (shortProgram), DSI_Program::makeEditBufferDump (padded));
}

TEST (DSI_Program, LoadFromSysexRecognisesTheLengthAlone)
{
    const auto other = randomProgram (11);
    const auto editDump = DSI_Program::makeEditBufferDump (other);

    // A program dump has a six-byte header where the edit buffer dump has four. Copying the packed
    // bytes and the 0xf7 from offset 4 therefore makes 6 + 1172 = 1178 bytes.
    juce::MemoryBlock programDump ("\xf0\x01\x2a\x02\x00\x05", 6);
    programDump.append (static_cast<const char*> (editDump.getData()) + 4, 1172);

    struct Case { juce::MemoryBlock block; bool accepted; };
    // Acceptance depends on size alone. 1024 bytes are taken raw, while 1176 and 1178 bytes are
    // unpacked from after their headers. Sizes one byte off, or an empty block, are refused and
    // leave the data as it was.
    const Case cases[] = {
        { other, true },
        { editDump, true },
        { programDump, true },
        { juce::MemoryBlock (static_cast<const char*> (editDump.getData()), 1175), false },
        { juce::MemoryBlock (static_cast<const char*> (programDump.getData()), 1177), false },
        { juce::MemoryBlock (), false },
    };

    for (const auto& c : cases)
    {
        DSI_Program program;
        const auto before = program.data;
        juce::MemoryBlock block (c.block);
        EXPECT_EQ (program.loadFromSysex (block), c.accepted) << c.block.getSize();
        // loadFromSysex empties the block it is given, whether or not it accepts it.
        EXPECT_EQ (block.getSize(), 0u);
        EXPECT_EQ (program.data, c.accepted ? other : before) << c.block.getSize();
    }

    // Nothing in the header is examined: any 1178 bytes unpack from offset 6.
    juce::MemoryBlock junk (1178, true);
    DSI_Program program;
    EXPECT_TRUE (program.loadFromSysex (junk));
    EXPECT_EQ (program.data, juce::MemoryBlock (1024, true));
}

TEST (DSI_Program, NamesFollowTheNameCharacterRule)
{
    struct Case { juce::String given; juce::String stored; };
    // Names are cut to 16 characters or padded with spaces. The euro sign becomes a space, and é,
    // above 159, leaves only "Caf" before the padding.
    const Case cases[] = {
        { "Lead", "Lead            " },
        { "Twenty characters!!", "Twenty character" },
        { juce::String::fromUTF8 ("Caf\xc3\xa9"), "Caf             " },     // e acute (233) is above 159
        { juce::String::fromUTF8 ("\xe2\x82\xac" "uro"), " uro            " }, // the euro sign
    };

    for (const auto& c : cases)
    {
        DSI_Program program;
        program.setName (c.given);
        EXPECT_EQ (program.getName(), c.stored);
    }

    // A control character of code 20..31 is stored as its code (and reads back as "A").
    DSI_Program program;
    program.setName (juce::String::charToString ((juce::juce_wchar) 20) + "x");
    EXPECT_EQ ((juce::uint8) program.data[402], 20);
    EXPECT_EQ (program.getName(), "Ax              ");

    for (int i = 402; i < 418; ++i)
        program.data[(size_t) i] = 0;
    // Zero bytes in the name slot read back as "A", just as control codes do.
    EXPECT_EQ (program.getName(), "AAAAAAAAAAAAAAAA");

    program.data.setSize (405);   // name bytes past the end read as "A"
    program.data[402] = 'Q';
    EXPECT_EQ (program.getName(), "QAAAAAAAAAAAAAAA");
}

TEST (DSI_Program, SplitSysexStreamCollectsWholeProgramDumps)
{
    juce::MemoryBlock dump (1178, true);
    dump[0] = (char) 0xf0;
    dump[1177] = (char) 0xf7;

    juce::MemoryBlock stream ("\x01\x02\x03", 3);
    stream.append (dump.getData(), dump.getSize());
    stream.append ("\xf0\x05\x06", 3);   // an F0 with no F7 1177 bytes on
    stream.append (dump.getData(), dump.getSize());
    stream.append ("\xf0", 1);

    DSI_Program program;
    EXPECT_EQ (program.splitSysexStream (stream), 2);
    EXPECT_EQ (program.dumpCount, 2);
    // Each accepted dump is appended whole, 1178 bytes with its F0 and F7, so two dumps give 2356
    // bytes. The leading bytes, the F0 with no F7 at the right distance and the trailing lone F0
    // add nothing, and the stream is emptied.
    EXPECT_EQ (program.data.getSize(), 2356u);
    EXPECT_EQ (stream.getSize(), 0u);
}

TEST (DSI_Program, DataAccessors)
{
    DSI_Program program;
    juce::MemoryBlock big (2000, true);
    program.setData (big);
    EXPECT_EQ (program.data.getSize(), 1024u);
    // setData leaves 1024 bytes from the larger block and empties the block it was given.
    EXPECT_EQ (big.getSize(), 0u);

    program.replaceData (juce::MemoryBlock (1000, true));   // not 1024: ignored
    EXPECT_EQ (program.data.getSize(), 1024u);

    juce::MemoryBlock small (10, true);
    program.setData (small);
    // A 10-byte block also ends with 1024 bytes of data, and the category read from it is 0.
    EXPECT_EQ (program.getDataBlock().getSize(), 1024u);
    EXPECT_EQ (program.getCategory(), 0);
}
