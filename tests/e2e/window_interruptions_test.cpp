// The game's window met from outside while the game is busy: another program destroys it,
// before or after the player asked to quit; the close button is clicked while a mouse button
// is held; a connection of the game's other than the window's is cut. Each case is one game
// brought into a state and then interrupted there.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game_in_state.h"

namespace {

// Another program destroys the game's window (xdotool windowclose, a tool gone wrong): the
// game cannot go on without it and ends as for a lost display, at once, even at rest when it
// sends the window nothing.
class DestroyedWindow : public GameInState, public testing::WithParamInterface<game_state> {};

TEST_P(DestroyedWindow, EndsWithOneLineAndStatusOne)
{
  start(GetParam());
  if (HasFatalFailure())
    return;
  reach(GetParam());
  if (HasFatalFailure())
    return;
  std::vector<int> segments = shared_memory_of(s.run.pid);
  double destroyed = now_s();
  XDestroyWindow(s.dpy, s.win);
  XSync(s.dpy, False);
  bool ended = wait_for_end(s.run, 20);
  std::printf("window destroyed while %s: %s %d after %.2f s\n", STATE_NAMES[GetParam()],
              ended ? "status" : "still running after 20 s,", s.run.status, now_s() - destroyed);
  ASSERT_TRUE(ended) << "the game ran on without its window";
  expect_one_line_naming(s.run, std::getenv("DISPLAY"));
  // The game ends without its clean-up; its image's shared memory goes with it all the same.
  // (An earlier build left it on the machine, 0.7 MB each time.)
  EXPECT_FALSE(segments.empty()) << "the game drew through no shared memory";
  // The X server lets go of it once it has seen the game's connection close, which may be a
  // moment after the game ended.
  for (int id : segments) {
    double until = now_s() + 5;
    while (shared_memory_exists(id) && now_s() < until)
      sleep_s(0.05);
    EXPECT_FALSE(shared_memory_exists(id)) << "shared-memory segment " << id << " is left behind";
  }
}

INSTANTIATE_TEST_SUITE_P(Each, DestroyedWindow, testing::Values(IDLE, TILE_HELD, INSTRUCTIONS_HELD), state_name);

// The player asks the game to quit (the session's SIGTERM, "Koniec", the window's close button
// while a tile is held, so that the request waits for the release) and another program destroys
// its window a moment later, while the game is on its way out: the game ends as the player
// asked, with status 0 and nothing said. (An earlier build took the window's loss for a fault:
// status 1 and a line about a refused request or a destroyed window, most times.)
enum quit_way { SIGNAL_FIRST, QUIT_BUTTON_FIRST, CLOSE_BUTTON_WHILE_HELD };
struct quit_case {
  const char *name;
  quit_way way;
};

// Milliseconds from the quit to the window's destruction, within the few that the game takes
// to close: the signal reaches it at once, and the press reaches the X server before the
// destruction, so the game meets the press first in its stream of events.
constexpr int DESTROY_DELAYS_MS[] = {1, 2, 3, 4, 6};

class DestroyedWhileQuitting : public GameInState, public testing::WithParamInterface<quit_case> {};

TEST_P(DestroyedWhileQuitting, EndsWithStatusZeroAndNothingSaid)
{
  for (int delay_ms : DESTROY_DELAYS_MS) {
    SCOPED_TRACE("window destroyed " + std::to_string(delay_ms) + " ms after the quit");
    game_state state = GetParam().way == CLOSE_BUTTON_WHILE_HELD ? TILE_HELD : IDLE;
    start(state);
    if (HasFatalFailure())
      return;
    reach(state);
    if (HasFatalFailure())
      return;
    if (GetParam().way == SIGNAL_FIRST) {
      kill(s.run.pid, SIGTERM);
    } else if (GetParam().way == CLOSE_BUTTON_WHILE_HELD) {
      send_close_request(s.dpy, s.win);
      XSync(s.dpy, False);
    } else {
      move_pointer(s.dpy, QUIT_BUTTON.x, QUIT_BUTTON.y);
      sleep_s(0.2);
      hold_left();
    }
    sleep_s(delay_ms / 1000.0);
    XDestroyWindow(s.dpy, s.win);
    XSync(s.dpy, False);
    bool ended = wait_for_end(s.run, 20);
    release_held();
    std::printf("%s, then the window destroyed %d ms later: status %d\n", GetParam().name, delay_ms, s.run.status);
    ASSERT_TRUE(ended) << "the game ran on after the quit";
    EXPECT_EQ(0, s.run.status) << game_said(s.run);
    EXPECT_TRUE(game_messages(s.run).empty()) << game_said(s.run);
    end_session(s);
  }
}

const quit_case QUIT_CASES[] = {
    {"signal", SIGNAL_FIRST}, {"quit_button", QUIT_BUTTON_FIRST}, {"close_button_while_held", CLOSE_BUTTON_WHILE_HELD}};
INSTANTIATE_TEST_SUITE_P(Each, DestroyedWhileQuitting, testing::ValuesIn(QUIT_CASES),
                         [](const testing::TestParamInfo<quit_case> &info) { return info.param.name; });

// The window's close button while a mouse button is held: the click waits for the frame's
// command step, which comes once the button is let go (the instructions close first), and
// then ends the game with status 0. (An earlier build ended the game at once, inside the
// wait; the game reads the close request only at that step.)
class CloseWhileHeld : public GameInState, public testing::WithParamInterface<game_state> {};

TEST_P(CloseWhileHeld, EndsTheGameOnceTheButtonIsLetGo)
{
  start(GetParam());
  if (HasFatalFailure())
    return;
  reach(GetParam());
  if (HasFatalFailure())
    return;
  send_close_request(s.dpy, s.win);
  XFlush(s.dpy);
  sleep_s(1.0);
  ASSERT_TRUE(game_alive(s.run)) << "the close request did not wait for the button" << game_said(s.run);
  release_held();
  ASSERT_TRUE(wait_for_end(s.run, 20)) << "the close request was lost";
  EXPECT_EQ(0, s.run.status) << game_said(s.run);
}

INSTANTIATE_TEST_SUITE_P(Each, CloseWhileHeld, testing::Values(TILE_HELD, INSTRUCTIONS_HELD), state_name);

// A client message that carries the number of WM_DELETE_WINDOW first but is no close request:
// another protocol's type, or the close request's type in words of another size. The game
// plays on, and the real close request ends it with status 0. (An earlier build, and the
// library on its own, took each of them for the close button.)
struct other_message {
  const char *name, *type;
  int format;
};
constexpr other_message OTHER_MESSAGES[] = {
    {"other_type", "_NET_WM_STATE", 32}, {"bytes", "WM_PROTOCOLS", 8}, {"shorts", "WM_PROTOCOLS", 16}};

class OtherClientMessage : public GameInState, public testing::WithParamInterface<other_message> {};

TEST_P(OtherClientMessage, IsNoCloseRequest)
{
  start(IDLE);
  if (HasFatalFailure())
    return;
  long delete_window = static_cast<long>(XInternAtom(s.dpy, "WM_DELETE_WINDOW", False));
  send_client_message(s.dpy, s.win, s.win, GetParam().type, delete_window, NoEventMask, GetParam().format);
  screenshot shot;
  sleep_s(1.0);
  ASSERT_TRUE(game_alive(s.run)) << "the message closed the game" << game_said(s.run);
  ASSERT_TRUE(wait_for_screen(s, frames_running, 20, shot)) << keep_screenshot(shot, "other-message");
  ASSERT_TRUE(close_until_end(s, 20)) << "the close request did not end the game";
  EXPECT_EQ(0, s.run.status) << game_said(s.run);
}

INSTANTIATE_TEST_SUITE_P(Each, OtherClientMessage, testing::ValuesIn(OTHER_MESSAGES),
                         [](const testing::TestParamInfo<other_message> &info) { return info.param.name; });

// Another program cuts a connection of the game's to the X server (xkill on one of its
// resources, a tool gone wrong) other than the one its window belongs to: the window and the
// display are fine, and the game plays on. Every connection of the game's process but the
// window's is killed. (An earlier build kept a second connection to watch its window, and
// ended with status 1 when that one was cut.)
class ConnectionsCut : public GameInState {};

TEST_F(ConnectionsCut, AllButTheWindowsTheGamePlaysOn)
{
  start(IDLE);
  if (HasFatalFailure())
    return;
  std::vector<x_client> connections = game_connections(s);
  auto owns_window = [this](const x_client &c) { return c.owns(s.win); };
  ASSERT_EQ(1, std::count_if(connections.begin(), connections.end(), owns_window))
      << "of the " << connections.size() << " connections of the game's, not one owns its window";
  for (const x_client &c : connections) {
    if (!owns_window(c))
      XKillClient(s.dpy, c.base);
  }
  XSync(s.dpy, False);
  std::printf("connections of the game's cut: %zu of %zu\n", connections.size() - 1, connections.size());
  screenshot shot;
  click_at(s.dpy, cell_centre_x(1, MOVABLE_CELL), cell_centre_y(1, MOVABLE_CELL));
  auto slid = [](const screenshot &sh) { return read_board(sh, 1)[MOVABLE_CELL - 1] == 0; };
  ASSERT_TRUE(wait_for_screen(s, slid, 20, shot))
      << "the click slid no tile; " << keep_screenshot(shot, "cut-no-slide") << game_said(s.run);
  ASSERT_TRUE(escape_until_end(s, 30)) << "Escape did not end the game";
  EXPECT_EQ(0, s.run.status) << game_said(s.run);
  EXPECT_TRUE(game_messages(s.run).empty()) << game_said(s.run);
}

}  // namespace
