/*
 * Draws the program list. The background is filled first, then each visible row is drawn clipped
 * to its own area, with the origin moved so paintRow works in row-local coordinates. The scroll
 * bar is drawn only when the rows overflow the list. Each row shows its position (row + 1), the
 * item's name, and the category name aligned to the right.
 */
#include "ProgramRowList.h"
#include "ArialFont.h"
#include "ParDes.h"

namespace
{
const juce::Colour selectedRowColour { 0xff7b7f95 };
const juce::Colour rowColour { 0xff3b3b43 };
const juce::Colour rowOutlineColour { 0xff000000 };
const juce::Colour trackColour { 0x50323030 };
const juce::Colour trackOutlineColour { 0x5a4b4f57 };

constexpr int numberX = 7;
constexpr int nameX = 44;
constexpr float rowCorner = 4.0f;
constexpr float trackCorner = 3.0f;
}

void ProgramRowList::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);

    // Only the visible rows, and of those only the ones the repaint touches.
    const auto shown = juce::jmin (getNumRows() - firstShownRow, getVisibleRows());

    // Shown is the smaller of the rows left below firstShownRow and the visible rows. For example,
    // with 99 rows, firstShownRow 90 and 12 visible rows, 9 rows are drawn.
    for (int i = 0; i < shown; ++i)
    {
        const juce::Rectangle<int> rowArea (0, i * rowHeight, rowsWidth - 4, rowHeight);

        // Rows outside the clip are skipped, so repaintRow's one-row repaint redraws only that
        // row.
        if (! g.clipRegionIntersects (rowArea))
            continue;

        // The saved state restores the clip and the origin before the next row is drawn.
        const juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (rowArea);
        g.setOrigin (rowArea.getPosition());
        paintRow (g, firstShownRow + i, firstShownRow + i == selectedRow);
    }

    if (needsScrollBar())
        paintScrollBar (g);
}

void ProgramRowList::paintRow (juce::Graphics& g, int row, bool selected) const
{
    const auto item = rowIndex[(size_t) row];
    // The body is inset 4 px top and bottom: with rowHeight 34 it is 26 high, which leaves an 8 px
    // gap between neighbouring rows.
    const juce::Rectangle<float> body (0.0f, 4.0f, (float) (rowsWidth - 4), (float) (rowHeight - 8));

    g.setColour (selected ? selectedRowColour : rowColour);
    g.fillRoundedRectangle (body, rowCorner);
    g.setColour (rowOutlineColour);
    g.drawRoundedRectangle (body, rowCorner, 2.0f);

    const auto style = selected ? juce::Font::bold : juce::Font::plain;

    // The number keeps clear of the name even in a library of 10,000 rows and more.
    auto numberFont = arialFont ((float) numberFontHeight, style);
    const auto number = juce::String (row + 1);
    const auto roomForNumber = (float) (nameX - numberX - 3);

    // With defaults the room is 44 - 7 - 3 = 34 px, so a number measuring 40 px is squeezed to a
    // scale of 0.85.
    if (const auto width = numberFont.getStringWidthFloat (number); width > roomForNumber)
        numberFont.setHorizontalScale (roomForNumber / width);

    g.setFont (numberFont);
    g.setColour (selected ? selectedNumberColour : numberColour);
    g.drawSingleLineText (number, numberX, numberFontHeight + 4);

    g.setFont (arialFont ((float) nameFontHeight, style));
    g.setColour (selected ? selectedNameColour : nameColour);
    // The name's baseline sits 4 px below the number's (22 px with defaults).
    g.drawSingleLineText (nameOfItem (item), nameX, numberFontHeight + 8);

    g.setFont (arialFont ((float) categoryFontHeight, style));
    g.setColour (selected ? selectedCategoryColour : categoryColour);
    // The category is drawn bottom-right in a 20 px high box that ends 20 px short of rowsWidth,
    // clipped to that box.
    g.drawText (ParDes::categoryName (categoryOfItem (item)),
                juce::Rectangle<int> (0, numberFontHeight - 8, rowsWidth - 20, 20),
                juce::Justification::bottomRight, true);
}

void ProgramRowList::paintScrollBar (juce::Graphics& g)
{
    // This is integer division: with defaults the thumb stands at x 242 + 36 / 18 = 244, and the
    // track starts 1 px to its right and is 12 px narrower.
    const auto thumbX = rowsWidth + thumbWidth / 18;
    const juce::Rectangle<float> track ((float) (thumbX + 1), 0.0f, (float) (thumbWidth - 12), (float) getHeight());

    g.setColour (trackColour);
    g.fillRoundedRectangle (track, trackCorner);
    g.setColour (trackOutlineColour);
    g.drawRoundedRectangle (track, trackCorner, 2.1f);

    // The whole thumb image is scaled into thumbWidth by thumbHeight at the y that getThumbY gives
    // for the scroll position.
    g.drawImage (thumbImage, thumbX, getThumbY(), thumbWidth, thumbHeight,
                 0, 0, thumbImage.getWidth(), thumbImage.getHeight());
}
