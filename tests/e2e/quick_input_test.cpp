// Input quicker than the game looks at it: a click whose press and release both fall between
// two frames (a touchpad tap), and Escape tapped while an animation runs.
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

enum animation { DEAL, SWEEP, SLIDE, COMPLETION };
const char *const ANIMATION_NAMES[] = {"deal", "sweep", "slide", "completion"};

// Every tap below falls where the game reads no key: a button held on "new game" keeps it
// sweeping and dealing one board after another, a button held on a tile keeps it in the
// slide and the wait for the release, and the completion runs at once after the last
// slide's release, inside the same frame.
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
    }
    ASSERT_TRUE(wait_for_screen(s, shows, 30, last))
        << "no " << ANIMATION_NAMES[a] << " seen; " << keep_screenshot(last, "no-animation");
  }
};

// The tap is over long before the game next reads the key; it still ends the game, with
// status 0, at the first point where the game looks for Escape.
TEST_P(EscapeTapped, EndsTheGameAfterTheAnimation)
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
  ASSERT_TRUE(wait_for_end(s.run, 60)) << "a tap of Escape during the " << ANIMATION_NAMES[GetParam()]
                                       << " was lost";
  EXPECT_EQ(0, s.run.status) << game_said(s.run);
}

INSTANTIATE_TEST_SUITE_P(Each, EscapeTapped, testing::Values(DEAL, SWEEP, SLIDE, COMPLETION),
                         [](const testing::TestParamInfo<animation> &info) { return ANIMATION_NAMES[info.param]; });

}  // namespace
