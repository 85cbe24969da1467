// What the window shows between the holds: the frame presents a changed buffer, whatever drew
// the change, and every frame after an animation, a hold or the instructions presents; the
// instructions open over the game as it was last presented. The clock is the simulated timer
// of the test support, so every run is the same run.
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
    presentations = 0;
  }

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
    EXPECT_EQ(frame_at(c.where), c.changes ? 1 : 0) << c.what;
    EXPECT_TRUE(screen_shows_buffer()) << c.what;
  }
}

// A change that the frame's own drawing makes reaches the window in its frame, where no
// animation presents it first. Here the move counter, with counts of every length it can
// show: a long one runs past its ground.
TEST_F(FramePresentation, TheCountersChangeReachesTheWindowWithoutAnAnimation)
{
  const int counts[] = {7, 1234567890, -1234567890, 0};
  for (int count : counts) {
    moves = count;
    EXPECT_EQ(frame_at(NOWHERE), 1) << "moves " << count;
    EXPECT_TRUE(screen_shows_buffer()) << "moves " << count;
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

// Frames follow each other about a millisecond apart. An earlier build presented a change
// once a tick at most and held the rest back, so a wait or the instructions could begin with
// the window behind the game, and had to show the held-back frame first (a frame that the
// game never presents at that moment). Now every frame's change reaches the window at the end
// of its frame, however soon the next one comes.
TEST_F(FramePresentation, EveryChangeReachesTheWindowAtTheEndOfItsFrame)
{
  const window_point places[] = {
      button_centre(ITEM_NEW_GAME), button_centre(ITEM_QUIT), NOWHERE, button_centre(ITEM_LEVEL_3), NOWHERE,
      button_centre(ITEM_LEVEL_3)};
  for (window_point p : places) {
    EXPECT_EQ(frame_at(p), 1);
    EXPECT_TRUE(screen_shows_buffer());
  }
  EXPECT_EQ(frame_at(button_centre(ITEM_LEVEL_3)), 0) << "nothing changed";
  // A wait has nothing held back to show: it presents nothing.
  mouse_b = 0;
  wait_for_release();
  EXPECT_EQ(presentations, 6);
}

// A compositor may clear the report of the game's last presentation unread
// (src/shell/presentation.cpp), and keep showing the picture before it. Once the window has
// been left alone for QUIET_TICKS, a frame shows it again, whole, what the frame loop last
// presented; only once, so that a game at rest copies nothing more.
TEST_F(FramePresentation, AQuietWindowIsShownItsPictureAgainOnce)
{
  int copies = 0;
  on_screen_copy = [&copies](BITMAP *, int, int, int, int) { copies++; };
  ASSERT_EQ(frame_at(button_centre(ITEM_QUIT)), 1);
  // What a compositor that missed the presentation keeps on show.
  clear_to_color(screen, makecol(250, 10, 200));
  copies = 0;
  ticks += QUIET_TICKS - 1;
  frame_at(button_centre(ITEM_QUIT));
  EXPECT_EQ(copies, 0) << "shown again before the window was quiet";
  ticks += 1;
  for (int f = 0; f < 5; f++) {
    frame_at(button_centre(ITEM_QUIT));
    ticks += QUIET_TICKS;
  }
  EXPECT_EQ(copies, 1);
  EXPECT_TRUE(screen_shows_buffer());
}

TEST_F(FramePresentation, TheWindowIsPresentedAfterANewBoardAndAfterTheInstructions)
{
  frame_at(button_centre(ITEM_INSTRUCTIONS));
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

  start_game(1, NEARLY_SOLVED.data());
  presentations = 0;
  EXPECT_EQ(frame_at(button_centre(ITEM_INSTRUCTIONS)), 1) << "the first frame of a new game";
}

// The instructions open in the frame whose snapshot shows the left button on their entry,
// after that frame drew the entry's highlight but before it presents. The rows of the window
// that the panel leaves uncovered go on showing the game as it was last presented: with the
// highlight when an earlier frame showed it, without it when this frame is the first to see
// the pointer there (as after a completion that the button was held through).
TEST_F(FramePresentation, TheInstructionsOpenOverTheGameAsLastPresented)
{
  struct open_case {
    const char *what;
    window_point before;  // the pointer in the frame before
    bool highlight_under_the_panel;
  };
  const open_case cases[] = {
      {"the entry lit by an earlier frame", button_centre(ITEM_INSTRUCTIONS), true},
      {"the command's frame the first on the entry", NOWHERE, false},
  };
  // The entry's rows below the panel: window rows 300 to 309 of the entry at (19, 280).
  constexpr int BELOW_PANEL = INFO_BOTTOM;
  for (const open_case &c : cases) {
    SCOPED_TRACE(c.what);
    frame_at(c.before);
    frame_at(c.before);
    simulated_timer timer;
    bool checked = false;
    on_rest = [&](int) {
      if (checked || getpixel(screen, 0, INFO_TOP) != colour_of(INFO_GROUND_RGB))
        return;
      // The panel is open: compare what shows below it with the menu as lit and as plain.
      checked = true;
      bool lit_shows = true, plain_shows = true;
      for (int y = BELOW_PANEL; y < BELOW_PANEL + 10; y++) {
        for (int x = 19; x < 129; x++) {
          int shown = getpixel(screen, x, y);
          lit_shows &= shown == getpixel(buffer, x, y);
          plain_shows &= shown == getpixel(art_sheet, x, y - 13);
        }
      }
      EXPECT_EQ(lit_shows, c.highlight_under_the_panel);
      EXPECT_EQ(plain_shows, !c.highlight_under_the_panel);
      mouse_b = 0;
    };
    frame_at(button_centre(ITEM_INSTRUCTIONS), 1);
    EXPECT_TRUE(checked) << "the panel never stood open";
    EXPECT_TRUE(screen_shows_buffer());
  }
}

}  // namespace
