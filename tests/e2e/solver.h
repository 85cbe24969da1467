// A solver for the game's boards, so the tests can play a game to its end.
//
// A board lists, per cell (row by row), the tile on it or 0 for the empty cell. The game is
// won when tiles 1 .. cells - 1 stand on their own cells and the empty cell is the last one.
#pragma once
#include <vector>

// The cells to click, in order: each holds the tile that then slides into the empty cell.
// Weighted A* with Manhattan distance and linear conflicts: short solutions, not always the
// shortest. False when the board cannot be solved or the search gives up.
bool plan_solution(const std::vector<int> &board, int side, std::vector<int> &clicks);

// The game's rule for a click on a cell: its tile slides into the empty cell when that is a
// neighbour in the same row or column. False (board unchanged) otherwise.
bool apply_click(std::vector<int> &board, int side, int cell);

bool is_solved(const std::vector<int> &board);
