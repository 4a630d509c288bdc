#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cmath>

// Where a list box draws its value text (centred in the area returned; drawn
// with an ellipsis allowed). Every text the box can hold is shown whole:
// - centred on the whole box while that keeps it clear of the drop mark at
//   the right end;
// - a longer one centred left of the mark, in an area that reaches over the
//   mark as far as the text needs (so a note name such as "C#10" in a narrow
//   box runs over the mark rather than lose its octave);
// - only a text wider than the box less its margins is centred left of the
//   mark, where it ends with an ellipsis.
// Shared by the parameter controls and the global settings page.
inline juce::Rectangle<int> listBoxTextArea (juce::Rectangle<int> box, const juce::Font& font,
                                             const juce::String& text, int dropMarkWidth, int margin)
{
    const float textWidth = font.getStringWidthFloat (text);

    if (textWidth <= (float) (box.getWidth() - 2 * dropMarkWidth))
        return box;

    const auto leftOfMark = box.withTrimmedLeft (margin).withTrimmedRight (dropMarkWidth + margin);
    const int needed = (int) std::ceil (textWidth);

    if (needed <= box.getWidth() - 2 * margin)
        return leftOfMark.withWidth (juce::jmax (leftOfMark.getWidth(), needed));

    return leftOfMark;
}
