// Slides of a clicked tile into the empty cell, and the count of tiles in place.
#pragma once

#include "shell/colour.h"

// The empty cell's colour, and the value the default 24-bit layout packs it to.
constexpr rgb_colour EMPTY_CELL_RGB = {1, 99, 18};
constexpr int EMPTY_CELL_COLOUR = 0x016312;
static_assert(EMPTY_CELL_COLOUR == (EMPTY_CELL_RGB.r << 16 | EMPTY_CELL_RGB.g << 8 | EMPTY_CELL_RGB.b),
              "the packed empty colour is the named one");
// A probe reads this many pixels beyond the clicked tile's edge, level with its middle: past
// the gap, inside the neighbouring cell, or outside the board beyond an edge cell.
constexpr int PROBE_DISTANCE = 10;

extern int tiles_in_place;  // cells 1..cell_count-1 holding their own tile, as last counted (slides)

// On a left click over a cell, probes the four neighbours on the buffer and slides the tile
// toward the one that shows the empty colour, if board holds that neighbour empty and the
// clicked cell a tile; then waits for every button to be released.
void slide_tile();  // reads hot_item, last_mouse_b, mouse_b, level geometry, buffer, board; writes board, moves, buffer

// Counts the cells 1 to cell_count - 1 that hold their own tile; the last cell is not compared.
void count_tiles_in_place();  // reads board, cell_count; writes tiles_in_place
