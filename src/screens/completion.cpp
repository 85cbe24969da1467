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

// Eleven frames drawn one over the other, one pixel left of and above the last cell.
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

// The window's content moves down a row per step while the banner grows in from its top,
// bottom rows first.
static void roll_banner()
{
  for (int i = 0; i < ROLL_STEPS; i++) {
    // Same bitmap, overlapping rectangles: blit reads the whole source before writing.
    blit(buffer, buffer, PATTERN_X, PATTERN_Y, PATTERN_X, PATTERN_Y + 1, PATTERN_SIZE, PATTERN_SIZE);
    blit(art_sheet, buffer, BANNER_SHEET_X, BANNER_SHEET_BOTTOM - i, PATTERN_X, PATTERN_Y, BANNER_W, i);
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
  hold_short();
  hold_short();
}
