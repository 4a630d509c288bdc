#include "ControlFixture.h"
#include "DrawnText.h"

#include <set>

// What the parameter controls write: their value texts and their names,
// read back from the glyphs they draw.
using ControlTextTest = ControlFixture;

namespace
{
constexpr int textMargin = 2;

// Within half a pixel: glyph advances are fractional.
bool inside (const juce::Rectangle<float>& text, const juce::Component& c, int margin = 0)
{
    return text.getX() >= (float) margin - 0.5f && text.getRight() <= (float) (c.getWidth() - margin) + 0.5f;
}
}

TEST_F (ControlTextTest, EverySplitPointNoteShowsItsWholeNameInItsBox)
{
    auto& split = make (15, 0);
    ASSERT_EQ (split.maximum, 120);

    for (int note = 0; note <= split.maximum; ++note)
    {
        split.shownValue = -1;
        show (split, note);
        const auto name = ParDes::noteName (note);
        const auto texts = DrawnText::of (split);
        const auto* drawn = DrawnText::find (texts, name);

        ASSERT_NE (drawn, nullptr) << "note " << note << " " << name << " drew "
                                   << (texts.empty() ? juce::String ("nothing") : texts.front().text);
        EXPECT_TRUE (inside (drawn->bounds, split)) << name;
    }
}

// Each list box width with each value text it can show: the page's texts
// all fit their boxes, and each is drawn whole inside its box.
TEST_F (ControlTextTest, ListBoxesShowTheWholeValueText)
{
    std::set<std::pair<int, int>> seen;   // width and display kind
    int checked = 0;

    for (const auto& row : ControlSpecTable::allRows())
    {
        const auto& spec = row.spec;

        if (spec.style != QmsContStyle::listBox || ! seen.insert ({ spec.width, spec.displayKind }).second)
            continue;

        auto& box = make (row.sectionType, row.control);

        for (int value = spec.minimum; value <= spec.maximum; ++value)
        {
            box.shownValue = -1;
            show (box, value);
            const auto text = box.getValueText().trim();   // no glyph for a trailing space
            const auto texts = DrawnText::of (box);
            const auto* drawn = DrawnText::find (texts, text);

            ASSERT_NE (drawn, nullptr) << box.label << " (" << spec.width << " px) at " << value << ": " << text
                                       << " drew " << (texts.empty() ? juce::String() : texts.front().text);
            EXPECT_TRUE (inside (drawn->bounds, box, textMargin)) << box.label << " at " << value;
            ++checked;
        }
    }

    EXPECT_GT (checked, 500);
}

// Every control of the page writes its name inside its own bounds: whole,
// in a smaller font where the width is short, or ending with an ellipsis
// where even that is too wide.
TEST_F (ControlTextTest, EveryControlShowsItsNameInsideItsBounds)
{
    for (float scale : { 1.0f, 0.8f, 1.5f })
    {
        for (const auto& row : ControlSpecTable::allRows())
        {
            const juce::String label (row.spec.label);

            // The A/B mode selector draws no text: its panel names its two LEDs.
            if (label.isEmpty() || row.spec.style == QmsContStyle::abModeSelector)
                continue;

            auto& c = make (row.sectionType, row.control);
            c.setScale (scale);
            show (c, row.spec.minimum);
            const auto where = "type " + juce::String (row.sectionType) + " control " + juce::String (row.control)
                             + " \"" + label + "\" at scale " + juce::String (scale);

            const auto texts = DrawnText::of (c);
            const DrawnText::Text* drawn = nullptr;

            for (const auto& t : texts)
                if (t.text == label || (t.text.endsWith ("...") && label.startsWith (t.text.dropLastCharacters (3))))
                    drawn = &t;

            EXPECT_NE (drawn, nullptr) << where;

            if (drawn == nullptr)
                continue;

            EXPECT_TRUE (inside (drawn->bounds, c)) << where << ": " << drawn->bounds.toString() << " in " << c.getWidth();
            EXPECT_LE (drawn->bounds.getBottom(), (float) c.getHeight() + 0.5f) << where;
        }

        controls.clear();
    }
}

// A name too wide for its place: smaller, in proportion, down to 9 px; past
// that it ends with an ellipsis. The rows are the page's with longer names.
TEST_F (ControlTextTest, ANameTooWideIsWrittenSmallerAndPastNinePixelsEndsWithAnEllipsis)
{
    struct Case { int type, control; const char* label; bool whole; };
    const Case cases[] {
        { 3, 0, "Velocity Amount", true },                    // knob, 65 px
        { 1, 52, "Note Reset Oscillator", true },             // switch, 95 px: 63 beside the LED
        { 7, 4, "Sync", true },                               // 30 px: under the LED, at 12
        { 7, 4, "Synchronised to the Clock", false },         // under the LED, cut
        { 8, 4, "Destination of the Low Frequency Oscillator", false },   // list box name, 118 px
    };

    for (const auto& c : cases)
    {
        auto spec = row (c.type, c.control).spec;
        spec.label = c.label;
        auto* control = controls.add (std::make_unique<QmsCont> (rig.processor.get(), 0));
        panel.addAndMakeVisible (*control);
        control->setup (spec);

        const juce::String label (c.label);
        const auto texts = DrawnText::of (*control);
        const DrawnText::Text* drawn = nullptr;

        for (const auto& t : texts)
            if (t.text == label || (t.text.endsWith ("...") && label.startsWith (t.text.dropLastCharacters (3))))
                drawn = &t;

        ASSERT_NE (drawn, nullptr) << c.label;
        EXPECT_EQ (drawn->text == label, c.whole) << c.label << " drew " << drawn->text;
        EXPECT_GE (drawn->fontHeight, 9.0f) << c.label;
        EXPECT_LE (drawn->fontHeight, 12.0f) << c.label;
        EXPECT_TRUE (inside (drawn->bounds, *control)) << c.label;

        if (! c.whole)
            EXPECT_FLOAT_EQ (drawn->fontHeight, 9.0f) << c.label;
        else if (label != "Sync")
            EXPECT_LT (drawn->fontHeight, 12.0f) << c.label;
    }
}
