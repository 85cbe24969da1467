// The desktop icon of the game: a small board of the game's own tiles in a gilt frame.
#pragma once

// Writes NxN/apps/ukladanka.png (RGBA, N by N pixels) under out_dir, the layout of the
// desktop's hicolor icon theme, for the usual sizes from 16 to 256. False if a save failed.
bool write_icons(const char *out_dir);
// Writes the window's icon, the same picture at WINDOW_ICON_PX, as an XPM file: C source that
// the game compiles in and hands to the library for its X11 window. The frame's rounded
// corners are transparent; XPM knows no partial transparency, so an edge pixel is either
// drawn or not. False if the file could not be written.
bool write_icon_xpm(const char *path);
// Writes the window's icon for desktops that follow the EWMH, as C source that the game
// compiles in: the data of a _NET_WM_ICON property (width, height, then each pixel as
// 0xAARRGGBB, row by row, one size after another) for every installed size up to
// WINDOW_ICON_PX, alpha and all. False if the file could not be written.
bool write_icon_argb(const char *path);
constexpr int WINDOW_ICON_PX = 48;  // what task bars and title bars scale from; the library's own is 48 too
