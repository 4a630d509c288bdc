/*
 * Tests for ParDes, which turns parameter values into display text and builds popup menus from
 * those texts. They check each display kind's list, note and category names, the text of a stored
 * byte as looked up through ParameterTable, the value, category and note menus, and the popup
 * colours. One test walks every table range so that each value a parameter can take has a
 * non-empty text.
 */
#include "ParDes.h"
#include "ParameterTable.h"
#include "ProgramData.h"

#include <gtest/gtest.h>

namespace
{
// One expected text for a display kind and a value. The kinds are the numbers
// ParameterTable::getDisplayKind returns.
struct TextCase
{
    int kind;
    int value;
    const char* text;
};

// Each list kind: its first and last entries, a few inside, and the empty
// text just past both ends.
const TextCase valueTexts[] = {
    { 0, 0, "0" }, { 0, 127, "127" }, { 0, -1, "-1" }, { 0, 791, "791" },
    { 1, 0, "Normal" }, { 1, 1, "Stack A+B" }, { 1, 2, "Split A|B" }, { 1, 3, "" }, { 1, -1, "" },
    { 2, 0, "Up" }, { 2, 2, "Up + Down" }, { 2, 4, "Random" }, { 2, 5, "" }, { 2, -1, "" },
    { 3, 0, "1 Octave" }, { 3, 1, "2 Octaves" }, { 3, 2, "3 Octaves" }, { 3, 3, "" },
    { 4, 0, "0" }, { 4, 3, "3" }, { 4, -2, "-2" }, { 4, 4, "" },
    { 5, 0, "Half Note" }, { 5, 3, "1/8 Half Swing" }, { 5, 10, "1/32" }, { 5, 13, "64th N T" }, { 5, 14, "" },
    { 6, 120, "120 bpm" }, { 6, 30, "30 bpm" }, { 6, 0, "0 bpm" },
    { 7, 0, "Off" }, { 7, 5, "Osc All Freq" }, { 7, 15, "Sub Osc Level" }, { 7, 53, "Delay All Time" },
    { 7, 88, "All Env Release" }, { 7, 89, "Mod 1 Amount" }, { 7, 104, "Mod 16 Amount" }, { 7, 105, "" }, { 7, -1, "" },
    { 8, 0, "64th" }, { 8, 8, "Dotted 1/4." }, { 8, 11, "Whole" }, { 8, 12, "" },
    { 9, 0, "FixRate" }, { 9, 3, "FixTime A" }, { 9, 4, "" },
    { 10, 0, "32nd Trip" }, { 10, 5, "8th " }, { 10, 15, "32 Qrtr" }, { 10, 16, "" },
    { 11, 0, "Triangle" }, { 11, 1, "Rev. Sawtooth" }, { 11, 7, "Random" }, { 11, 8, "" },
    { 12, 0, "OFF" }, { 12, 1, "ON" }, { 12, 2, "" }, { 12, -1, "" },
    { 13, 0, "C0" }, { 13, 24, "C2" }, { 13, 120, "C10" },
    { 14, 0, "Off" }, { 14, 4, "Sine" }, { 14, 19, "Violet Noise" }, { 14, 20, "" },
    { 15, 0, "Tines" }, { 15, 7, "Ahhh" }, { 15, 11, "Meh" }, { 15, 12, "" },
    { 16, 0, "OFF" }, { 16, 1, "1 Semitones" }, { 16, 11, "11 Semitones" }, { 16, 12, "1 Octave" },
    { 16, 13, "13 Semitones" }, { 16, 23, "23 Semitones" }, { 16, 24, "2 Octaves" }, { 16, 25, "" }, { 16, -1, "" },
    { 17, 0, "Off" }, { 17, 9, "Lowpass Env" }, { 17, 21, "CC#2 Foot Pedal" }, { 17, 27, "Audio Out" }, { 17, 28, "" },
    { 18, 60, "C5" }, { 18, 3, "D#0" }, { 18, 127, "G10" },
    { 20, 0, "1 Voice" }, { 20, 1, "All Voices" }, { 20, 2, "" },
    { 21, 0, "-127" }, { 21, 127, "0" }, { 21, 254, "127" },
    { 22, 0, "-50" }, { 22, 50, "0" }, { 22, 100, "50" },
    { 23, 0, "-64" }, { 23, 64, "0" }, { 23, 127, "63" },
    { 24, 0, "Lowpass" }, { 24, 1, "Highpass" }, { 24, 2, "" },
    { 180, 0, "Low Note" }, { 180, 3, "High Retrig" }, { 180, 5, "Last Retrig" }, { 180, 6, "" }, { 180, -1, "" },
    { 19, 0, "" }, { 25, 0, "" }, { 181, 1, "" }, { -1, 0, "" }, { 1000, 3, "" },
};
}

// The table shows the rules: kind 0 is a plain number for any value, and kind 6 appends " bpm".
// Kinds 21, 22 and 23 subtract 127, 50 and 64, so 21 with 0 gives "-127". Kind 16 names 12 and 24
// in octaves and other steps in semitones. Values past a list's ends, and kinds without a list,
// give an empty text.
TEST (ParDes, ValueTextsOfEveryKind)
{
    for (const auto& c : valueTexts)
        EXPECT_EQ (ParDes::valueToText (c.kind, c.value), juce::String (c.text)) << "kind " << c.kind << " value " << c.value;
}

// Ties the table's minimum..maximum of every parameter to ParDes's lists. Widening a range or
// shortening a list without the other fails here.
TEST (ParDes, EveryValueInATableRangeHasAText)
{
    const auto& table = ParameterTable::get();
    for (int p = 0; p < ParameterTable::numParameterIndexes; ++p)
        for (int v = table.getMinimum (p); v <= table.getMaximum (p); ++v)
            EXPECT_TRUE (ParDes::valueToText (table.getDisplayKind (p), v).isNotEmpty()) << p << " " << v;
}

// The octave is note / 12 and the name comes from the note within the octave, so 127 = 10 * 12 + 7
// gives G10. The negative cases only ever give a bare number.
TEST (ParDes, NoteNames)
{
    const std::pair<int, const char*> cases[] = {
        { 0, "C0" }, { 1, "C#0" }, { 11, "B0" }, { 12, "C1" }, { 60, "C5" }, { 61, "C#5" },
        { 120, "C10" }, { 127, "G10" }, { -1, "0" }, { -11, "0" }, { -12, "-1" }
    };
    for (const auto& [note, text] : cases)
        EXPECT_EQ (ParDes::noteName (note), juce::String (text)) << note;
}

TEST (ParDes, CategoryNames)
{
    EXPECT_EQ (ParDes::categoryName (0), "- Not Assigned -");
    EXPECT_EQ (ParDes::categoryName (7), "Sync");
    EXPECT_EQ (ParDes::categoryName (13), "Instruments");
    EXPECT_EQ (ParDes::categoryName (25), "Arpeggiator");
    EXPECT_TRUE (ParDes::categoryName (26).isEmpty());
    EXPECT_TRUE (ParDes::categoryName (-1).isEmpty());

    // addIfNotAlreadyThere drops repeats, so 26 entries means every category name is distinct.
    juce::StringArray names;
    for (int c = 0; c < ProgramLayout::numCategories; ++c)
        names.addIfNotAlreadyThere (ParDes::categoryName (c));
    EXPECT_EQ (names.size(), 26);
    EXPECT_FALSE (names.contains (""));

    // The category byte's range covers every name.
    EXPECT_EQ (ParameterTable::get().getMaximum (426), 25);
    EXPECT_EQ (ParameterTable::get().getMaximum (938), 25);
}

// The text comes from the parameter's display kind after storedToValue. Stored 255 reads as -1 for
// the arpeggiator note 306, whose minimum is -1, but stays 255 for the velocity 338.
TEST (ParDes, ParameterValueTextsFromStoredBytes)
{
    struct Case { int parameter; int stored; const char* text; };
    const Case cases[] = {
        { 425, 0, "Normal" }, { 425, 1, "Stack A+B" }, { 425, 2, "Split A|B" },
        { 306, 255, "-1" }, { 849, 255, "-1" }, { 306, 60, "60" }, { 338, 255, "255" },
        { 0, 60, "C5" }, { 260, 3, "D#0" }, { 424, 60, "C5" }, { 94, 0, "-127" }, { 4, 50, "0" },
        { 24, 0, "Tines" }, { 536, 11, "Meh" }, { 20, 7, "7" }, { 256, 120, "120 bpm" },
        { 1024, 791, "791" }, { 1028, 1, "1" }, { 2000, 5, "5" }   // outside the table: a plain number
    };
    for (const auto& c : cases)
        EXPECT_EQ (ParDes::parameterValueText (c.parameter, c.stored), juce::String (c.text)) << c.parameter;

    // The bank grid's short words keep their own order.
    EXPECT_EQ (abModeShortText (1), "A + B");
    // These short forms differ from kind 1's "Stack A+B" and "Split A|B", which the A B Mode
    // parameter 425 shows.
    EXPECT_EQ (abModeShortText (2), "A | B");
}

namespace
{
// The fields of a popup item that the menu tests compare.
struct MenuRow
{
    int id;
    juce::String text;
    bool enabled, ticked;
};

// Collects the menu's items in their order so that tests can index and count them.
std::vector<MenuRow> rowsOf (const juce::PopupMenu& menu)
{
    std::vector<MenuRow> rows;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        rows.push_back ({ item.itemID, item.text, item.isEnabled, item.isTicked });
    }
    return rows;
}
}

// The menu lists values 0..count, with item id value + 1, because JUCE reserves result 0 for a
// menu dismissed without a choice. No item comes ticked.
TEST (ParDes, ValueMenuListsZeroToCount)
{
    const auto onOff = rowsOf (ParDes::buildValueMenu (12, 1));
    ASSERT_EQ (onOff.size(), 2u);
    EXPECT_EQ (onOff[0].id, 1);
    EXPECT_EQ (onOff[0].text, "OFF");
    EXPECT_EQ (onOff[1].id, 2);   // chosen id - 1 is the value 1
    EXPECT_EQ (onOff[1].text, "ON");
    EXPECT_TRUE (onOff[1].enabled);
    EXPECT_FALSE (onOff[1].ticked);

    // From 0 whatever the minimum: BPM with count 250 lists 251 items.
    const auto bpm = rowsOf (ParDes::buildValueMenu (6, 250));
    ASSERT_EQ (bpm.size(), 251u);
    EXPECT_EQ (bpm.front().text, "0 bpm");
    EXPECT_EQ (bpm.back().text, "250 bpm");
    EXPECT_EQ (bpm.back().id, 251);

    // A value without a text gives an empty row.
    const auto arpMode = rowsOf (ParDes::buildValueMenu (2, 5));
    ASSERT_EQ (arpMode.size(), 6u);
    EXPECT_EQ (arpMode[4].text, "Random");
    EXPECT_TRUE (arpMode[5].text.isEmpty());

    // A count of -1 gives no items at all.
    EXPECT_TRUE (rowsOf (ParDes::buildValueMenu (0, -1)).empty());
}

// Category c and note n get ids c + 1 and n + 1, following the same id rule as the value menus.
TEST (ParDes, CategoryAndNoteMenus)
{
    const auto categories = rowsOf (ParDes::buildCategoryMenu());
    ASSERT_EQ (categories.size(), 26u);
    for (int c = 0; c < 26; ++c)
    {
        EXPECT_EQ (categories[(size_t) c].id, c + 1);
        EXPECT_EQ (categories[(size_t) c].text, ParDes::categoryName (c));
        EXPECT_TRUE (categories[(size_t) c].enabled);
    }

    const auto notes = rowsOf (ParDes::buildNoteMenu());
    ASSERT_EQ (notes.size(), 128u);
    EXPECT_EQ (notes[0].text, "C0");
    EXPECT_EQ (notes[60].id, 61);
    EXPECT_EQ (notes[60].text, "C5");
    EXPECT_EQ (notes[127].text, "G10");
}

// Black background, white text and header text, and a grey highlight behind white text.
TEST (ParDes, PopupColours)
{
    const auto lookAndFeel = ParDes::makePopupLookAndFeel();
    ASSERT_NE (lookAndFeel, nullptr);
    EXPECT_EQ (lookAndFeel->findColour (juce::PopupMenu::backgroundColourId), juce::Colour (0xff000000));
    EXPECT_EQ (lookAndFeel->findColour (juce::PopupMenu::textColourId), juce::Colour (0xffffffff));
    EXPECT_EQ (lookAndFeel->findColour (juce::PopupMenu::headerTextColourId), juce::Colour (0xffffffff));
    EXPECT_EQ (lookAndFeel->findColour (juce::PopupMenu::highlightedBackgroundColourId), juce::Colour (0xff808080));
    EXPECT_EQ (lookAndFeel->findColour (juce::PopupMenu::highlightedTextColourId), juce::Colour (0xffffffff));
}
