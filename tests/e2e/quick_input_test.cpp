// Input quicker than the game looks at it: a click whose press and release both fall between
// two frames (a touchpad tap) counts; a click or an Escape made and let go while the game is
// busy (an animation, the instructions) is not kept for later.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <string>
#include <vector>

#include "quick_input.h"

namespace {

class ShortClicks : public QuickInput, public testing::WithParamInterface<int> {};

// Back and forth between the two cells beside the empty last one: every tap slides a tile.
TEST_P(ShortClicks, EachTapSlidesATile)
{
  const double gap_s = GetParam() / 1000.0;
  start();
  if (HasFatalFailure())
    return;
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
    if (HasFatalFailure())
      return;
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
  if (HasFatalFailure())
    return;
  tap_escape();
  if (held)
    release();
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

}  // namespace
