// Saves the picture of a solved board: the game's own code, run without a display on the
// committed data files, finishes a level 1 board with its last slide and plays some frames
// of the solved pulse. Usage: solved_board OUT.png
#include <cstdio>

#include <allegro.h>
#include <loadpng.h>

#include "puzzle/hit_regions.h"
#include "puzzle/slides.h"
#include "shell/main_loop.h"
#include "shell/startup.h"
#include "support/headless.h"

// A left click on cell k that is already released when the slide waits for it.
static void click_cell(int k)
{
  hot_item = k;
  last_mouse_b = 1;
  set_mouse(0, 0, 0);
  slide_tile();
}

int main(int argc, char **argv)
{
  if (argc != 2) {
    std::fprintf(stderr, "usage: solved_board OUT.png\n");
    return 2;
  }
  start_headless_library();
  create_game_bitmaps();
  load_game_assets();
  const int solved_deal[9] = {1, 2, 3, 4, 5, 6, 7, 8, 0};
  start_game(1, solved_deal);
  // Tile 8 out of its cell and back: the second slide completes the board.
  click_cell(8);
  click_cell(9);
  last_mouse_b = 0;
  // The first frame runs the completion; the rest let the pulse frame glow.
  for (int frame = 0; frame < 160; frame++)
    run_frame();
  if (save_png(argv[1], buffer, nullptr) != 0) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  release_game_assets();
  release_game_bitmaps();
  return 0;
}
