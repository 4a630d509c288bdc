/*
 * Packs 1024 random program bytes, checks the result is 1171 bytes of 7-bit values, then unpacks
 * it and expects the original bytes back.
 */
#include "DSI_Program.h"
#include "BankFolder.h"
#include <gtest/gtest.h>

TEST (ProgramData, PackAndUnpackRoundTrip)
{
    // The fixed seed makes any failure repeatable, and values up to 255 include high-bit bytes
    // that packing must carry.
    juce::Random random (42);
    juce::MemoryBlock program (1024);
    for (size_t i = 0; i < 1024; ++i)
        program[i] = (char) random.nextInt (256);

    const auto packed = packProgramData (program.getData(), program.getSize());
    ASSERT_EQ (packed.getSize(), 1171u);
    for (size_t i = 0; i < packed.getSize(); ++i)
        ASSERT_LT ((juce::uint8) packed[i], 128);

    juce::MemoryBlock unpacked;
    unpackMsbData (packed.getData(), packed.getSize(), unpacked);
    EXPECT_EQ (unpacked, program);
}
