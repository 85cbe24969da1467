// The main loop of the game: one pass per game, and inside it one pass per frame.
#include "shell/main_loop.h"

#include <allegro.h>

#include "desktop/quit_signals.h"
#include "puzzle/board.h"
#include "puzzle/hit_regions.h"
#include "puzzle/level.h"
#include "puzzle/slides.h"
#include "screens/art_regions.h"
#include "screens/board_screen.h"
#include "screens/completion.h"
#include "screens/instructions.h"
#include "screens/side_panel.h"
#include "shell/input.h"
#include "shell/presentation.h"
#include "shell/resources.h"

static bool is_level_button(int item)
{
  return item >= ITEM_LEVEL_1 && item <= ITEM_LEVEL_3;
}

// Switches to the clicked level: the clean panel top, the new level's mark, and a wait
// for a pressed button (it passes at once while the click's button is still down).
static void select_level()
{
  level = hot_item - ITEM_LEVEL_1 + 1;
  blit(art_sheet, buffer, 0, 0, 0, BACKDROP_Y, PANEL_TOP_W, PANEL_TOP_H);
  draw_level_mark();
  wait_for_press();
}

// The side-panel commands; the level and new-game commands skip the rest of the frame.
static frame_result run_commands()
{
  if (is_level_button(hot_item) && left_click()) {
    select_level();
    return FRAME_NEW_GAME;
  }
  if (hot_item == ITEM_NEW_GAME && left_click())
    return FRAME_NEW_GAME;
  if (hot_item == ITEM_INSTRUCTIONS && left_click())
    show_instructions();
  // A signal that ends the game is taken like the close button.
  if (close_clicked() || quit_signalled.load() != 0)
    return FRAME_SHUT_DOWN;
  if (hot_item == ITEM_QUIT && left_click())
    return FRAME_SHUT_DOWN;
  return FRAME_GOES_ON;
}

frame_result run_frame()
{
  hot_item = 0;
  read_mouse();
  find_hot_item();
  slide_tile();
  if (solved == 0)
    check_progress();
  draw_move_counter();
  draw_side_panel();
  frame_result result = run_commands();
  if (result != FRAME_GOES_ON)
    return result;
  if (solved == 1)
    pulse_solved_frame();
  draw_progress_bar();
  rest(1);
  present_frame();
  return FRAME_GOES_ON;
}

void new_game()
{
  setup_level();
  shuffle_board();
  draw_new_board();
}

void play_games()
{
  while (!escape_held()) {
    new_game();
    while (!escape_held()) {
      frame_result result = run_frame();
      if (result == FRAME_SHUT_DOWN)
        return;
      if (result == FRAME_NEW_GAME)
        break;
    }
  }
}
