#pragma once

// The look and behaviour of a parameter control (QmsCont); the numbers are
// the ones the page layout table uses.
enum class QmsContStyle : int
{
    listBox = 0,
    onOffSwitch = 1,
    knob = 3,
    abModeSelector = 12,
    centredSwitch = 101
};

// The configuration of one parameter control, as one row of the editor
// page's layout gives it. `y` is the baseline the layout is drawn on: the
// control's top edge lies 16 px above it. Positions are unscaled pixels
// relative to the section panel.
struct ControlSpec
{
    int dataIndex;       // layer-A ParameterIndex: 0..511, or 1028 / 1029 for the latches
    const char* label;
    int x, y;
    int width, height;
    int minimum, maximum;
    QmsContStyle style;
    int displayKind;
};
