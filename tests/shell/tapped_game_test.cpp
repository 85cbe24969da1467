// Taps and clicks through whole frames of a game in play: a tap slides a tile or starts a level
// once, Escape is read only where the loops look for it, and a click made while the game is
// busy is not replayed afterwards.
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
#include "shell/presentation.h"
#include "support/boards.h"
#include "shell/clock.h"
#include "shell/holds.h"
#include "shell/resources.h"
#include "shell/startup.h"
#include "support/headless.h"
#include "support/presentation_counts.h"

namespace {

// The committed art: the slide rule needs the empty colour that it shows in the last cell.
class TappedGame : public game_in_play {
protected:
  int presentations_before = 0;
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

// Escape is read live before each game and each frame: one pressed and let go while the
// game deals is gone by then, and the game plays on. Held at a frame's test, it ends the game.
TEST_F(TappedGame, EscapeIsReadOnlyAtTheLoopsTests)
{
  struct escape_case {
    const char *name;
    int down_at, up_at;  // presentations of the deal at which it goes down and up; 0: never up
    bool ends_after_deal;
  };
  const int deal = deal_presentations(1);
  const escape_case cases[] = {
      {"tapped during the deal", deal / 2, deal / 2 + 1, false},
      {"held from the deal on", deal / 2, 0, true},
  };
  for (const escape_case &c : cases) {
    SCOPED_TRACE(c.name);
    key[KEY_ESC] = 0;
    clear_to_color(buffer, 0);
    presentations = 0;
    on_presentation = [&c](int n) {
      if (n == c.down_at)
        key[KEY_ESC] = 1;
      if (n == c.up_at)
        key[KEY_ESC] = 0;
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
      EXPECT_EQ(timer.rests(), 0) << "frames ran with Escape held";
      EXPECT_EQ(presentations, deal);
    } else {
      EXPECT_EQ(timer.rests(), 5) << "frames run";
      EXPECT_EQ(presentations, deal + FRAME_PRESENTATIONS) << "the first frame shows the new board";
    }
  }
}

// A click made and let go while the game is busy does nothing afterwards: the frame loop
// reads its snapshot after the busy steps, and the button is up by then.
TEST_F(TappedGame, AClickWhileTheGameIsBusyIsNotReplayed)
{
  struct busy_case {
    const char *name;
    window_point first;       // the click that makes the game busy, let go just before the tap
    window_point tapped;      // the tap made meanwhile
    int tap_at;               // at this presentation (0: at the third rest, for the waits)
    frame_result next_frame;  // what the frame after the busy one does
  };
  // After the slide of cell 8's tile into cell 9, cell 7's tile stands beside the empty cell 8.
  const busy_case cases[] = {
      {"another tile, during a slide",
       {cell_x[8] + 50, cell_y[8] + 50},
       {cell_x[7] + 50, cell_y[7] + 50},
       20,
       FRAME_GOES_ON},
      {"quit, during a slide", {cell_x[8] + 50, cell_y[8] + 50}, button_centre(ITEM_QUIT), 20, FRAME_GOES_ON},
      {"quit, while the instructions are held", button_centre(ITEM_INSTRUCTIONS), button_centre(ITEM_QUIT), 0,
       FRAME_GOES_ON},
      {"another level, while a stuck tile waits for its release",
       {cell_x[1] + 50, cell_y[1] + 50},
       button_centre(ITEM_LEVEL_3),
       0,
       FRAME_GOES_ON},
  };
  for (const busy_case &c : cases) {
    SCOPED_TRACE(c.name);
    start_game(1, TWO_SWAPPED.data());
    simulated_timer timer;
    // The first click's button comes up, then the tap.
    auto tap_now = [this, &c] {
      library_mouse(c.first.x, c.first.y, 0);
      tap(c.tapped.x, c.tapped.y);
    };
    on_presentation = [&](int n) {
      if (c.tap_at && n == presentations_before + c.tap_at)
        tap_now();
    };
    on_rest = [&](int n) {
      if (!c.tap_at && n == 3)
        tap_now();
    };
    presentations_before = presentations;
    library_mouse(c.first.x, c.first.y, 1);
    EXPECT_EQ(run_frame(), FRAME_GOES_ON);
    on_presentation = nullptr;
    on_rest = nullptr;
    int moves_after = moves;
    EXPECT_EQ(run_frame(), c.next_frame);

    EXPECT_EQ(level, 1);
    EXPECT_EQ(moves, moves_after) << "the tap slid a tile afterwards";
  }
}

}  // namespace
