#pragma once

// Names and pixel sizes of the compiled-in images of the touch sliders and
// the split-point strips (painted by tools/make_artwork/SectionArt.cpp).
namespace SectionArt
{
struct Picture
{
    const char* name;
    int width, height;
};

constexpr Picture sliderStrip { "sec_slider_strip", 36, 130 };     // a slate bar with two columns of unlit squares
constexpr Picture pad { "sec_pad", 90, 90 };                       // the XY pad's face
constexpr Picture smallKeyboard { "sec_split_small", 269, 18 };    // 128 keys, 25 px per octave
constexpr Picture largeKeyboard { "sec_split_large", 505, 34 };    // 128 keys, 49 px per octave
}
