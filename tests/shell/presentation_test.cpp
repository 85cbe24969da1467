// What the window shows between the holds: the frame presents a changed buffer, at most once
// a tick, whatever drew the change, and every frame after an animation or a hold presents;
// a wait shows the latest frame first. The clock is the simulated timer of the test support,
// so every run is the same run.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "puzzle/board.h"
#include "puzzle/hit_regions.h"
#include "puzzle/level.h"
#include "puzzle/slides.h"
#include "screens/board_screen.h"
#include "screens/completion.h"
#include "screens/instructions.h"
#include "shell/input.h"
#include "shell/main_loop.h"
#include "shell/presentation.h"
#include "shell/clock.h"
#include "shell/holds.h"
#include "shell/resources.h"
#include "shell/startup.h"
#include "support/boards.h"
#include "support/headless.h"
#include "support/presentation_counts.h"

namespace {


class FramePresentation : public headless_game {
protected:
  void SetUp() override
  {
    headless_game::SetUp();
    start_game(1, NEARLY_SOLVED.data());
    frame_at(NOWHERE);
    next_tick();
    presentations = 0;
  }

  void next_tick() { uptime_ticks.fetch_add(1); }

  // One frame with the pointer at p and the given buttons; the presentations it made.
  int frame_at(window_point p, int buttons = 0)
  {
    int before = presentations;
    set_mouse(p, buttons);
    EXPECT_EQ(run_frame(), FRAME_GOES_ON);
    return presentations - before;
  }
};

TEST_F(FramePresentation, AFramePresentsWhenItChangedTheBufferAndOnlyThen)
{
  // Highlights stay until the pointer rests over nothing, so some moves change nothing.
  struct hover_case {
    const char *what;
    window_point where;
    bool changes;
  };
  const hover_case cases[] = {
    {"nothing, settled", NOWHERE, false},
    {"new game", button_centre(ITEM_NEW_GAME), true},
    {"new game again", button_centre(ITEM_NEW_GAME), false},
    {"instructions", button_centre(ITEM_INSTRUCTIONS), true},
    {"quit", button_centre(ITEM_QUIT), true},
    {"level 2", button_centre(ITEM_LEVEL_2), true},
    {"level 2 again", button_centre(ITEM_LEVEL_2), false},
    {"level 3", button_centre(ITEM_LEVEL_3), true},
    {"level 1, the level in play", button_centre(ITEM_LEVEL_1), true},
    {"a cell", cell_centre(5), false},
    {"nothing", NOWHERE, true},
    {"nothing again", NOWHERE, false},
  };
  for (const hover_case &c : cases) {
    next_tick();
    EXPECT_EQ(frame_at(c.where), c.changes ? 1 : 0) << c.what;
    EXPECT_TRUE(screen_shows_buffer()) << c.what;
  }
}

// The frame compares the whole buffer, so a drawing that nothing else knows of reaches the
// window too: here one made during the frame's rest, where no routine of the game draws.
TEST_F(FramePresentation, WhateverAFrameDrawsReachesTheWindow)
{
  struct drawing_case {
    const char *where;
    int x1, y1, x2, y2;
  };
  const drawing_case cases[] = {
    {"right of the progress bar", 470, 2, 479, 10},
    {"on the board", 300, 200, 310, 210},
    {"one pixel in the bottom right corner", 479, 359, 479, 359},
  };
  for (const drawing_case &c : cases) {
    next_tick();
    simulated_timer timer;
    on_rest = [&c](int) { rectfill(buffer, c.x1, c.y1, c.x2, c.y2, makecol(250, 10, 200)); };
    EXPECT_EQ(frame_at(NOWHERE), 1) << c.where;
    on_rest = nullptr;
    EXPECT_TRUE(screen_shows_buffer()) << c.where;
  }
}

// A solved board's frame steps the pulse through two short holds and ends with its own
// presentation, whatever the tick: that sets the pulse's pace.
TEST_F(FramePresentation, EveryFrameThatStepsThePulseEndsWithItsPresentation)
{
  start_game(1, solved_board(1).data());
  ASSERT_EQ(frame_at(NOWHERE), COMPLETION_PRESENTATIONS + PULSE_STEP_PRESENTATIONS + FRAME_PRESENTATIONS);
  for (int f = 0; f < 5; f++)
    EXPECT_EQ(frame_at(NOWHERE), PULSE_STEP_PRESENTATIONS + FRAME_PRESENTATIONS) << "frame " << f;
  EXPECT_TRUE(screen_shows_buffer());
}

TEST_F(FramePresentation, AChangeHeldBackInATickReachesTheWindowInTheNext)
{
  ASSERT_EQ(frame_at(button_centre(ITEM_NEW_GAME)), 1);
  // The same tick: changes wait, whatever the frames do meanwhile.
  EXPECT_EQ(frame_at(button_centre(ITEM_QUIT)), 0);
  EXPECT_FALSE(screen_shows_buffer());
  EXPECT_EQ(frame_at(NOWHERE), 0);
  EXPECT_EQ(frame_at(button_centre(ITEM_LEVEL_3)), 0);
  next_tick();
  EXPECT_EQ(frame_at(button_centre(ITEM_LEVEL_3)), 1) << "the first frame of the next tick";
  EXPECT_TRUE(screen_shows_buffer());
  // Undone within the tick: the window already shows what the buffer holds again.
  EXPECT_EQ(frame_at(NOWHERE), 0);
  EXPECT_EQ(frame_at(button_centre(ITEM_LEVEL_3)), 0);
  next_tick();
  EXPECT_EQ(frame_at(button_centre(ITEM_LEVEL_3)), 0);
}

TEST_F(FramePresentation, TheWindowIsPresentedAfterANewBoardAndAfterTheInstructions)
{
  frame_at(button_centre(ITEM_INSTRUCTIONS));
  next_tick();
  ASSERT_EQ(frame_at(button_centre(ITEM_INSTRUCTIONS)), 0) << "the highlight is on show already";
  // The instructions draw on the window: the frame that goes on presents although the
  // buffer holds what it held before.
  simulated_timer timer;
  on_rest = [](int n) {
    if (n == 1000)
      mouse_b = 0;
  };
  EXPECT_EQ(frame_at(button_centre(ITEM_INSTRUCTIONS), 1), 1);
  EXPECT_TRUE(screen_shows_buffer());

  next_tick();
  start_game(1, NEARLY_SOLVED.data());
  presentations = 0;
  EXPECT_EQ(frame_at(button_centre(ITEM_INSTRUCTIONS)), 1) << "the first frame of a new game";
}

TEST_F(FramePresentation, AWaitForTheButtonFirstShowsAChangeHeldBack)
{
  struct wait_case {
    const char *what;
    void (*wait)();
    int buttons_before, buttons_after;
  };
  const wait_case cases[] = {
    {"release", wait_for_release, 1, 0},
    {"press", wait_for_press, 0, 1},
  };
  for (const wait_case &c : cases) {
    next_tick();
    frame_at(button_centre(ITEM_NEW_GAME));
    frame_at(NOWHERE);  // held back
    ASSERT_FALSE(screen_shows_buffer()) << c.what;
    simulated_timer timer;
    bool shown_while_waiting = false;
    on_rest = [&](int) {
      shown_while_waiting = screen_shows_buffer();
      mouse_b = c.buttons_after;
    };
    mouse_b = c.buttons_before;
    c.wait();
    EXPECT_EQ(timer.rests(), 1) << c.what;
    EXPECT_TRUE(shown_while_waiting) << c.what;
  }
  // A wait that has nothing to wait for presents nothing.
  next_tick();
  frame_at(button_centre(ITEM_NEW_GAME));
  frame_at(NOWHERE);
  int before = presentations;
  mouse_b = 0;
  wait_for_release();
  EXPECT_EQ(presentations, before);
}

}  // namespace
