// What the game's window should show, worked out from the committed data files and the
// board geometry: the board read back from the pixels, and reference pictures to compare with.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "puzzle/slides.h"
#include "x_display.h"

// The geometry of each level is the game's own LEVEL_TABLE (puzzle/level.h).
int cells_of(int level);             // 9, 16, 25
int side_of(int level);              // 3, 4, 5
int cell_left(int level, int cell);  // cell numbers from 1, row by row
int cell_top(int level, int cell);
// Centre of a cell, where the pointer clicks and where an empty cell shows the well.
int cell_centre_x(int level, int cell);
int cell_centre_y(int level, int cell);

constexpr std::uint32_t WELL_COLOUR = rgb(EMPTY_CELL_RGB);
constexpr std::uint32_t MASK_COLOUR = rgb(255, 0, 255);

// A picture as 0xRRGGBB, row by row.
struct picture {
  int w = 0, h = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t at(int x, int y) const
  {
    return pixels[y * w + x];
  }
};

// Loads the data files into the test process (once); the library runs without a display here.
const picture &art_picture();
// The move counter's ground with " N " drawn on it as the game draws it: COUNTER_W x COUNTER_H,
// shown at (COUNTER_X, COUNTER_Y) of screens/art_regions.h.
picture render_move_counter(int moves);

// Pixels of the window rectangle at (x, y) that differ from the picture's rectangle at
// (px, py); with masked, picture pixels of the mask colour are skipped.
int count_differences(const screenshot &shot, int x, int y, const picture &pic, int px, int py, int w, int h,
                      bool masked);

// Pixels of the window's move counter that differ from a picture of render_move_counter.
int counter_differences(const screenshot &shot, const picture &counter);

// The board as the window shows it: per cell the tile number, 0 for an empty cell, -1 for a
// cell that shows neither a whole tile nor the well (a tile in motion, say).
std::vector<int> read_board(const screenshot &shot, int level);
// True when every cell was recognised and the cells hold 0 .. cells - 1 once each.
bool is_arrangement(const std::vector<int> &board);
std::string board_text(const std::vector<int> &board);
