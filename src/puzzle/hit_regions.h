// Pointer hit regions: which cell or side-panel button lies under the pointer this frame.
#pragma once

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
  {ITEM_LEVEL_1, 34, 57, 79, 102},
  {ITEM_LEVEL_2, 63, 86, 79, 102},
  {ITEM_LEVEL_3, 92, 115, 79, 102},
  {ITEM_NEW_GAME, 24, 124, 254, 274},
  {ITEM_INSTRUCTIONS, 24, 124, 285, 305},
  {ITEM_QUIT, 24, 124, 316, 336},
};

extern int hot_item;  // 0 nothing, 1..cell_count a cell, 31..36 a button; set to 0 by each frame (main_loop)

// Sets hot_item when the snapshot's position lies on a cell or a button; leaves it otherwise.
void find_hot_item();  // reads last_mouse_x/y, grid_side, tile_size, tile_gap, board_left/top
