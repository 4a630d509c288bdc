/*
 * Hands out copies of the compiled-in factory image and default program dump. It fills a
 * Bank_Program either from one bank of that image or with the default program repeated in every
 * slot.
 */
#include "BankFolder.h"
#include "DSI_Program.h"

namespace FactoryData
{
extern const unsigned char defaultProgramDump[1178];
extern const unsigned char factoryImage[405876];
extern const bool factoryImageIsStandIn;
}

juce::MemoryBlock BankFolder::factoryImage()
{
    return juce::MemoryBlock (FactoryData::factoryImage, sizeof (FactoryData::factoryImage));
}

juce::MemoryBlock BankFolder::defaultProgramDump()
{
    return juce::MemoryBlock (FactoryData::defaultProgramDump, sizeof (FactoryData::defaultProgramDump));
}

juce::MemoryBlock BankFolder::defaultProgram()
{
    juce::MemoryBlock program;
    // Skips the dump's first six bytes and passes ProgramLayout::packedSize bytes from there to
    // unpackMsbData.
    unpackMsbData (FactoryData::defaultProgramDump + 6, (size_t) ProgramLayout::packedSize, program);
    return program;
}

bool BankFolder::factoryImageIsStandIn() noexcept
{
    return FactoryData::factoryImageIsStandIn;
}

void BankFolder::loadFactoryBank (Bank_Program& bank, int factoryBankNumber)
{
    if (factoryBankNumber < 0 || factoryBankNumber >= numFactoryBanks)
        return;

    // The compiled-in image is read in place; the bank keeps its own copy.
    const auto start = (size_t) 13 + (size_t) factoryBankNumber * Bank_Program::bankBytes;
    // Bank n starts 13 + n * bankBytes into the image, so bank 2 starts at 13 + 2 * 101,376 =
    // 202,765.
    bank.data.replaceAll (FactoryData::factoryImage + start, Bank_Program::bankBytes);
}

void BankFolder::fillBank (Bank_Program& bank, bool fromFactory)
{
    if (fromFactory)
    {
        // Index 0 is the image's first bank.
        loadFactoryBank (bank, 0);
        return;
    }

    // The default program also becomes the current program, and slot k gets a copy at k *
    // ProgramLayout::size.
    const auto program = defaultProgram();
    bank.currentProgram = program;
    bank.data.setSize (Bank_Program::bankBytes, false);

    for (int slot = 0; slot < Bank_Program::numSlots; ++slot)
        bank.data.copyFrom (program.getData(), slot * ProgramLayout::size, program.getSize());
}
