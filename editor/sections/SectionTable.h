#pragma once

#include <juce_graphics/juce_graphics.h>

// The editor page's sections as data: titles, where each section sits on the
// page, where each panel puts its displays, the geometry of the touch sliders
// and split-point strips, and the app bar's buttons. Read by the panels, the
// strips, the app bar and the page; no code per row. Unscaled pixels.
namespace SectionTable
{
// Section types: the ParameterGroup a panel shows. Layer B's panel in slot 0
// is the empty type -1; types 16..19 are empty too.
enum Type : int
{
    emptyType = -1,
    sliders = 0, oscillators, character, lowPassFilter, highPassFilter, amplifier, feedback, delay,
    lfos, envelope3, envelope4, modulation, distortion, unison, arpeggiator, abMode,
    numTypesWithControls = 16
};

constexpr int numSlots = 20;           // per layer: slot i holds the section of type i (layer B's slot 0: -1)
constexpr int appBarHeight = 54;       // sections start below the app bar
constexpr int layerSize = 512;         // a layer-B control edits data index + 512

// The type the page builds in a slot of a layer (0 = A, 1 = B): the slot's
// own, except layer B's slot 0, which is empty: the touch sliders exist once.
constexpr int typeOf (int slot, int layer) noexcept { return layer == 1 && slot == sliders ? emptyType : slot; }

// The title of a type's title bar; the empty text for a type without one.
const char* titleOf (int type) noexcept;

// Whether the title bar carries the layer tag "A" / "B" after its title.
bool showsLayerTag (int type) noexcept;

//==============================================================================
// Where a section sits on the page (the page adds the app bar's 54 px to y).
struct SlotGeometry
{
    int x, layerAY, layerBY, width, height;
};

// Slot 0..19; slots 15..19 are all zeros (AB MODE places itself, 16..19 are never placed).
SlotGeometry slotGeometry (int slot) noexcept;

// EditorSection 1..11 (the app bar's section button ids): the slot the page
// scrolls to, or -1 for any other value.
int slotOfEditorSection (int editorSection) noexcept;

//==============================================================================
// Where a panel puts its displays (relative to the panel).
struct Box
{
    int x, y, width, height;

    juce::Rectangle<int> unscaled() const noexcept { return { x, y, width, height }; }

    // Each product cut toward zero.
    juce::Rectangle<int> scaled (float s) const noexcept
    {
        return { (int) ((float) x * s), (int) ((float) y * s), (int) ((float) width * s), (int) ((float) height * s) };
    }
};

namespace Displays
{
constexpr Box slider1 { 16, 60, 36, 130 };
constexpr Box slider2 { 72, 60, 36, 130 };
constexpr Box pad { 18, 210, 90, 90 };

constexpr int shapeIconY[4] { 30, 102, 174, 246 };

constexpr Box envelopeBuilt { 426, 46, 218, 80 };   // as built
constexpr Box envelopeScaled { 426, 46, 226, 82 };  // once the panel is scaled

constexpr Box smallStripBuilt { 0, 0, 269, 18 };
constexpr Box smallStripScaled { 0, 0, 215, 14 };   // 269 x 18 at its own scale 0.8, at every panel scale
constexpr float smallStripScale = 0.8f;
constexpr Box largeStrip { 20, 24, 505, 34 };
}

//==============================================================================
// The "AB MODE" panel: it sits in the app bar's strip in its small form and
// is zoomed to its large form; its scale stays 1.
namespace AbMode
{
struct Form
{
    int width, height;
    juce::Point<int> splitControl, modeControl;   // QmsCont::setPosition of controls 0 and 1
    Box smallStrip;                               // only the small form shows it
};

constexpr juce::Point<int> position { 667, -52 };
constexpr Form zoomed { 600, 100, { 537, 55 }, { 24, 80 }, {} };
constexpr Form small { 260, 18, { 216, 16 }, { 0, 60 }, { 0, 3, 269, 18 } };

// Narrower than this, the panel is in its small form and paints a plain face.
constexpr int plainFaceBelowWidth = 500;

struct Label
{
    const char* text;
    Box box;
};

// In white Arial 12 at every scale: the two LEDs of the mode selector, the split point.
constexpr float labelFontHeight = 12.0f;
constexpr Label labels[] { { "A + B", { 20, 80, 30, 20 } },
                           { "A | B", { 60, 80, 30, 20 } },
                           { "Split Point", { 510, 18, 100, 20 } } };

// The split points the synthesizer has: C0..C10. The large strip's keys
// above it are taken as C10, so nothing beyond reaches the synthesizer or
// the host (whose split-point parameter ends there too).
constexpr int highestSplitKey = 120;
}

//==============================================================================
// Data indexes (layer A) whose values also feed a panel's displays.
namespace Bound
{
constexpr int firstShape = 12;          // 12..15 shape of oscillators 1..4
constexpr int firstShapeMod = 28;       // 28..31 their shape modulation
constexpr int firstShapeModControl = 16; // controls 16..19 of "OSCILLATORS": the "Shape Mod" knobs
constexpr int firstAttack = 180;        // 180..183 attack, then decay, sustain, release in runs of 4
constexpr int envelopeRuns = 4;
constexpr int splitPoint = 424;

// The first of the "Attack", "Decay", "Sustain", "Release" controls that an envelope graph edits.
constexpr int firstEnvelopeControl (int type) noexcept { return type == lowPassFilter ? 7 : 3; }
}

//==============================================================================
// A touch slider's strip: two columns of nine squares, the bottom one first.
namespace TouchSlider
{
constexpr int stripWidth = 36, stripHeight = 130;
constexpr int top = 127;                      // the value at the strip's top
constexpr int squareSize = 8;
constexpr int numSquares = 9;
constexpr int squareY[numSquares] { 113, 100, 87, 74, 61, 48, 35, 22, 9 };
constexpr int threshold[numSquares] { 0, 12, 24, 33, 50, 63, 88, 100, 113 };   // lit above
constexpr int positionColumnX = 21, pressureColumnX = 6;

// The pad: 88 px span the whole range, up and right growing.
constexpr int padSize = 90;
constexpr int padSpan = 88;
constexpr float padValuesPerPixel = 1.4545455f;   // 128 / 88
constexpr float padPixelsPerValue = 0.6875f;      // 88 / 128
}

//==============================================================================
// The split-point strips' key positions: key k sits at
// (k div 12) x octave width + offset[k mod 12].
struct KeyboardGeometry
{
    int octaveWidth;
    int offsets[12];

    // A negative key takes offset 0.
    constexpr int positionOf (int key) const noexcept
    {
        return (key / 12) * octaveWidth + (key < 0 ? 0 : offsets[key % 12]);
    }
};

constexpr KeyboardGeometry smallKeyboard { 25, { 0, 4, 6, 9, 10, 11, 14, 16, 20, 22, 23, 26 } };
constexpr KeyboardGeometry largeKeyboard { 49, { 0, 5, 8, 12, 15, 19, 22, 29, 33, 36, 41, 43 } };

//==============================================================================
// The app bar (at x 267 of the page, over its width less 267).
namespace Bar
{
struct Button
{
    const char* caption;
    int id;
};

// Lower row; the id is the EditorSection the page scrolls to ("LPF" and
// "VCA" share a column of the page, so both lead to 3).
constexpr Button sectionButtons[] { { "OSC", 1 }, { "CHAR", 2 }, { "LPF", 3 }, { "HPF", 4 },
                                    { "VCA", 3 }, { "FEEDBACK", 5 }, { "DELAY", 6 }, { "LFO", 7 },
                                    { "UNISON", 8 }, { "AUX ENV", 9 }, { "MODS", 10 }, { "ARP", 11 } };
constexpr int numSectionButtons = 12;
constexpr Box sectionButton { 0, 32, 59, 16 };   // button i at x = 59 i
constexpr int sectionButtonStyle = 135;

// Upper row; the id is the AppBarCommand the main component acts on.
constexpr Button actionButtons[] { { "BANKS", 99 }, { "FILE", 75 }, { "EDIT", 73 }, { "MIDI", 77 },
                                   { "SEND", 701 }, { "RECV", 71 }, { "WRITE", 969 } };
constexpr int numActionButtons = 7;
constexpr Box actionButton { 0, 3, 46, 16 };     // button i at x = 46 i
constexpr int actionButtonStyle = 130;

constexpr float captionFontHeight = 11.0f;

// The channel label, 8 px after the action row.
constexpr int channelLabelGap = 8;
constexpr Box channelLabel { 0, 4, 56, 15 };     // x follows the action row
constexpr float channelLabelFontHeight = 12.0f;
constexpr juce::uint32 channelLabelBorder = 0xff9f9f9f;
constexpr const char* channelPrefix = "Chan: ";

constexpr int width = 1024, height = 54;

// The window-control strip, from the bar's right edge.
constexpr int windowStripFromRight = 60;
constexpr Box windowStrip { 0, 4, 54, 22 };

constexpr int dragChangeCode = 123;

// The menu button at the bar's left, and its three bars.
constexpr int menuButtonSize = 36;
constexpr Box menuButtonBars[] { { 8, 8, 20, 3 }, { 8, 14, 20, 3 }, { 8, 20, 20, 3 } };
constexpr juce::uint32 menuButtonColour = 0xff999999;
constexpr int menuButtonChangeCode = 128;
}
}
