// Pointer hit regions of the board's cells and the side panel's buttons.
#include "puzzle/hit_regions.h"

#include "puzzle/level.h"
#include "shell/input.h"

int hot_item = ITEM_NONE;

// A cell reacts without its leftmost column and top row: the bounds are strict.
static void find_cell(int x, int y)
{
  int pitch = tile_size + tile_gap;
  for (int r = 0; r < grid_side; r++) {
    for (int c = 0; c < grid_side; c++) {
      int left = board_left + c * pitch;
      int top = board_top + r * pitch;
      if (left < x && x < left + tile_size && top < y && y < top + tile_size)
        hot_item = r * grid_side + c + 1;
    }
  }
}

static void find_button(int x, int y)
{
  for (const button_region &b : BUTTON_REGIONS) {
    if (b.left <= x && x <= b.right && b.top <= y && y <= b.bottom)
      hot_item = b.item;
  }
}

void find_hot_item()
{
  find_cell(last_mouse_x, last_mouse_y);
  find_button(last_mouse_x, last_mouse_y);
}
