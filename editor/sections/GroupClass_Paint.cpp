/*
 * Paints a section panel's own face: nothing at all until the page has marked it shown, a plain
 * face for the small "AB MODE" form, and otherwise the panel face with its title bar and, for "AB
 * MODE", its labels. The title bar is sized from the stored unscaled width times the panel's
 * scale, so it keeps pace with setScale.
 */
#include "GroupClass.h"

#include "ArialFont.h"
#include "SectionTable.h"

namespace
{
const juce::Colour panelFace { 0xff1a1b1e };
const juce::Colour plainAbModeFace { 0xff18191d };
const juce::Colour titleBarColour { 0xff700010 };
const juce::Colour titleTextColour { 0xfff0f0f0 };

constexpr float titleBarHeight = 16.0f, titleFontHeight = 12.0f;
constexpr float layerTagX = 4.0f, layerTagWidth = 200.0f;
}

void GroupClass::paint (juce::Graphics& g)
{
    if (! shown)
        return;

    // getWidth() is the placed width; with "AB MODE" kept at scale 1 this tells the small form
    // (260) from the zoomed one (600).
    if (type == SectionTable::abMode && getWidth() < SectionTable::AbMode::plainFaceBelowWidth)
    {
        // The small form sits in the app bar's strip: no frame, no title.
        g.fillAll (plainAbModeFace);
        return;
    }

    g.fillAll (panelFace);
    paintTitleBar (g, groupTitle (type), width);

    if (type == SectionTable::abMode)
        paintAbModeLabels (g);
}

void GroupClass::paintTitleBar (juce::Graphics& g, const juce::String& title, int unscaledWidth) const
{
    // Each scaled length is cut toward zero: at scale 0.75 the 16 px bar is 12 px high.
    const auto s = [this] (float v) { return (int) (v * scale); };
    const int barWidth = s ((float) unscaledWidth), barHeight = s (titleBarHeight);

    g.setColour (titleBarColour);
    g.fillRect (0, 0, barWidth, barHeight);

    g.setFont (arialFont (titleFontHeight * scale, juce::Font::bold));
    g.setColour (titleTextColour);
    g.drawText (title, 0, 0, barWidth, barHeight, juce::Justification::centred, true);

    // The tag shares the bar, font and colour with the title, left-aligned 4 px in.
    if (SectionTable::showsLayerTag (type))
        g.drawText (layer == 0 ? "A" : "B", s (layerTagX), 0, s (layerTagWidth), barHeight,
                    juce::Justification::centredLeft, true);
}

void GroupClass::paintAbModeLabels (juce::Graphics& g) const
{
    // Not scaled: the panel keeps scale 1 and is zoomed by its form.
    g.setFont (arialFont (SectionTable::AbMode::labelFontHeight));
    g.setColour (juce::Colours::white);

    for (const auto& label : SectionTable::AbMode::labels)
        g.drawText (label.text, label.box.unscaled(), juce::Justification::centred, true);
}
