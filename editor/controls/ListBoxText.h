#pragma once

#include <juce_graphics/juce_graphics.h>

// Where a list box draws its value text: centred on the whole box while the
// text clears the drop mark at the right end; a longer text is centred left
// of the mark (drawn with an ellipsis when even that is too narrow). Shared
// by the parameter controls and the global settings page.
inline juce::Rectangle<int> listBoxTextArea (juce::Rectangle<int> box, const juce::Font& font,
                                             const juce::String& text, int dropMarkWidth, int margin)
{
    if (font.getStringWidthFloat (text) > (float) (box.getWidth() - 2 * dropMarkWidth))
        return box.withTrimmedLeft (margin).withTrimmedRight (dropMarkWidth + margin);

    return box;
}
