#pragma once

// The synthesizer's 7-bit SysEx packing of 8-bit program data: every group of
// up to seven data bytes travels as one byte holding their high bits (bit k
// for byte k of the group) followed by the seven bytes with bit 7 cleared.
// Plain C++ so the build-time resource generator can share it.

#include <cstddef>
#include <cstdint>

namespace PackedMsb
{
    constexpr int programBytes = 1024;   // one unpacked ProgramData
    constexpr int packedProgramBytes = 1171;

    // Packs `length` data bytes (the program is taken as zero past `length`,
    // up to `programBytes`) into exactly packedProgramBytes bytes at `out`.
    inline void packProgram (const uint8_t* data, size_t length, uint8_t* out) noexcept
    {
        auto byteAt = [&] (int i) -> uint8_t { return (size_t) i < length ? data[i] : (uint8_t) 0; };

        int o = 0;
        for (int start = 0; start < programBytes; start += 7)
        {
            const int groupSize = (programBytes - start) < 7 ? (programBytes - start) : 7;
            uint8_t highBits = 0;

            for (int k = 0; k < groupSize; ++k)
                highBits |= (uint8_t) (((byteAt (start + k) >> 7) & 1) << k);

            out[o++] = highBits;

            for (int k = 0; k < groupSize; ++k)
                out[o++] = (uint8_t) (byteAt (start + k) & 0x7f);
        }
    }

    // Unpacks `length` packed bytes into exactly programBytes bytes at `out`.
    // A short input leaves the rest zero; input past the 1024th output byte
    // is ignored.
    inline void unpackProgram (const uint8_t* packed, size_t length, uint8_t* out) noexcept
    {
        for (int i = 0; i < programBytes; ++i)
            out[i] = 0;

        const size_t n = length;

        for (size_t g = 0; 8 * g + 1 < n; ++g)
        {
            const uint8_t highBits = packed[8 * g];

            for (size_t k = 0; k < 7 && 8 * g + 1 + k < n; ++k)
            {
                const size_t target = 7 * g + k;

                if (target >= (size_t) programBytes)
                    return;

                out[target] = (uint8_t) (packed[8 * g + 1 + k] | (((highBits >> k) & 1) << 7));
            }
        }
    }
}
