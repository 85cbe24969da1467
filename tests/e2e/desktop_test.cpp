// How a desktop sees the game's window: the class that ties it to the desktop entry (its icon:
// window_icon_test.cpp), and a press made as the pointer comes in. What a window manager does
// to the window: window_manager_test.cpp.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "game_in_state.h"
#include "game_session.h"

namespace {

class Desktop : public testing::Test {
protected:
  void TearDown() override
  {
    end_session(s);
  }
  game_session s;
};

TEST_F(Desktop, WindowHasTheGamesClass)
{
  std::string why;
  ASSERT_TRUE(start_session(s, SOUND_NO_CARD, why)) << why;

  class_hint cls = class_of(s.dpy, s.win);
  EXPECT_EQ(WINDOW_INSTANCE, cls.instance);
  EXPECT_EQ(WINDOW_CLASS, cls.name) << "the desktop entry's StartupWMClass would not match";

  // A close request is only heard once the game is up. It needs no keyboard focus, which only
  // a window manager would give.
  screenshot shot;
  ASSERT_TRUE(wait_for_screen(s, frames_running, 60, shot)) << "the game never came up";
  EXPECT_TRUE(close_until_end(s, 30)) << "WM_DELETE_WINDOW did not end the game";
  EXPECT_EQ(0, s.run.status) << game_said(s.run);
}

// The pointer comes into the window and the left button goes down at once on "Instrukcja",
// and stays down: the instructions open and stay open for as long as it is held. The game
// lets go for the library a button that was let go out of the window's sight; a press that
// came after the pointer, a few milliseconds or less, must not be taken for one of those.
// (An earlier build asked the X server which buttons were up when the pointer came in and
// let those go: a press that landed between the answer and its release was cut, and the
// panel closed under the held button, one press in three to ten of these, fewer on a busy
// machine.) Most presses come within the tenth of a millisecond in which a program that is
// quick to answer the pointer's arrival would be answering it; the last comes much later.
constexpr int PRESS_DELAYS_US[] = {0, 10, 20, 30, 40, 50, 60, 70, 80, 100, 120, 2000};
constexpr int PRESS_ROUNDS = 2;
constexpr window_point OUTSIDE_THE_WINDOW = {WINDOW_W + 200, WINDOW_H / 2};

class PressAsThePointerComesIn : public GameInState {
protected:
  // Waits out the delay on the clock alone: a sleep would overshoot fractions of a millisecond.
  static void wait_us(int delay_us)
  {
    for (double until = now_s() + delay_us / 1e6; now_s() < until;) {
    }
  }
};

TEST_F(PressAsThePointerComesIn, IsNeverCutWhileHeld)
{
  start(IDLE);
  if (HasFatalFailure())
    return;
  screenshot shot;
  int tries = 0, cut = 0;
  for (int round = 0; round < PRESS_ROUNDS; round++) {
    for (int delay_us : PRESS_DELAYS_US) {
      tries++;
      move_pointer(s.dpy, OUTSIDE_THE_WINDOW.x, OUTSIDE_THE_WINDOW.y);
      sleep_s(0.03);
      move_pointer(s.dpy, INSTRUCTIONS_BUTTON.x, INSTRUCTIONS_BUTTON.y);
      wait_us(delay_us);
      hold_left();
      // A cut press closes the panel as soon as it is open (its rows start to go within 30 ms),
      // or opens none where the game took the press and its release for nothing.
      const char *fault = nullptr;
      if (!wait_for_screen(s, instructions_open, 5, shot))
        fault = "the held press opened no instructions";
      else if (wait_for_screen(
                   s, [](const screenshot &sh) { return !instructions_open(sh); }, 0.1, shot))
        fault = "the panel closed while the button was held";
      if (fault) {
        cut++;
        ADD_FAILURE() << "try " << tries << ", pressed " << delay_us << " µs after the pointer came in: " << fault
                      << "; " << keep_screenshot(shot, "entering-cut");
      }
      release_held();
      auto back = [](const screenshot &sh) { return frames_running(sh) && instructions_closed(sh); };
      ASSERT_TRUE(wait_for_screen(s, back, 10, shot))
          << "try " << tries << ": the panel stayed open; " << keep_screenshot(shot, "entering-stuck");
    }
  }
  std::printf("presses cut as the pointer came in: %d of %d\n", cut, tries);
}

}  // namespace
