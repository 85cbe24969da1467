// Level table and board geometry: the values of the level in play and the cell positions.
#pragma once

// One column of the level table: everything the game knows of a level.
struct level_values {
  int grid_side;   // cells per row and per column
  int cell_count;  // grid_side squared
  int tile_size;   // edge of a tile in pixels
  int tile_gap;    // pixels between neighbouring tiles
  int board_left;  // x of the board's first column
  int board_top;   // y of the board's first row
  int face_x;      // the level's tile face on the art sheet
  int face_y;
  int glyph_y;  // the level's row of number glyphs on the art sheet
  int glyph_w;  // width of a glyph, also the distance between glyphs in the row
  int glyph_h;
  int glyph_dx;  // where the glyph sits inside its tile
  int glyph_dy;
};

constexpr int LEVEL_COUNT = 3;
constexpr int MAX_CELLS = 25;

// Indexed by level - 1.
constexpr level_values LEVEL_TABLE[LEVEL_COUNT] = {
    {3, 9, 100, 4, 153, 32, 360, 350, 408, 35, 47, 31, 25},
    {4, 16, 75, 4, 151, 30, 470, 350, 459, 45, 29, 15, 22},
    {5, 25, 60, 3, 151, 30, 550, 350, 492, 30, 30, 16, 16},
};

extern int level;  // 1..3; 1 at start; written only by the level buttons (main_loop)
// The level in play's column of LEVEL_TABLE, copied by setup_level; 0 before the first game.
extern int grid_side;              // cells per row and per column
extern int cell_count;             // grid_side squared
extern int tile_size;              // edge of a tile in pixels
extern int tile_gap;               // pixels between neighbouring tiles
extern int board_left;             // window x of the board's first column
extern int board_top;              // window y of the board's first row
extern int face_x;                 // x of the tile face on the art sheet
extern int face_y;                 // y of the tile face on the art sheet
extern int glyph_y;                // y of the row of number glyphs on the art sheet
extern int glyph_w;                // width of a glyph, also the distance between glyphs in the row
extern int glyph_h;                // height of a glyph
extern int glyph_dx;               // x of the glyph inside its tile
extern int glyph_dy;               // y of the glyph inside its tile
extern int cell_x[MAX_CELLS + 1];  // left edge of cell k, k = 1..cell_count; index 0 unused
extern int cell_y[MAX_CELLS + 1];  // top edge of cell k

// The counters of the game in play, both set to 0 by setup_level at the start of every game.
extern int moves;   // slides made in this game; + 1 per slide (slides)
extern int solved;  // 1 once this game is complete (completion), else 0

// Fills the level values and cell positions of `level`, then sets moves and solved to 0.
void setup_level();  // reads level; writes the level values, cell_x, cell_y, moves, solved
