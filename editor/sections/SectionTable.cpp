#include "SectionTable.h"

#include <iterator>

namespace SectionTable
{
namespace
{
constexpr const char* titles[numTypesWithControls] {
    "SLIDERS", "OSCILLATORS", "CHARACTER", "LOW PASS FILTER", "HIGH PASS FILTER",
    "VOLTAGE CONTROLLED AMPLIFIER", "FEEDBACK", "DELAY", "LOW FREQUENCY OSCILLATORS",
    "ENVELOPE 3", "ENVELOPE 4", "MODULATION", "DISTORTION", "UNISON", "ARPEGGIATOR", "AB MODE"
};

// Bit t set: type t shows its layer (1, 2, 3, 6, 8, 9, 11 and 14); only types up to 14.
constexpr int layerTagMask = 0x4b4e;
constexpr int highestTaggedType = 14;

// Slot = type. Some x follow from a neighbour: the filters stand in one
// column with the amplifier, distortion under the high-pass filter, the
// envelopes 3 and 4 in one column.
constexpr SlotGeometry slots[numSlots] {
    { 5640, 0, 320, 130, 319 },    // 0 sliders: x(14) + 124
    { 0, 0, 320, 950, 319 },       // 1 oscillators
    { 954, 0, 320, 246, 319 },     // 2 character: x(1) + 954
    { 1204, 160, 480, 700, 160 },  // 3 low-pass filter: x(5)
    { 1908, 0, 320, 160, 160 },    // 4 high-pass filter: x(5) + 704
    { 1204, 0, 320, 700, 160 },    // 5 amplifier: x(2) + 250
    { 2072, 0, 320, 120, 319 },    // 6 feedback: x(4) + 164
    { 2196, 0, 320, 830, 319 },    // 7 delays: x(6) + 124
    { 3030, 0, 320, 700, 322 },    // 8 LFOs: x(7) + 834
    { 3858, 0, 320, 700, 160 },    // 9 envelope 3: x(13) + 124
    { 3858, 160, 480, 700, 160 },  // 10 envelope 4: x(9)
    { 4562, 0, 320, 950, 319 },    // 11 modulation: x(9) + 704
    { 1908, 160, 480, 160, 160 },  // 12 distortion: x(4)
    { 3734, 0, 320, 120, 319 },    // 13 unison: x(8) + 704
    { 5516, 0, 320, 120, 319 },    // 14 arpeggiator: x(11) + 954
    {}, {}, {}, {}, {}             // 15 AB MODE places itself; 16..19 empty
};

// EditorSection 1..11 to the slot whose x the page starts at.
constexpr int sectionSlots[] { 1, 2, 3, 4, 6, 7, 8, 13, 9, 11, 14 };
}

const char* titleOf (int type) noexcept
{
    return juce::isPositiveAndBelow (type, (int) numTypesWithControls) ? titles[type] : "";
}

bool showsLayerTag (int type) noexcept
{
    return juce::isPositiveAndNotGreaterThan (type, highestTaggedType) && ((layerTagMask >> type) & 1) != 0;
}

SlotGeometry slotGeometry (int slot) noexcept
{
    return juce::isPositiveAndBelow (slot, numSlots) ? slots[slot] : SlotGeometry {};
}

int slotOfEditorSection (int editorSection) noexcept
{
    return editorSection >= 1 && editorSection <= (int) std::size (sectionSlots) ? sectionSlots[editorSection - 1] : -1;
}
}
