/*
 * Gives each item a merge key and tracks the unbroken run of values last handed over, which
 * ValueMerging::handOver uses to decide whether a newer value may replace a waiting one. Keys are
 * NRPN parameter indexes 0..1023, controllers 1024..1151, aftertouch notes 1152..1279, then pitch
 * bend, channel pressure and program selection.
 */
#include "ValueMerging.h"

namespace
{
constexpr int parameterKeys = 1024, controllerKeys = parameterKeys, aftertouchKeys = controllerKeys + 128;
constexpr int pitchBendKey = aftertouchKeys + 128, pressureKey = pitchBendKey + 1, programKey = pressureKey + 1;
static_assert (programKey + 1 == ValueMerging::numKeys);

// Controllers whose meaning depends on what came before or after them:
// bank select, data entry, data increment and decrement, the NRPN and RPN
// numbers, and the channel mode messages.
bool isPlainValueController (int controller) noexcept
{
    return controller != 0 && controller != 6 && controller != 32 && controller != 38
        && (controller < 96 || controller > 101) && controller < 120;
}
}

int ValueMerging::keyOf (const Item& item) noexcept
{
    switch (item.kind)
    {
        case Item::parameterNrpn: return juce::isPositiveAndBelow (item.index, parameterKeys) ? item.index : -1;
        case Item::programSelect: return programKey;
        case Item::nrpn:          return -1;
        case Item::message:       break;
    }

    const int kind = item.bytes[0] & 0xf0;

    // Only the status nibble is matched, so all channels share one key, and sameParameter tells
    // them apart through bytes[0]. Controller 7 gives 1024 + 7 = 1031.
    if (item.size == 3 && kind == 0xb0)
        return isPlainValueController (item.bytes[1]) ? controllerKeys + item.bytes[1] : -1;

    if (item.size == 3 && kind == 0xa0)
        return aftertouchKeys + (item.bytes[1] & 0x7f);

    if (item.size == 3 && kind == 0xe0)
        return pitchBendKey;

    if (item.size == 2 && kind == 0xd0)
        return pressureKey;

    return -1;
}

bool ValueMerging::sameParameter (const Item& a, const Item& b) noexcept
{
    return a.kind == b.kind && a.size == b.size && a.bytes[0] == b.bytes[0] && a.index == b.index
        && a.number == b.number && keyOf (a) == keyOf (b);
}

void ValueMerging::noteHandedOver (juce::uint64 order, bool isValue) noexcept
{
    // With lastOrder 5 and valueRunStart 3, a value at 6 keeps 3 and a value at 8 restarts at 8. A
    // non-value at 6 sets 7, which lies past lastOrder, so the next value also restarts.
    const bool runGoesOn = order == lastOrder + 1 && valueRunStart <= lastOrder;

    if (isValue)
        valueRunStart = runGoesOn ? valueRunStart : order;
    else
        valueRunStart = order + 1;

    lastOrder = order;
}
