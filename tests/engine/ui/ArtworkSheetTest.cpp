/*
 * Each section helper takes the y where it starts, draws a caption with its images below it, and
 * returns the y for the next section. The test chains the helpers from top to bottom and checks
 * that the total fits the 1200 by 1560 sheet. The sheet is then written as PNG to a temporary file
 * and read back before that file replaces the target.
 */
#include "QmsResor.h"

#include <gtest/gtest.h>

// Renders every image of the shared artwork onto one sheet and saves it as
// artwork_sheet.png in the test artefacts folder, for a person to look at:
// all 61 knob frames as controls, the knobs of every kind at 50 %, 100 % and
// 200 %, the plates, a keyboard with pressed keys, the keys at 200 % and the
// wide strip.
namespace
{
const juce::Colour panel { 0xff1c1e22 };
const juce::Colour caption { 0xff8c939c };

void drawCaption (juce::Graphics& g, const juce::String& text, int x, int y)
{
    g.setColour (caption);
    g.setFont (13.0f);
    g.drawText (text, x, y, 600, 16, juce::Justification::centredLeft);
}

// One knob control as the editor draws it: knob, value text, label.
void drawKnobControl (juce::Graphics& g, QmsResor& art, int x, int y, int frame, int kind, float scale,
                      const juce::String& label)
{
    // Width 65 and height 72 are the control's size at scale 1; the offsets below are scaled by
    // hand, because the context is only moved by setOrigin and never rescaled.
    const int width = 65, height = 72;
    // Restores the origin on return, so the next control is placed from the sheet's own origin.
    juce::Graphics::ScopedSaveState state (g);
    g.setOrigin (x, y);
    art.drawKnob (g, width, frame, kind, scale);

    g.setColour (juce::Colours::white);
    g.setFont (juce::Font ("Arial", 11.0f * scale, juce::Font::plain));
    // The value text maps frames 0 to 60 onto 0 to 127 with integer division, e.g. frame 30 shows
    // 30 * 127 / 60 = 63.
    g.drawText (juce::String (frame * 127 / 60), juce::Rectangle<float> (-2.0f * scale, 16.0f * scale, width * scale, height * scale),
                juce::Justification::centred);
    g.setFont (juce::Font ("Arial", 12.0f * scale, juce::Font::plain));
    g.drawText (label, juce::Rectangle<float> (0.0f, 26.0f * scale, width * scale, height * scale),
                juce::Justification::centred);
}

int drawAllFrames (juce::Graphics& g, QmsResor& art, int top)
{
    drawCaption (g, "All 61 frames (plate kind 0, 100 %)", 10, top);
    top += 20;

    // Sixteen controls per row, 70 pixels apart across and 76 down; 61 frames fill rows 0 to 3,
    // which is why the section returns top + 4 * 76 plus a gap.
    for (int frame = 0; frame < QmsResor::numKnobFrames; ++frame)
        drawKnobControl (g, art, 10 + (frame % 16) * 70, top + (frame / 16) * 76, frame, 0, 1.0f,
                         "Frame " + juce::String (frame));

    return top + 4 * 76 + 10;
}

int drawKindsAndScales (juce::Graphics& g, QmsResor& art, int top)
{
    const char* const kindNames[] = { "Kind 0", "Kind 1", "Kind 2", "Kind 3" };

    for (float scale : { 0.5f, 1.0f, 2.0f })
    {
        drawCaption (g, "Plate kinds 0, 1, 2, 3 at frames 0, 30, 60; scale " + juce::String (scale, 1), 10, top);
        top += 20;
        // At scale 2 a group of three knobs is 3 * 140 + 24 = 444 pixels wide, so only two groups
        // fit in a row; smaller scales put all four groups in one row.
        const int kindsPerRow = scale > 1.0f ? 2 : 4;
        int x = 10;

        for (int kind = 0; kind < 4; ++kind)
        {
            // Starts a new row, 76 * scale plus 6 lower, when this kind begins one.
            if (kind > 0 && kind % kindsPerRow == 0)
            {
                x = 10;
                top += (int) (76 * scale) + 6;
            }

            for (int frame : { 0, 30, 60 })
            {
                drawKnobControl (g, art, x, top, frame, kind, scale, kindNames[kind]);
                x += (int) (70 * scale);
            }

            x += (int) (12 * scale);
        }

        top += (int) (76 * scale) + 10;
    }

    return top;
}

int drawPlatesAndStrip (juce::Graphics& g, QmsResor& art, int top)
{
    drawCaption (g, "Plates 0, 1, 2 at 200 % (whole 80 x 80 images), film strip frames 0..9 at 100 %", 10, top);
    top += 20;

    for (int kind = 0; kind < 3; ++kind)
    {
        const auto& plate = art.getImage (static_cast<QmsResor::ImageRole> (QmsResor::knobPlate0 + kind));
        const int x = 10 + kind * 170;
        g.setColour (juce::Colour (0xff2a2d33));
        g.fillRect (x, top, 160, 160);
        g.setColour (juce::Colours::black);
        // Draws the whole 80 by 80 plate doubled to 160 by 160 at full opacity over a slightly
        // lighter square, so transparent parts show as that square.
        g.drawImage (plate, x, top, 160, 160, 0, 0, 80, 80);
    }

    const auto& strip = art.getImage (QmsResor::knobFilmStrip);
    // Copies the first 600 by 55 pixels of the film strip unscaled.
    g.drawImage (strip, 530, top, 600, 55, 0, 0, 600, 55);

    return top + 170;
}

int drawKeys (juce::Graphics& g, QmsResor& art, int top)
{
    drawCaption (g, "Keyboard at 100 % (C, E, G, F# and the upper C down), keys up and down at 200 %", 10, top);
    top += 20;

    // Two octaves: white keys side by side, black keys over them.
    const bool blackAfter[] = { true, true, false, true, true, true, false };
    // White key indices 0, 2, 4 and 7 are C, E, G and the upper C; black key index 2 is the third
    // black key, F#.
    const int downWhite[] = { 0, 2, 4, 7 + 0 }, downBlack[] = { 2 };
    auto isIn = [] (int value, const int* values, int count)
    {
        for (int i = 0; i < count; ++i)
            if (values[i] == value)
                return true;
        return false;
    };

    for (int key = 0; key < 14; ++key)
    {
        juce::Graphics::ScopedSaveState state (g);
        g.setOrigin (10 + key * 25, top);
        art.drawWhiteKey (g, 1.0f, isIn (key, downWhite, 4));
    }

    int blackIndex = 0;
    // Stops before the 14th white key so that no black key follows the last one; blackIndex counts
    // the black keys drawn so far for the pressed lookup.
    for (int key = 0; key < 13; ++key)
    {
        if (! blackAfter[key % 7])
            continue;

        juce::Graphics::ScopedSaveState state (g);
        // A black key starts 17 pixels into its 25-pixel white key, so its 16-pixel width
        // straddles the boundary at 25.
        g.setOrigin (10 + key * 25 + 17, top);
        art.drawBlackKey (g, 1.0f, isIn (blackIndex++, downBlack, 1));
    }

    // Up and down pairs at scale 2: a 50-wide white key, the black key 60 pixels further right,
    // and the next pair 110 further on.
    int x = 380;
    for (bool down : { false, true })
    {
        {
            juce::Graphics::ScopedSaveState state (g);
            g.setOrigin (x, top);
            art.drawWhiteKey (g, 2.0f, down);
        }
        {
            juce::Graphics::ScopedSaveState state (g);
            g.setOrigin (x + 60, top);
            art.drawBlackKey (g, 2.0f, down);
        }
        x += 110;
    }

    // 304 is the white key's height at scale 2, plus a 10-pixel gap.
    return top + 314;
}

int drawWideStrip (juce::Graphics& g, QmsResor& art, int top)
{
    drawCaption (g, "Wide strip at 50 % over a light panel (its edge fades)", 10, top);
    top += 20;
    g.setColour (juce::Colour (0xff9aa3ad));
    g.fillRect (10, top, 740, 59);
    g.setColour (juce::Colours::black);
    // Halves the whole 1440 by 78 strip to 720 by 39.
    g.drawImage (art.getImage (QmsResor::wideStrip), 20, top + 10, 720, 39, 0, 0, 1440, 78);
    return top + 70;
}
}

TEST (ArtworkSheet, SavesASheetOfEveryImage)
{
    QmsResor art;
    art.loadKnobImages();

    // Cleared to transparent on creation, then filled with the panel colour before any section
    // draws.
    juce::Image sheet (juce::Image::ARGB, 1200, 1560, true, juce::SoftwareImageType());
    {
        // The Graphics lives in this inner block, so it is gone before the sheet is encoded.
        juce::Graphics g (sheet);
        g.fillAll (panel);

        int top = 10;
        top = drawAllFrames (g, art, top);
        top = drawKindsAndScales (g, art, top);
        top = drawPlatesAndStrip (g, art, top);
        top = drawKeys (g, art, top);
        top = drawWideStrip (g, art, top);
        EXPECT_LE (top, sheet.getHeight());
    }

    const juce::File folder (P12_TEST_ARTIFACTS_DIR);
    ASSERT_TRUE (folder.createDirectory());
    const auto file = folder.getChildFile ("artwork_sheet.png");

    // Written beside its place and moved over it whole: copies of this
    // program running at once never write into one another's sheet.
    juce::TemporaryFile written (file);
    {
        juce::FileOutputStream out (written.getFile());
        ASSERT_TRUE (out.openedOk());
        juce::PNGImageFormat png;
        ASSERT_TRUE (png.writeImageToStream (sheet, out));
    }

    // Reads back the temporary file before it replaces the target, so the size check covers the
    // bytes just written.
    const auto reloaded = juce::ImageFileFormat::loadFrom (written.getFile());
    EXPECT_TRUE (written.overwriteTargetFileWithTemporary());
    EXPECT_EQ (reloaded.getWidth(), sheet.getWidth());
    EXPECT_EQ (reloaded.getHeight(), sheet.getHeight());
}
