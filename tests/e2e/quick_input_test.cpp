// Input quicker than the game looks at it: a click whose press and release both fall between
// two frames (a touchpad tap) counts; a click or an Escape made and let go while the game is
// busy (an animation, the instructions) is not kept for later.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <string>
#include <vector>

#include "game_session.h"
#include "screen_model.h"
#include "solver.h"

namespace {

class QuickInput : public testing::Test {
protected:
  void TearDown() override
  {
    if (held) release_button(s.dpy, 1);
    end_session(s);
  }

  void start()
  {
    std::string why;
    ASSERT_TRUE(start_session(s, SOUND_TO_FILE, why)) << why;
    wait_for_board();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(sync_pointer(s)) << "the game does not follow the pointer";
  }

  void wait_for_board()
  {
    auto ready = [](const screenshot &sh) { return frames_running(sh) && dealt_board(sh, 1); };
    ASSERT_TRUE(wait_for_screen(s, ready, 60, last)) << "no board came; " << keep_screenshot(last, "quick-no-board");
    board = read_board(last, 1);
  }

  void press_at(int x, int y)
  {
    move_pointer(s.dpy, x, y);
    sleep_s(0.2);
    press_button(s.dpy, 1);
    held = true;
  }

  void release()
  {
    release_button(s.dpy, 1);
    held = false;
  }

  // Press and release gap_s apart on the cell; true once the window shows the slide.
  bool tap_cell(int cell, double gap_s)
  {
    std::vector<int> expected = board;
    if (!apply_click(expected, side_of(1), cell)) return false;
    move_pointer(s.dpy, cell_centre_x(1, cell), cell_centre_y(1, cell));
    sleep_s(0.2);
    press_button(s.dpy, 1);
    if (gap_s > 0) sleep_s(gap_s);
    release_button(s.dpy, 1);
    if (!wait_for_screen(s, [&](const screenshot &sh) { return read_board(sh, 1) == expected; }, 10, last))
      return false;
    board = expected;
    return true;
  }

  // Solves the board with ordinary clicks, each held until the window shows its slide.
  void solve()
  {
    std::vector<int> clicks;
    ASSERT_TRUE(plan_solution(board, side_of(1), clicks)) << board_text(board);
    for (int cell : clicks) {
      std::vector<int> before = board;
      apply_click(board, side_of(1), cell);
      press_at(cell_centre_x(1, cell), cell_centre_y(1, cell));
      bool moved = wait_for_screen(s, [&](const screenshot &sh) { return read_board(sh, 1) != before; }, 10, last);
      release();
      ASSERT_TRUE(moved) << "the tile on cell " << cell << " never moved";
      if (is_solved(board)) return;
      ASSERT_TRUE(wait_for_screen(s, [&](const screenshot &sh) { return read_board(sh, 1) == board; }, 10, last))
          << "the board reads " << board_text(read_board(last, 1)) << ", expected " << board_text(board);
    }
  }

  void tap_escape()
  {
    key_down(s.dpy, XK_Escape);
    sleep_s(0.005);
    key_up(s.dpy, XK_Escape);
  }

  game_session s;
  bool held = false;
  std::vector<int> board;
  screenshot last;
};

class ShortClicks : public QuickInput, public testing::WithParamInterface<int> {};

// Back and forth between the two cells beside the empty last one: every tap slides a tile.
TEST_P(ShortClicks, EachTapSlidesATile)
{
  const double gap_s = GetParam() / 1000.0;
  start();
  if (HasFatalFailure()) return;
  constexpr int TAPS = 6;
  int cell = 8;
  for (int tap = 0; tap < TAPS; tap++) {
    ASSERT_TRUE(tap_cell(cell, gap_s)) << "tap " << tap + 1 << " of " << TAPS << " on cell " << cell
                                       << " slid nothing; " << keep_screenshot(last, "tap-lost");
    cell = cell == 8 ? 9 : 8;
  }
  ASSERT_TRUE(escape_until_end(s, 30)) << "Escape did not end the game";
  EXPECT_EQ(0, s.run.status) << game_said(s.run);
}

INSTANTIATE_TEST_SUITE_P(Each, ShortClicks, testing::Values(0, 5),
                         [](const testing::TestParamInfo<int> &info) { return std::to_string(info.param) + "ms"; });

enum animation { DEAL, SWEEP, SLIDE, COMPLETION, INSTRUCTIONS };
const char *const ANIMATION_NAMES[] = {"deal", "sweep", "slide", "completion", "instructions"};

// Every tap below falls where the game reads no input: a button held on "new game" keeps it
// sweeping and dealing one board after another, a button held on a tile keeps it in the
// slide and the wait for the release, the completion runs at once after the last slide's
// release, inside the same frame, and a button held on "Instrukcja" keeps the panel open.
class EscapeTapped : public QuickInput, public testing::WithParamInterface<animation> {
protected:
  // Starts the animation and waits until the window shows it.
  void begin(animation a)
  {
    start();
    if (HasFatalFailure()) return;
    screen_test shows;
    switch (a) {
    case DEAL:
      press_at(NEW_GAME_BUTTON.x, NEW_GAME_BUTTON.y);
      shows = [](const screenshot &sh) { return !frames_running(sh); };
      break;
    case SWEEP:
      press_at(NEW_GAME_BUTTON.x, NEW_GAME_BUTTON.y);
      shows = [](const screenshot &sh) { return frames_running(sh) && !dealt_board(sh, 1); };
      break;
    case SLIDE: {
      std::vector<int> before = board;
      press_at(cell_centre_x(1, 8), cell_centre_y(1, 8));
      shows = [before](const screenshot &sh) { return read_board(sh, 1) != before; };
      break;
    }
    case COMPLETION:
      solve();
      return;
    case INSTRUCTIONS:
      press_at(INSTRUCTIONS_BUTTON.x, INSTRUCTIONS_BUTTON.y);
      shows = instructions_open;
      break;
    }
    ASSERT_TRUE(wait_for_screen(s, shows, 30, last))
        << "no " << ANIMATION_NAMES[a] << " seen; " << keep_screenshot(last, "no-animation");
  }
};

// The game reads Escape before each game and each frame, as it is then: a tap that is over
// by then is not remembered, and the game plays on. (An earlier build latched such a tap and
// ended the game afterwards.) Escape held at a frame ends it, with status 0.
TEST_P(EscapeTapped, IsNotRememberedAfterTheAnimation)
{
  begin(GetParam());
  if (HasFatalFailure()) return;
  tap_escape();
  if (held) release();
  if (GetParam() == COMPLETION) {
    screenshot after = grab(s.dpy, s.win);
    EXPECT_FALSE(banner_shown(after)) << "the completion was over before the tap; "
                                      << keep_screenshot(after, "tap-too-late");
  }
  auto back = [](const screenshot &sh) { return frames_running(sh) && instructions_closed(sh); };
  bool came_back = wait_for_screen(s, back, 60, last);
  sleep_s(0.5);
  ASSERT_TRUE(game_alive(s.run)) << "a tap of Escape during the " << ANIMATION_NAMES[GetParam()]
                                 << " ended the game afterwards" << game_said(s.run);
  ASSERT_TRUE(came_back) << "the frames never came back; " << keep_screenshot(last, "no-frames");
  ASSERT_TRUE(escape_until_end(s, 30)) << "Escape held did not end the game";
  EXPECT_EQ(0, s.run.status) << game_said(s.run);
}

INSTANTIATE_TEST_SUITE_P(Each, EscapeTapped, testing::Values(DEAL, SWEEP, SLIDE, COMPLETION, INSTRUCTIONS),
                         [](const testing::TestParamInfo<animation> &info) { return ANIMATION_NAMES[info.param]; });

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
  if (HasFatalFailure()) return;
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
      ASSERT_TRUE(wait_for_screen(s, [&](const screenshot &sh) { return read_board(sh, 1) != before; }, 10, last));
      caught_in_motion = !is_arrangement(read_board(last, 1));
      release();
      if (caught_in_motion)
        quick_click({cell_centre_x(1, 7), cell_centre_y(1, 7)});
      apply_click(board, side_of(1), 8);
      ASSERT_TRUE(wait_for_screen(s, settled, 10, last))
          << "the board reads " << board_text(read_board(last, 1)) << ", expected " << board_text(board);
    }
    if (!caught_in_motion) GTEST_SKIP() << "no slide was seen in motion on this display";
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
