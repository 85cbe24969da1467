// Pointer hit regions: which cell or side-panel button lies under the pointer this frame.
#pragma once

#include "puzzle/level.h"

constexpr int ITEM_NONE = 0;
constexpr int ITEM_LEVEL_1 = 31;
constexpr int ITEM_LEVEL_2 = 32;
constexpr int ITEM_LEVEL_3 = 33;
constexpr int ITEM_NEW_GAME = 34;
constexpr int ITEM_INSTRUCTIONS = 35;
constexpr int ITEM_QUIT = 36;

// A side-panel button's region, bounds included.
struct button_region {
  int item;
  int left, right, top, bottom;
};

constexpr button_region BUTTON_REGIONS[] = {
    {ITEM_LEVEL_1, 34, 57, 79, 102},    {ITEM_LEVEL_2, 63, 86, 79, 102},        {ITEM_LEVEL_3, 92, 115, 79, 102},
    {ITEM_NEW_GAME, 24, 124, 254, 274}, {ITEM_INSTRUCTIONS, 24, 124, 285, 305}, {ITEM_QUIT, 24, 124, 316, 336},
};

// hot_item holds either a cell number or a button's item, so the cells of the largest board
// must all stay below the first button.
static_assert(MAX_CELLS < ITEM_LEVEL_1, "cell numbers would run into the button items");

struct window_point {
  int x, y;
};

// Where a button is pressed on purpose (the tests, the benchmarks, the screenshot scripts
// through ukladanka_facts): the centre of its region, rounded towards the top left.
// {-1, -1} for an item that is no button.
constexpr window_point button_centre(int item)
{
  for (const button_region &b : BUTTON_REGIONS) {
    if (b.item == item)
      return {(b.left + b.right) / 2, (b.top + b.bottom) / 2};
  }
  return {-1, -1};
}

extern int hot_item;  // 0 nothing, 1..cell_count a cell, 31..36 a button; set to 0 by each frame (main_loop)

// Sets hot_item when the snapshot's position lies on a cell or a button; leaves it otherwise.
void find_hot_item();  // reads last_mouse_x/y, grid_side, tile_size, tile_gap, board_left/top
