// Presses too short for a frame's look at the live state: a tap between two frames reaches
// the next snapshot once, and an Escape tapped during an animation ends the game.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "puzzle/board.h"
#include "puzzle/hit_regions.h"
#include "puzzle/level.h"
#include "puzzle/slides.h"
#include "shell/input.h"
#include "shell/main_loop.h"
#include "shell/clock.h"
#include "shell/holds.h"
#include "shell/resources.h"
#include "shell/startup.h"
#include "support/headless.h"
#include "support/presentation_counts.h"

namespace {

// One step of what happens between and at frames.
struct mouse_step {
  enum { LIBRARY, LIVE_ONLY, LATE_LATCH, SNAPSHOT } kind;
  int x, y, b;  // the state set (LIBRARY, LIVE_ONLY) or the snapshot expected (SNAPSHOT)
};

struct tap_case {
  const char *name;
  std::vector<mouse_step> steps;
};

class Snapshot : public headless_game {
protected:
  void load_art() override { use_plain_assets(); }
};

TEST_F(Snapshot, TapsShowOnceWhereTheyWereMade)
{
  using s = mouse_step;
  const tap_case cases[] = {
    {"a tap between two frames",
     {{s::LIBRARY, 50, 60, 1}, {s::LIBRARY, 50, 60, 0}, {s::SNAPSHOT, 50, 60, 1}, {s::SNAPSHOT, 50, 60, 0}}},
    {"a tap, then the pointer moves on",
     {{s::LIBRARY, 50, 60, 1}, {s::LIBRARY, 50, 60, 0}, {s::LIBRARY, 90, 95, 0}, {s::SNAPSHOT, 50, 60, 1},
      {s::SNAPSHOT, 90, 95, 0}}},
    {"a press still held is the live state",
     {{s::LIBRARY, 50, 60, 1}, {s::SNAPSHOT, 50, 60, 1}, {s::LIBRARY, 50, 60, 0}, {s::SNAPSHOT, 50, 60, 0},
      {s::SNAPSHOT, 50, 60, 0}}},
    {"a right-button tap keeps its button",
     {{s::LIBRARY, 50, 60, 2}, {s::LIBRARY, 50, 60, 0}, {s::SNAPSHOT, 50, 60, 2}, {s::SNAPSHOT, 50, 60, 0}}},
    {"a left tap while the right button is held shows both",
     {{s::LIBRARY, 50, 60, 2}, {s::SNAPSHOT, 50, 60, 2}, {s::LIBRARY, 50, 60, 3}, {s::LIBRARY, 50, 60, 2},
      {s::SNAPSHOT, 50, 60, 3}, {s::SNAPSHOT, 50, 60, 2}}},
    {"of two taps the later one shows",
     {{s::LIBRARY, 50, 60, 1}, {s::LIBRARY, 50, 60, 0}, {s::LIBRARY, 70, 80, 1}, {s::LIBRARY, 70, 80, 0},
      {s::SNAPSHOT, 70, 80, 1}, {s::SNAPSHOT, 70, 80, 0}}},
    // The library stores mouse_b a moment before it latches the press: a frame that saw the
    // press live has acted on it, and its latch must not bring it back as a tap.
    {"a press seen live before its latch",
     {{s::LIVE_ONLY, 50, 60, 1}, {s::SNAPSHOT, 50, 60, 1}, {s::LATE_LATCH, 0, 0, 0}, {s::LIBRARY, 50, 60, 0},
      {s::SNAPSHOT, 50, 60, 0}, {s::SNAPSHOT, 50, 60, 0}}},
    {"a tap after a press seen live before its latch",
     {{s::LIVE_ONLY, 50, 60, 1}, {s::SNAPSHOT, 50, 60, 1}, {s::LATE_LATCH, 0, 0, 0}, {s::LIBRARY, 50, 60, 0},
      {s::LIBRARY, 50, 60, 1}, {s::LIBRARY, 50, 60, 0}, {s::SNAPSHOT, 50, 60, 1}, {s::SNAPSHOT, 50, 60, 0}}},
  };
  for (const tap_case &c : cases) {
    SCOPED_TRACE(c.name);
    set_mouse(0, 0, 0);
    read_mouse();
    read_mouse();
    int frame = 0;
    for (const mouse_step &st : c.steps) {
      switch (st.kind) {
      case s::LIBRARY: library_mouse(st.x, st.y, st.b); break;
      case s::LIVE_ONLY: set_mouse(st.x, st.y, st.b); break;
      case s::LATE_LATCH: on_mouse_event(MOUSE_FLAG_LEFT_DOWN); break;
      case s::SNAPSHOT:
        read_mouse();
        frame++;
        EXPECT_EQ(last_mouse_x, st.x) << "frame " << frame;
        EXPECT_EQ(last_mouse_y, st.y) << "frame " << frame;
        EXPECT_EQ(last_mouse_b, st.b) << "frame " << frame;
        break;
      }
    }
  }
}

// The committed art: the slide rule needs the empty colour that it shows in the last cell.
class TappedGame : public game_in_play {
protected:
  void tap(int x, int y)
  {
    library_mouse(x, y, 1);
    library_mouse(x, y, 0);
  }
};

// Cell 8 holds tile 8 beside the empty cell 9: a tap slides it once, and only once.
TEST_F(TappedGame, TapOnATileSlidesItOnce)
{
  tap(cell_x[8] + 50, cell_y[8] + 50);
  EXPECT_EQ(run_frame(), FRAME_GOES_ON);
  EXPECT_EQ(moves, 1);
  EXPECT_EQ(board[8], 8);
  EXPECT_EQ(run_frame(), FRAME_GOES_ON);
  EXPECT_EQ(moves, 1) << "the tap slid the tile back";
}

// A tap is over before its frame: the level command must not wait for another press.
TEST_F(TappedGame, TapOnALevelButtonStartsTheLevelWithoutAnotherPress)
{
  std::atomic<bool> done{false}, pressed_for_it{false};
  std::thread valve([&] {
    for (int i = 0; i < 500 && !done; i++)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!done) {
      pressed_for_it = true;
      mouse_b = 1;
    }
  });
  tap(button_centre(ITEM_LEVEL_3).x, button_centre(ITEM_LEVEL_3).y);
  frame_result result = run_frame();
  done = true;
  valve.join();
  EXPECT_EQ(result, FRAME_NEW_GAME);
  EXPECT_EQ(level, 3);
  EXPECT_FALSE(pressed_for_it) << "the level command waited for another press";
}

struct escape_case {
  const char *name;
  int scancode;          // tapped (down, then up) during the deal
  bool ends_after_deal;  // or plays on
};

// A tap of Escape during the deal is over long before the frame loop's test, which still ends
// the game; any other key does nothing.
TEST_F(TappedGame, EscapeTappedDuringTheDealEndsTheGameAfterIt)
{
  const escape_case cases[] = {
    {"Escape", KEY_ESC, true},
    {"Space", KEY_SPACE, false},
  };
  const int deal = deal_presentations(1);
  for (const escape_case &c : cases) {
    SCOPED_TRACE(c.name);
    escape_tapped = 0;
    key[KEY_ESC] = 0;
    clear_to_color(buffer, 0);
    presentations = 0;
    on_presentation = [&c](int n) {
      if (n == 300) {
        on_key_event(c.scancode);
        on_key_event(c.scancode | 0x80);
      }
    };
    // Each frame rests once; a game that played on is ended in its fifth frame.
    simulated_timer timer;
    on_rest = [](int n) {
      if (n == 5)
        key[KEY_ESC] = 1;
    };
    play_games();
    on_rest = nullptr;
    if (c.ends_after_deal) {
      EXPECT_EQ(timer.rests(), 0) << "frames ran after the tapped Escape";
      EXPECT_EQ(presentations, deal);
    } else {
      EXPECT_EQ(timer.rests(), 5) << "frames run";
      EXPECT_EQ(presentations, deal + FRAME_PRESENTATIONS) << "the first frame shows the new board";
    }
  }
}

}  // namespace
