// A click made and let go while the game is busy (a slide, a sweep, the instructions closing)
// is not kept for later.
#include <gtest/gtest.h>

#include <vector>

#include "quick_input.h"

namespace {

// A click made and let go while the game is busy does nothing afterwards: once the busy steps
// are over the frame loop reads the button up. (An earlier build kept such a press and
// replayed it: two tiles slid for one move, a level changed, the game ended.)
struct busy_click {
  const char *name;
  animation during;
};

class ClickWhileBusy : public QuickInput, public testing::WithParamInterface<busy_click> {
protected:
  // A click of XTest's own speed: press and release back to back.
  void quick_click(window_point at)
  {
    move_pointer(s.dpy, at.x, at.y);
    press_button(s.dpy, 1);
    release_button(s.dpy, 1);
  }
};

TEST_P(ClickWhileBusy, IsNotReplayedAfterwards)
{
  start();
  if (HasFatalFailure())
    return;
  const animation during = GetParam().during;
  if (during == SLIDE) {
    // Tile 8 slides into the empty cell 9; a click on tile 7, beside the cell 8 that the
    // slide empties, is made while the tile is still in motion (the window shows it between
    // two cells). A slide that is over before the click is seen is tried again the other way.
    auto settled = [this](const screenshot &sh) { return frames_running(sh) && read_board(sh, 1) == board; };
    bool caught_in_motion = false;
    for (int attempt = 0; attempt < 10 && !caught_in_motion; attempt++) {
      if (board[8] != 0) {
        // The tile went over before the click could be made: an ordinary click brings it back.
        ASSERT_TRUE(tap_cell(9, 0.1)) << keep_screenshot(last, "no-slide-back");
        continue;
      }
      std::vector<int> before = board;
      press_at(cell_centre_x(1, 8), cell_centre_y(1, 8));
      ASSERT_TRUE(wait_for_screen(
          s, [&](const screenshot &sh) { return read_board(sh, 1) != before; }, 10, last));
      caught_in_motion = !is_arrangement(read_board(last, 1));
      release();
      if (caught_in_motion)
        quick_click({cell_centre_x(1, 7), cell_centre_y(1, 7)});
      apply_click(board, side_of(1), 8);
      ASSERT_TRUE(wait_for_screen(s, settled, 10, last))
          << "the board reads " << board_text(read_board(last, 1)) << ", expected " << board_text(board);
    }
    if (!caught_in_motion)
      GTEST_SKIP() << "no slide was seen in motion on this display";
    sleep_s(0.5);
    screenshot now = grab(s.dpy, s.win);
    EXPECT_EQ(board, read_board(now, 1)) << "the click made during the slide slid a tile afterwards; "
                                         << keep_screenshot(now, "busy-click-replayed");
  } else if (during == SWEEP) {
    // A short click on "new game" starts a sweep and a deal of level 1; a click on level 2's
    // button during the sweep is ignored.
    quick_click(NEW_GAME_BUTTON);
    auto sweeping = [](const screenshot &sh) { return !frames_running(sh) && !dealt_board(sh, 1); };
    ASSERT_TRUE(wait_for_screen(s, sweeping, 10, last)) << keep_screenshot(last, "no-sweep");
    quick_click(LEVEL_BUTTONS[1]);
    move_pointer(s.dpy, 5, 5);
    auto dealt = [](const screenshot &sh) { return frames_running(sh) && dealt_board(sh, 1); };
    ASSERT_TRUE(wait_for_screen(s, dealt, 60, last)) << keep_screenshot(last, "no-deal");
    sleep_s(1.0);
    screenshot now = grab(s.dpy, s.win);
    EXPECT_TRUE(dealt_board(now, 1)) << "the click on level 2 made during the sweep changed the level; "
                                     << keep_screenshot(now, "busy-click-replayed");
  } else {
    // The instructions open while the button is held and close once it is let go; a click
    // on "Koniec" while they close does not end the game.
    press_at(INSTRUCTIONS_BUTTON.x, INSTRUCTIONS_BUTTON.y);
    ASSERT_TRUE(wait_for_screen(s, instructions_open, 30, last)) << keep_screenshot(last, "no-instructions");
    release();
    quick_click(QUIT_BUTTON);
    move_pointer(s.dpy, 5, 5);
    auto back = [](const screenshot &sh) { return frames_running(sh) && instructions_closed(sh); };
    bool came_back = wait_for_screen(s, back, 30, last);
    sleep_s(0.5);
    ASSERT_TRUE(game_alive(s.run)) << "the click on Koniec made while the instructions closed ended the game"
                                   << game_said(s.run);
    ASSERT_TRUE(came_back) << keep_screenshot(last, "instructions-stuck");
  }
  ASSERT_TRUE(escape_until_end(s, 30)) << "Escape did not end the game";
  EXPECT_EQ(0, s.run.status) << game_said(s.run);
}

const busy_click BUSY_CLICKS[] = {
    {"tile_during_slide", SLIDE},
    {"level_during_sweep", SWEEP},
    {"quit_while_instructions_close", INSTRUCTIONS},
};
INSTANTIATE_TEST_SUITE_P(Each, ClickWhileBusy, testing::ValuesIn(BUSY_CLICKS),
                         [](const testing::TestParamInfo<busy_click> &info) { return info.param.name; });

}  // namespace
