// The desktop icon of the game: a small board of the game's own tiles in a gilt frame.
#pragma once

// Writes NxN/apps/ukladanka.png (RGBA, N by N pixels) under out_dir, the layout of the
// desktop's hicolor icon theme, for the usual sizes from 16 to 256. False if a save failed.
bool write_icons(const char *out_dir);
