#pragma once

#include <cstddef>

// Layout of the host state chunks (also the content of ".fxb" and ".fxp"
// files and of the start-up preset file).
namespace HostStateChunks
{
    constexpr const char* bankHeader = "Vurazer12VarnixBank";        // 19 bytes
    constexpr const char* programHeader = "Vurazer12VarnixSettings"; // 23 bytes
    constexpr const char* version = "Version100";                    // 10 bytes

    constexpr size_t bankHeaderSize = 29;
    constexpr size_t programHeaderSize = 33;
    constexpr size_t bankSlotsEnd = bankHeaderSize + 99 * 1024;       // 101,405
    constexpr size_t bankChunkSize = bankSlotsEnd + 1024 + 1;         // 102,430
    constexpr size_t programChunkSize = programHeaderSize + 1024;     // 1057
}
