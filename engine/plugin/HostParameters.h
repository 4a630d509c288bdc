#pragma once

// Numbering of the host parameters: 0..623 stand for ParameterIndex values
// (the parameter table's host map); 624..881 exist only on the host side.
namespace HostParameters
{
    constexpr int count = 882;
    constexpr int firstController = 624;      // "CC# n", n = index - 624
    constexpr int modWheel = 625;             // "MOD WHEEL"
    constexpr int volume = 631;               // "VOLUME"
    constexpr int firstAftertouch = 752;      // "AT# n", n = index - 752
    constexpr int pitchBend = 880;            // "PITCHBEND"
    constexpr int channelPressure = 881;      // "CHANNELPRESS"
    constexpr int controllerValueSlots = 5000;
    constexpr int gestureFlagSlots = 2000;
    constexpr int gestureTimerMs = 200;

    // The host's value of a ParameterIndex's model value, 0..1: value /
    // maximum, or (value - minimum) / (maximum - minimum) for a range that
    // starts below zero.
    float hostValueOf (int parameterIndex, int modelValue) noexcept;

    // The model value a host value stands for.
    int modelValueFromHost (int parameterIndex, float hostValue) noexcept;
}
