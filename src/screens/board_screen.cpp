// Board screen build-up: sweep, composition and the deal of the tiles.
#include "screens/board_screen.h"

#include <allegro.h>

#include "puzzle/board.h"
#include "puzzle/level.h"
#include "screens/art_regions.h"
#include "shell/holds.h"
#include "shell/presentation.h"
#include "shell/resources.h"

// The whoosh slowed to a low rush; the sweep stops it when it ends.
constexpr int SWEEP_VOLUME = 200;
constexpr int SWEEP_PITCH = 500;

// Slides the whole board area down a row at a time, each step's share of the fall before it
// is shown; row 28 is never written, so it fills the area behind the falling board.
static void sweep_old_board()
{
  play_once<SWEEP_VOLUME, SWEEP_PITCH>(snd_sweep);
  for (int i = 0; i < SWEEP_STEPS; i++) {
    // Same bitmap, overlapping rectangles: blit reads the whole source before writing.
    for (int row = SWEEP_FALL * i / SWEEP_STEPS; row < SWEEP_FALL * (i + 1) / SWEEP_STEPS; row++)
      blit(buffer, buffer, SWEEP_X, SWEEP_Y, SWEEP_X, SWEEP_Y + 1, SWEEP_SIZE, SWEEP_SIZE);
    hold_short();
    present();
  }
  stop_sample(snd_sweep);
}

static void draw_progress_frame()
{
  textprintf_ex(buffer, font, PROGRESS_LABEL_X, PROGRESS_LABEL_Y, colour_of(PROGRESS_LABEL_RGB), -1, "%s",
                PROGRESS_LABEL);
  rect(buffer, PROGRESS_FRAME_LEFT, PROGRESS_FRAME_TOP, PROGRESS_FRAME_RIGHT, PROGRESS_FRAME_BOTTOM,
       colour_of(PROGRESS_FRAME_RGB));
}

void draw_level_mark()
{
  int step = MARK_STEP * (level - 1);
  masked_blit(art_sheet, buffer, MARK_SHEET_X + step, MARK_SHEET_Y, MARK_X + step, MARK_Y, MARK_SIZE, MARK_SIZE);
}

static void draw_level_mark_and_caption()
{
  draw_level_mark();
  masked_blit(art_sheet, buffer, CAPTION_SHEET_X, CAPTION_SHEET_Y0 + CAPTION_STEP * level, CAPTION_X, CAPTION_Y,
              CAPTION_W, CAPTION_H);
}

// Everything but the tiles; nothing of it is shown before the first tile is dealt.
static void compose_board_screen()
{
  clear_to_color(buffer, colour_of(STRIP_RGB));
  blit(art_sheet, buffer, 0, 0, 0, BACKDROP_Y, BACKDROP_W, BACKDROP_H);
  draw_progress_frame();
  draw_level_mark_and_caption();
  // Saved before the thumbnail: the hover highlights restore the panel top from here.
  blit(buffer, panel_save, 0, 0, 0, 0, PANEL_SAVE_W, PANEL_SAVE_H);
  masked_blit(art_sheet, buffer, THUMB_SHEET_X, THUMB_STEP * (level - 1), THUMB_X, THUMB_Y, THUMB_SIZE, THUMB_SIZE);
}

// Each tile dealt clicks quieter and higher than a slide: a light tap, many in a row.
constexpr int DEAL_VOLUME = 100;
constexpr int DEAL_PITCH = 1500;

// The last cell is never dealt: the backdrop's empty colour shows through it.
static void deal_tiles()
{
  for (int k = 1; k < cell_count; k++) {
    blit(art_sheet, buffer, face_x, face_y, cell_x[k], cell_y[k], tile_size, tile_size);
    int t = board[k - 1];
    masked_blit(art_sheet, buffer, t * glyph_w, glyph_y, cell_x[k] + glyph_dx, cell_y[k] + glyph_dy, glyph_w, glyph_h);
    play_once<DEAL_VOLUME, DEAL_PITCH>(snd_tile);
    hold_long();
    present();
  }
}

void draw_new_board()
{
  if (getpixel(buffer, OLD_BOARD_PROBE_X, OLD_BOARD_PROBE_Y) != 0)
    sweep_old_board();
  compose_board_screen();
  deal_tiles();
  show_mouse(screen);
}
