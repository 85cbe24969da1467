// The game stopped from outside while it is busy: a signal from the terminal or the session,
// the X server going away, the window's close button while a mouse button is held. Each case
// is one game brought into a state and then interrupted there.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "game_session.h"
#include "screen_model.h"
#include "x_server.h"

namespace {

enum game_state { STARTING, IDLE, DEALING, TILE_HELD, INSTRUCTIONS_HELD };
const char *const STATE_NAMES[] = {"starting", "idle", "dealing", "tile_held", "instructions_held"};

// A cell beside the empty last cell of a freshly dealt level-1 board: its tile always slides.
constexpr int MOVABLE_CELL = 8;

class Interrupted : public testing::Test {
protected:
  void TearDown() override
  {
    release_held();
    end_session(s);
  }

  // Starts the game; unless it is to be caught starting, waits until its first board is dealt.
  void start(game_state state)
  {
    std::string why;
    ASSERT_TRUE(start_session(s, SOUND_TO_FILE, why)) << why;
    if (state == STARTING) return;
    screenshot shot;
    auto ready = [](const screenshot &sh) { return frames_running(sh) && dealt_board(sh, 1); };
    ASSERT_TRUE(wait_for_screen(s, ready, 60, shot)) << "no board came; " << keep_screenshot(shot, "no-board");
    ASSERT_TRUE(sync_pointer(s)) << "the game does not follow the pointer";
  }

  // Brings the running game into the state. A button pressed for it stays down until the test
  // is over, so the game is still waiting for its release when it is interrupted.
  void reach(game_state state)
  {
    screenshot shot;
    switch (state) {
    case STARTING:
    case IDLE:
      break;
    case DEALING:
      // Held on a level button, the game deals one board after another, a fraction of a
      // second each on a fast screen.
      move_pointer(s.dpy, LEVEL_BUTTONS[0].x, LEVEL_BUTTONS[0].y);
      sleep_s(0.2);
      hold_left();
      ASSERT_TRUE(wait_for_screen(s, [](const screenshot &sh) { return !frames_running(sh); }, 30, shot))
          << "the level button started no deal; " << keep_screenshot(shot, "no-deal");
      break;
    case TILE_HELD: {
      move_pointer(s.dpy, cell_centre_x(1, MOVABLE_CELL), cell_centre_y(1, MOVABLE_CELL));
      sleep_s(0.2);
      hold_left();
      auto slid = [](const screenshot &sh) { return read_board(sh, 1)[MOVABLE_CELL - 1] == 0; };
      ASSERT_TRUE(wait_for_screen(s, slid, 30, shot)) << "the tile did not slide; " << keep_screenshot(shot, "no-slide");
      break;
    }
    case INSTRUCTIONS_HELD:
      move_pointer(s.dpy, INSTRUCTIONS_BUTTON.x, INSTRUCTIONS_BUTTON.y);
      sleep_s(0.2);
      hold_left();
      ASSERT_TRUE(wait_for_screen(s, instructions_open, 30, shot))
          << "the instructions did not open; " << keep_screenshot(shot, "no-instructions");
      break;
    }
  }

  void hold_left()
  {
    press_button(s.dpy, 1);
    held = true;
  }

  void release_held()
  {
    if (held && s.dpy) release_button(s.dpy, 1);
    held = false;
  }

  game_session s;
  bool held = false;
};

struct signal_case {
  int number;
  const char *name;
  game_state state;
};

std::string case_name(const testing::TestParamInfo<signal_case> &info)
{
  return std::string(info.param.name) + "_" + STATE_NAMES[info.param.state];
}

class Signals : public Interrupted, public testing::WithParamInterface<signal_case> {};

// Ctrl+C, a log-out and a closed terminal end the game as its close button does: through its
// own shut-down, with status 0 and nothing said, even while a button is held.
TEST_P(Signals, EndTheGameWithStatusZero)
{
  const signal_case &c = GetParam();
  start(c.state);
  if (HasFatalFailure()) return;
  reach(c.state);
  if (HasFatalFailure()) return;
  double sent = now_s();
  kill(s.run.pid, c.number);
  bool ended = wait_for_end(s.run, 20);
  // Printed, not asserted: how long the game took to go is a figure for the record.
  std::printf("%s while %s: %s %d after %.2f s\n", c.name, STATE_NAMES[c.state],
              ended ? "status" : "still running after 20 s,", s.run.status, now_s() - sent);
  ASSERT_TRUE(ended) << "the game ran on after " << c.name;
  EXPECT_EQ(0, s.run.status) << game_said(s.run);
  EXPECT_TRUE(game_messages(s.run).empty()) << game_said(s.run);
}

const signal_case SIGNAL_CASES[] = {
  {SIGINT, "SIGINT", STARTING},   {SIGINT, "SIGINT", IDLE},       {SIGINT, "SIGINT", DEALING},
  {SIGINT, "SIGINT", TILE_HELD},  {SIGINT, "SIGINT", INSTRUCTIONS_HELD},
  {SIGTERM, "SIGTERM", STARTING}, {SIGTERM, "SIGTERM", IDLE},     {SIGTERM, "SIGTERM", DEALING},
  {SIGTERM, "SIGTERM", TILE_HELD}, {SIGTERM, "SIGTERM", INSTRUCTIONS_HELD},
  {SIGHUP, "SIGHUP", STARTING},   {SIGHUP, "SIGHUP", IDLE},       {SIGHUP, "SIGHUP", DEALING},
  {SIGHUP, "SIGHUP", TILE_HELD},  {SIGHUP, "SIGHUP", INSTRUCTIONS_HELD},
};
INSTANTIATE_TEST_SUITE_P(Each, Signals, testing::ValuesIn(SIGNAL_CASES), case_name);

std::string state_name(const testing::TestParamInfo<game_state> &info)
{
  return STATE_NAMES[info.param];
}

// The X server dies under the game: one line that names the display and status 1, whatever
// the game was doing. The game runs on an X server of this test's own, which the test kills.
class LostXServer : public Interrupted, public testing::WithParamInterface<game_state> {
protected:
  void TearDown() override
  {
    // The test's own connection died with the server; closing it would end this program.
    s.dpy = nullptr;
    held = false;
    Interrupted::TearDown();
    kill_x_server(x);
  }
  x_server x;
};

TEST_P(LostXServer, EndsWithOneLineAndStatusOne)
{
  std::string why;
  ASSERT_TRUE(start_x_server(x, 24, why)) << why;
  setenv("DISPLAY", x.display.c_str(), 1);
  start(GetParam());
  if (HasFatalFailure()) return;
  reach(GetParam());
  if (HasFatalFailure()) return;
  double killed = now_s();
  kill_x_server(x);
  bool ended = wait_for_end(s.run, 20);
  std::printf("X server lost while %s: %s %d after %.2f s\n", STATE_NAMES[GetParam()],
              ended ? "status" : "still running after 20 s,", s.run.status, now_s() - killed);
  ASSERT_TRUE(ended) << "the game ran on without its X server";
  EXPECT_EQ(1, s.run.status) << game_said(s.run);
  std::vector<std::string> said = game_messages(s.run);
  ASSERT_EQ(1u, said.size()) << "expected one line" << game_said(s.run);
  EXPECT_EQ(0u, said[0].rfind("ukladanka: ", 0)) << "not the game's own line: " << said[0];
  EXPECT_NE(std::string::npos, said[0].find(x.display)) << said[0];
}

INSTANTIATE_TEST_SUITE_P(Each, LostXServer, testing::Values(IDLE, DEALING, TILE_HELD), state_name);

// The window's close button while a mouse button is held: the click waits for the frame's
// command step, which comes once the button is let go (the instructions close first), and
// then ends the game with status 0. (An earlier build ended the game at once, inside the
// wait; the game reads the close request only at that step.)
class CloseWhileHeld : public Interrupted, public testing::WithParamInterface<game_state> {};

TEST_P(CloseWhileHeld, EndsTheGameOnceTheButtonIsLetGo)
{
  start(GetParam());
  if (HasFatalFailure()) return;
  reach(GetParam());
  if (HasFatalFailure()) return;
  send_close_request(s.dpy, s.win);
  XFlush(s.dpy);
  sleep_s(1.0);
  ASSERT_TRUE(game_alive(s.run)) << "the close request did not wait for the button" << game_said(s.run);
  release_held();
  ASSERT_TRUE(wait_for_end(s.run, 20)) << "the close request was lost";
  EXPECT_EQ(0, s.run.status) << game_said(s.run);
}

INSTANTIATE_TEST_SUITE_P(Each, CloseWhileHeld, testing::Values(TILE_HELD, INSTRUCTIONS_HELD), state_name);

}  // namespace
