#pragma once

// Names and pixel sizes of the bank panel's compiled-in images (painted at
// build time by tools/make_artwork/BankArt.cpp, read with WidgetArt::get).
namespace BankArt
{
struct ImageSize { int width, height; };

// The engraved plate under the category buttons, drawn 1:1.
inline constexpr const char* nameplate = "bank_nameplate";
inline constexpr ImageSize nameplateSize { 275, 43 };

// The emblem below the plate, drawn shrunk to 73 x 36 and faded.
inline constexpr const char* emblem = "bank_emblem";
inline constexpr ImageSize emblemSize { 113, 56 };
}
