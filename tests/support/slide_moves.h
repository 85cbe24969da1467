// Moving tiles in the headless tests: clicks that slide_tile takes as a frame would hand them
// over, the empty cell walked about, and a fresh game with the empty cell where a test wants it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "puzzle/board.h"
#include "puzzle/hit_regions.h"
#include "puzzle/level.h"
#include "puzzle/slides.h"
#include "shell/input.h"
#include "shell/resources.h"
#include "support/boards.h"
#include "support/headless.h"

inline std::string at(int x, int y)
{
  std::ostringstream s;
  s << "at (" << x << ", " << y << ")";
  return s.str();
}

inline bool in_cell(int k, int x, int y)
{
  return x >= cell_x[k] && x < cell_x[k] + tile_size && y >= cell_y[k] && y < cell_y[k] + tile_size;
}

inline int empty_cell()
{
  return static_cast<int>(std::find(board, board + cell_count, 0) - board) + 1;
}

inline std::vector<int> board_now()
{
  return std::vector<int>(board, board + MAX_CELLS);
}

// A press of the given buttons on cell h that is already let go: the wait passes at once.
inline void click(int h, int buttons = 1)
{
  hot_item = h;
  last_mouse_b = buttons;
  mouse_b = 0;
  slide_tile();
}

// Walks the empty cell to cell e by clicking the tiles in its way, along the row first.
inline void move_empty_to(int e)
{
  for (int walked = 0; empty_cell() != e; walked++) {
    int now = empty_cell();
    int row = (now - 1) / grid_side, col = (now - 1) % grid_side;
    int to_row = (e - 1) / grid_side, to_col = (e - 1) % grid_side;
    int next = col != to_col ? now + (to_col > col ? 1 : -1) : now + (to_row > row ? grid_side : -grid_side);
    click(next);
    if (board[next - 1] != 0 || walked > 2 * grid_side) {
      ADD_FAILURE() << "setting up: the tile on cell " << next << " did not slide into cell " << now;
      return;
    }
  }
}

// A fresh game (no sweep: the buffer is as new) with every tile away from home, then the
// empty cell walked to cell e.
inline void game_with_empty_cell(int l, int e)
{
  std::fill(board, board + MAX_CELLS, UNTOUCHED);
  clear_to_color(buffer, 0);
  start_game(l, rotated_board(l).data());
  move_empty_to(e);
  presentations = 0;
}
