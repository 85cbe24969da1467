// The board screen of a new game, built from the committed data files: the composition, the
// dealt tiles and the saved panel top. The sweep that clears an earlier board away: sweep_test.cpp.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "puzzle/board.h"
#include "puzzle/level.h"
#include "puzzle/slides.h"
#include "screens/board_screen.h"
#include "shell/clock.h"
#include "shell/holds.h"
#include "shell/resources.h"
#include "shell/startup.h"
#include "support/boards.h"
#include "support/headless.h"
#include "support/presentation_counts.h"
#include "board_screen_fixture.h"
#include "legibility.h"

static int sheet(int x, int y)
{
  return getpixel(art_sheet, x, y);
}
static int backdrop(int x, int y)
{
  return sheet(x, y - 13);
}
static bool masked(int pixel)
{
  return pixel == makecol(255, 0, 255);
}

// What tile t looks like at (x, y) inside its square: the number where the glyph has ink,
// the level's face elsewhere.
static int expected_tile_pixel(int t, int x, int y)
{
  int gx = x - glyph_dx, gy = y - glyph_dy;
  if (gx >= 0 && gx < glyph_w && gy >= 0 && gy < glyph_h) {
    int ink = sheet(t * glyph_w + gx, glyph_y + gy);
    if (!masked(ink))
      return ink;
  }
  return sheet(face_x + x, face_y + y);
}

// A masked copy of a sheet region over the backdrop; stops at the first wrong pixel.
static void expect_masked_over_backdrop(BITMAP *bmp, int sx, int sy, int w, int h, int dx, int dy)
{
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      int ink = sheet(sx + x, sy + y);
      int expected = masked(ink) ? backdrop(dx + x, dy + y) : ink;
      ASSERT_EQ(getpixel(bmp, dx + x, dy + y), expected) << at(dx + x, dy + y);
    }
}

static bool in_rect(int x, int y, int left, int top, int w, int h)
{
  return x >= left && x < left + w && y >= top && y < top + h;
}

static bool in_dealt_cell(int x, int y)
{
  for (int k = 1; k < cell_count; k++)
    if (in_rect(x, y, cell_x[k], cell_y[k], tile_size, tile_size))
      return true;
  return false;
}

TEST_F(BoardScreen, DealsEveryTileWithItsFaceAndNumberAndLeavesTheLastCellBare)
{
  for (int l = 1; l <= LEVEL_COUNT; l++) {
    SCOPED_TRACE(testing::Message() << "level " << l);
    first_game(l);
    for (int k = 1; k < cell_count; k++) {
      int t = board[k - 1];
      for (int y = 0; y < tile_size; y++)
        for (int x = 0; x < tile_size; x++)
          ASSERT_EQ(getpixel(buffer, cell_x[k] + x, cell_y[k] + y), expected_tile_pixel(t, x, y))
              << "cell " << k << ", tile " << t << ", " << at(x, y) << " inside the tile";
    }
    int last = cell_count;
    for (int y = cell_y[last]; y < cell_y[last] + tile_size; y++)
      for (int x = cell_x[last]; x < cell_x[last] + tile_size; x++)
        ASSERT_EQ(getpixel(buffer, x, y), colour_of(EMPTY_CELL_RGB)) << "last cell " << at(x, y);
    // The deal ends with a presentation: the screen shows the finished board.
    for (int y = 0; y < 360; y++)
      for (int x = 0; x < 480; x++)
        ASSERT_EQ(getpixel(screen, x, y), getpixel(buffer, x, y)) << "screen " << at(x, y);
  }
}

TEST_F(BoardScreen, ComposesThePanelTopOfTheLevel)
{
  for (int l = 1; l <= LEVEL_COUNT; l++) {
    SCOPED_TRACE(testing::Message() << "level " << l);
    first_game(l);
    int step = 29 * (l - 1);
    expect_masked_over_backdrop(buffer, 596 + step, 0, 30, 30, 30 + step, 75);
    expect_masked_over_backdrop(buffer, 596, 131 + 14 * (l - 1), 45, 15, 52, 33);
    expect_masked_over_backdrop(buffer, 481, 115 * (l - 1), 116, 116, 16, 105);
    // Only the current level carries a mark.
    for (int other = 1; other <= LEVEL_COUNT; other++) {
      if (other == l)
        continue;
      int ox = 30 + 29 * (other - 1);
      for (int y = 75; y < 105; y++)
        for (int x = ox; x < ox + 30; x++) {
          if (x >= 30 + step && x < 60 + step)
            continue;  // neighbouring marks share a column
          ASSERT_EQ(getpixel(buffer, x, y), backdrop(x, y)) << "mark of level " << other << " " << at(x, y);
        }
    }
  }
}

TEST_F(BoardScreen, EverythingElseIsBackdropLabelAndFrame)
{
  const int ground = makecol(0, 88, 0);
  const int label = makecol(150, 160, 150);
  const int black = makecol(0, 0, 0);
  for (int l = 1; l <= LEVEL_COUNT; l++) {
    SCOPED_TRACE(testing::Message() << "level " << l);
    first_game(l);
    int step = 29 * (l - 1);
    int label_right = -1;
    for (int y = 0; y < 360; y++)
      for (int x = 0; x < 480; x++) {
        int pixel = getpixel(buffer, x, y);
        bool frame = x >= 199 && x <= 451 && y >= 5 && y <= 9 && (x == 199 || x == 451 || y == 5 || y == 9);
        if (frame) {
          ASSERT_EQ(pixel, black) << "frame " << at(x, y);
        } else if (y < 13) {
          // The built-in font is 8 x 8: the label lies in rows 3 to 10, left of the frame.
          bool in_label = x >= 25 && x < 199 && y >= 3 && y <= 10 && pixel == label;
          ASSERT_TRUE(pixel == ground || in_label) << "strip above the backdrop " << at(x, y);
          if (in_label && x > label_right)
            label_right = x;
        } else if (!in_dealt_cell(x, y) && !in_rect(x, y, 30 + step, 75, 30, 30) && !in_rect(x, y, 52, 33, 45, 15) &&
                   !in_rect(x, y, 16, 105, 116, 116)) {
          ASSERT_EQ(pixel, backdrop(x, y)) << "backdrop " << at(x, y);
        }
      }
    // "Wskaźnik postępu gry:" is 21 characters when read as UTF-8; its colon ends in the last cell.
    EXPECT_GE(label_right, 25 + 20 * 8) << "the label is shorter than 21 characters";
    EXPECT_LT(label_right, 25 + 21 * 8) << "the label is longer than 21 characters";
  }
}

TEST_F(BoardScreen, SavesThePanelTopWithoutTheThumbnail)
{
  for (int l = 1; l <= LEVEL_COUNT; l++) {
    SCOPED_TRACE(testing::Message() << "level " << l);
    clear_to_color(panel_save, makecol(200, 0, 200));  // what a previous game might have left
    first_game(l);
    int thumbnail_differs = 0;
    for (int y = 0; y < 110; y++)
      for (int x = 0; x < 130; x++) {
        int saved = getpixel(panel_save, x, y);
        if (in_rect(x, y, 16, 105, 116, 116)) {
          ASSERT_EQ(saved, backdrop(x, y)) << "under the thumbnail " << at(x, y);
          thumbnail_differs += saved != getpixel(buffer, x, y);
        } else {
          ASSERT_EQ(saved, getpixel(buffer, x, y)) << at(x, y);
        }
      }
    EXPECT_GT(thumbnail_differs, 0) << "the thumbnail should show in rows 105 to 109";
    EXPECT_TRUE(pixel_is(panel_save, 130, 0, 200, 0, 200)) << "only the top-left 130 x 110 is saved";
    EXPECT_TRUE(pixel_is(panel_save, 0, 110, 200, 0, 200)) << "only the top-left 130 x 110 is saved";
  }
}

TEST_F(BoardScreen, FirstGameShowsTheWholeCompositionWithTheFirstTile)
{
  for (int l = 1; l <= LEVEL_COUNT; l++) {
    SCOPED_TRACE(testing::Message() << "level " << l);
    BITMAP *first = create_bitmap(480, 360);
    on_presentation = [first](int n) {
      if (n == 1)
        blit(screen, first, 0, 0, 0, 0, 480, 360);
    };
    first_game(l);
    on_presentation = nullptr;
    EXPECT_EQ(presentations, deal_presentations(l)) << "no sweep before the first game";
    // Everything but the tiles after the first is already there at the first presentation.
    for (int y = 0; y < 360; y++)
      for (int x = 0; x < 480; x++) {
        bool later_tile = !in_rect(x, y, cell_x[1], cell_y[1], tile_size, tile_size) && in_dealt_cell(x, y);
        int expected = later_tile ? backdrop(x, y) : getpixel(buffer, x, y);
        ASSERT_EQ(getpixel(first, x, y), expected) << "first presentation " << at(x, y);
      }
    destroy_bitmap(first);
  }
}

// The band the game paints above the backdrop (rows 0 to 12) ends on a clear edge: the first
// backdrop row is darker, a shadow under the band, all along the window.
TEST_F(BoardScreen, BandAtTheTopEndsOnAShadow)
{
  first_game(1);
  for (int x = 0; x < 480; x++) {
    double band = relative_luminance(getpixel(buffer, x, 12)), edge = relative_luminance(getpixel(buffer, x, 13));
    ASSERT_LT(edge, band) << at(x, 13);
    ASSERT_GE(luminance_contrast(band, edge), 1.8) << at(x, 13);
  }
}
