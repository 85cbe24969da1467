// One game brought into a state in which something from outside then meets it: idle, dealing,
// with a tile or the instructions held under the left button, or talking to its X server
// through a proxy that the test can stall. Shared by the interruption and desktop cases.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game_session.h"
#include "screen_model.h"
#include "x_server.h"

enum game_state { STARTING, IDLE, DEALING, TILE_HELD, INSTRUCTIONS_HELD, DISPLAY_STALLED };
inline const char *const STATE_NAMES[] = {"starting",          "idle",           "dealing", "tile_held",
                                          "instructions_held", "display_stalled"};

inline std::string state_name(const testing::TestParamInfo<game_state> &info)
{
  return STATE_NAMES[info.param];
}

// A game and a window manager of the test's own, both ended after it.
class SessionAndManager : public testing::Test {
protected:
  void TearDown() override
  {
    end_session(s);
    stop_window_manager(wm);
  }
  game_session s;
  window_manager wm;
};

// A cell beside the empty last cell of a freshly dealt level-1 board: its tile always slides.
constexpr int MOVABLE_CELL = 8;

class GameInState : public testing::Test {
protected:
  void TearDown() override
  {
    release_held();
    end_session(s);
    stop_x_proxy(proxy);
  }

  // Starts the game; unless it is to be caught starting, waits until its first board is dealt.
  // A game whose display is to stall talks to the X server through the proxy; the test's own
  // connection goes straight to the server, so it still sees the window.
  void start(game_state state)
  {
    std::string why;
    std::vector<std::string> environment;
    if (state == DISPLAY_STALLED) {
      ASSERT_TRUE(start_x_proxy(proxy, std::getenv("DISPLAY"), why)) << why;
      environment.push_back("DISPLAY=" + proxy.display);
    }
    ASSERT_TRUE(start_session(s, SOUND_TO_FILE, why, environment)) << why;
    if (state == STARTING)
      return;
    screenshot shot;
    auto ready = [](const screenshot &sh) { return frames_running(sh) && dealt_board(sh, 1); };
    ASSERT_TRUE(wait_for_screen(s, ready, 60, shot)) << "no board came; " << keep_screenshot(shot, "no-board");
    ASSERT_TRUE(sync_pointer(s)) << "the game does not follow the pointer";
  }

  // Brings the running game into the state. A button pressed for it stays down until the test
  // lets it go or is over, so the game is still waiting for its release when it is interrupted.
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
      ASSERT_TRUE(wait_for_screen(
          s, [](const screenshot &sh) { return !frames_running(sh); }, 30, shot))
          << "the level button started no deal; " << keep_screenshot(shot, "no-deal");
      break;
    case TILE_HELD: {
      move_pointer(s.dpy, cell_centre_x(1, MOVABLE_CELL), cell_centre_y(1, MOVABLE_CELL));
      sleep_s(0.2);
      hold_left();
      auto slid = [](const screenshot &sh) { return read_board(sh, 1)[MOVABLE_CELL - 1] == 0; };
      ASSERT_TRUE(wait_for_screen(s, slid, 30, shot))
          << "the tile did not slide; " << keep_screenshot(shot, "no-slide");
      break;
    }
    case INSTRUCTIONS_HELD:
      move_pointer(s.dpy, INSTRUCTIONS_BUTTON.x, INSTRUCTIONS_BUTTON.y);
      sleep_s(0.2);
      hold_left();
      ASSERT_TRUE(wait_for_screen(s, instructions_open, 30, shot))
          << "the instructions did not open; " << keep_screenshot(shot, "no-instructions");
      break;
    case DISPLAY_STALLED:
      // The game's input thread asks the server for a reply many times a second, so it is held
      // up within moments, and the main thread at its next drawing call.
      stall_x_proxy(proxy);
      sleep_s(0.5);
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
    if (held && s.dpy)
      release_button(s.dpy, 1);
    held = false;
  }

  game_session s;
  bool held = false;
  x_proxy proxy;
};

// How the game ends when it cannot go on with its display: status 1 and one line of its own
// that names the display, and says why where the case knows.
inline void expect_one_line_naming(const game_run &run, const std::string &display, const std::string &why = "")
{
  EXPECT_EQ(1, run.status) << game_said(run);
  std::vector<std::string> said = game_messages(run);
  ASSERT_EQ(1u, said.size()) << "expected one line" << game_said(run);
  EXPECT_EQ(0u, said[0].rfind("ukladanka: ", 0)) << "not the game's own line: " << said[0];
  EXPECT_NE(std::string::npos, said[0].find(display)) << said[0];
  EXPECT_NE(std::string::npos, said[0].find(why)) << said[0];
}
