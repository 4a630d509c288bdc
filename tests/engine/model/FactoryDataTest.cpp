/*
 * Ties the factory image that BankFolder builds to FactoryFile's SysEx file. factoryImageIsStandIn
 * must be true exactly when no such file is available, and slot 1 of bank 0 then reads a fixed
 * name. When the file is available, its 396 program dumps (4 banks of 99) must each match the
 * image byte for byte after unpacking, and must pack back to the same payload.
 */
#include "BankFolder.h"
#include "FactoryFile.h"
#include <gtest/gtest.h>

TEST (FactoryData, BuildSaysWhetherItHoldsTheRealSounds)
{
    EXPECT_EQ (BankFolder::factoryImageIsStandIn(), ! FactoryFile::available());

    if (BankFolder::factoryImageIsStandIn())
    {
        Bank_Program bank ("Factory Bank 1");
        BankFolder::loadFactoryBank (bank, 0);
        EXPECT_EQ (bank.getProgramName (1), "Stand-in F1 P02");
    }
}

TEST (FactoryData, ImageHoldsEveryProgramOfTheMakersFile)
{
    if (! FactoryFile::available())
        GTEST_SKIP() << "the build names no factory SysEx file";

    const auto dumps = FactoryFile::readProgramDumps();
    ASSERT_EQ (dumps.size(), 396u);

    Bank_Program banks[4] = { Bank_Program ("F1"), Bank_Program ("F2"), Bank_Program ("F3"), Bank_Program ("F4") };
    for (int n = 0; n < 4; ++n)
        BankFolder::loadFactoryBank (banks[n], n);

    for (const auto& dump : dumps)
    {
        ASSERT_LT (dump.bank, 4);
        juce::MemoryBlock fromFile;
        // Unpacks the dump's payload into program bytes. packProgramData below must turn the
        // image's bytes back into that payload unchanged.
        unpackMsbData (dump.packed.getData(), dump.packed.getSize(), fromFile);
        const auto inImage = banks[dump.bank].getProgramBlock (dump.program);
        ASSERT_EQ (inImage, fromFile) << "bank " << dump.bank << " program " << dump.program;

        // The image survives unpacking and packing again, byte for byte.
        EXPECT_EQ (packProgramData (inImage.getData(), inImage.getSize()), dump.packed);

        // The slot's name is the first 16 of the name characters in the dump.
        juce::String expectedName;
        // Bytes 402 to 417 hold the name, one character per byte. The slot's name is that text
        // with trailing spaces trimmed.
        for (int i = 402; i < 418; ++i)
            expectedName += (juce::juce_wchar) (juce::uint8) fromFile[(size_t) i];
        EXPECT_EQ (banks[dump.bank].getProgramName (dump.program), expectedName.trimEnd());
    }

    // At least one slot of the file-backed image carries a non-empty name.
    EXPECT_FALSE (banks[0].getProgramName (1).isEmpty());
}
