// The two pictures of the game: the art sheet (cgr.png) and the insertion strip (ost.png).
#pragma once
#include <allegro.h>

#include <algorithm>

#include "draw_kit.h"
#include "puzzle/level.h"
#include "screens/art_regions.h"
#include "screens/board_screen.h"

// Every region of the sheet at its place, in the game's palette. 24-bit memory bitmap.
BITMAP *make_art_sheet();
// Eleven frames per level in which the last tile grows into its cell. 24-bit memory bitmap.
BITMAP *make_insert_strip();

// The art's gilt, cream and ink, which the desktop icon shares so that it shows the game's tiles.
constexpr rgb FRAME_LIGHT = {222, 200, 126}, FRAME_MID = {168, 144, 74}, FRAME_DARK = {104, 86, 40};
constexpr rgb DARK_RIM = {4, 22, 6};
constexpr rgb CREAM_RGB = {244, 234, 196};
constexpr rgb INK_GREEN = {20, 74, 28};

// A tile of level 1..3 with its number t, top-left at (x, y); shared by the sheet,
// the strip and the thumbnails' big brothers so that every tile looks the same.
void draw_tile_face(BITMAP *bmp, int x, int y, int size);
void draw_tile_number(BITMAP *bmp, int level, int t, int x, int y);
// The face the numbers of a level are set in, and the largest pixel size, from max_px down,
// at which every number 1..count fits w by h: all numbers of a level get that one size.
const char *number_face(int level);
int size_for_numbers(const char *face, int max_px, int count, int w, int h);

// The parts of the sheet drawn in files of their own (art_tiles.cpp, art_instructions.cpp).
void draw_faces_and_glyphs(BITMAP *sheet);  // every level's tile face and row of number glyphs
void draw_emblem(BITMAP *sheet);            // the instructions panel's picture of a solved board
void draw_heading(BITMAP *sheet);           // the instructions panel's heading

// The level buttons, the pattern slot and the menu entries that the backdrop draws lie where
// the game puts their marks, thumbnail and highlights, on one centre line.
constexpr double PANEL_CENTRE_X = THUMB_X + (THUMB_SIZE - 1) / 2.0;
static_assert(MARK_X + (2 * MARK_STEP + MARK_SIZE - 1) / 2.0 == PANEL_CENTRE_X, "buttons off the centre line");
static_assert(MENU_HI_X + (MENU_HI_W - 1) / 2.0 == PANEL_CENTRE_X, "menu off the centre line");

// The board well, sheet coordinates, corners included: every level's board with one pixel
// to its left and two to its right and below, where the probes and the insertion must find
// the empty colour. Its top is the row that the sweep repeats down the board area, so a
// swept board leaves the well's own colour behind.
struct sheet_box {
  int x1, y1, x2, y2;
};
constexpr sheet_box board_well()
{
  sheet_box w = {BACKDROP_W, SWEEP_Y - BACKDROP_Y, 0, 0};
  for (const level_values &v : LEVEL_TABLE) {
    int extent = v.grid_side * (v.tile_size + v.tile_gap) - v.tile_gap;
    w.x1 = std::min(w.x1, v.board_left - 1);
    w.x2 = std::max(w.x2, v.board_left + extent + 1);
    w.y2 = std::max(w.y2, v.board_top + extent + 1 - BACKDROP_Y);
  }
  return w;
}
constexpr int WELL_X1 = board_well().x1, WELL_Y1 = board_well().y1;
constexpr int WELL_X2 = board_well().x2, WELL_Y2 = board_well().y2;
constexpr int FRAME_BAND = 10;  // frame width around the well
