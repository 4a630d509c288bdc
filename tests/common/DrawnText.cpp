/*
 * Paints a component through a software renderer that records each glyph's number, position and
 * font. A per-typeface table turns the glyph numbers back into characters, and neighbouring glyphs
 * are joined into texts. Only glyph numbers are seen, so spaces are inferred from gaps, and glyphs
 * missing from the table read as '?'.
 */
#include "DrawnText.h"

#include <map>

namespace DrawnText
{
namespace
{
struct Glyph
{
    int number;
    float x, y;
    juce::Font font;
};

class Recorder : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    using LowLevelGraphicsSoftwareRenderer::LowLevelGraphicsSoftwareRenderer;

    // The translation of the glyph's transform is its baseline origin. The glyph is still drawn,
    // so the image stays as the plain renderer would make it.
    void drawGlyph (int number, const juce::AffineTransform& t) override
    {
        glyphs.push_back ({ number, t.getTranslationX(), t.getTranslationY(), getFont() });
        LowLevelGraphicsSoftwareRenderer::drawGlyph (number, t);
    }

    std::vector<Glyph> glyphs;
};

// Glyph numbers belong to a typeface, whatever its size: the printable ASCII
// characters (and the ellipsis character) of each typeface met, by glyph.
juce::juce_wchar characterOf (const juce::Font& font, int glyph)
{
    // Each table is built once per typeface name and style and kept for the rest of the run.
    static std::map<juce::String, std::map<int, juce::juce_wchar>> byTypeface;
    const auto key = font.getTypefaceName() + "/" + font.getTypefaceStyle();
    auto& characters = byTypeface[key];

    if (characters.empty())
    {
        juce::String all;

        // Characters 33 to 126 are laid out as one string. The space is left out, since no glyph
        // is drawn for it.
        for (juce::juce_wchar c = 33; c < 127; ++c)
            all += juce::String::charToString (c);

        all += juce::String::charToString ((juce::juce_wchar) 0x2026);

        juce::Array<int> numbers;
        juce::Array<float> offsets;
        font.getGlyphPositions (all, numbers, offsets);

        // Where two characters share a glyph number, emplace keeps the first.
        for (int i = 0; i < numbers.size() && i < all.length(); ++i)
            characters.emplace (numbers[i], all[i]);
    }

    const auto found = characters.find (glyph);
    return found != characters.end() ? found->second : (juce::juce_wchar) '?';
}

float advanceOf (const juce::Font& font, juce::juce_wchar c)
{
    return font.getStringWidthFloat (juce::String::charToString (c));
}

bool sameFont (const juce::Font& a, const juce::Font& b)
{
    return a.getTypefaceName() == b.getTypefaceName() && a.getTypefaceStyle() == b.getTypefaceStyle()
        && std::abs (a.getHeight() - b.getHeight()) < 0.001f
        && std::abs (a.getHorizontalScale() - b.getHorizontalScale()) < 0.001f;
}
}

std::vector<Text> of (juce::Component& component)
{
    // Each side of the image is at least 1 px, so a component of zero size still gets an image.
    juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()), true);
    Recorder recorder (image);

    {
        // Only paint is called, not paintEntireComponent, so children are not drawn. The Graphics
        // closes at the end of this block, before the glyphs are read.
        juce::Graphics g (recorder);
        component.paint (g);
    }

    std::vector<Text> texts;
    float right = 0.0f;

    for (size_t i = 0; i < recorder.glyphs.size(); ++i)
    {
        const auto& glyph = recorder.glyphs[i];
        const auto c = characterOf (glyph.font, glyph.number);
        const auto* previous = i > 0 ? &recorder.glyphs[i - 1] : nullptr;
        // A glyph joins the text before it only if it has the same font, a baseline within 0.01 px
        // and a position further right. Any other glyph starts a new text, whose box begins one
        // ascent above the baseline.
        const bool continues = previous != nullptr && sameFont (previous->font, glyph.font)
                            && std::abs (previous->y - glyph.y) < 0.01f && glyph.x > previous->x;

        if (! continues)
        {
            Text text;
            text.fontHeight = glyph.font.getHeight();
            text.bounds = { glyph.x, glyph.y - glyph.font.getAscent(), 0.0f, glyph.font.getHeight() };
            texts.push_back (text);
        }
        else if (glyph.x - right > 0.5f * advanceOf (glyph.font, ' '))
        {
            // A gap of more than half a space's advance becomes one space. With a space 4 px wide,
            // a glyph starting 3 px past the previous advance gets a space before it, and one
            // starting 1 px past does not.
            texts.back().text += " ";
        }

        texts.back().text += juce::String::charToString (c);
        // The box's right edge follows the last glyph's advance, not its ink.
        right = glyph.x + advanceOf (glyph.font, c);
        texts.back().bounds.setRight (right);
    }

    return texts;
}

const Text* find (const std::vector<Text>& texts, const juce::String& text)
{
    // The first match wins. The pointer points into texts and is valid only as long as that vector
    // is.
    for (const auto& t : texts)
        if (t.text == text)
            return &t;

    return nullptr;
}
}
