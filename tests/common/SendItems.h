#pragma once

#include "SendItem.h"

#include <initializer_list>

// Items as the model hands them to the sender's queues, for the tests of the
// queues and of their merge rule.
namespace SendItems
{
// A program byte's NRPN, as an edit sends it.
inline SendItem nrpn (int index, int value, int channel = 1)
{
    SendItem item;
    item.kind = SendItem::parameterNrpn;
    item.bytes[0] = (juce::uint8) (0xb0 + channel - 1);
    item.index = index;
    item.number = index + 100;
    item.value = value;
    return item;
}

// An NRPN sent whole, which never merges.
inline SendItem wholeNrpn (int number, int value)
{
    auto item = nrpn (-1, value);
    item.kind = SendItem::nrpn;
    item.number = number;
    return item;
}

inline SendItem message (std::initializer_list<int> bytes)
{
    SendItem item;
    item.kind = SendItem::message;

    for (auto b : bytes)
        item.bytes[item.size++] = (juce::uint8) b;

    return item;
}

// Bank select with its program change.
inline SendItem programSelect (int bank, int program)
{
    SendItem item;
    item.kind = SendItem::programSelect;
    item.size = 3;
    item.bytes[0] = 0xb0;
    item.bytes[1] = (juce::uint8) bank;
    item.bytes[2] = (juce::uint8) program;
    return item;
}
}
