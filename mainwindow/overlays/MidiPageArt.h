#pragma once

// Names and pixel sizes of the MIDI pages' own compiled-in images (painted by
// tools/make_artwork/MidiPageArt.cpp). The global settings page's list boxes
// and switches share the parameter controls' images (ControlArt.h).
namespace MidiPageArt
{
struct Picture
{
    const char* name;
    int width, height;
};

// The global knobs' film strip: 55 frames of 56 x 56, 58 px apart. The knob
// sits left of a frame's centre, as the control draws a frame from
// x = width / 2 - 15 at 50 x 50 and the knob must land on the control's centre.
constexpr Picture knobStrip { "midi_knob_strip", 3188, 56 };
constexpr int knobFrames = 55, knobFrameStep = 58, knobFrameSize = 56;

// The close mark of the global settings page, drawn at half size.
constexpr Picture closeMark { "midi_close_mark", 30, 30 };
}
