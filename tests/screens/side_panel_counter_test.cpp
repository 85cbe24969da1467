// The move counter on the buffer: the shadowed count over its own ground and nothing outside
// it, up to four digits, and digits tall enough to read, centred in the slot the player sees.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "puzzle/level.h"
#include "screens/art_regions.h"
#include "screens/side_panel.h"
#include "shell/resources.h"
#include "support/headless.h"
#include "bitmap_compare.h"
#include "legibility.h"

namespace {

class MoveCounter : public headless_game {
protected:
  void SetUp() override
  {
    headless_game::SetUp();
    fill_with_coordinates(buffer, 3);
  }
  void TearDown() override
  {
    moves = 0;
    headless_game::TearDown();
  }
};

TEST_F(MoveCounter, ShadowedCountOverItsGroundAndNothingOutside)
{
  const int counts[] = {0, 7, 42, 386, 1999};
  for (int count : counts) {
    SCOPED_TRACE("moves " + std::to_string(count));
    // A longer count first: its digits must not survive the next one.
    moves = 88888;
    draw_move_counter();
    moves = count;
    BITMAP *expected = copy_of(buffer);
    blit(art_sheet, expected, 22, 208, 22, 221, 104, 28);
    textprintf_centre_ex(expected, font_large, 76, 225, makecol(88, 88, 88), -1, " %d ", count);
    textprintf_centre_ex(expected, font_large, 75, 224, makecol(200, 200, 200), -1, " %d ", count);
    draw_move_counter();
    EXPECT_EQ(first_difference(buffer, expected), "");
    destroy_bitmap(expected);
  }
}

TEST_F(MoveCounter, CountsUpToFourDigitsStayOnTheirGround)
{
  const int counts[] = {0, 9999};
  for (int count : counts) {
    fill_with_coordinates(buffer, 3);
    BITMAP *before = copy_of(buffer);
    moves = count;
    draw_move_counter();
    rectfill(buffer, 22, 221, 125, 248, 0);
    rectfill(before, 22, 221, 125, 248, 0);
    EXPECT_EQ(first_difference(buffer, before), "") << "moves " << count;
    destroy_bitmap(before);
  }
}

// The slot as the player sees it: the part of the counter's ground clearly darker than the
// panel at the ground's top-left corner, in window rows.
ink_box visible_counter_slot()
{
  double panel = relative_luminance(getpixel(art_sheet, COUNTER_X, COUNTER_SHEET_Y));
  int x1 = COUNTER_X + COUNTER_W, y1 = COUNTER_SHEET_Y + COUNTER_H, x2 = -1, y2 = -1;
  for (int y = COUNTER_SHEET_Y; y < COUNTER_SHEET_Y + COUNTER_H; y++)
    for (int x = COUNTER_X; x < COUNTER_X + COUNTER_W; x++)
      if (relative_luminance(getpixel(art_sheet, x, y)) < 0.6 * panel) {
        x1 = std::min(x1, x), y1 = std::min(y1, y), x2 = std::max(x2, x), y2 = std::max(y2, y);
      }
  return {x1, y1 + COUNTER_Y - COUNTER_SHEET_Y, x2 - x1 + 1, y2 - y1 + 1};
}

// Everything the count changed on its ground: digits and shadow.
ink_box drawn_count()
{
  int x1 = 480, y1 = 360, x2 = -1, y2 = -1;
  for (int y = COUNTER_Y; y < COUNTER_Y + COUNTER_H; y++)
    for (int x = COUNTER_X; x < COUNTER_X + COUNTER_W; x++)
      if (getpixel(buffer, x, y) != getpixel(art_sheet, x, y - COUNTER_Y + COUNTER_SHEET_Y)) {
        x1 = std::min(x1, x), y1 = std::min(y1, y), x2 = std::max(x2, x), y2 = std::max(y2, y);
      }
  return {x1, y1, x2 - x1 + 1, y2 - y1 + 1};
}

TEST_F(MoveCounter, DigitsAreTallAndTheCountSitsInTheMiddleOfItsSlot)
{
  const ink_box slot = visible_counter_slot();
  ASSERT_GT(slot.w, 0);
  const int counts[] = {0, 7, 42, 386, 9999};
  for (int count : counts) {
    SCOPED_TRACE("moves " + std::to_string(count));
    moves = count;
    draw_move_counter();
    ink_box digits = box_of_colour(buffer, COUNTER_X, COUNTER_Y, COUNTER_W, COUNTER_H, makecol(200, 200, 200));
    EXPECT_GE(digits.h, 13) << "digit height";
    ink_box count_box = drawn_count();
    // Twice the centres, so that half pixels compare exactly: at most one pixel off centre.
    EXPECT_LE(std::abs(2 * count_box.x + count_box.w - 2 * slot.x - slot.w), 2)
        << "count x " << count_box.x << ".." << count_box.x + count_box.w - 1 << ", slot x " << slot.x << ".."
        << slot.x + slot.w - 1;
    EXPECT_LE(std::abs(2 * count_box.y + count_box.h - 2 * slot.y - slot.h), 2)
        << "count y " << count_box.y << ".." << count_box.y + count_box.h - 1 << ", slot y " << slot.y << ".."
        << slot.y + slot.h - 1;
  }
}

}  // namespace
