#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Where a click on the program display landed.
enum LcdZoneCode
{
    lcdSlotZone = 1,       // the slot text
    lcdNameZone = 2,       // the name line
    lcdCategoryZone = 3    // the category area (wins where it overlaps the slot text)
};

// The LCD-style display of one program: slot text, name, category, A/B mode
// and arpeggiator tag, 217 x 46. It shows only the texts its owner gives it
// and reads nothing from the model. A click in a zone stores the zone's
// LcdZoneCode in `zoneCode` and broadcasts a change message.
class LCD_Comp : public juce::Component,
                 public juce::ChangeBroadcaster
{
public:
    LCD_Comp();
    ~LCD_Comp() override;

    // "U1 P 1" for bank 0, program 0; "F4 P 99" for bank 7, program 98.
    static juce::String makeSlotText (int bank, int program);

    void setSlot (int bank, int program);
    void showProgram (int bank, int program, int category, const juce::String& name,
                      const juce::String& categoryName, const juce::String& abText, const juce::String& arpTag);
    void setCategory (int category, const juce::String& categoryName);

    // The zone of a point, 0 when it lies in none.
    static int zoneAt (juce::Point<int> position) noexcept;

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override {}

    juce::String name;
    juce::String slotText;
    juce::String categoryName;
    juce::String arpTag;
    juce::String abText;
    int program = 0;
    int bank = 0;
    int category = 0;
    int zoneCode = 0;

private:
    juce::Image displayImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LCD_Comp)
};
