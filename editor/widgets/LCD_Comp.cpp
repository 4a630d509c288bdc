/*
 * Draws one program's slot, name, category, A/B and arpeggiator texts over a scaled display image,
 * and maps clicks to one of three zones. The owner pushes texts in with setSlot, showProgram or
 * setCategory, each of which repaints. setSlot and showProgram rebuild the slot text from bank and
 * program. A click inside a zone stores its code and broadcasts, and the owner reads zoneCode in
 * its change callback.
 */
#include "LCD_Comp.h"

#include "ArialFont.h"
#include "KitArtNames.h"
#include "WidgetArt.h"

namespace
{
struct Zone
{
    int code;
    // Rectangle::contains takes the left and top edges but not the right and bottom, so each
    // rectangle starts one past the bound it stands for.
    juce::Rectangle<int> inside;   // the points strictly inside the zone's bounds
};

// Tested in this order: the name line, then the category area, then the slot text.
const Zone zones[] {
    { lcdNameZone, { 10, 27, 169, 11 } },       // 9 < x < 179, 26 < y < 38
    { lcdCategoryZone, { 77, 6, 107, 12 } },    // 76 < x < 184, 5 < y < 18
    { lcdSlotZone, { 10, 5, 103, 13 } },        // 9 < x < 113, 4 < y < 18
};

const juce::Colour textColour { 0xffdddddd };
const juce::Colour abColour { 0xffffc2a6 };
const juce::Colour arpColour { 0xffff5e5e };
}

LCD_Comp::LCD_Comp() : displayImage (WidgetArt::get (KitArt::lcdDisplay))
{
    setSize (217, 46);
}

LCD_Comp::~LCD_Comp() = default;

juce::String LCD_Comp::makeSlotText (int bankNumber, int programNumber)
{
    // Banks 0 to 3 become U1 to U4 and banks from 4 up become F1, F2 and so on; bank 5 with
    // program 9 gives "F2 P 10".
    const auto bankText = bankNumber > 3 ? "F" + juce::String (bankNumber - 3) : "U" + juce::String (bankNumber + 1);
    return bankText + " P " + juce::String (programNumber + 1);
}

void LCD_Comp::setSlot (int newBank, int newProgram)
{
    bank = newBank;
    program = newProgram;
    slotText = makeSlotText (bank, program);
    repaint();
}

void LCD_Comp::showProgram (int newBank, int newProgram, int newCategory, const juce::String& newName,
                            const juce::String& newCategoryName, const juce::String& newAbText,
                            const juce::String& newArpTag)
{
    bank = newBank;
    program = newProgram;
    category = newCategory;
    name = newName;
    categoryName = newCategoryName;
    abText = newAbText;
    arpTag = newArpTag;
    slotText = makeSlotText (bank, program);
    repaint();
}

void LCD_Comp::setCategory (int newCategory, const juce::String& newCategoryName)
{
    category = newCategory;
    categoryName = newCategoryName;
    repaint();
}

int LCD_Comp::zoneAt (juce::Point<int> position) noexcept
{
    // The first match in table order wins, which lets the category zone take the points it shares
    // with the slot zone.
    for (const auto& zone : zones)
        if (zone.inside.contains (position))
            return zone.code;

    return 0;
}

void LCD_Comp::mouseDown (const juce::MouseEvent& event)
{
    // A click in no zone sends nothing and leaves zoneCode at its last value.
    if (const int code = zoneAt (event.getPosition()))
    {
        zoneCode = code;
        sendChangeMessage();
    }
}

void LCD_Comp::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
    // Scales the 240 x 62 image down to the 217 x 46 component, so the text boxes below are in
    // component pixels.
    g.drawImage (displayImage, 0, 0, 217, 46, 0, 0, 240, 62);

    const auto text = [&g] (const juce::String& s, float height, int x, int y, int w, int h,
                            juce::Justification justification) {
        g.setFont (arialFont (height));
        g.drawText (s, x, y, w, h, justification, true);
    };

    g.setColour (textColour);
    text (slotText, 14.0f, 9, 4, 104, 14, juce::Justification::centredLeft);
    text (name, 16.0f, 9, 26, 170, 12, juce::Justification::centredLeft);
    // Right-justified in a box ending at x 207, so the category name lines up with the display's
    // right side.
    text (categoryName, 12.0f, 76, 5, 131, 13, juce::Justification::centredRight);

    g.setColour (abColour);
    text (abText, 12.0f, 156, 26, 30, 12, juce::Justification::centred);

    g.setColour (arpColour);
    text (arpTag, 12.0f, 190, 26, 20, 12, juce::Justification::centred);
}
