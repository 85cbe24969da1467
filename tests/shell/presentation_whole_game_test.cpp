// A whole game, frame by frame, on the simulated clock, with the window checked after every
// frame and every wait: it shows the buffer at the end of every frame and in every wait, and
// an idle frame presents nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "puzzle/board.h"
#include "puzzle/hit_regions.h"
#include "puzzle/level.h"
#include "screens/board_screen.h"
#include "shell/clock.h"
#include "shell/main_loop.h"
#include "shell/resources.h"
#include "support/boards.h"
#include "support/headless.h"

namespace {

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
    bool window_was_current = screen_shows_buffer();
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
    EXPECT_TRUE(screen_shows_buffer()) << step << ": the window lags the buffer from row "
                                       << first_row_difference(buffer, screen);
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
    new_game();
    window_may_have_differed_ = true;
  }

  // A rest inside a wait for the button (the frame's own rest comes after the release).
  void at_rest()
  {
    if (mouse_b == 0)
      return;
    if (waits_show_window_) {
      EXPECT_TRUE(screen_shows_buffer()) << what_ << ": the game waits with the window behind";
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
  bool window_may_have_differed_ = false;
  bool waits_show_window_ = true;  // not while the instructions show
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
    hover("cell " + std::to_string(k), cell_centre(k), 2);
  hover("a glance at quit", button_centre(ITEM_QUIT), 1);
  hover("a glance at nothing", NOWHERE, 1);
  click("the stuck tile", cell_centre(STUCK_CELL), 5);
  EXPECT_EQ(moves, 0);
  for (int k : SOLVING_CLICKS) {
    click("a slide from cell " + std::to_string(k), cell_centre(k), 3);
    hover("after the slide from cell " + std::to_string(k), cell_centre(k), 3);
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
  click("a level 2 slide", cell_centre(15), 3);
  EXPECT_EQ(moves, 1);
  hover("after the level 2 slide", NOWHERE, 10);
  click("quit", button_centre(ITEM_QUIT), 0, FRAME_SHUT_DOWN);
}

}  // namespace
