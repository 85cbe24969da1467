// Side panel, move counter and progress bar, repainted into the buffer every frame.
#include "screens/side_panel.h"

#include <allegro.h>

#include <algorithm>

#include "puzzle/hit_regions.h"
#include "puzzle/level.h"
#include "puzzle/slides.h"
#include "shell/presentation.h"
#include "shell/resources.h"

void draw_move_counter()
{
  frame_step_begins();
  blit(art_sheet, buffer, COUNTER_X, COUNTER_SHEET_Y, COUNTER_X, COUNTER_Y, COUNTER_W, COUNTER_H);
  // The shadow first, one pixel right of and below the count.
  textprintf_centre_ex(buffer, font_large, COUNT_X + 1, COUNT_Y + 1, colour_of(COUNT_SHADOW_RGB), -1, COUNT_FORMAT,
                       moves);
  textprintf_centre_ex(buffer, font_large, COUNT_X, COUNT_Y, colour_of(COUNT_RGB), -1, COUNT_FORMAT, moves);
  // A long count runs past its ground: the rows it may reach, the window's whole width.
  int bottom = std::max(COUNTER_Y + COUNTER_H, COUNT_Y + 1 + text_height(font_large));
  frame_step_drew(0, COUNTER_Y, SCREEN_W_PX, bottom - COUNTER_Y);
}

// Only a frame with nothing under the pointer repaints the panel top and the menu: a
// highlight stays until then.
static void clear_highlights()
{
  frame_step_begins();
  blit(panel_save, buffer, 0, 0, 0, 0, PANEL_SAVE_W, PANEL_RESTORE_H);
  frame_step_drew(0, 0, PANEL_SAVE_W, PANEL_RESTORE_H);
  frame_step_begins();
  blit(art_sheet, buffer, 0, MENU_SHEET_Y, 0, MENU_Y, MENU_W, MENU_H);
  frame_step_drew(0, MENU_Y, MENU_W, MENU_H);
}

// The hovered level's caption is drawn over the current one without restoring it first.
static void highlight_level_button(int item)
{
  int n = item - ITEM_LEVEL_1 + 1;
  if (n != level) {
    int left = HOVER_LEFT + MARK_STEP * (n - 1);
    frame_step_begins();
    rect(buffer, left, HOVER_TOP, left + HOVER_SIZE - 1, HOVER_TOP + HOVER_SIZE - 1, colour_of(HOVER_FRAME_RGB));
    frame_step_drew(left, HOVER_TOP, HOVER_SIZE, HOVER_SIZE);
  }
  frame_step_begins();
  masked_blit(art_sheet, buffer, CAPTION_SHEET_X, CAPTION_SHEET_Y0 + CAPTION_STEP * n, CAPTION_X, CAPTION_Y, CAPTION_W,
              CAPTION_H);
  frame_step_drew(CAPTION_X, CAPTION_Y, CAPTION_W, CAPTION_H);
}

static void highlight_menu_entry(int item)
{
  int step = MENU_HI_STEP * (item - ITEM_NEW_GAME);
  frame_step_begins();
  blit(art_sheet, buffer, MENU_HI_SHEET_X, MENU_HI_SHEET_Y + step, MENU_HI_X, MENU_HI_Y + step, MENU_HI_W, MENU_HI_H);
  frame_step_drew(MENU_HI_X, MENU_HI_Y + step, MENU_HI_W, MENU_HI_H);
}

void draw_side_panel()
{
  if (hot_item == ITEM_NONE)
    clear_highlights();
  else if (hot_item >= ITEM_LEVEL_1 && hot_item <= ITEM_LEVEL_3)
    highlight_level_button(hot_item);
  else if (hot_item >= ITEM_NEW_GAME && hot_item <= ITEM_QUIT)
    highlight_menu_entry(hot_item);
}

void draw_progress_bar()
{
  frame_step_begins();
  rectfill(buffer, TRACK_LEFT, TRACK_TOP, TRACK_RIGHT, TRACK_BOTTOM, colour_of(TRACK_RGB));
  rectfill(buffer, TRACK_LEFT, TRACK_TOP, progress_fill_right(cell_count, tiles_in_place), TRACK_BOTTOM,
           colour_of(PROGRESS_GOLD_RGB));
  frame_step_drew(TRACK_LEFT, TRACK_TOP, TRACK_RIGHT - TRACK_LEFT + 1, TRACK_BOTTOM - TRACK_TOP + 1);
}
