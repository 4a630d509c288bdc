#pragma once

// Names and pixel sizes of the main window's compiled-in images (painted at
// build time by tools/make_artwork/MainWindowArt.cpp, read with WidgetArt::get).
namespace MainArt
{
struct ImageSize { int width, height; };

// The editor page's top strip: the name plate, drawn into (926, 1, 165, 25),
// and the emblem, drawn into (1098, 3, 47, 23) at 0x9c / 255 opacity.
inline constexpr const char* pageNamePlate = "main_page_name_plate";
inline constexpr ImageSize pageNamePlateSize { 275, 43 };
inline constexpr const char* pageEmblem = "main_page_emblem";
inline constexpr ImageSize pageEmblemSize { 113, 56 };

// The corner handle's face; the percent text sits over its left 38 px.
inline constexpr const char* cornerHandle = "main_corner_handle";
inline constexpr ImageSize cornerHandleSize { 50, 14 };

// The about panel's box, scaled into 460 x 260, and the plate below its text.
inline constexpr const char* aboutBox = "main_about_box";
inline constexpr ImageSize aboutBoxSize { 467, 300 };
inline constexpr const char* aboutPlate = "main_about_plate";
inline constexpr ImageSize aboutPlateSize { 389, 162 };
}
