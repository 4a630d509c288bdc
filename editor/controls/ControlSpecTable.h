#pragma once

#include "ControlSpec.h"

// One parameter control of the editor page: which section panel it belongs
// to, its number in that panel's control array, its configuration and the
// background plate its knob is drawn on (0..2; 3 draws none).
struct ControlSpecRow
{
    int sectionType;   // ParameterGroup 0..15
    int control;
    ControlSpec spec;
    int knobKind;
};

// The page layout of the editor: every section's controls, in the order the
// panel creates them. The same rows serve both layers (a layer-B panel edits
// data index + 512). Data only; see ControlSpecTable.cpp.
namespace ControlSpecTable
{
constexpr int numSectionTypes = 16;   // types 0..15; the others have no controls

// A run of rows, in control-number order.
struct Rows
{
    const ControlSpecRow* first = nullptr;
    int count = 0;

    const ControlSpecRow* begin() const noexcept { return first; }
    const ControlSpecRow* end() const noexcept { return first + count; }
    int size() const noexcept { return count; }
    bool isEmpty() const noexcept { return count == 0; }
    const ControlSpecRow& operator[] (int control) const noexcept { return first[control]; }
};

// The controls of one section type; empty for a type outside 0..15.
Rows rowsOf (int sectionType) noexcept;

// Every row of the page, types in ascending order.
Rows allRows() noexcept;
}
