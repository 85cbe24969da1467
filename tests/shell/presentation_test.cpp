// What the window shows between the holds: the frame presents a changed buffer, at most once
// a tick, and a wait shows the latest frame and sleeps between its looks. The clock is the
// simulated timer of the test support, so every run is the same run.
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

constexpr int MS_PER_TICK = 1000 / TICKS_PER_SECOND;

constexpr window_point NOWHERE = {5, 5};

window_point cell(int k)
{
  return {cell_x[k] + tile_size / 2, cell_y[k] + tile_size / 2};
}

bool window_shows_buffer_now()
{
  for (int y = 0; y < buffer->h; y++) {
    if (std::memcmp(screen->line[y], buffer->line[y], 3 * buffer->w) != 0)
      return false;
  }
  return true;
}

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
    {"a cell", cell(5), false},
    {"nothing", NOWHERE, true},
    {"nothing again", NOWHERE, false},
  };
  for (const hover_case &c : cases) {
    next_tick();
    EXPECT_EQ(frame_at(c.where), c.changes ? 1 : 0) << c.what;
    EXPECT_TRUE(window_shows_buffer_now()) << c.what;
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
    EXPECT_TRUE(window_shows_buffer_now()) << c.where;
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
  EXPECT_TRUE(window_shows_buffer_now());
}

TEST_F(FramePresentation, AChangeHeldBackInATickReachesTheWindowInTheNext)
{
  ASSERT_EQ(frame_at(button_centre(ITEM_NEW_GAME)), 1);
  // The same tick: changes wait, whatever the frames do meanwhile.
  EXPECT_EQ(frame_at(button_centre(ITEM_QUIT)), 0);
  EXPECT_FALSE(window_shows_buffer_now());
  EXPECT_EQ(frame_at(NOWHERE), 0);
  EXPECT_EQ(frame_at(button_centre(ITEM_LEVEL_3)), 0);
  next_tick();
  EXPECT_EQ(frame_at(button_centre(ITEM_LEVEL_3)), 1) << "the first frame of the next tick";
  EXPECT_TRUE(window_shows_buffer_now());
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
  EXPECT_TRUE(window_shows_buffer_now());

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
    ASSERT_FALSE(window_shows_buffer_now()) << c.what;
    simulated_timer timer;
    bool shown_while_waiting = false;
    on_rest = [&](int) {
      shown_while_waiting = window_shows_buffer_now();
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

class Waits : public headless_game {
protected:
  void load_art() override { use_plain_assets(); }
};

// A wait that never sleeps never sees the simulated timer move; after a few seconds this
// sets the buttons and runs a clock from another thread, so the test fails instead of hanging.
class unstick {
public:
  explicit unstick(int buttons)
  {
    thread_ = std::thread([this, buttons] {
      auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      while (!done_ && std::chrono::steady_clock::now() < give_up)
        std::this_thread::yield();
      while (!done_) {
        mouse_b = buttons;
        ticks.fetch_add(1);
        std::this_thread::sleep_for(std::chrono::microseconds(50));
      }
    });
  }
  ~unstick()
  {
    done_ = true;
    thread_.join();
  }
private:
  std::thread thread_;
  std::atomic<bool> done_{false};
};

// Each wait looks, and sleeps a millisecond between two looks, until its condition holds.
TEST_F(Waits, EachSleepsBetweenLooksAndEndsAtTheFirstLookThatFindsItsCondition)
{
  struct wait_case {
    const char *what;
    void (*wait)();
    int buttons;          // at the start
    int buttons_then;     // from the given rest on
    int rests;            // the rest at which the condition comes true
  };
  const wait_case cases[] = {
    {"press", wait_for_press, 0, 4, 3},
    {"release", wait_for_release, 3, 0, 5},
    {"press, already down", wait_for_press, 1, 1, 0},
    {"release, already up", wait_for_release, 0, 0, 0},
  };
  for (const wait_case &c : cases) {
    simulated_timer timer;
    mouse_b = c.buttons;
    on_rest = [&](int n) {
      if (n == c.rests)
        mouse_b = c.buttons_then;
    };
    unstick guard(c.buttons_then);
    c.wait();
    EXPECT_EQ(timer.rests(), c.rests) << c.what;
    EXPECT_EQ(timer.elapsed_ms(), c.rests) << c.what << ": each sleep is a millisecond";
  }
  // The clock's wait: the simulated timer ticks once every 5 ms.
  for (int count : {0, 1, 3}) {
    simulated_timer timer;
    ticks = 0;
    unstick guard(0);
    wait_for_ticks(count);
    EXPECT_EQ(timer.rests(), count * MS_PER_TICK) << "ticks " << count;
  }
}

class InstructionsPace : public headless_game {
protected:
  void load_art() override { use_plain_assets(); }
};

TEST_F(InstructionsPace, TheInstructionsOpenAndCloseAtTheClocksPace)
{
  simulated_timer timer;
  on_rest = [](int n) {
    if (n == 1)
      mouse_b = 0;
  };
  set_mouse(button_centre(ITEM_INSTRUCTIONS), 1);
  int start = uptime_ticks.load();
  unstick guard(0);
  show_instructions();
  EXPECT_EQ(uptime_ticks.load() - start, OPEN_STEPS + 3 * CLOSE_STEPS);
}

// A whole game, frame by frame, on the simulated clock: the deal, hovers over every button and
// cell, a click on a stuck tile, four slides and the completion, the pulse, the instructions
// held and released, a new game, a level change and a slide on it, and the quit button.
class ScriptedGame : public headless_game {
protected:
  void SetUp() override
  {
    headless_game::SetUp();
    before_ = create_bitmap(buffer->w, buffer->h);
    timer_ = new simulated_timer;
    on_rest = [this](int) { at_rest(); };
  }
  void TearDown() override
  {
    delete timer_;
    destroy_bitmap(before_);
    headless_game::TearDown();
  }

  // One frame, and what the window shows after it.
  void frame(window_point p, int buttons = 0, frame_result expected = FRAME_GOES_ON)
  {
    std::string step = what_ + ", frame " + std::to_string(++frames_);
    bool window_was_current = window_shows_buffer_now();
    blit(buffer, before_, 0, 0, 0, 0, buffer->w, buffer->h);
    int presented = presentations;
    set_mouse(p, buttons);
    ASSERT_EQ(run_frame(), expected) << step;
    set_mouse(p, 0);
    if (expected != FRAME_GOES_ON)
      return;
    bool changed = first_row_difference(buffer, before_) >= 0;
    if (!changed && window_was_current && !window_may_have_differed_) {
      EXPECT_EQ(presentations, presented) << step << ": nothing changed, yet it presented";
    }
    window_may_have_differed_ = false;
    // A frame with no animation presents once at most, and frames so once a tick at most.
    if (presentations - presented == 1) {
      EXPECT_NE(uptime_ticks.load(), last_tick_presented_) << step << ": a second presentation in one tick";
      last_tick_presented_ = uptime_ticks.load();
    }
    if (window_shows_buffer_now()) {
      lag_since_ms_ = -1;
    } else {
      if (lag_since_ms_ < 0)
        lag_since_ms_ = timer_->elapsed_ms();
      EXPECT_LE(timer_->elapsed_ms() - lag_since_ms_, MS_PER_TICK)
          << step << ": the window lags the buffer from row " << first_row_difference(buffer, screen);
    }
  }

  void hover(const std::string &what, window_point p, int frames)
  {
    what_ = what;
    for (int i = 0; i < frames; i++)
      frame(p);
  }

  // The left button down at p for one frame; a wait in it sees the button go up after
  // `rests` of its sleeps.
  void click(const std::string &what, window_point p, int rests, frame_result expected = FRAME_GOES_ON)
  {
    what_ = what;
    release_after_ = rests;
    frame(p, 1, expected);
    release_after_ = 0;
  }

  void new_board()
  {
    setup_level();
    shuffle_board();
    draw_new_board();
    window_may_have_differed_ = true;
  }

  // A rest inside a wait for the button (the frame's own rest comes after the release).
  void at_rest()
  {
    if (mouse_b == 0)
      return;
    if (waits_show_window_) {
      EXPECT_TRUE(window_shows_buffer_now()) << what_ << ": the game waits with the window behind";
    }
    if (--release_after_ <= 0)
      mouse_b = 0;
  }

  static int first_row_difference(BITMAP *a, BITMAP *b)
  {
    for (int y = 0; y < a->h; y++) {
      if (std::memcmp(a->line[y], b->line[y], 3 * a->w) != 0)
        return y;
    }
    return -1;
  }

  simulated_timer *timer_ = nullptr;
  BITMAP *before_ = nullptr;
  std::string what_;
  int frames_ = 0;
  long lag_since_ms_ = -1;            // the end of the first frame that left the window behind
  int last_tick_presented_ = -1;      // the tick of the latest frame that presented alone
  bool window_may_have_differed_ = false;
  bool waits_show_window_ = true;     // not while the instructions show
  int release_after_ = 0;
};

TEST_F(ScriptedGame, TheWindowKeepsUpWithTheBufferAndIdleFramesPresentNothing)
{
  start_game(1, NEARLY_SOLVED.data());
  window_may_have_differed_ = true;
  hover("the dealt board", NOWHERE, 10);
  const int ITEMS[] = {ITEM_LEVEL_1, ITEM_LEVEL_2, ITEM_LEVEL_3, ITEM_NEW_GAME, ITEM_INSTRUCTIONS, ITEM_QUIT};
  for (int item : ITEMS) {
    hover("button " + std::to_string(item), button_centre(item), 7);
    hover("nothing after button " + std::to_string(item), NOWHERE, 7);
  }
  // A change in every frame, faster than the ticks.
  for (int item : ITEMS) {
    hover("a glance at button " + std::to_string(item), button_centre(item), 1);
    hover("a glance at nothing", NOWHERE, 1);
  }
  for (int k = 1; k <= cell_count; k++)
    hover("cell " + std::to_string(k), cell(k), 2);
  hover("a glance at quit", button_centre(ITEM_QUIT), 1);
  hover("a glance at nothing", NOWHERE, 1);
  click("the stuck tile", cell(STUCK_CELL), 5);
  EXPECT_EQ(moves, 0);
  for (int k : SOLVING_CLICKS) {
    click("a slide from cell " + std::to_string(k), cell(k), 3);
    hover("after the slide from cell " + std::to_string(k), cell(k), 3);
  }
  EXPECT_EQ(moves, 4);
  EXPECT_EQ(solved, 1);
  hover("the pulse", NOWHERE, 20);

  hover("the instructions entry", button_centre(ITEM_INSTRUCTIONS), 3);
  waits_show_window_ = false;
  window_may_have_differed_ = true;
  click("the instructions, held", button_centre(ITEM_INSTRUCTIONS), 800);
  waits_show_window_ = true;
  hover("after the instructions", NOWHERE, 10);

  click("new game", button_centre(ITEM_NEW_GAME), 0, FRAME_NEW_GAME);
  new_board();
  hover("the second board", NOWHERE, 10);
  click("level 2", button_centre(ITEM_LEVEL_2), 0, FRAME_NEW_GAME);
  new_board();
  ASSERT_EQ(cell_count, 16);
  hover("the level 2 board", NOWHERE, 10);
  // The shuffle never moves the empty cell, so the tile left of it can always slide.
  click("a level 2 slide", cell(15), 3);
  EXPECT_EQ(moves, 1);
  hover("after the level 2 slide", NOWHERE, 10);
  click("quit", button_centre(ITEM_QUIT), 0, FRAME_SHUT_DOWN);
}

}  // namespace
