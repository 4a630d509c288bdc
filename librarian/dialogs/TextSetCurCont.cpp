/*
 * Asks for a program name and the bank slot it will replace, and passes the answer on without
 * storing anything. prepare() reads the current program's name and host program slot under the
 * model's lock. It puts the name in the editor and the slot's text in the painted box. Clicking
 * the box opens a menu of every slot, and the pick becomes the slot. OK hands the slot held at
 * click time to the listeners, while Cancel only tells them.
 */
#include "TextSetCurCont.h"
#include "ArialFont.h"
#include "PopupMenuRunner.h"
#include "VarnixAudioProcessor.h"

namespace
{
constexpr int buttonRowY = 256;
}

TextSetCurCont::TextSetCurCont (VarnixAudioProcessor* p) : processor (p)
{
    for (auto* button : { &okButton, &cancelButton })
    {
        addAndMakeVisible (button);
        button->addListener (this);
    }

    answerKeysWith ({ &okButton }, { &cancelButton });
    addChildComponent (editor);

    setSize (600, 400);
}

TextSetCurCont::~TextSetCurCont() = default;

void TextSetCurCont::addListener (textSetCurListener* listener)
{
    listeners.add (listener);
}

// Slots are numbered from 1 for display, so slot 0 shows as 1, then four spaces, then its name.
juce::String TextSetCurCont::slotText (int slotNumber) const
{
    auto& model = processor->model;
    const juce::ScopedLock sl (model.lock);
    return juce::String (slotNumber + 1) + "    " + model.programBank->getProgramName (slotNumber);
}

void TextSetCurCont::prepare()
{
    auto& model = processor->model;
    juce::String name;
    {
        const juce::ScopedLock sl (model.lock);
        name = model.programBank->getCurrentProgramName();
        // Read under the same lock as the name, so both describe one program.
        slot = model.ensureCurrentHostProgram();
    }

    // Zero name bytes are left out by the bank's reader, so an unnamed program reads empty.
    if (name.startsWith ("---") || name.isEmpty())
        name = "Untitled";

    editor.setText (name.trimEnd(), false);
    boxText = slotText (slot);
    resized();
    repaint();
    takeFocus();
}

void TextSetCurCont::resized()
{
    const auto w = getWidth();
    layOutEditor();
    okButton.setPosition ((w - 220) / 2, buttonRowY);
    cancelButton.setPosition ((w - 220) / 2 + 120, buttonRowY);
}

void TextSetCurCont::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto box = getSlotBox();

    fillBackground (g);
    g.setColour (juce::Colours::black);
    g.fillRect (box);
    g.setColour (juce::Colours::white);
    g.drawRect (box, 1);

    g.setFont (arialFont (20.0f, juce::Font::plain));
    g.drawText (boxText, box, juce::Justification::centred, true);

    g.setFont (arialFont (24.0f, juce::Font::plain));
    g.drawText ("Preset name:", juce::Rectangle<int> (20, 24, w - 40, 30), juce::Justification::centred, true);
    // Drawn in a 180-pixel-tall area, so the text is centred at y 114, just above the slot box at
    // y 140.
    g.drawText ("Replace:", juce::Rectangle<int> (20, 24, w - 40, 180), juce::Justification::centred, true);
}

void TextSetCurCont::mouseUp (const juce::MouseEvent& e)
{
    if (! isClickOn (getSlotBox(), e))
        return;

    // The host's 99 programs; the bank holds no slot beyond them.
    juce::PopupMenu menu;

    // Item ids start at firstSlotItemId, so a dismissed menu's 0 never maps to a slot; slot 4 is
    // item 1004.
    for (int i = 0; i < Bank_Program::numSlots; ++i)
        menu.addItem (firstSlotItemId + i, slotText (i));

    const auto chosen = PopupMenuRunner::show (*this, menu, juce::PopupMenu::Options().withMousePosition());

    // Anything below firstSlotItemId, or not a valid slot once it is subtracted, leaves the slot
    // unchanged.
    if (chosen >= firstSlotItemId && Bank_Program::isValidSlot (chosen - firstSlotItemId))
        chooseSlot (chosen - firstSlotItemId);
}

void TextSetCurCont::chooseSlot (int newSlot)
{
    slot = newSlot;
    boxText = slotText (slot);
    repaint();
}

void TextSetCurCont::libButClicked (LibBut*, int id)
{
    const auto chosen = slot;

    if (id == libButOk)
        listeners.callLastFirst ([chosen] (textSetCurListener& l) { l.setCurrentOk (chosen); });
    else if (id == libButCancel)
        listeners.callLastFirst ([] (textSetCurListener& l) { l.setCurrentCancel(); });
}
