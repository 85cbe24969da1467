// The side panel's hover highlights and the progress bar on the buffer, and the captions and
// hover frame as the window shows them with the real art.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "puzzle/hit_regions.h"
#include "puzzle/level.h"
#include "puzzle/slides.h"
#include "screens/art_regions.h"
#include "screens/side_panel.h"
#include "shell/clock.h"
#include "shell/holds.h"
#include "shell/resources.h"
#include "shell/startup.h"
#include "support/headless.h"
#include "bitmap_compare.h"
#include "legibility.h"

namespace {

// Patterned sheet, panel save and buffer, each distinguishable from the others.
class SidePanel : public headless_game {
protected:
  void load_art() override
  {
    use_plain_assets();
  }
  void SetUp() override
  {
    headless_game::SetUp();
    fill_with_coordinates(art_sheet, 1);
    fill_with_coordinates(panel_save, 2);
    fill_with_coordinates(buffer, 3);
    mark_mask_pixels();
  }

  // A caption is copied masked and a menu image is not: a mask-coloured stripe in each
  // source shows which way it was copied.
  static void mark_mask_pixels()
  {
    const int mask = makecol(255, 0, 255);
    const int caption_rows[] = {131, 145, 159};
    for (int y : caption_rows)
      hline(art_sheet, 596, y + 7, 640, mask);
    const int menu_rows[] = {30, 61, 92};
    for (int y : menu_rows)
      hline(art_sheet, 597, y + 15, 706, mask);
  }

  void draw_with(int item)
  {
    hot_item = item;
    draw_side_panel();
  }
};

// What each hovered item adds, with the places named in the game's highlight table.
struct highlight_case {
  int hot_item;
  int frame_left;  // hover frame from (frame_left, 78) to (frame_left + 23, 101); -1 none
  int caption_y;   // caption source (596, caption_y), 45 x 15, masked to (52, 33); -1 none
  int menu_y;      // menu image source (597, menu_y), 110 x 30; -1 none
  int menu_to_y;   // ... copied to (19, menu_to_y)
};

const highlight_case HIGHLIGHTS[] = {
    {1, -1, -1, -1, -1},
    {5, -1, -1, -1, -1},
    {ITEM_LEVEL_1, 33, 131, -1, -1},
    {ITEM_LEVEL_2, 62, 145, -1, -1},
    {ITEM_LEVEL_3, 91, 159, -1, -1},
    {ITEM_NEW_GAME, -1, -1, 30, 249},
    {ITEM_INSTRUCTIONS, -1, -1, 61, 280},
    {ITEM_QUIT, -1, -1, 92, 311},
};

void add_highlight(BITMAP *expected, const highlight_case &c, int current_level)
{
  // The current level's button gets no frame: only its caption is drawn again.
  if (c.frame_left >= 0 && c.hot_item != current_level + 30)
    rect(expected, c.frame_left, 78, c.frame_left + 23, 101, makecol(111, 133, 111));
  if (c.caption_y >= 0)
    masked_blit(art_sheet, expected, 596, c.caption_y, 52, 33, 45, 15);
  if (c.menu_y >= 0)
    blit(art_sheet, expected, 597, c.menu_y, 19, c.menu_to_y, 110, 30);
}

TEST_F(SidePanel, EachHoveredItemDrawsItsHighlightAndNothingElse)
{
  for (int current = 1; current <= 3; current++) {
    level = current;
    setup_level();
    for (const highlight_case &c : HIGHLIGHTS) {
      SCOPED_TRACE("level " + std::to_string(current) + ", hot_item " + std::to_string(c.hot_item));
      fill_with_coordinates(buffer, 3);
      BITMAP *expected = copy_of(buffer);
      add_highlight(expected, c, current);
      draw_with(c.hot_item);
      EXPECT_EQ(first_difference(buffer, expected), "");
      destroy_bitmap(expected);
    }
  }
}

TEST_F(SidePanel, HighlightsStayUntilAFrameOverNothing)
{
  level = 1;
  setup_level();
  BITMAP *before = copy_of(buffer);
  BITMAP *expected = copy_of(buffer);
  // A level button, then a cell, then a menu entry: the pointer never rests over nothing.
  const highlight_case &level_3 = HIGHLIGHTS[4], &cell = HIGHLIGHTS[1], &quit = HIGHLIGHTS[7];
  for (const highlight_case *c : {&level_3, &cell, &quit}) {
    add_highlight(expected, *c, level);
    draw_with(c->hot_item);
    EXPECT_EQ(first_difference(buffer, expected), "") << "after hot_item " << c->hot_item;
  }

  // Nothing under the pointer: the clean panel top (103 of its 110 saved rows) and the
  // menu's backdrop come back; the rest of the buffer is as it was.
  blit(before, expected, 0, 0, 0, 0, 480, 360);
  blit(panel_save, expected, 0, 0, 0, 0, 130, 103);
  blit(art_sheet, expected, 0, 235, 0, 248, 130, 100);
  draw_with(ITEM_NONE);
  EXPECT_EQ(first_difference(buffer, expected), "");
  EXPECT_EQ(first_difference(buffer, 0, 103, before, 0, 103, 130, 7), "")
      << "rows 103..109 hold the thumbnail and the pulse frame and are not repainted";
  destroy_bitmap(before);
  destroy_bitmap(expected);
}

struct bar_case {
  int level;
  int tiles_in_place;
  int end;  // last gold column
};

TEST_F(SidePanel, ProgressBarEndsAtTheIntegerStepTimesTheTilesInPlace)
{
  const bar_case cases[] = {
      {1, 0, 200},  {1, 1, 231},  {1, 7, 417}, {1, 8, 448},  {2, 0, 200},  {2, 7, 312},
      {2, 14, 424}, {2, 15, 440}, {3, 0, 200}, {3, 23, 430}, {3, 24, 440},
  };
  for (const bar_case &c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + ", " + std::to_string(c.tiles_in_place) + " in place");
    level = c.level;
    setup_level();
    tiles_in_place = c.tiles_in_place;
    fill_with_coordinates(buffer, 3);
    // A full bar from the completion before it: the track must be cleared first.
    rectfill(buffer, 200, 6, 450, 8, makecol(199, 177, 99));
    BITMAP *before = copy_of(buffer);
    draw_progress_bar();
    for (int y = 6; y <= 8; y++) {
      for (int x = 200; x <= 450; x++) {
        bool gold = x <= c.end;
        ASSERT_TRUE(gold ? pixel_is(buffer, x, y, 199, 177, 99) : pixel_is(buffer, x, y, 0, 33, 0))
            << "(" << x << "," << y << ") is " << describe_pixel(buffer, x, y);
      }
    }
    // Everything around the track stays.
    rectfill(buffer, 200, 6, 450, 8, 0);
    rectfill(before, 200, 6, 450, 8, 0);
    EXPECT_EQ(first_difference(buffer, before), "");
    destroy_bitmap(before);
  }
}

// The side panel as the window shows it with the real art.
class PanelAsShown : public headless_game {};

struct caption_case {
  const char *caption;
  int hot_item;
  int x, y, w, h;  // a box around the caption whose left and right columns show only its plate
};

const caption_case CAPTIONS[] = {
    {"Poziom", ITEM_NONE, 10, 33, 40, 15},
    {"wybierz poziom:", ITEM_NONE, 24, 60, 100, 13},
    {"Nowa gra", ITEM_NONE, MENU_HI_X + 8, 253, 94, 22},
    {"Instrukcja", ITEM_NONE, MENU_HI_X + 8, 284, 94, 22},
    {"Koniec", ITEM_NONE, MENU_HI_X + 8, 315, 94, 22},
    {"Nowa gra, hovered", ITEM_NEW_GAME, MENU_HI_X + 8, 253, 94, 22},
    {"Instrukcja, hovered", ITEM_INSTRUCTIONS, MENU_HI_X + 8, 284, 94, 22},
    {"Koniec, hovered", ITEM_QUIT, MENU_HI_X + 8, 315, 94, 22},
    {"level 1 caption", ITEM_LEVEL_1, CAPTION_X + 1, CAPTION_Y + 1, CAPTION_W - 2, CAPTION_H - 2},
    {"level 2 caption", ITEM_LEVEL_2, CAPTION_X + 1, CAPTION_Y + 1, CAPTION_W - 2, CAPTION_H - 2},
    {"level 3 caption", ITEM_LEVEL_3, CAPTION_X + 1, CAPTION_Y + 1, CAPTION_W - 2, CAPTION_H - 2},
};

// Each caption, plain and under the pointer, reads at AA contrast against its plate.
TEST_F(PanelAsShown, CaptionsReadAtLeastFourAndAHalfToOneAgainstTheirPlates)
{
  start_game(1);
  for (const caption_case &c : CAPTIONS) {
    hot_item = ITEM_NONE;
    draw_side_panel();
    hot_item = c.hot_item;
    draw_side_panel();
    double contrast = caption_contrast(buffer, c.x, c.y, c.w, c.h);
    EXPECT_GE(contrast, 4.5) << c.caption;
  }
}

// The hover frame that the game draws inside another level's button outlines the button: its
// corners lie on the button's plate, not on the panel beside the plate's rounded corners. On the
// backdrop, the panel's own colour of a row shows left of the buttons, at x 20.
TEST_F(PanelAsShown, HoverFrameOfALevelButtonLiesOnItsPlate)
{
  start_game(1);
  for (int n = 2; n <= 3; n++) {
    SCOPED_TRACE("level button " + std::to_string(n));
    hot_item = ITEM_NONE;
    draw_side_panel();
    hot_item = ITEM_LEVEL_1 + n - 1;
    draw_side_panel();
    ink_box frame =
        box_of_colour(buffer, MARK_X + MARK_STEP * (n - 1), MARK_Y, MARK_SIZE, MARK_SIZE, makecol(111, 133, 111));
    ASSERT_GT(frame.w, 0);
    for (int x : {frame.x, frame.x + frame.w - 1})
      for (int y : {frame.y, frame.y + frame.h - 1})
        EXPECT_NE(getpixel(art_sheet, x, y - BACKDROP_Y), getpixel(art_sheet, 20, y - BACKDROP_Y))
            << "the corner (" << x << "," << y << ") stands on the panel";
  }
}

}  // namespace
