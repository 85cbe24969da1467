// Completion sequence and the solved pulse.
#include "screens/completion.h"

#include <allegro.h>

#include "puzzle/level.h"
#include "puzzle/slides.h"
#include "screens/art_regions.h"
#include "screens/side_panel.h"
#include "shell/holds.h"
#include "shell/presentation.h"
#include "shell/resources.h"

int pulse_level = 0;
int pulse_falling = 0;

// The frames drawn one over the other, one pixel left of and above the last cell.
static void insert_last_tile()
{
  int x = cell_x[cell_count] - 1;
  int y = cell_y[cell_count] - 1;
  for (int k = 0; k < INSERT_FRAMES; k++) {
    masked_blit(insert_strip, buffer, INSERT_STEP * k, INSERT_STEP * (level - 1), x, y, tile_size, tile_size);
    present();
    hold_long();
  }
}

// The banner grows in from the window's top, bottom rows first, as evenly as whole rows allow,
// while the window's content moves down ahead of it: at the first step by one row, which
// leaves the window's former top row twice under the banner, then as the banner grows.
static void roll_banner()
{
  int shown = -1;
  for (int i = 0; i < ROLL_STEPS; i++) {
    int rows = BANNER_H * i / (ROLL_STEPS - 1);
    int drop = rows - shown;
    // Same bitmap, overlapping rectangles: blit reads the whole source before writing. The
    // copy ends on the row below the window, under the pulse frame.
    blit(buffer, buffer, PATTERN_X, PATTERN_Y, PATTERN_X, PATTERN_Y + drop, PATTERN_SIZE, PATTERN_SIZE + 1 - drop);
    blit(art_sheet, buffer, BANNER_SHEET_X, BANNER_SHEET_BOTTOM - rows, PATTERN_X, PATTERN_Y, BANNER_W, rows);
    shown = rows;
    hold_short();
  }
}

// The chime slowed, deeper and longer, to ring through the banner's roll.
constexpr int DONE_VOLUME = 200;
constexpr int DONE_PITCH = 600;

static void run_completion()
{
  insert_last_tile();
  solved = 1;
  rectfill(buffer, TRACK_LEFT, TRACK_TOP, TRACK_RIGHT, TRACK_BOTTOM, colour_of(PROGRESS_GOLD_RGB));
  play_once<DONE_VOLUME, DONE_PITCH>(snd_done);
  roll_banner();
  rest(1);
}

void check_progress()
{
  count_tiles_in_place();
  if (tiles_in_place == cell_count - 1)
    run_completion();
}

// The turns test for equality, so the first climb from 0 passes 80 without turning.
static void step_pulse()
{
  if (pulse_level == PULSE_HIGH) {
    pulse_falling = 1;
    pulse_level = PULSE_HIGH - 1;
  } else if (pulse_level == PULSE_LOW) {
    pulse_falling = 0;
    pulse_level = PULSE_LOW + 1;
  } else if (pulse_falling == 0) {
    pulse_level++;
  } else {
    pulse_level--;
  }
}

void pulse_solved_frame()
{
  step_pulse();
  rect(buffer, PULSE_LEFT, PULSE_TOP, PULSE_RIGHT, PULSE_BOTTOM, makecol(0, pulse_level, 0));
  for (int h = 0; h < PULSE_HOLDS; h++)
    hold_short();
}
