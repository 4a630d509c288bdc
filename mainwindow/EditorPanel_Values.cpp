#include "EditorPanel.h"

#include "GroupClass.h"
#include "LCD_Comp.h"
#include "ParDes.h"
#include "ProgramData.h"
#include "QmsCont.h"
#include "VarnixAudioProcessor.h"

#include <array>

// The page shows the EditBuffer: the program display and, through each
// section, every control bound to a byte of it.
namespace
{
constexpr int firstLayerBIndex = ProgramLayout::layerSize;
constexpr int shownBytesPerLayer = 430;   // bytes 0..429 of each layer have controls

juce::String arpTagOf (const std::array<juce::uint8, ProgramLayout::size>& program)
{
    return program[ProgramLayout::arpOnLayerA] != 0 || program[ProgramLayout::arpOnLayerB] != 0 ? "(A)" : "";
}

juce::String abModeTextOf (int value)
{
    switch (value)
    {
        case 0:  return "NOR";
        case 1:  return "A + B";
        case 2:  return "A | B";
        default: return {};
    }
}
}

void EditorPanel::refreshAll()
{
    auto& m = model();
    std::array<juce::uint8, ProgramLayout::size> program;
    juce::String name;
    int flatProgram = 0;

    {
        const juce::ScopedLock sl (m.lock);
        m.copyEditBuffer (program.data());
        name = m.programBank->getCurrentProgramName();
        flatProgram = m.getCurrentFlatProgram();
    }

    const int category = program[ProgramLayout::categoryOffset];
    programDisplay->showProgram (flatProgram / Bank_Program::numSlots, flatProgram % Bank_Program::numSlots,
                                 category, name, ParDes::categoryName (category),
                                 abModeTextOf (program[ProgramLayout::abModeOffset]), arpTagOf (program));

    for (int layerStart : { 0, firstLayerBIndex })
        for (int i = layerStart; i < layerStart + shownBytesPerLayer; ++i)
            showParameter (i, program[(size_t) i], true);
}

void EditorPanel::showEditBufferCategory()
{
    std::array<juce::uint8, ProgramLayout::size> program;
    model().copyEditBuffer (program.data());
    const int category = program[ProgramLayout::categoryOffset];
    programDisplay->setCategory (category, ParDes::categoryName (category));
}

// Only program bytes have controls; a ParameterChanged code whose index bits
// were overrun by a large value (the program number's) reads as 1024 or more
// and shows nothing.
void EditorPanel::showParameter (int index, int value, bool reset)
{
    if (index < 0 || index >= ProgramLayout::size)
        return;

    const int layer = index >= firstLayerBIndex ? 1 : 0;
    const int dataIndex = index - layer * firstLayerBIndex;
    const int group = model().parameterTable.getGroup (dataIndex);

    if (group <= 0 || group >= numSlots)
        return;

    auto& section = getSection (group, layer);
    auto* control = section.findControl (dataIndex);

    if (control == nullptr)
        return;

    if (reset)
        control->shownValue = -1;

    section.showParameterValue (*control, value);
}
