// Instructions screen.
#include "screens/instructions.h"

#include <allegro.h>

#include "screens/art_regions.h"
#include "shell/clock.h"
#include "shell/input.h"
#include "shell/presentation.h"
#include "shell/resources.h"

// The loaded fonts in the order of info_font.
static FONT *const *const INFO_FACES[] = {&font_large, &font_small, &font};

static void compose_info_panel()
{
  clear_to_color(info_panel, colour_of(INFO_GROUND_RGB));
  masked_blit(art_sheet, info_panel, EMBLEM_SHEET_X, EMBLEM_SHEET_Y, EMBLEM_X, EMBLEM_Y, EMBLEM_W, EMBLEM_H);
  masked_blit(art_sheet, info_panel, HEADING_SHEET_X, HEADING_SHEET_Y, HEADING_X, HEADING_Y, HEADING_W, HEADING_H);
  // The rule goes over both pictures.
  line(info_panel, INFO_RULE_LEFT, INFO_RULE_Y, INFO_RULE_RIGHT, INFO_RULE_Y, colour_of(INFO_RULE_RGB));
  for (const info_line &l : INFO_LINES) {
    // Through "%s", so that a percent sign in a text could never be read as a format.
    textprintf_centre_ex(info_panel, *INFO_FACES[l.face], INFO_CENTRE_X, l.y, colour_of(l.colour), -1, "%s", l.text);
  }
}

// The panel rows on each side of the middle line still hidden at opening step `step`.
static int rows_hidden(int step)
{
  return INFO_MIDDLE * (OPEN_STEPS - 1 - step) / (OPEN_STEPS - 1);
}

static void open_panel()
{
  ticks.store(0);
  for (int step = 0; step < OPEN_STEPS; step++) {
    int n = rows_hidden(step);
    wait_for_ticks(OPEN_STEP_TICKS);
    present_rows(info_panel, n, INFO_TOP + n, INFO_HEIGHT - 2 * n);
    ticks.store(0);
  }
}

// The upper copy starts on row j and ends on the row above the panel's rows still covered, so
// it grows by CLOSE_ROWS - 1 rows a step; the lower copy runs from row e to past the window's
// bottom edge, which clips it.
static void close_panel()
{
  ticks.store(0);
  for (int j = 0; j < CLOSE_STEPS; j++) {
    int e = INFO_BOTTOM - CLOSE_ROWS * j;
    wait_for_ticks(CLOSE_STEP_TICKS);
    present_rows(buffer, j, j, INFO_TOP + (CLOSE_ROWS - 1) * j);
    present_rows(buffer, e, e, e);
    ticks.store(0);
  }
}

void show_instructions()
{
  // The window's top and bottom rows go on showing the game as it was last presented.
  compose_info_panel();
  open_panel();
  wait_for_release();
  close_panel();
}
