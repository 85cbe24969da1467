// The side panel's hover highlights, the move counter and the progress bar.
#pragma once

#include "screens/art_regions.h"
#include "shell/colour.h"

constexpr rgb_colour TRACK_RGB = {0, 33, 0};
constexpr rgb_colour PROGRESS_GOLD_RGB = {199, 177, 99};  // the fill; the whole track once solved

// The step is divided first, so a complete board ends a little short of the track's end.
constexpr int progress_fill_right(int cells, int in_place)
{
  return TRACK_LEFT + (TRACK_RIGHT - TRACK_LEFT) / (cells - 1) * in_place;
}

// The count on its ground (COUNT_X, COUNT_Y), its shadow one pixel right of and below it.
constexpr char COUNT_FORMAT[] = " %d ";
constexpr rgb_colour COUNT_RGB = {200, 200, 200};
constexpr rgb_colour COUNT_SHADOW_RGB = {88, 88, 88};

// The rows of the saved panel top that a frame with nothing hovered puts back: they hold the
// caption and every hover frame, and stop short of the thumbnail (row 105) and the pulse frame (107).
constexpr int PANEL_RESTORE_H = 103;

// The frame around a hovered level button other than the current one, three pixels inside
// the button's square: level 1's at (HOVER_LEFT, HOVER_TOP), MARK_STEP further right per level.
constexpr int HOVER_INSET = 3;
constexpr int HOVER_LEFT = MARK_X + HOVER_INSET;
constexpr int HOVER_TOP = MARK_Y + HOVER_INSET;
constexpr int HOVER_SIZE = MARK_SIZE - 2 * HOVER_INSET;
constexpr rgb_colour HOVER_FRAME_RGB = {111, 133, 111};

void draw_move_counter();  // reads moves, art_sheet, font_large; writes buffer
void draw_side_panel();    // reads hot_item, level, panel_save, art_sheet; writes buffer
void draw_progress_bar();  // reads tiles_in_place, cell_count; writes buffer
