// The level table and the cell positions of every level.
#include <gtest/gtest.h>

#include "puzzle/level.h"
#include "puzzle/slides.h"
#include "screens/completion.h"

// Sets the global level, calls setup_level() and compares the geometry it leaves in shared globals
// with literal columns and rows, then with the board's outer limits. The last test reads
// LEVEL_TABLE directly and needs no setup.
struct level_case {
  int level;
  int grid_side, cell_count, tile_size, tile_gap;
  // Sized for level 3; shorter levels leave trailing zeros that are not read, as the index stays
  // below grid_side.
  int columns[5];  // x of each column
  int rows[5];     // y of each row
};

static const level_case LEVEL_CASES[] = {
    {1, 3, 9, 100, 4, {153, 257, 361}, {32, 136, 240}},
    {2, 4, 16, 75, 4, {151, 230, 309, 388}, {30, 109, 188, 267}},
    {3, 5, 25, 60, 3, {151, 214, 277, 340, 403}, {30, 93, 156, 219, 282}},
};

TEST(SetupLevel, PlacesEveryCellOfEveryLevel)
{
  for (const level_case &c : LEVEL_CASES) {
    SCOPED_TRACE(c.level);
    level = c.level;
    setup_level();
    EXPECT_EQ(grid_side, c.grid_side);
    EXPECT_EQ(cell_count, c.cell_count);
    EXPECT_EQ(tile_size, c.tile_size);
    EXPECT_EQ(tile_gap, c.tile_gap);
    for (int k = 1; k <= cell_count; k++) {
      // Cells count from 1 along the rows: cell 5 of level 1 gives column 1, row 1, so (257, 136).
      EXPECT_EQ(cell_x[k], c.columns[(k - 1) % grid_side]) << "cell " << k;
      EXPECT_EQ(cell_y[k], c.rows[(k - 1) / grid_side]) << "cell " << k;
    }
  }
}

TEST(SetupLevel, BoardsStayInsideTheWellRightOfThePanel)
{
  for (int l = 1; l <= 3; l++) {
    level = l;
    setup_level();
    // The last pixel, inclusive: level 2 gives 388 + 75 - 1 = 462, exactly the limit.
    int right = cell_x[cell_count] + tile_size - 1;
    int bottom = cell_y[cell_count] + tile_size - 1;
    EXPECT_GE(cell_x[1], 151);
    EXPECT_GE(cell_y[1], 30);
    EXPECT_LE(right, 462);
    EXPECT_LE(bottom, 341);
  }
}

TEST(SetupLevel, ResetsThePerGameCountersButKeepsLargerLevelsPositions)
{
  level = 3;
  setup_level();
  // Level 1 has only 9 cells, so this entry must survive the second setup_level().
  int x25 = cell_x[25];
  moves = 17;
  solved = 1;
  tiles_in_place = 5;
  level = 1;
  setup_level();
  EXPECT_EQ(moves, 0);
  EXPECT_EQ(solved, 0);
  EXPECT_EQ(tiles_in_place, 5) << "the first frame of the game counts it afresh";
  EXPECT_EQ(cell_x[25], x25);
  EXPECT_EQ(cell_x[1], 153);
  EXPECT_EQ(cell_y[1], 32);
}

TEST(LevelTable, GlyphsOfEveryTileLieOnTheSheetAndInsideTheirTile)
{
  for (const level_values &v : LEVEL_TABLE) {
    SCOPED_TRACE(v.cell_count);
    EXPECT_EQ(v.grid_side * v.grid_side, v.cell_count);
    // The highest tile number is cell_count - 1, and its glyph starts that many glyph widths in.
    EXPECT_LE((v.cell_count - 1) * v.glyph_w + v.glyph_w, 750);
    EXPECT_LE(v.glyph_dx + v.glyph_w, v.tile_size);
    EXPECT_LE(v.glyph_dy + v.glyph_h, v.tile_size);
  }
}
