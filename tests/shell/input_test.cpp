// The frame's look at the input: a tap between two frames reaches the next snapshot once;
// what is pressed and let go while the game is busy (an animation, a hold, a wait, the
// instructions) is not kept for later. Whole frames of a game in play: tapped_game_test.cpp.
#include <gtest/gtest.h>

#include <vector>

#include "puzzle/board.h"
#include "puzzle/hit_regions.h"
#include "puzzle/level.h"
#include "puzzle/slides.h"
#include "shell/input.h"
#include "shell/main_loop.h"
#include "shell/presentation.h"
#include "support/boards.h"
#include "shell/clock.h"
#include "shell/holds.h"
#include "shell/resources.h"
#include "shell/startup.h"
#include "support/headless.h"
#include "support/presentation_counts.h"

namespace {

// One step of what happens between and at frames.
struct mouse_step {
  enum {
    LIBRARY,     // the library's input context sets the state and calls on_mouse_event
    LIVE_ONLY,   // the state only, its latch to come
    LATE_LATCH,  // the latch of a left press
    BUSY,        // an animation shows a step: the frame loop is not looking
    SNAPSHOT,    // the next frame's snapshot, expected to show x, y, b
  } kind;
  int x, y, b;
};

struct tap_case {
  const char *name;
  std::vector<mouse_step> steps;
};

class Snapshot : public headless_game {
protected:
  void load_art() override
  {
    use_plain_assets();
  }
};

TEST_F(Snapshot, TapsShowOnceWhereTheyWereMade)
{
  using s = mouse_step;
  const tap_case cases[] = {
      {"a tap between two frames",
       {{s::LIBRARY, 50, 60, 1}, {s::LIBRARY, 50, 60, 0}, {s::SNAPSHOT, 50, 60, 1}, {s::SNAPSHOT, 50, 60, 0}}},
      {"a tap, then the pointer moves on",
       {{s::LIBRARY, 50, 60, 1},
        {s::LIBRARY, 50, 60, 0},
        {s::LIBRARY, 90, 95, 0},
        {s::SNAPSHOT, 50, 60, 1},
        {s::SNAPSHOT, 90, 95, 0}}},
      {"a press still held is the live state",
       {{s::LIBRARY, 50, 60, 1},
        {s::SNAPSHOT, 50, 60, 1},
        {s::LIBRARY, 50, 60, 0},
        {s::SNAPSHOT, 50, 60, 0},
        {s::SNAPSHOT, 50, 60, 0}}},
      {"a right-button tap keeps its button",
       {{s::LIBRARY, 50, 60, 2}, {s::LIBRARY, 50, 60, 0}, {s::SNAPSHOT, 50, 60, 2}, {s::SNAPSHOT, 50, 60, 0}}},
      {"a left tap while the right button is held shows both",
       {{s::LIBRARY, 50, 60, 2},
        {s::SNAPSHOT, 50, 60, 2},
        {s::LIBRARY, 50, 60, 3},
        {s::LIBRARY, 50, 60, 2},
        {s::SNAPSHOT, 50, 60, 3},
        {s::SNAPSHOT, 50, 60, 2}}},
      {"of two taps the later one shows",
       {{s::LIBRARY, 50, 60, 1},
        {s::LIBRARY, 50, 60, 0},
        {s::LIBRARY, 70, 80, 1},
        {s::LIBRARY, 70, 80, 0},
        {s::SNAPSHOT, 70, 80, 1},
        {s::SNAPSHOT, 70, 80, 0}}},
      // The library stores mouse_b a moment before it latches the press: a frame that saw the
      // press live has acted on it, and its latch must not bring it back as a tap.
      {"a press seen live before its latch",
       {{s::LIVE_ONLY, 50, 60, 1},
        {s::SNAPSHOT, 50, 60, 1},
        {s::LATE_LATCH, 0, 0, 0},
        {s::LIBRARY, 50, 60, 0},
        {s::SNAPSHOT, 50, 60, 0},
        {s::SNAPSHOT, 50, 60, 0}}},
      {"a tap after a press seen live before its latch",
       {{s::LIVE_ONLY, 50, 60, 1},
        {s::SNAPSHOT, 50, 60, 1},
        {s::LATE_LATCH, 0, 0, 0},
        {s::LIBRARY, 50, 60, 0},
        {s::LIBRARY, 50, 60, 1},
        {s::LIBRARY, 50, 60, 0},
        {s::SNAPSHOT, 50, 60, 1},
        {s::SNAPSHOT, 50, 60, 0}}},
      // Busy steps: a slide's or a new board's presentations, a hold, a wait that slept.
      {"a tap between two busy steps is dropped",
       {{s::SNAPSHOT, 0, 0, 0},
        {s::BUSY, 0, 0, 0},
        {s::LIBRARY, 50, 60, 1},
        {s::LIBRARY, 50, 60, 0},
        {s::BUSY, 0, 0, 0},
        {s::SNAPSHOT, 50, 60, 0}}},
      {"a tap just before a busy step is dropped",
       {{s::SNAPSHOT, 0, 0, 0},
        {s::LIBRARY, 50, 60, 1},
        {s::LIBRARY, 50, 60, 0},
        {s::BUSY, 0, 0, 0},
        {s::SNAPSHOT, 50, 60, 0}}},
      {"a tap after the last busy step counts",
       {{s::SNAPSHOT, 0, 0, 0},
        {s::BUSY, 0, 0, 0},
        {s::LIBRARY, 50, 60, 1},
        {s::LIBRARY, 50, 60, 0},
        {s::SNAPSHOT, 50, 60, 1},
        {s::SNAPSHOT, 50, 60, 0}}},
      {"a press still held after a busy step is the live state",
       {{s::SNAPSHOT, 0, 0, 0},
        {s::LIBRARY, 50, 60, 1},
        {s::BUSY, 0, 0, 0},
        {s::SNAPSHOT, 50, 60, 1},
        {s::LIBRARY, 50, 60, 0},
        {s::SNAPSHOT, 50, 60, 0}}},
  };
  for (const tap_case &c : cases) {
    SCOPED_TRACE(c.name);
    set_mouse(0, 0, 0);
    read_mouse();
    read_mouse();
    int frame = 0;
    for (const mouse_step &st : c.steps) {
      switch (st.kind) {
      case s::LIBRARY:
        library_mouse(st.x, st.y, st.b);
        break;
      case s::LIVE_ONLY:
        set_mouse(st.x, st.y, st.b);
        break;
      case s::LATE_LATCH:
        on_mouse_event(MOUSE_FLAG_LEFT_DOWN);
        break;
      case s::BUSY:
        present();
        break;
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

}  // namespace
