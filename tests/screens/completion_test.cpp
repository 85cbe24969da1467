// The completion of a board with the real art: the last tile's insertion, the full bar, the
// banner roll, and what the buffer holds afterwards. The solved pulse: pulse_test.cpp.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "puzzle/board.h"
#include "puzzle/hit_regions.h"
#include "puzzle/level.h"
#include "puzzle/slides.h"
#include "screens/completion.h"
#include "shell/input.h"
#include "shell/main_loop.h"
#include "shell/clock.h"
#include "shell/holds.h"
#include "shell/resources.h"
#include "shell/startup.h"
#include "support/boards.h"
#include "support/headless.h"
#include "support/slide_moves.h"
#include "support/presentation_counts.h"
#include "bitmap_compare.h"
#include "legibility.h"

namespace {

class Completion : public headless_game {
protected:
  // The deal always leaves the last cell empty, so a board one slide from solved is made
  // from the solved one by a slide into the last cell (its first frame would complete it).
  void start(int new_level, bool one_slide_left)
  {
    int cells = LEVEL_TABLE[new_level - 1].cell_count;
    start_game(new_level, solved_board(new_level).data());
    if (one_slide_left) {
      click_cell(cells - 1);
      ASSERT_EQ(board[cells - 1], cells - 1) << "the setting-up slide";
    }
  }

  // A left click on cell k, already released: one call of the slide rule.
  static void click_cell(int k)
  {
    hot_item = k;
    last_mouse_b = 1;
    set_mouse(0, 0, 0);
    slide_tile();
  }
};

bool bar_is_gold_up_to(BITMAP *bmp, int end)
{
  for (int x = 200; x <= end; x++) {
    if (!pixel_is(bmp, x, 7, 199, 177, 99))
      return false;
  }
  return true;
}

// Watches every presentation of the sequence; keeps the first thing that looked wrong.
struct sequence_watch {
  BITMAP *former_window_top;  // row 108, x 19..128, as it was before the sequence
  int target_x, target_y, strip_y;
  std::string fault;
  BITMAP *before = nullptr;  // the buffer as it was before the sequence

  void note(int n, const std::string &what)
  {
    if (fault.empty())
      fault = "presentation " + std::to_string(n) + ": " + what;
  }

  // The frame's own pixels are on the screen; where it holds the mask colour anything may show.
  bool insertion_frame_shown(int k) const
  {
    int mask = makecol(255, 0, 255);
    for (int y = 0; y < tile_size; y++) {
      for (int x = 0; x < tile_size; x++) {
        int c = getpixel(insert_strip, INSERT_STEP * k + x, strip_y + y);
        if (c != mask && getpixel(screen, target_x + x, target_y + y) != c)
          return false;
      }
    }
    return true;
  }

  void check(int n)
  {
    if (n <= INSERTION_PRESENTATIONS) {
      int k = (n - 1) / INSERTION_FRAME_PRESENTATIONS;
      if ((n - 1) % INSERTION_FRAME_PRESENTATIONS == 0 && !insertion_frame_shown(k))
        note(n, "insertion frame " + std::to_string(k) + " not shown");
      if (pixel_is(screen, 450, 7, 199, 177, 99))
        note(n, "the full bar is shown during the insertion");
      if (!first_difference(screen, 19, 108, former_window_top, 0, 0, 110, 1).empty())
        note(n, "the pattern window moved during the insertion");
      return;
    }
    int i = (n - INSERTION_PRESENTATIONS - 1) / ROLL_STEP_PRESENTATIONS;
    if ((n - INSERTION_PRESENTATIONS - 1) % ROLL_STEP_PRESENTATIONS != 0)
      return;
    std::string step = "roll step " + std::to_string(i);
    if (!bar_is_gold_up_to(screen, 450))
      note(n, "the bar is not full during " + step);
    // The banner grows as evenly as whole rows allow, from none of it at the first step to all
    // of it at the last. Its bottom row stands on window row 107 + rows, its top row on 108.
    int rows = BANNER_H * i / (ROLL_STEPS - 1);
    if (rows > 0 && !first_difference(screen, 19, 107 + rows, art_sheet, 597, 286, 110, 1).empty())
      note(n, step + " does not end in the banner's last row");
    if (rows > 0 && !first_difference(screen, 19, 108, art_sheet, 597, 287 - rows, 110, 1).empty())
      note(n, step + " does not start in banner row " + std::to_string(287 - rows));
    if (!first_difference(screen, 19, 108 + rows, former_window_top, 0, 0, 110, 1).empty())
      note(n, step + " does not show the window's former top row under the banner");
    if (!first_difference(screen, 0, 219, before, 0, 219, 130, 360 - 219).empty())
      note(n, step + " drew below the row under the window");
  }
};

TEST_F(Completion, InsertsTheLastTileRollsTheBannerAndLeavesTheBoardAsItWas)
{
  struct {
    int level;
    bool one_slide_left;
  } cases[] = {
      {1, true}, {2, true}, {3, true}, {1, false}, {3, false},
  };
  for (auto c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + (c.one_slide_left ? ", one slide left" : ", solved at the deal"));
    ASSERT_NO_FATAL_FAILURE(start(c.level, c.one_slide_left));
    if (c.one_slide_left) {
      click_cell(cell_count);
      ASSERT_EQ(moves, 2);
      ASSERT_EQ(board[cell_count - 2], cell_count - 1);
    }
    int moves_before = moves;
    sequence_watch watch{create_bitmap(110, 1), cell_x[cell_count] - 1, cell_y[cell_count] - 1,
                         INSERT_STEP * (c.level - 1), ""};
    watch.before = copy_of(buffer);
    blit(buffer, watch.former_window_top, 19, 108, 0, 0, 110, 1);
    count_presentations();
    on_presentation = [&watch](int n) { watch.check(n); };

    check_progress();
    on_presentation = nullptr;

    EXPECT_EQ(watch.fault, "");
    EXPECT_EQ(presentations, COMPLETION_PRESENTATIONS);
    EXPECT_EQ(solved, 1);
    EXPECT_EQ(moves, moves_before);
    EXPECT_EQ(tiles_in_place, cell_count - 1);
    EXPECT_EQ(board[cell_count - 1], 0) << "the inserted tile is only a picture";
    EXPECT_TRUE(bar_is_gold_up_to(buffer, 450));
    EXPECT_EQ(first_difference(buffer, 19, 108, art_sheet, 597, 178, 110, 109), "") << "banner";
    EXPECT_EQ(first_difference(buffer, 19, 217, watch.former_window_top, 0, 0, 110, 1), "") << "row 217";
    EXPECT_EQ(first_difference(buffer, 19, 218, watch.former_window_top, 0, 0, 110, 1), "") << "row 218";

    // The inserted picture covers the last cell's probe points: its neighbours stay put.
    BITMAP *after = copy_of(buffer);
    int saved_board[MAX_CELLS];
    std::copy(board, board + MAX_CELLS, saved_board);
    for (int neighbour : {cell_count - 1, cell_count - grid_side}) {
      click_cell(neighbour);
      EXPECT_TRUE(std::equal(board, board + MAX_CELLS, saved_board)) << "cell " << neighbour << " slid";
      EXPECT_EQ(moves, moves_before);
      EXPECT_EQ(first_difference(buffer, after), "") << "after a click on cell " << neighbour;
    }
    destroy_bitmap(after);
    destroy_bitmap(watch.former_window_top);
    destroy_bitmap(watch.before);
  }
}

TEST_F(Completion, ABoardSolvedAtTheDealCompletesInItsFirstFrame)
{
  start(1, false);
  pulse_level = 0;
  pulse_falling = 0;
  count_presentations();
  EXPECT_EQ(run_frame(), FRAME_GOES_ON);
  EXPECT_EQ(solved, 1);
  EXPECT_EQ(moves, 0);
  // The sequence, one pulse step, and the frame's own presentation.
  EXPECT_EQ(presentations, COMPLETION_PRESENTATIONS + PULSE_STEP_PRESENTATIONS + FRAME_PRESENTATIONS);
  // The frame draws the bar by its own rule after the sequence's full one.
  EXPECT_TRUE(bar_is_gold_up_to(screen, 448));
  EXPECT_TRUE(pixel_is(screen, 449, 7, 0, 33, 0));
  EXPECT_TRUE(pixel_is(screen, 18, 218, 0, 1, 0)) << "the first pulse step";
}

// After the roll, rows 217 and 218 repeat the window's former top row: the thumbnail's art
// there must read as the banner's bottom edge, not as a bright line under it.
TEST_F(Completion, RowsBelowTheRolledBannerLookLikeItsBottomEdge)
{
  for (int l = 1; l <= LEVEL_COUNT; l++) {
    SCOPED_TRACE("level " + std::to_string(l));
    start(l, false);
    check_progress();
    ASSERT_EQ(solved, 1);
    for (int y : {217, 218})
      for (int x = 19; x <= 128; x++) {
        double contrast = contrast_ratio(getpixel(buffer, x, y), getpixel(buffer, x, 216));
        ASSERT_LE(contrast, 1.2) << "(" << x << "," << y << ") " << describe_pixel(buffer, x, y)
                                 << " under the banner's " << describe_pixel(buffer, x, 216);
      }
  }
}

// check_progress starts the completion exactly when every tile but the last is home, whether
// the board was dealt so or the last tile slid back into place.
class CompletionStart : public headless_game {};

struct completion_case {
  const char *name;
  int level;
  int away;  // the cell the last tile is slid to and back from; 0 for none
};

TEST_F(CompletionStart, ACompleteBoardStartsTheCompletion)
{
  const completion_case cases[] = {
      {"dealt solved", 1, 0},
      {"last tile slid back from the left", 1, 8},
      {"last tile slid back from above", 2, 12},
      {"last tile slid back from the left", 3, 24},
  };
  for (const completion_case &c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << ": " << c.name);
    clear_to_color(buffer, 0);
    start_game(c.level, solved_board(c.level).data());
    if (c.away) {
      click(c.away);
      check_progress();
      EXPECT_EQ(tiles_in_place, cell_count - 2);
      EXPECT_EQ(solved, 0);
      click(cell_count);
      EXPECT_EQ(moves, 2);
    }
    check_progress();
    EXPECT_EQ(tiles_in_place, cell_count - 1);
    EXPECT_EQ(solved, 1);
    // The inserted tile hides the empty colour from its neighbours' probes: no more slides.
    click(cell_count - 1);
    click(cell_count - grid_side);
    EXPECT_EQ(board[cell_count - 1], 0);
    EXPECT_EQ(moves, c.away ? 2 : 0);
  }
}

}  // namespace
