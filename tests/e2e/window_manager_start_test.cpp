// A window manager still starting as the game opens its window: it has taken over the
// requests to show windows and answers none yet. The game asks again until a window manager
// shows the window, and when none does within a few seconds it says so in one line and ends
// with status 1, rather than wait for ever. (An earlier build waited for ever.) Ctrl+C during
// that wait ends the game as it does any time, with status 0 and nothing said, even in the
// last second before it would give up. (An earlier build said it had given up, status 1.)
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdlib>
#include <string>

#include "game_in_state.h"
#include "game_session.h"
#include "x_server.h"

namespace {

// What answers the window's first request to be shown: nothing yet, then nobody (the starting
// window manager gave up), then openbox, or nothing ever; or nothing ever, and the player ends
// the game with Ctrl+C in the last second before it would give up.
enum late_answer { NOBODY, THEN_OPENBOX, NEVER, SIGNAL_IN_THE_LAST_SECOND };
const char *const LATE_ANSWER_NAMES[] = {"then_none", "then_openbox", "never", "signalled_in_the_last_second"};

constexpr double STILL_STARTING_S = 1.5;
// The game gives up 5 s after its first request to be shown; the grace after a quit signal
// is 1 s, so a signal half a second before it gives up is still in its grace then.
constexpr double SIGNAL_AFTER_FIRST_REQUEST_S = 4.5;

class StartingWindowManager : public testing::TestWithParam<late_answer> {
protected:
  void TearDown() override
  {
    if (starting)
      XCloseDisplay(starting);
    end_session(s);
    stop_window_manager(wm);
  }

  // A window manager that has begun to start: it takes the root window's redirection, so that
  // a request to show a window goes to it, and answers nothing.
  void take_over_the_root()
  {
    starting = XOpenDisplay(nullptr);
    ASSERT_NE(nullptr, starting);
    int errors = x_error_count();
    XSelectInput(starting, DefaultRootWindow(starting), SubstructureRedirectMask);
    XSync(starting, False);
    ASSERT_EQ(errors, x_error_count()) << "another window manager runs on this display";
  }

  // The moment the starting window manager is first asked to show a window; 0 if it never is.
  double first_map_request(double timeout_s)
  {
    for (double until = now_s() + timeout_s; now_s() < until; sleep_s(0.002)) {
      while (XPending(starting) > 0) {
        XEvent e;
        XNextEvent(starting, &e);
        if (e.type == MapRequest)
          return now_s();
      }
    }
    return 0;
  }

  Display *starting = nullptr;
  game_session s;
  window_manager wm;
};

TEST_P(StartingWindowManager, NeverKeepsTheGameWaiting)
{
  s.dir = make_game_dir(SOUND_NO_CARD);
  s.dpy = open_display();
  ASSERT_NE(nullptr, s.dpy);
  take_over_the_root();
  if (HasFatalFailure())
    return;
  s.run = launch_game(s.dir);
  if (GetParam() == SIGNAL_IN_THE_LAST_SECOND) {
    double asked = first_map_request(20);
    ASSERT_NE(0, asked) << "the game never asked for its window to be shown" << game_said(s.run);
    sleep_s(asked + SIGNAL_AFTER_FIRST_REQUEST_S - now_s());
    kill(s.run.pid, SIGINT);
    ASSERT_TRUE(wait_for_end(s.run, 20)) << "the game ran on after Ctrl+C";
    EXPECT_EQ(0, s.run.status) << game_said(s.run);
    EXPECT_TRUE(game_messages(s.run).empty()) << game_said(s.run);
    return;
  }
  sleep_s(STILL_STARTING_S);
  ASSERT_EQ(0u, find_window(s.dpy, WINDOW_W, WINDOW_H, 0)) << "the window was shown past the window manager";
  if (GetParam() == NEVER) {
    ASSERT_TRUE(wait_for_end(s.run, 20)) << "the game still waits for its window";
    expect_one_line_naming(s.run, std::getenv("DISPLAY"), "no window manager showed the window");
    return;
  }
  XCloseDisplay(starting);
  starting = nullptr;
  std::string why;
  if (GetParam() == THEN_OPENBOX) {
    ASSERT_TRUE(start_window_manager(wm, why)) << why;
  }
  s.win = find_window(s.dpy, WINDOW_W, WINDOW_H, 20);
  ASSERT_NE(0u, s.win) << "the window was never shown" << game_said(s.run);
  screenshot shot;
  auto ready = [](const screenshot &sh) { return frames_running(sh) && dealt_board(sh, 1); };
  ASSERT_TRUE(wait_for_screen(s, ready, 60, shot)) << "no board came; " << keep_screenshot(shot, "late-no-board");
  s.win = game_window_in(s.dpy, s.win);
  ASSERT_TRUE(close_until_end(s, 30)) << "the close button did not end the game";
  EXPECT_EQ(0, s.run.status) << game_said(s.run);
}

INSTANTIATE_TEST_SUITE_P(Each, StartingWindowManager,
                         testing::Values(NOBODY, THEN_OPENBOX, NEVER, SIGNAL_IN_THE_LAST_SECOND),
                         [](const testing::TestParamInfo<late_answer> &info) { return LATE_ANSWER_NAMES[info.param]; });

// The real thing: openbox started a moment before the game, as a session starts both, again
// and again. Each time the window is shown and the game plays. (An earlier build's window was
// never shown in about one start in three here, on a busy machine.)
constexpr int RACES = 6;
constexpr double OPENBOX_AHEAD_S = 0.02;

class OpenboxStartingWithTheGame : public SessionAndManager {};

TEST_F(OpenboxStartingWithTheGame, ShowsTheWindowEveryTime)
{
  for (int race = 1; race <= RACES; race++) {
    SCOPED_TRACE("start " + std::to_string(race));
    launch_window_manager(wm);
    sleep_s(OPENBOX_AHEAD_S);
    std::string why;
    ASSERT_TRUE(start_session(s, SOUND_NO_CARD, why)) << why;
    s.win = game_window_in(s.dpy, s.win);
    screenshot shot;
    ASSERT_TRUE(wait_for_screen(s, frames_running, 60, shot)) << "the game never came up";
    ASSERT_TRUE(close_until_end(s, 30)) << "the close button did not end the game";
    end_session(s);
    stop_window_manager(wm);
  }
}

}  // namespace
