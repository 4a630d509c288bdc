#include "GeometryFileBytes.h"
#include "HostedEditor.h"

#include <iostream>

// The editor in a host's window fits the display the host's window is on:
// on two displays side by side, as tools/with-display.sh --two-displays
// makes them (2560 x 1440, the main one, and 1280 x 800 to its right).
namespace
{
using namespace GeometryFileBytes;
using WindowTest::pumpUntil;

struct TwoDisplays
{
    juce::Rectangle<int> large, small;
};

bool findTwoDisplays (TwoDisplays& found)
{
    const auto& displays = juce::Desktop::getInstance().getDisplays().displays;

    if (displays.size() != 2)
        return false;

    found.large = displays[0].userArea;
    found.small = displays[1].userArea;

    if (found.small.getX() < found.large.getX())
        std::swap (found.large, found.small);

    return displays[0].totalArea.getHeight() == 1440 || displays[1].totalArea.getHeight() == 1440;
}

#define SKIP_UNLESS_ON_TWO_DISPLAYS(displays)                                                                 \
    TwoDisplays displays;                                                                                    \
    if (! findTwoDisplays (displays))                                                                        \
        GTEST_SKIP() << "needs two displays side by side (tools/with-display.sh --two-displays)";

// A musician's geometry saved at 131 % (the largest scale) on the large display.
const juce::MemoryBlock savedAtTheLargestScale = geometryBytes ({ 0, 0, 1200, 1082 }, { 0, 0, 1200, 910 },
                                                                { 0, 910, 1200, 172 }, 1312, 1000);

// What an opening on `display` shows, with the host's window at its top.
struct Fit
{
    int height, page;
};

Fit expectedFit (const juce::Rectangle<int>& display, int aboveEditor)
{
    const int room = display.getHeight() - aboveEditor;

    if (room >= 1082)
        return { 1082, 910 };   // as saved

    // Cut to the room below the host's bars less 10 px; the scale the
    // corner handle reaches on a display up to 1000 px high: 100 %.
    return { room - 10, display.getHeight() <= 1000 ? 710 : 910 };
}

// Runs the message loop until the editor shows `fit`; tells what it shows otherwise.
::testing::AssertionResult showsTheFit (HostedEditor& opened, const juce::Rectangle<int>& display, Fit fit)
{
    auto& rig = opened.rig;
    const bool fitted = pumpUntil ([&] {
        return rig.editor->getHeight() == fit.height && rig.editor->getWidth() == 1200 && rig.page().getHeight() == fit.page
               && opened.host.embeddingWindowOnScreen().getHeight() == fit.height;
    });

    const auto onScreen = opened.editorOnScreen();

    if (fitted && display.contains (onScreen) && rig.keyboard().getY() == fit.page
        && rig.page().getCornerHandle().scalePercent == (int) ((float) (fit.page - 70) / 6.4f))
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "the editor shows " << rig.editor->getWidth() << " x " << rig.editor->getHeight()
                                         << ", page " << rig.page().getHeight() << ", at " << onScreen.toString()
                                         << " on the display " << display.toString() << "; asked: height " << fit.height
                                         << ", page " << fit.page;
}
}

// Each opening fits the display its host's window is on, after one on the
// other display just as on the first: the large one shows the saved 131 %,
// the small one the largest size below the host's title bar and bars, with
// the keyboard panel's strip in reach. Nothing the musician saved is written
// over.
TEST (OnTwoDisplays, EachOpeningFitsTheDisplayItsHostWindowIsOnAndTheFileStaysAsSaved)
{
    SKIP_UNLESS_ON_TWO_DISPLAYS (displays)
    EditorRig rig;
    TempSettingsFolder::put (geometryFile(), savedAtTheLargestScale);
    backdate (geometryFile());

    // Large, small, large, ...: ten openings right after one on the other display, in each order.
    constexpr int openings = 21;
    int fittedAfterTheOther[2] = {}, openedAfterTheOther[2] = {};

    for (int i = 0; i < openings; ++i)
    {
        const bool onSmall = (i % 2) == 1;
        const auto& display = onSmall ? displays.small : displays.large;
        SCOPED_TRACE (juce::String ("opening ") + juce::String (i + 1) + (onSmall ? " on the small display" : " on the large display"));

        HostedEditor opened (rig, display.getTopLeft().translated (60, 0));
        ASSERT_TRUE (opened.open());
        const auto fit = expectedFit (display, opened.heightAboveEditor());
        const auto shown = showsTheFit (opened, display, fit);
        EXPECT_TRUE (shown);

        if (i > 0)
        {
            ++openedAfterTheOther[onSmall ? 1 : 0];
            fittedAfterTheOther[onSmall ? 1 : 0] += shown ? 1 : 0;
        }

        if (i == 1)
            WindowTest::saveSnapshot (*rig.editor, "main-window-in-a-host-window-on-the-small-display");

        opened.close();
        EXPECT_TRUE (untouchedSinceBackdated (geometryFile()));
        EXPECT_EQ (TempSettingsFolder::contentOf (geometryFile()), savedAtTheLargestScale);
    }

    std::cout << "[  COUNT   ] fitted on the small display right after the large one: " << fittedAfterTheOther[1] << " of "
              << openedAfterTheOther[1] << "; on the large one right after the small one: " << fittedAfterTheOther[0]
              << " of " << openedAfterTheOther[0] << std::endl;
}

// The host moves its window onto the other display: while the musician has
// changed nothing the editor takes that display's size and scale, and back
// again; the file stays as saved. Once the musician has changed the window,
// a move keeps what the musician made.
TEST (OnTwoDisplays, AHostWindowMovedOntoTheOtherDisplayRefitsUntilTheMusicianChangesTheWindow)
{
    SKIP_UNLESS_ON_TWO_DISPLAYS (displays)
    EditorRig rig;
    TempSettingsFolder::put (geometryFile(), savedAtTheLargestScale);
    backdate (geometryFile());

    {
        HostedEditor opened (rig, displays.large.getTopLeft().translated (60, 0));
        ASSERT_TRUE (opened.open());
        const int above = opened.heightAboveEditor();
        EXPECT_TRUE (showsTheFit (opened, displays.large, expectedFit (displays.large, above)));

        for (int round = 0; round < 2; ++round)
        {
            SCOPED_TRACE (round);
            ASSERT_TRUE (opened.host.moveTo (displays.small.getTopLeft().translated (40, 0)));
            EXPECT_TRUE (showsTheFit (opened, displays.small, expectedFit (displays.small, above)));
            ASSERT_TRUE (opened.host.moveTo (displays.large.getTopLeft().translated (300, 0)));
            EXPECT_TRUE (showsTheFit (opened, displays.large, expectedFit (displays.large, above)));
        }

        opened.close();
        EXPECT_TRUE (untouchedSinceBackdated (geometryFile()));
        EXPECT_EQ (TempSettingsFolder::contentOf (geometryFile()), savedAtTheLargestScale);
    }

    HostedEditor opened (rig, displays.large.getTopLeft().translated (60, 0));
    ASSERT_TRUE (opened.open());
    ASSERT_TRUE (showsTheFit (opened, displays.large, expectedFit (displays.large, opened.heightAboveEditor())));
    rig.dragCorner (45, -200);
    ASSERT_TRUE (pumpUntil ([&] { return rig.editor->getHeight() == 710 + 172; }));

    // On the small display, whatever looks at the window's place now: what
    // the musician made stays.
    ASSERT_TRUE (opened.host.moveTo (displays.small.getTopLeft().translated (40, 0)));
    rig.main().storeDisplayArea();
    EXPECT_EQ (rig.model().displayArea, displays.small);
    rig.main().fitStartupGeometryToDisplay();
    WindowTest::pump();
    EXPECT_EQ (rig.editor->getHeight(), 710 + 172) << "the musician's window stays as the musician made it";
    EXPECT_EQ (rig.page().getHeight(), 710);
}
