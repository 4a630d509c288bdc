#pragma once

// Names and pixel sizes of the librarian window's compiled-in images (painted
// at build time by tools/make_artwork/LibrarianArt.cpp, read with WidgetArt::get).
namespace LibrarianArt
{
struct ImageSize { int width, height; };

// LibBut: the face at twice its drawn size (drawn into 100 x 24) and the
// right cap (drawn into 5 x 24 over the face's right end).
inline constexpr const char* buttonBody = "libw_button_body";
inline constexpr ImageSize buttonBodySize { 200, 48 };
inline constexpr const char* buttonEdge = "libw_button_edge";
inline constexpr ImageSize buttonEdgeSize { 10, 48 };
}
