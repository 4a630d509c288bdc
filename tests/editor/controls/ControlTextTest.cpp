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
