#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// The texts a component paints, read back from the glyphs it draws: the
// component itself (not its children) is painted into an image through a
// context that notes every glyph. Glyphs drawn one after the other on one
// baseline in one font read as one text; a gap of about a space's width
// reads as a space (the framework draws no glyph for one). An ellipsis the
// framework put in reads as "...". Positions are in the component's own
// pixels. Message thread only.
namespace DrawnText
{
struct Text
{
    juce::String text;
    juce::Rectangle<float> bounds;   // first glyph's left to the last one's advance; ascent to descent
    float fontHeight = 0.0f;
};

std::vector<Text> of (juce::Component& component);

// The drawn text that reads `text` exactly, or null.
const Text* find (const std::vector<Text>& texts, const juce::String& text);
}
