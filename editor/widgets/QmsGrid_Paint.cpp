#include "QmsGrid.h"

#include "ArialFont.h"
#include "LCD_Comp.h"
#include "MidiCntrState.h"

namespace
{
const juce::Colour abModeColour { 0xffffc2a6 };
const juce::Colour arpColour { 0xffff5e5e };
const juce::Colour trackColour { 0xff1f2224 };
const juce::Colour trackEdgeColour { 0x55808040 };
constexpr float rowBackgroundOpacity = 0.25f;
constexpr float thumbOpacity = 0.8f;
constexpr int rowsAreaMargin = 15;   // the row art stops this far left of the scroll bar
constexpr int textX = 7, secondColumnX = 170, arpX = 216, secondLine = 18;
}

juce::String QmsGrid::getSlotText (int row) const
{
    return LCD_Comp::makeSlotText (rowBanks[row], rowPrograms[row]);
}

int QmsGrid::getThumbY() const noexcept
{
    const int rowsOver = rowCount - getVisibleRows();
    const int travel = getHeight() - thumbHeight;

    if (rowsOver <= 0 || travel <= 0)
        return 0;

    return (int) ((float) scrollPosition / ((float) rowsOver / (float) travel));
}

void QmsGrid::paint (juce::Graphics& g)
{
    const int visibleRows = getVisibleRows();
    const int rowsAreaWidth = getWidth() - scrollBarWidth - rowsAreaMargin;
    const int shownRows = juce::jmin (rowCount, visibleRows);

    paintRowBackgrounds (g, rowsAreaWidth, visibleRows);
    readRowTexts (shownRows);

    const RowFonts fonts { arialFont ((float) fontHeight, juce::Font::bold), arialFont ((float) fontHeight),
                           arialFont ((float) fontHeight - 2.0f) };

    for (int i = 0; i < shownRows; ++i)
    {
        const int row = firstRow + i;
        paintRow (g, fonts, i, row, layRowOut (fonts, row, paintTexts.getReference (i)), rowsAreaWidth);
    }

    paintScrollBar (g, visibleRows);
}

// The row art is drawn at 25 % over every visible row, slot or not. It is
// scaled to the row once, at the screen's pixel scale, and kept until the
// rows' size or that scale changes; the rows then only blend it in place.
void QmsGrid::paintRowBackgrounds (juce::Graphics& g, int rowsAreaWidth, int visibleRows)
{
    if (rowsAreaWidth <= 0 || rowHeight <= 0 || visibleRows <= 0 || ! rowBackground.isValid())
        return;

    const float pixelScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const int pixelWidth = juce::roundToInt ((float) rowsAreaWidth * pixelScale);
    const int pixelHeight = juce::roundToInt ((float) rowHeight * pixelScale);

    if (pixelWidth <= 0 || pixelHeight <= 0)
        return;

    if (scaledRowBackground.getWidth() != pixelWidth || scaledRowBackground.getHeight() != pixelHeight)
    {
        scaledRowBackground = juce::Image (juce::Image::ARGB, pixelWidth, pixelHeight, true);
        juce::Graphics rowGraphics (scaledRowBackground);
        rowGraphics.setOpacity (rowBackgroundOpacity);
        rowGraphics.drawImage (rowBackground, 0, 0, pixelWidth, pixelHeight,
                               0, 0, rowBackground.getWidth(), rowBackground.getHeight());
    }

    for (int i = 0; i < visibleRows; ++i)
        g.drawImage (scaledRowBackground, juce::Rectangle<float> (0.0f, (float) (i * rowHeight),
                                                                  (float) rowsAreaWidth, (float) rowHeight));
}

// Copies the shown rows' texts under the model's lock (the MIDI input thread
// may store a received program meanwhile) and draws them after, without it.
void QmsGrid::readRowTexts (int count)
{
    paintTexts.resize (juce::jmax (0, count));

    for (auto& texts : paintTexts)
        texts = {};

    if (model == nullptr)
        return;

    const juce::ScopedLock sl (model->lock);

    for (int i = 0; i < count; ++i)
    {
        const int row = firstRow + i;
        const int bank = rowBanks[row], program = rowPrograms[row];
        auto& texts = paintTexts.getReference (i);

        if (auto* slots = model->synthBanks[bank])
        {
            texts.name = slots->getProgramName (program);
            texts.category = ParDes::categoryName (slots->getProgramCategory (program));
            texts.abMode = slots->getAbModeText (program);
            texts.arp = slots->getArpIndicator (program);
        }
    }
}

// Lays the row's texts out at their places in a row whose top is at 0, the
// way drawing them as single left-justified lines would, unless the row
// already holds them for what it shows now.
const QmsGrid::RowLayout& QmsGrid::layRowOut (const RowFonts& fonts, int row, const RowTexts& texts)
{
    if ((int) rowLayouts.size() < rowCount)
        rowLayouts.resize ((size_t) rowCount);

    auto& layout = rowLayouts[(size_t) row];
    const int bank = rowBanks[row], program = rowPrograms[row];
    const bool selected = row == selectedRow;

    if (layout.bank == bank && layout.program == program && layout.fontHeight == fontHeight
        && layout.selected == selected && layout.texts == texts)
        return layout;

    layout.bank = bank;
    layout.program = program;
    layout.fontHeight = fontHeight;
    layout.selected = selected;
    layout.texts = texts;

    const auto& mainFont = selected ? fonts.selected : fonts.plain;
    const float baseline = (float) (fontHeight + 4);
    const auto place = [] (juce::GlyphArrangement& arrangement, const juce::Font& font, const juce::String& text,
                           int x, float y) {
        arrangement.clear();
        arrangement.addLineOfText (font, text, (float) x, y);
    };

    place (layout.slot, mainFont, getSlotText (row), textX, baseline);
    place (layout.name, mainFont, texts.name, textX, baseline + secondLine);
    place (layout.category, fonts.category, texts.category, secondColumnX, baseline + secondLine);
    place (layout.abMode, fonts.category, texts.abMode, secondColumnX, baseline);
    place (layout.arp, fonts.category, texts.arp, arpX, baseline);
    return layout;
}

void QmsGrid::paintRow (juce::Graphics& g, const RowFonts& fonts, int index, int row, const RowLayout& layout,
                        int rowsAreaWidth)
{
    const int y = index * rowHeight;
    const bool selected = row == selectedRow;
    const auto toRow = juce::AffineTransform::translation (0.0f, (float) y);

    if (selected)
    {
        if (! selectedRowFillColour.isTransparent())
        {
            g.setColour (selectedRowFillColour);
            g.fillRect (0, y, rowsAreaWidth, rowHeight + 3);
        }
    }
    else if (! rowFillColour.isTransparent())
    {
        const int columnsWidth = columnWidths[0] + columnWidths[1] + columnWidths[2];
        g.setColour (rowFillColour);
        g.fillRect (0, y, columnsWidth + 4, rowHeight - 1);
    }

    // The fonts are set as the arrangements hold them, so drawing them
    // switches no font of its own.
    g.setFont (selected ? fonts.selected : fonts.plain);
    g.setColour (selected ? selectedSlotTextColour : slotTextColour);
    layout.slot.draw (g, toRow);
    g.setColour (selected ? selectedNameColour : nameColour);
    layout.name.draw (g, toRow);

    g.setFont (fonts.category);
    g.setColour (selected ? selectedCategoryColour : categoryColour);
    layout.category.draw (g, toRow);
    g.setColour (abModeColour);
    layout.abMode.draw (g, toRow);
    g.setColour (arpColour);
    layout.arp.draw (g, toRow);
}

void QmsGrid::paintScrollBar (juce::Graphics& g, int visibleRows)
{
    const int x0 = getWidth() - scrollBarWidth;
    const int barHeight = rowHeight * visibleRows;
    const int travel = getHeight() - thumbHeight;

    if (travel > 0)
        rowsPerPixel = (float) (rowCount - visibleRows) / (float) travel;

    // A transparent fill changes no pixel: skipped, as the rows skip theirs.
    if (! rowFillColour.isTransparent())
    {
        g.setColour (rowFillColour);
        g.fillRect (x0, 0, scrollBarWidth - 2, barHeight);
    }

    if (barHeight >= rowHeight * rowCount)
        return;

    const juce::Rectangle<float> track ((float) x0, 0.0f, (float) scrollBarWidth - 2.0f, (float) barHeight);
    g.setColour (trackColour);
    g.fillRoundedRectangle (track, 2.0f);
    g.setColour (trackEdgeColour);
    g.drawRoundedRectangle (track, 2.0f, 1.0f);

    // Drawn as an 18-px-wide source, so the 14-px thumb is scaled by the bar's width / 18.
    g.setColour (juce::Colours::black.withAlpha (thumbOpacity));
    g.drawImage (thumbImage, x0 + scrollBarWidth / 18, getThumbY(), scrollBarWidth, thumbHeight, 0, 0, 18, 31);
}
