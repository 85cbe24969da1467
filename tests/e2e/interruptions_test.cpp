// The game stopped from outside while it is busy: a signal from the terminal or the session,
// the X server going away, a request of the game's refused. Each case is one game brought into
// a state and then interrupted there. What is done to its window: window_interruptions_test.cpp.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game_in_state.h"

namespace {

struct signal_case {
  int number;
  const char *name;
  game_state state;
};

std::string case_name(const testing::TestParamInfo<signal_case> &info)
{
  return std::string(info.param.name) + "_" + STATE_NAMES[info.param.state];
}

class Signals : public GameInState, public testing::WithParamInterface<signal_case> {};

// Ctrl+C, a log-out and a closed terminal end the game as its close button does: through its
// own shut-down, with status 0 and nothing said, even while a button is held. A display that
// has stopped answering keeps the game inside a drawing call, where its loops never look at
// the signal: then its last resort ends it, with status 0 all the same.
TEST_P(Signals, EndTheGameWithStatusZero)
{
  const signal_case &c = GetParam();
  start(c.state);
  if (HasFatalFailure())
    return;
  reach(c.state);
  if (HasFatalFailure())
    return;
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
    {SIGINT, "SIGINT", STARTING},
    {SIGINT, "SIGINT", IDLE},
    {SIGINT, "SIGINT", DEALING},
    {SIGINT, "SIGINT", TILE_HELD},
    {SIGINT, "SIGINT", INSTRUCTIONS_HELD},
    {SIGTERM, "SIGTERM", STARTING},
    {SIGTERM, "SIGTERM", IDLE},
    {SIGTERM, "SIGTERM", DEALING},
    {SIGTERM, "SIGTERM", TILE_HELD},
    {SIGTERM, "SIGTERM", INSTRUCTIONS_HELD},
    {SIGHUP, "SIGHUP", STARTING},
    {SIGHUP, "SIGHUP", IDLE},
    {SIGHUP, "SIGHUP", DEALING},
    {SIGHUP, "SIGHUP", TILE_HELD},
    {SIGHUP, "SIGHUP", INSTRUCTIONS_HELD},
    {SIGINT, "SIGINT", DISPLAY_STALLED},
    {SIGTERM, "SIGTERM", DISPLAY_STALLED},
    {SIGHUP, "SIGHUP", DISPLAY_STALLED},
};
INSTANTIATE_TEST_SUITE_P(Each, Signals, testing::ValuesIn(SIGNAL_CASES), case_name);

// The X server goes away under the game, killed (a crash) or shut down in the normal way
// (SIGTERM, the end of a session): one line of a lost display that names it, and status 1,
// whatever the game was doing. A server that shuts down frees the game's window too, as it
// closes the game's connection: that is a lost display, not another program destroying the
// window. (An earlier build said that it was, about one time in two.) The game runs on an X
// server of this test's own, which the test ends.
enum server_end { KILLED, SHUT_DOWN };
struct lost_server_case {
  server_end end;
  game_state state;
  int tries;
};

std::string lost_server_name(const testing::TestParamInfo<lost_server_case> &info)
{
  return std::string(info.param.end == SHUT_DOWN ? "shut_down_" : "") + STATE_NAMES[info.param.state];
}

class LostXServer : public GameInState, public testing::WithParamInterface<lost_server_case> {
protected:
  void TearDown() override
  {
    forget_display();
    GameInState::TearDown();
    kill_x_server(x);
  }
  // The test's own connection died with the server; closing it would end this program.
  void forget_display()
  {
    s.dpy = nullptr;
    held = false;
  }
  x_server x;
};

TEST_P(LostXServer, EndsWithOneLineAndStatusOne)
{
  const lost_server_case &c = GetParam();
  const char *how = c.end == SHUT_DOWN ? "shut down" : "killed";
  for (int t = 1; t <= c.tries; t++) {
    SCOPED_TRACE("try " + std::to_string(t));
    std::string why;
    ASSERT_TRUE(start_x_server(x, 24, why)) << why;
    setenv("DISPLAY", x.display.c_str(), 1);
    start(c.state);
    if (HasFatalFailure())
      return;
    reach(c.state);
    if (HasFatalFailure())
      return;
    double ended_at = now_s();
    if (c.end == SHUT_DOWN)
      shut_down_x_server(x);
    else
      kill_x_server(x);
    bool ended = wait_for_end(s.run, 20);
    std::printf("X server %s while %s: %s %d after %.2f s\n", how, STATE_NAMES[c.state],
                ended ? "status" : "still running after 20 s,", s.run.status, now_s() - ended_at);
    ASSERT_TRUE(ended) << "the game ran on without its X server";
    expect_one_line_naming(s.run, x.display, "lost the connection");
    forget_display();
    end_session(s);
  }
}

const lost_server_case LOST_SERVER_CASES[] = {
    {KILLED, IDLE, 1},    {KILLED, DEALING, 1},    {KILLED, TILE_HELD, 1},
    {SHUT_DOWN, IDLE, 6}, {SHUT_DOWN, DEALING, 6}, {SHUT_DOWN, TILE_HELD, 6},
};
INSTANTIATE_TEST_SUITE_P(Each, LostXServer, testing::ValuesIn(LOST_SERVER_CASES), lost_server_name);

// Any request the X server refuses ends the game with one line of its own, not with Xlib's
// five. Here a tool has freed the window's colour map under the game, which the library gives
// back when the game is quit.
class RefusedRequest : public GameInState {};

TEST_F(RefusedRequest, EndsWithOneLineAndStatusOne)
{
  start(IDLE);
  if (HasFatalFailure())
    return;
  XWindowAttributes a;
  ASSERT_TRUE(XGetWindowAttributes(s.dpy, s.win, &a));
  XFreeColormap(s.dpy, a.colormap);
  XSync(s.dpy, False);
  ASSERT_TRUE(click_until_end(s, QUIT_BUTTON.x, QUIT_BUTTON.y, 20)) << "the quit button did not end the game";
  expect_one_line_naming(s.run, std::getenv("DISPLAY"));
}

}  // namespace
