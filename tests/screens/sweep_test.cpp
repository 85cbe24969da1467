// The sweep that clears an earlier board away before a new game's board is dealt.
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

constexpr int SWEEP_LEFT = 150, SWEEP_RIGHT = 462, SWEEP_TOP = 28, SWEEP_BOTTOM = 341;

struct sweep_case {
  int from_level, to_level;
};

TEST_F(BoardScreen, LaterGameSweepsTheOldBoardDownAndAway)
{
  const sweep_case cases[] = {{1, 1}, {3, 2}, {2, 3}, {1, 3}};
  constexpr int CHECKED_STEP = SWEEP_STEPS / 3;  // a step in the middle of the sweep
  for (const sweep_case &c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.from_level << " to " << c.to_level);
    first_game(c.from_level);
    BITMAP *old = create_bitmap(480, 360);
    BITMAP *middle = create_bitmap(480, 360);
    BITMAP *last = create_bitmap(480, 360);
    BITMAP *next = create_bitmap(480, 360);
    blit(buffer, old, 0, 0, 0, 0, 480, 360);
    on_presentation = [=](int n) {
      if (n == (CHECKED_STEP + 1) * SWEEP_STEP_PRESENTATIONS)
        blit(screen, middle, 0, 0, 0, 0, 480, 360);
      if (n == SWEEP_PRESENTATIONS)
        blit(screen, last, 0, 0, 0, 0, 480, 360);
      if (n == SWEEP_PRESENTATIONS + 1)
        blit(screen, next, 0, 0, 0, 0, 480, 360);
    };
    presentations = 0;
    start_game(c.to_level, rotated_board(c.to_level).data());
    on_presentation = nullptr;
    EXPECT_EQ(presentations, SWEEP_PRESENTATIONS + deal_presentations(c.to_level));

    // The board falls SWEEP_FALL rows over the steps, as evenly as whole rows allow.
    int shift = SWEEP_FALL * (CHECKED_STEP + 1) / SWEEP_STEPS;
    for (int y = 0; y < 360; y++)
      for (int x = 0; x < 480; x++) {
        bool area = x >= SWEEP_LEFT && x <= SWEEP_RIGHT && y >= SWEEP_TOP && y <= SWEEP_BOTTOM;
        // Row 28 is never written: it is repeated behind the board as it falls.
        int in_middle = !area                    ? getpixel(old, x, y)
                        : y <= SWEEP_TOP + shift ? getpixel(old, x, SWEEP_TOP)
                                                 : getpixel(old, x, y - shift);
        ASSERT_EQ(getpixel(middle, x, y), in_middle) << "after step " << CHECKED_STEP << " " << at(x, y);
        int at_end = area ? getpixel(old, x, SWEEP_TOP) : getpixel(old, x, y);
        ASSERT_EQ(getpixel(last, x, y), at_end) << "last presentation of the sweep " << at(x, y);
      }
    // The next presentation already shows the new screen with its first tile.
    for (int y = cell_y[1]; y < cell_y[1] + tile_size; y++)
      for (int x = cell_x[1]; x < cell_x[1] + tile_size; x++)
        ASSERT_EQ(getpixel(next, x, y), getpixel(buffer, x, y)) << "first tile " << at(x, y);
    destroy_bitmap(old);
    destroy_bitmap(middle);
    destroy_bitmap(last);
    destroy_bitmap(next);
  }
}

// When the sweep ends, the area it filled and the rest of the well around it (window x 150 to
// 464, y 29 to 343, where the backdrop's well lies) read as one surface: one colour.
TEST_F(BoardScreen, SweptAreaAndTheRestOfTheWellAreOneSurface)
{
  first_game(1);
  BITMAP *last = create_bitmap(480, 360);
  on_presentation = [=](int n) {
    if (n == SWEEP_PRESENTATIONS)
      blit(screen, last, 0, 0, 0, 0, 480, 360);
  };
  presentations = 0;
  start_game(1, rotated_board(1).data());
  on_presentation = nullptr;
  const int surface = getpixel(last, SWEEP_LEFT, SWEEP_TOP);
  for (int y = SWEEP_TOP; y <= 343; y++)
    for (int x = SWEEP_LEFT; x <= 464; x++) {
      bool swept = x <= SWEEP_RIGHT && y <= SWEEP_BOTTOM, well = y >= 29;
      if (swept || well) {
        ASSERT_EQ(getpixel(last, x, y), surface) << at(x, y);
      }
    }
  destroy_bitmap(last);
}
