// A whole game played headless from a script: the deal, four slides that complete the board,
// the completion, a new game, a level change, a slide on the new level and the quit button,
// then the shut-down. No timer and no threads, and a fixed seed, so every run is the same run:
// memcheck and callgrind look at it, and its instruction count can be compared between changes.
#include <cstdio>
#include <cstdlib>

#include <allegro.h>

#include "puzzle/board.h"
#include "puzzle/level.h"
#include "puzzle/slides.h"
#include "screens/board_screen.h"
#include "screens/completion.h"
#include "shell/main_loop.h"
#include "shell/startup.h"
#include "support/headless.h"

constexpr unsigned SCRIPT_SEED = 1998;
// Level 1, four slides from solved with the empty cell at the bottom right; clicking cells
// 8, 5, 6 and 9 in turn slides a tile right, down, left and up, and completes the board.
constexpr int NEARLY_SOLVED[9] = {1, 2, 3, 4, 8, 5, 7, 6, 0};
constexpr int SOLVING_CLICKS[] = {8, 5, 6, 9};
// Places on the side panel and one place over nothing.
constexpr int NOWHERE_X = 5, NOWHERE_Y = 5;
constexpr int NEW_GAME_X = 70, NEW_GAME_Y = 260;
constexpr int LEVEL_2_X = 70, LEVEL_2_Y = 90;
constexpr int QUIT_X = 70, QUIT_Y = 320;
constexpr int IDLE_FRAMES = 5;

static int failures = 0;

static void expect(bool ok, const char *what)
{
  if (!ok) {
    std::fprintf(stderr, "scripted_game: %s\n", what);
    failures++;
  }
}

// What the game loop does between two games.
static void next_game()
{
  setup_level();
  shuffle_board();
  draw_new_board();
}

// Frames with the pointer resting and no button held.
static void idle(int x, int y)
{
  set_mouse(x, y, 0);
  for (int i = 0; i < IDLE_FRAMES; i++)
    expect(run_frame() == FRAME_GOES_ON, "an idle frame left the frame loop");
}

// One frame with the left button down at (x, y). A slide waits inside the frame for the
// release: the button is let go at the slide's first presentation (see main), on this thread.
static frame_result click(int x, int y)
{
  set_mouse(x, y, 1);
  frame_result result = run_frame();
  set_mouse(x, y, 0);
  return result;
}

static frame_result click_cell(int k)
{
  return click(cell_x[k] + tile_size / 2, cell_y[k] + tile_size / 2);
}

static void play_first_game()
{
  start_game(1, NEARLY_SOLVED);
  idle(NOWHERE_X, NOWHERE_Y);
  idle(NEW_GAME_X, NEW_GAME_Y);
  idle(LEVEL_2_X, LEVEL_2_Y);
  for (int k : SOLVING_CLICKS)
    expect(click_cell(k) == FRAME_GOES_ON, "a slide left the frame loop");
  expect(moves == 4, "four clicks did not make four slides");
  expect(solved == 1, "the completed board was not marked solved");
  idle(NOWHERE_X, NOWHERE_Y);
}

static void play_second_and_third_games()
{
  expect(click(NEW_GAME_X, NEW_GAME_Y) == FRAME_NEW_GAME, "the new-game button started no game");
  next_game();
  expect(solved == 0 && moves == 0, "the new game did not start afresh");
  idle(NOWHERE_X, NOWHERE_Y);
  expect(click(LEVEL_2_X, LEVEL_2_Y) == FRAME_NEW_GAME, "the level button started no game");
  next_game();
  expect(level == 2 && cell_count == 16, "the level button did not bring level 2");
  // The shuffle never moves the empty cell, so the tile left of it can always slide.
  expect(click_cell(15) == FRAME_GOES_ON, "a level 2 slide left the frame loop");
  expect(moves == 1 && board[15] != 0 && board[14] == 0, "the level 2 slide did not happen");
  idle(NOWHERE_X, NOWHERE_Y);
  expect(click(QUIT_X, QUIT_Y) == FRAME_SHUT_DOWN, "the quit button did not end the game");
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
