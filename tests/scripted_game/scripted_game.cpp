// A whole game played headless from a script: the deal, four slides that complete the board,
// the completion, a new game, a level change, a slide on the new level and the quit button,
// then the shut-down. No timer and no threads, and a fixed seed, so every run is the same run:
// memcheck and callgrind look at it, and its instruction count can be compared between changes.
#include <cstdio>
#include <cstdlib>

#include <allegro.h>

#include "puzzle/board.h"
#include "puzzle/hit_regions.h"
#include "puzzle/level.h"
#include "puzzle/slides.h"
#include "screens/board_screen.h"
#include "screens/completion.h"
#include "shell/input.h"
#include "shell/main_loop.h"
#include "shell/clock.h"
#include "shell/holds.h"
#include "shell/resources.h"
#include "shell/startup.h"
#include "support/boards.h"
#include "support/headless.h"

constexpr unsigned SCRIPT_SEED = 1998;
constexpr window_point NEW_GAME = button_centre(ITEM_NEW_GAME);
constexpr window_point LEVEL_2 = button_centre(ITEM_LEVEL_2);
constexpr window_point QUIT = button_centre(ITEM_QUIT);
constexpr int IDLE_FRAMES = 5;

static int failures = 0;

static void expect(bool ok, const char *what)
{
  if (!ok) {
    std::fprintf(stderr, "scripted_game: %s\n", what);
    failures++;
  }
}

// Frames with the pointer resting and no button held.
static void idle(window_point at)
{
  set_mouse(at, 0);
  for (int i = 0; i < IDLE_FRAMES; i++)
    expect(run_frame() == FRAME_GOES_ON, "an idle frame left the frame loop");
}

// One frame with the left button down at (x, y). A slide waits inside the frame for the
// release: the button is let go at the slide's first presentation (see main), on this thread.
static frame_result click(window_point at)
{
  set_mouse(at, 1);
  frame_result result = run_frame();
  set_mouse(at, 0);
  return result;
}

static frame_result click_cell(int k)
{
  return click({cell_x[k] + tile_size / 2, cell_y[k] + tile_size / 2});
}

static void play_first_game()
{
  start_game(1, NEARLY_SOLVED.data());
  idle(NOWHERE);
  idle(NEW_GAME);
  idle(LEVEL_2);
  for (int k : SOLVING_CLICKS)
    expect(click_cell(k) == FRAME_GOES_ON, "a slide left the frame loop");
  expect(moves == 4, "four clicks did not make four slides");
  expect(solved == 1, "the completed board was not marked solved");
  idle(NOWHERE);
}

static void play_second_and_third_games()
{
  expect(click(NEW_GAME) == FRAME_NEW_GAME, "the new-game button started no game");
  new_game();
  expect(solved == 0 && moves == 0, "the new game did not start afresh");
  idle(NOWHERE);
  expect(click(LEVEL_2) == FRAME_NEW_GAME, "the level button started no game");
  new_game();
  expect(level == 2 && cell_count == 16, "the level button did not bring level 2");
  // The shuffle never moves the empty cell, so the tile left of it can always slide.
  expect(click_cell(15) == FRAME_GOES_ON, "a level 2 slide left the frame loop");
  expect(moves == 1 && board[15] != 0 && board[14] == 0, "the level 2 slide did not happen");
  idle(NOWHERE);
  expect(click(QUIT) == FRAME_SHUT_DOWN, "the quit button did not end the game");
}

int main()
{
  start_headless_library();
  std::srand(SCRIPT_SEED);
  create_game_bitmaps();
  load_game_assets();
  count_presentations();
  on_presentation = [](int) { mouse_b = 0; };
  play_first_game();
  play_second_and_third_games();
  std::printf("scripted_game: %d presentations, %d failures\n", presentations.load(), failures);
  on_presentation = nullptr;
  // The memory screen stands in for the window, which the library would close in shut_down.
  destroy_bitmap(screen);
  screen = nullptr;
  shut_down();
  return failures == 0 ? 0 : 1;
}
END_OF_MAIN()
