#pragma once

// Names and pixel sizes of the compiled-in images the parameter controls,
// shape icons and envelope graphs draw (painted by tools/make_artwork/ControlArt.cpp).
namespace ControlArt
{
struct Picture
{
    const char* name;
    int width, height;
};

constexpr Picture listBody { "ctl_list_body", 200, 18 };           // the list box's dark bar
constexpr Picture listCap { "ctl_list_cap", 14, 18 };              // its right end, with the drop mark
constexpr Picture listAccent { "ctl_list_accent", 113, 17 };       // a thin coloured top line, else transparent
constexpr Picture switchLed { "ctl_switch_led", 40, 12 };          // unlit LED left, lit red LED right
constexpr Picture shapeFrame { "ctl_shape_frame", 36, 21 };        // frame of an oscillator-shape icon
constexpr Picture envelBackground { "ctl_envel_back", 218, 73 };   // the envelope graph's grid
constexpr Picture envelOverlay { "ctl_envel_overlay", 210, 66 };   // glass drawn over the envelope
}
