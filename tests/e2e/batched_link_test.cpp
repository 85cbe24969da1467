// The game over a link that hands the X server's data to it in batches, as a remote or slow
// link or a proxy between game and server does: what the server sent after answering a
// question of the game's reaches the game in the same read as the answer.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "game_session.h"
#include "x_server.h"

namespace {

// A batch every 10 ms: the game's input thread looks every 10 ms too.
constexpr double BATCH_S = 0.010;

class BatchedLink : public testing::Test {
protected:
  void TearDown() override
  {
    if (held)
      release_button(s.dpy, 1);
    end_session(s);
    stop_x_proxy(proxy);
  }

  // The game talks to the server through the proxy; the test's own connection, and with it
  // the player's input, goes straight to the server. The proxy's display is a local one, so
  // the game draws through shared memory as it does on its own machine.
  void start()
  {
    std::string why;
    ASSERT_TRUE(start_batching_proxy(proxy, std::getenv("DISPLAY"), BATCH_S, why)) << why;
    ASSERT_TRUE(start_session(s, SOUND_TO_FILE, why, {"DISPLAY=" + proxy.display})) << why;
    screenshot shot;
    auto ready = [](const screenshot &sh) { return frames_running(sh) && dealt_board(sh, 1); };
    ASSERT_TRUE(wait_for_screen(s, ready, 60, shot)) << "no board came; " << keep_screenshot(shot, "no-board");
    ASSERT_FALSE(shared_memory_of(s.run.pid).empty()) << "the game draws through no shared memory over the proxy";
    ASSERT_TRUE(sync_pointer(s)) << "the game does not follow the pointer";
  }

  game_session s;
  x_proxy proxy;
  bool held = false;
};

// How long the quick click is held, in milliseconds, one round each: spread over the time the
// game takes to read its press and ask the server for the buttons, so that in some rounds the
// server answers between the click's release and the second press.
constexpr double CLICK_MS[] = {5, 6, 7, 8, 9, 10, 11, 12, 7.5, 9.5};
constexpr double SECOND_PRESS_AFTER_MS = 4;
// The panel opens in about 0.6 s; a release the game took for one would close it at once.
constexpr double HELD_OPEN_S = 0.2;

// A quick click on "Instrukcja", then a second press a few milliseconds after its release,
// held: the panel opens and stays open while the button is down, and closes once it is let
// go. (An earlier build's window watch compared the buttons with an answer the server gave
// before the second press, which came in the same read as the answer, and let the held button
// go: the panel closed while held in about a quarter of the rounds.)
TEST_F(BatchedLink, APressHeldAfterAQuickClickKeepsTheInstructionsOpen)
{
  start();
  if (HasFatalFailure())
    return;
  move_pointer(s.dpy, INSTRUCTIONS_BUTTON.x, INSTRUCTIONS_BUTTON.y);
  sleep_s(0.2);
  std::string closed_while_held;
  screenshot shot;
  for (double click_ms : CLICK_MS) {
    press_button(s.dpy, 1);
    sleep_s(click_ms / 1000);
    release_button(s.dpy, 1);
    sleep_s(SECOND_PRESS_AFTER_MS / 1000);
    press_button(s.dpy, 1);
    held = true;
    bool opened = wait_for_screen(s, instructions_open, 5, shot);
    sleep_s(HELD_OPEN_S);
    bool stayed = opened && instructions_open(grab(s.dpy, s.win));
    release_button(s.dpy, 1);
    held = false;
    if (!stayed) {
      char text[16];
      std::snprintf(text, sizeof text, " %g", click_ms);
      closed_while_held += text;
    }
    auto back = [](const screenshot &sh) { return frames_running(sh) && instructions_closed(sh); };
    ASSERT_TRUE(wait_for_screen(s, back, 10, shot))
        << "after a click of " << click_ms << " ms the panel stayed open once the button was let go; "
        << keep_screenshot(shot, "still-open");
  }
  EXPECT_TRUE(closed_while_held.empty())
      << "the panel did not stay open while the second press was held, after clicks of (ms):" << closed_while_held;
}

}  // namespace
