// What lies under the pointer: cells with strict bounds, buttons with inclusive ones.
#include <gtest/gtest.h>

#include "puzzle/hit_regions.h"
#include "puzzle/level.h"
#include "shell/input.h"
#include "shell/main_loop.h"

struct hit_case {
  int level;
  int x, y;
  int expected;
};

static const hit_case HIT_CASES[] = {
    // Level 1: the left column and top row of a cell do not react; the gap does not either.
    {1, 153, 50, 0},
    {1, 154, 50, 1},
    {1, 252, 131, 1},
    {1, 253, 50, 0},
    {1, 154, 32, 0},
    {1, 154, 33, 1},
    {1, 258, 137, 5},
    {1, 460, 339, 9},
    {1, 461, 339, 0},
    {1, 460, 340, 0},
    // Level 2.
    {2, 152, 31, 1},
    {2, 225, 104, 1},
    {2, 226, 104, 0},
    {2, 310, 110, 7},
    {2, 462, 341, 16},
    {2, 388, 267, 0},
    // Level 3: the top-left pixel of the last cell is outside its region, the bottom-right inside.
    {3, 462, 341, 25},
    {3, 403, 282, 0},
    {3, 404, 283, 25},
    {3, 215, 94, 7},
    {3, 214, 94, 0},
    // Level buttons.
    {1, 34, 79, ITEM_LEVEL_1},
    {1, 57, 102, ITEM_LEVEL_1},
    {1, 33, 90, 0},
    {1, 58, 90, 0},
    {1, 45, 78, 0},
    {1, 45, 103, 0},
    {1, 60, 90, 0},
    {1, 63, 79, ITEM_LEVEL_2},
    {1, 86, 102, ITEM_LEVEL_2},
    {1, 92, 79, ITEM_LEVEL_3},
    {1, 115, 102, ITEM_LEVEL_3},
    {1, 116, 90, 0},
    // Menu entries.
    {1, 24, 254, ITEM_NEW_GAME},
    {1, 124, 274, ITEM_NEW_GAME},
    {1, 70, 275, 0},
    {1, 70, 284, 0},
    {1, 70, 285, ITEM_INSTRUCTIONS},
    {1, 70, 305, ITEM_INSTRUCTIONS},
    {1, 70, 306, 0},
    {1, 70, 315, 0},
    {1, 70, 316, ITEM_QUIT},
    {1, 70, 336, ITEM_QUIT},
    {1, 70, 337, 0},
    {1, 23, 300, 0},
    {1, 125, 300, 0},
    // Elsewhere.
    {1, 300, 30, 0},
    {3, 300, 10, 0},
    {2, 470, 100, 0},
    {1, 0, 0, 0},
    {1, 479, 359, 0},
    {1, -5, -5, 0},
};

TEST(FindHotItem, TableOfPoints)
{
  for (const hit_case &c : HIT_CASES) {
    level = c.level;
    setup_level();
    hot_item = 0;
    last_mouse_x = c.x;
    last_mouse_y = c.y;
    find_hot_item();
    EXPECT_EQ(hot_item, c.expected) << "level " << c.level << " at (" << c.x << ", " << c.y << ")";
  }
}

TEST(FindHotItem, EveryCellIsFoundAtItsCentreAndTheButtonsNeverMatter)
{
  for (int l = 1; l <= 3; l++) {
    level = l;
    setup_level();
    for (int k = 1; k <= cell_count; k++) {
      for (int buttons : {0, 1, 2, 3}) {
        hot_item = 0;
        last_mouse_x = cell_x[k] + tile_size / 2;
        last_mouse_y = cell_y[k] + tile_size / 2;
        last_mouse_b = buttons;
        find_hot_item();
        EXPECT_EQ(hot_item, k) << "level " << l;
      }
    }
  }
  last_mouse_b = 0;
}

TEST(FindHotItem, LeavesHotItemAloneOutsideEveryRegion)
{
  level = 1;
  setup_level();
  hot_item = 7;
  last_mouse_x = 5;
  last_mouse_y = 5;
  find_hot_item();
  EXPECT_EQ(hot_item, 7);
}

// The tests, the benchmarks and the screenshot scripts press buttons at these points.
TEST(ButtonCentre, LiesInsideItsOwnButton)
{
  level = 1;
  setup_level();
  for (const button_region &b : BUTTON_REGIONS) {
    window_point p = button_centre(b.item);
    hot_item = 0;
    last_mouse_x = p.x;
    last_mouse_y = p.y;
    find_hot_item();
    EXPECT_EQ(hot_item, b.item) << "centre (" << p.x << ", " << p.y << ")";
  }
  EXPECT_EQ(button_centre(ITEM_NONE).x, -1);
}
