// The boards the headless tests start from, for start_game: built from the level table, or
// written out where the exact arrangement is the point of the test.
#pragma once

#include <array>

#include "puzzle/level.h"

// A whole board: position k - 1 holds the tile on cell k; positions beyond the level hold 0.
using arrangement = std::array<int, MAX_CELLS>;

// What a test puts into the board positions beyond the level's cells, to see that nothing
// writes there.
constexpr int UNTOUCHED = -7;

// Every tile on its own cell and the last cell empty: the first frame completes it.
constexpr arrangement solved_board(int level)
{
  arrangement a{};
  int cells = LEVEL_TABLE[level - 1].cell_count;
  for (int k = 1; k < cells; k++)
    a[k - 1] = k;
  return a;
}

// Every tile away from its own cell, so a glyph drawn for the cell instead of its tile shows:
// cell k holds tile k + 1, the cell before the last holds tile 1, the last cell is empty.
constexpr arrangement rotated_board(int level)
{
  arrangement a{};
  int cells = LEVEL_TABLE[level - 1].cell_count;
  for (int k = 1; k < cells; k++)
    a[k - 1] = k % (cells - 1) + 1;
  return a;
}

// Level 1 with tiles 1 and 2 exchanged: far from complete, and cell 8's tile 8 can slide into
// the empty cell 9 while cell 1's tile 2 cannot move.
constexpr arrangement TWO_SWAPPED = {2, 1, 3, 4, 5, 6, 7, 8, 0};

// Level 1, four slides from solved with the empty cell at the bottom right: clicking the cells
// of SOLVING_CLICKS in turn slides a tile right, down, left and up, and completes the board.
// The tile on STUCK_CELL has no empty neighbour then.
constexpr arrangement NEARLY_SOLVED = {1, 2, 3, 4, 8, 5, 7, 6, 0};
constexpr int SOLVING_CLICKS[] = {8, 5, 6, 9};
constexpr int STUCK_CELL = 1;
