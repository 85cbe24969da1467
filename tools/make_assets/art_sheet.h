// The two pictures of the game: the art sheet (cgr.png) and the insertion strip (ost.png).
#pragma once
#include <allegro.h>

// Every region of the sheet at its place, in the game's palette. 24-bit memory bitmap.
BITMAP *make_art_sheet();
// Eleven frames per level in which the last tile grows into its cell. 24-bit memory bitmap.
BITMAP *make_insert_strip();

// A tile of level 1..3 with its number t, top-left at (x, y); shared by the sheet,
// the strip and the thumbnails' big brothers so that every tile looks the same.
void draw_tile_face(BITMAP *bmp, int x, int y, int size);
void draw_tile_number(BITMAP *bmp, int level, int t, int x, int y);

// Window geometry of the side panel that the backdrop draws (sheet y = window y - 13).
constexpr int PANEL_CENTRE_X = 73;            // centre line of buttons, pattern and menu
constexpr int BUTTON_Y = 75;                  // window y of the level buttons
constexpr int PATTERN_SLOT_X = 16, PATTERN_SLOT_Y = 105, PATTERN_SLOT_SIZE = 116;
constexpr int MENU_ENTRY_X = 19, MENU_ENTRY_Y0 = 249;
// Board well and its frame, sheet coordinates, corners included.
constexpr int WELL_X1 = 150, WELL_Y1 = 16, WELL_X2 = 464, WELL_Y2 = 330;
constexpr int FRAME_BAND = 10;                // frame width around the well
