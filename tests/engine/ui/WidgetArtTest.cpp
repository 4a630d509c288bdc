#include "ArialFont.h"
#include "PopupMenuRunner.h"
#include "ParDes.h"
#include "WidgetArt.h"

#include <gtest/gtest.h>

// Every named image compiled in decodes at the size it was painted at.
TEST (WidgetArt, EveryNamedImageDecodesAtItsSize)
{
    for (const auto& name : WidgetArt::allNames())
    {
        const auto image = WidgetArt::get (name.toRawUTF8());
        const auto size = WidgetArt::sizeOf (name.toRawUTF8());
        ASSERT_TRUE (image.isValid()) << name;
        EXPECT_EQ (image.getWidth(), size.x) << name;
        EXPECT_EQ (image.getHeight(), size.y) << name;
    }
}

TEST (WidgetArt, AnUnknownNameHasNoImage)
{
    EXPECT_FALSE (WidgetArt::exists ("no such image"));
    EXPECT_EQ (WidgetArt::sizeOf ("no such image"), juce::Point<int>());
}

// Text is measured as with Arial: on a system without Arial its metric twin draws it.
TEST (ArialFont, MeasuresAsArial)
{
    const auto installed = juce::Font::findAllTypefaceNames();

    if (! installed.contains ("Arial") && ! installed.contains ("Liberation Sans"))
        GTEST_SKIP() << "neither Arial nor Liberation Sans is installed";

    const auto font = arialFont (100.0f);
    EXPECT_TRUE (font.getTypefaceName() == "Arial" || font.getTypefaceName() == "Liberation Sans");
    // Arial's "Hello" advances 4667 of 2048 units per em, and JUCE's height of
    // 100 is ascent plus descent (2288 units): 204.0 wide.
    EXPECT_NEAR (font.getStringWidthFloat ("Hello"), 204.0f, 1.0f);
}

// A test answers the value menu in place of a person and sees it whole.
TEST (PopupMenuRunner, ATestAnswersTheMenu)
{
    int items = 0;
    PopupMenuRunner::setAnswererForTesting ([&] (const juce::PopupMenu& menu, const juce::PopupMenu::Options&) {
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            ++items;
        return 4;   // the fourth item: value 3
    });

    juce::Component control;
    EXPECT_EQ (ParDes::showValueMenu (control, 0, 9), 3);
    EXPECT_EQ (items, 10);
    PopupMenuRunner::setAnswererForTesting ({});
}
