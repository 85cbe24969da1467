// The main loop of the game: one pass per game, and inside it one pass per frame.
#include "shell/main_loop.h"

#include <allegro.h>

#include "puzzle/board.h"
#include "puzzle/hit_regions.h"
#include "puzzle/level.h"
#include "puzzle/slides.h"
#include "screens/art_regions.h"
#include "screens/board_screen.h"
#include "screens/completion.h"
#include "screens/instructions.h"
#include "screens/side_panel.h"
#include "shell/input_latch.h"
#include "shell/quit_signals.h"
#include "shell/presentation.h"
#include "shell/startup.h"

int last_mouse_x = 0;
int last_mouse_y = 0;
int last_mouse_b = 0;

// The snapshot shows a press that came and went before it (a tap), not the live state.
static bool tap_in_snapshot = false;

// A press that came and went since the last frame shows in this one, where it was made, as
// if it were still down; the next frame sees the button up.
static bool read_tap()
{
  int held = mouse_b;
  int x = 0, y = 0;
  int buttons = take_tap(held, x, y);
  if (buttons == 0)
    return false;
  last_mouse_x = x;
  last_mouse_y = y;
  last_mouse_b = buttons;
  note_buttons_seen(held);
  return true;
}

void read_mouse()
{
  tap_in_snapshot = read_tap();
  if (tap_in_snapshot)
    return;
  // The three are read again for the copy: they are separate reads, not one snapshot.
  if (mouse_x != last_mouse_x || mouse_y != last_mouse_y || mouse_b != last_mouse_b) {
    last_mouse_x = mouse_x;
    last_mouse_y = mouse_y;
    last_mouse_b = mouse_b;
  }
  note_buttons_seen(last_mouse_b);
}

// A click counts only with the left button alone.
static bool left_click()
{
  return last_mouse_b == 1;
}

static bool is_level_button(int item)
{
  return item >= ITEM_LEVEL_1 && item <= ITEM_LEVEL_3;
}

// Switches to the clicked level: the clean panel top, the new level's mark, and a wait
// for a pressed button (it passes at once while the click's button is still down). A tap
// is over before its frame begins; waiting for the next press would stall the game on it.
static void select_level()
{
  level = hot_item - ITEM_LEVEL_1 + 1;
  blit(art_sheet, buffer, 0, 0, 0, BACKDROP_Y, PANEL_TOP_W, PANEL_TOP_H);
  draw_level_mark();
  if (!tap_in_snapshot)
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
  if (close_requested.load() != 0 || quit_signalled.load() != 0)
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

void play_games()
{
  while (!escape_pressed()) {
    setup_level();
    shuffle_board();
    draw_new_board();
    while (!escape_pressed()) {
      frame_result result = run_frame();
      if (result == FRAME_SHUT_DOWN)
        return;
      if (result == FRAME_NEW_GAME)
        break;
    }
  }
}
