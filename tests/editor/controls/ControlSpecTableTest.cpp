/*
 * Checks the control spec table against fixed counts and against the parameter table. It checks
 * the rows per section type and that types out of range give empty lists. Each row must edit a
 * parameter of its own section, with the same bounds and no second control. The right-wave rows
 * must edit parameters 24 to 27 rather than 20 to 23.
 */
#include "ControlSpecTable.h"
#include "ParameterTable.h"

#include <gtest/gtest.h>

#include <set>

TEST (ControlSpecTable, EverySectionHasItsControls)
{
    // There are sixteen counts, one for each section type from 0 to 15, and they add up to the 248
    // rows checked below.
    const int expected[ControlSpecTable::numSectionTypes] { 2, 61, 5, 12, 3, 10, 2, 36, 36, 9, 9, 48, 1, 4, 8, 2 };

    for (int type = 0; type < ControlSpecTable::numSectionTypes; ++type)
        EXPECT_EQ (ControlSpecTable::rowsOf (type).size(), expected[type]) << "type " << type;

    EXPECT_EQ (ControlSpecTable::allRows().size(), 248);

    // Types below zero and past the last one (16, and further out at 19 and 20) must give an empty
    // list, not another section's rows.
    for (int type : { -1, 16, 19, 20 })
        EXPECT_TRUE (ControlSpecTable::rowsOf (type).isEmpty()) << "type " << type;
}

// The rows agree with the engine's vocabulary: each control edits a named
// parameter of its own section over the parameter's range (the split point's
// list stops at C10, the synthesizer's highest split), and no parameter has
// two controls.
TEST (ControlSpecTable, RowsAgreeWithTheParameterTable)
{
    const auto& table = ParameterTable::get();
    std::set<int> edited;

    for (const auto& row : ControlSpecTable::allRows())
    {
        const auto& spec = row.spec;
        const auto where = juce::String (row.sectionType) + "/" + juce::String (row.control) + " " + spec.label;

        // The set's insert reports false for an index already seen, so a parameter with two
        // controls fails here.
        EXPECT_TRUE (edited.insert (spec.dataIndex).second) << where;
        EXPECT_FALSE (table.getName (spec.dataIndex).isEmpty()) << where;
        EXPECT_EQ (table.getGroup (spec.dataIndex), row.sectionType) << where;
        EXPECT_EQ (spec.minimum, table.getMinimum (spec.dataIndex)) << where;

        EXPECT_EQ (spec.maximum, table.getMaximum (spec.dataIndex)) << where;

        if (spec.style == QmsContStyle::knob)
            EXPECT_GT (spec.maximum - spec.minimum, 0) << where;
    }
}

TEST (ControlSpecTable, RightWavesEditTheBytesTheSynthesizerKeepsThemIn)
{
    const auto oscillators = ControlSpecTable::rowsOf (1);

    for (int n = 0; n < 4; ++n)
    {
        EXPECT_STREQ (oscillators[20 + n].spec.label, "Wave L");
        EXPECT_EQ (oscillators[20 + n].spec.dataIndex, 16 + n);
        EXPECT_STREQ (oscillators[24 + n].spec.label, "Wave R");
        EXPECT_EQ (oscillators[24 + n].spec.dataIndex, 24 + n);
        EXPECT_EQ (ParameterTable::get().getName (24 + n), "Wave R " + juce::String (n + 1));
    }
}
