// Side panel, move counter and progress bar, repainted into the buffer every frame.
#include "screens/side_panel.h"

#include <allegro.h>

#include "puzzle/hit_regions.h"
#include "puzzle/level.h"
#include "puzzle/slides.h"
#include "shell/resources.h"

void draw_move_counter()
{
  blit(art_sheet, buffer, COUNTER_X, COUNTER_SHEET_Y, COUNTER_X, COUNTER_Y, COUNTER_W, COUNTER_H);
  // The shadow first, one pixel right of and below the count.
  textprintf_centre_ex(buffer, font_large, COUNT_X + 1, COUNT_Y + 1, colour_of(COUNT_SHADOW_RGB), -1, COUNT_FORMAT,
                       moves);
  textprintf_centre_ex(buffer, font_large, COUNT_X, COUNT_Y, colour_of(COUNT_RGB), -1, COUNT_FORMAT, moves);
}

// Only a frame with nothing under the pointer repaints the panel top and the menu: a
// highlight stays until then.
static void clear_highlights()
{
  blit(panel_save, buffer, 0, 0, 0, 0, PANEL_SAVE_W, PANEL_RESTORE_H);
  blit(art_sheet, buffer, 0, MENU_SHEET_Y, 0, MENU_Y, MENU_W, MENU_H);
}

// The hovered level's caption is drawn over the current one without restoring it first.
static void highlight_level_button(int item)
{
  int n = item - ITEM_LEVEL_1 + 1;
  if (n != level) {
    int left = HOVER_LEFT + MARK_STEP * (n - 1);
    rect(buffer, left, HOVER_TOP, left + HOVER_SIZE - 1, HOVER_TOP + HOVER_SIZE - 1, colour_of(HOVER_FRAME_RGB));
  }
  masked_blit(art_sheet, buffer, CAPTION_SHEET_X, CAPTION_SHEET_Y0 + CAPTION_STEP * n, CAPTION_X, CAPTION_Y, CAPTION_W,
              CAPTION_H);
}

static void highlight_menu_entry(int item)
{
  int step = MENU_HI_STEP * (item - ITEM_NEW_GAME);
  blit(art_sheet, buffer, MENU_HI_SHEET_X, MENU_HI_SHEET_Y + step, MENU_HI_X, MENU_HI_Y + step, MENU_HI_W, MENU_HI_H);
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
  rectfill(buffer, TRACK_LEFT, TRACK_TOP, TRACK_RIGHT, TRACK_BOTTOM, colour_of(TRACK_RGB));
  rectfill(buffer, TRACK_LEFT, TRACK_TOP, progress_fill_right(cell_count, tiles_in_place), TRACK_BOTTOM,
           colour_of(PROGRESS_GOLD_RGB));
}
