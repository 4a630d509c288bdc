#pragma once

// Names and pixel sizes of the widget kit's compiled-in images (painted at
// build time by tools/make_artwork/KitArt.cpp, read with WidgetArt::get).
namespace KitArt
{
struct ImageSize { int width, height; };

// QmsBut style 1: an unlit LED in columns 0..14.
inline constexpr const char* buttonLed = "kit_button_led";
inline constexpr ImageSize buttonLedSize { 20, 11 };

// SwitchLED: the unlit LED at x 0, the lit one at x 15 (each 13 wide).
inline constexpr const char* switchLed = "kit_switch_led";
inline constexpr ImageSize switchLedSize { 28, 9 };

// Check_But's box: ticked, unticked and held down.
inline constexpr const char* checkTicked = "kit_check_ticked";
inline constexpr const char* checkUnticked = "kit_check_unticked";
inline constexpr const char* checkPressed = "kit_check_pressed";
inline constexpr ImageSize checkSize { 20, 11 };

// QmBut style 0: the face in the upper 9 rows, stretched to the button's height.
inline constexpr const char* qmButFace = "kit_qmbut_face";
inline constexpr ImageSize qmButFaceSize { 100, 18 };

// HorScrollClass: a vertical gradient; columns 5..6 of rows 0..13 are used.
inline constexpr const char* scrollBar = "kit_scroll_bar";
inline constexpr ImageSize scrollBarSize { 153, 16 };

// WinMovCan: the strip at rest in rows 0..14, the highlighted zones from row 16.
inline constexpr const char* windowStrip = "kit_window_strip";
inline constexpr ImageSize windowStripSize { 54, 30 };

// LCD_Comp's lit display, also the background of QmsGrid's rows.
inline constexpr const char* lcdDisplay = "kit_lcd_display";
inline constexpr ImageSize lcdDisplaySize { 240, 62 };

// QmsGrid's scroll thumb.
inline constexpr const char* gridThumb = "kit_grid_thumb";
inline constexpr ImageSize gridThumbSize { 14, 31 };
}
