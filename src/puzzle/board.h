// The arrangement of the tiles on the board and its shuffle.
#pragma once

#include "puzzle/level.h"

constexpr int SHUFFLE_SWAPS = 12;

extern int board[MAX_CELLS];  // position k - 1 holds the tile on cell k, 0 for the empty cell; board, slides

// The solved arrangement exchanged by 12 random swaps of two different tiles, never the last
// cell: an even permutation with the empty cell at the bottom right, so always solvable.
void shuffle_board();  // reads cell_count; writes board[0..cell_count-1]; calls rand
