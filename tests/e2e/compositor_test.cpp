// What a player sees of the game under a compositing window manager, GNOME's mutter in X11
// mode: the screen shows the compositor's picture of the window, which must come to be the
// window's own picture once the game has drawn, after a deal, a slide and the instructions
// closing. (An earlier build left the screen a frame or more behind the window, for as long
// as the game then rested, in about a third of the deals: mutter had cleared, unread, the
// damage that reported the game's last presentations.)
#include <gtest/gtest.h>

#include <string>

#include "game_in_state.h"
#include "game_session.h"

namespace {

// How soon after the window's last change the screen must show it.
constexpr double FOLLOW_S = 1.0;
// Deals, slides and closings: the screen was left behind after about one in three of them.
constexpr int ROUNDS = 4;

class ScreenUnderMutter : public GameInState {
protected:
  void TearDown() override
  {
    GameInState::TearDown();
    stop_window_manager(wm);
  }

  // The screen (the root window's pixels over the window, which sits at (0, 0)) shows what
  // the window shows, within FOLLOW_S of the window's last change.
  void expect_the_screen_follows(const std::string &when)
  {
    Window root = DefaultRootWindow(s.dpy);
    screenshot window, screen;
    for (double until = now_s() + FOLLOW_S, limit = now_s() + 10; now_s() < until && now_s() < limit; sleep_s(0.02)) {
      screenshot shown = grab(s.dpy, s.win);
      if (shown.pixels != window.pixels)
        until = now_s() + FOLLOW_S;
      window = shown;
      screen = grab(s.dpy, root);
      if (window.ok() && screen.pixels == window.pixels)
        return;
    }
    int differ = 0;
    for (std::size_t i = 0; i < window.pixels.size() && i < screen.pixels.size(); i++)
      differ += window.pixels[i] != screen.pixels[i];
    ADD_FAILURE() << when << ": the screen differs from the window by " << differ << " pixels; the window "
                  << keep_screenshot(window, "window") << ", the screen " << keep_screenshot(screen, "screen");
  }

  // Pressed at p until the window shows `begun`, then let go until it shows `done`.
  void press_through(window_point p, const screen_test &begun, const screen_test &done, const std::string &what)
  {
    screenshot shot;
    move_pointer(s.dpy, p.x, p.y);
    sleep_s(0.2);
    hold_left();
    ASSERT_TRUE(wait_for_screen(s, begun, 30, shot)) << what << " did not begin; " << keep_screenshot(shot, "begun");
    release_held();
    ASSERT_TRUE(wait_for_screen(s, done, 30, shot)) << what << " did not end; " << keep_screenshot(shot, "done");
  }

  window_manager wm;
};

TEST_F(ScreenUnderMutter, ShowsTheWindowsPictureAfterADealASlideAndTheInstructions)
{
  start(IDLE);
  if (HasFatalFailure())
    return;
  std::string why;
  wm.kind = MUTTER;
  ASSERT_TRUE(start_window_manager(wm, why)) << why;
  ASSERT_TRUE(wait_for_managed(s.dpy, s.win, 0, 0, 30)) << "mutter did not show the window at (0, 0)";
  auto playing = [](const screenshot &sh) { return frames_running(sh) && instructions_closed(sh); };
  struct step {
    const char *what;
    window_point where;
    screen_test begun, done;
  };
  const step steps[] = {
      {"a deal", NEW_GAME_BUTTON, [](const screenshot &sh) { return !frames_running(sh); },
       [](const screenshot &sh) { return frames_running(sh) && dealt_board(sh, 1); }},
      {"a slide",
       {cell_centre_x(1, MOVABLE_CELL), cell_centre_y(1, MOVABLE_CELL)},
       [](const screenshot &sh) { return read_board(sh, 1)[MOVABLE_CELL - 1] == 0; },
       playing},
      {"the instructions closing", INSTRUCTIONS_BUTTON, instructions_open, playing},
  };
  for (int round = 1; round <= ROUNDS; round++) {
    for (const step &st : steps) {
      press_through(st.where, st.begun, st.done, st.what);
      if (HasFatalFailure())
        return;
      expect_the_screen_follows(std::string("after ") + st.what + " (round " + std::to_string(round) + ")");
    }
  }
}

}  // namespace
