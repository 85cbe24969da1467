// Tile arrangement: the solved board and its shuffle.
#include "puzzle/board.h"

#include <cstdlib>

int board[MAX_CELLS];

// A cell number from 1 to cell_count - 1: the last cell is never drawn.
static int random_tile_cell()
{
  // NOLINTNEXTLINE(cert-msc30-c,cert-msc50-cpp): a deal is rand()'s sequence, which the tests seed and replay
  return rand() % (cell_count - 1) + 1;
}

void shuffle_board()
{
  for (int k = 1; k < cell_count; k++)
    board[k - 1] = k;
  board[cell_count - 1] = 0;
  for (int swap = 0; swap < SHUFFLE_SWAPS; swap++) {
    int a = random_tile_cell();
    int b = random_tile_cell();
    while (b == a)
      b = random_tile_cell();
    int tile = board[a - 1];
    board[a - 1] = board[b - 1];
    board[b - 1] = tile;
  }
}
