// Level table and board geometry: copies the level's values and places its cells.
#include "puzzle/level.h"

int level = 1;
int grid_side = 0;
int cell_count = 0;
int tile_size = 0;
int tile_gap = 0;
int board_left = 0;
int board_top = 0;
int face_x = 0;
int face_y = 0;
int glyph_y = 0;
int glyph_w = 0;
int glyph_h = 0;
int glyph_dx = 0;
int glyph_dy = 0;
int cell_x[MAX_CELLS + 1];
int cell_y[MAX_CELLS + 1];
int moves = 0;
int solved = 0;

static void copy_level_values(const level_values &v)
{
  grid_side = v.grid_side;
  cell_count = v.cell_count;
  tile_size = v.tile_size;
  tile_gap = v.tile_gap;
  board_left = v.board_left;
  board_top = v.board_top;
  face_x = v.face_x;
  face_y = v.face_y;
  glyph_y = v.glyph_y;
  glyph_w = v.glyph_w;
  glyph_h = v.glyph_h;
  glyph_dx = v.glyph_dx;
  glyph_dy = v.glyph_dy;
}

// Cells are numbered row by row from the top left; entries above cell_count keep what a
// larger level left there, and nothing reads them.
static void place_cells()
{
  int pitch = tile_size + tile_gap;
  int k = 1;
  for (int r = 0; r < grid_side; r++) {
    for (int c = 0; c < grid_side; c++) {
      cell_x[k] = board_left + c * pitch;
      cell_y[k] = board_top + r * pitch;
      k++;
    }
  }
}

void setup_level()
{
  copy_level_values(LEVEL_TABLE[level - 1]);
  place_cells();
  moves = 0;
  solved = 0;
}
