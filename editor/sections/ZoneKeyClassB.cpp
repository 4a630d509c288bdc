/*
 * Turns presses and drags on the large keyboard picture into a split-point key, and reports each
 * step with a change message. A press sets the key from the mouse's x and reports keyChosen. Each
 * drag step while dragging reports keyPreviewed, and the release reports keyChosen again. The
 * listener reads changeCode and key when the message arrives, and paint shades the keys left of
 * the key's position on the scaled picture.
 */
#include "ZoneKeyClassB.h"

#include "SectionArt.h"
#include "SectionTable.h"
#include "WidgetArt.h"

namespace
{
const juce::Colour shade { 0x66000000 };
constexpr auto& picture = SectionArt::largeKeyboard;
}

ZoneKeyClassB::ZoneKeyClassB()
    : keyboard (WidgetArt::get (picture.name))
{
    setOpaque (true);
    setSize (picture.width, picture.height);
}

ZoneKeyClassB::~ZoneKeyClassB() = default;

void ZoneKeyClassB::setKey (int newKey)
{
    // Only the repaint is skipped for a repeated key; the caller still sends its message.
    if (newKey == lastKey)
        return;

    key = lastKey = newKey;
    repaint();
}

int ZoneKeyClassB::keyAt (int x) const noexcept
{
    // The picture's width spread over the keys, in single precision, cut
    // toward zero; the strip's scale does not enter.
    const int underMouse = (int) ((float) x / ((float) picture.width / (float) highestKey));
    // Only the upper end is clamped, so a drag past the left edge can give a key below 0.
    return juce::jmin (underMouse, SectionTable::AbMode::highestSplitKey);
}

void ZoneKeyClassB::report (int code)
{
    changeCode = code;
    sendChangeMessage();
}

void ZoneKeyClassB::mouseDown (const juce::MouseEvent& e)
{
    setKey (keyAt (e.getPosition().x));
    report (ZoneKeyChangeCode::keyChosen);
    dragging = true;
}

void ZoneKeyClassB::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging)
        return;

    setKey (keyAt (e.getPosition().x));
    report (ZoneKeyChangeCode::keyPreviewed);
}

void ZoneKeyClassB::mouseUp (const juce::MouseEvent&)
{
    // The release reads no position: it commits the key from the last press or drag.
    dragging = false;
    report (ZoneKeyChangeCode::keyChosen);
}

void ZoneKeyClassB::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::black);
    g.drawImage (keyboard, 0, 0, (int) ((float) picture.width * scale), (int) ((float) picture.height * scale),
                 0, 0, keyboard.getWidth(), keyboard.getHeight());

    const int x = (int) ((float) SectionTable::largeKeyboard.positionOf (key) * scale);
    g.setColour (shade);
    // Shades from the left edge up to the key's scaled position.
    g.fillRect (0, 0, x, (int) ((float) picture.height * scale));
}
