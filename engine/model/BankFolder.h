#pragma once

#include "Bank_Program.h"

// Owner of the compiled-in data: the factory banks image (four ProgramBanks
// framed by "Proph12 Data>" .. "<Proph12 Data" and an unused list section)
// and the default program dump.
class BankFolder : public juce::Component
{
public:
    static constexpr size_t factoryImageSize = 405876;
    static constexpr int numFactoryBanks = 4;

    BankFolder() = default;
    ~BankFolder() override = default;

    static juce::MemoryBlock factoryImage();
    static juce::MemoryBlock defaultProgramDump();
    static juce::MemoryBlock defaultProgram();       // unpacked, 1024 bytes
    static bool factoryImageIsStandIn() noexcept;

    // The bank's data becomes factory bank n (0..3); name and current program stay.
    static void loadFactoryBank (Bank_Program& bank, int factoryBankNumber);

    // With fromFactory, factory bank 1; otherwise 99 default programs, and the
    // current program too.
    static void fillBank (Bank_Program& bank, bool fromFactory);
};
