// The board screen of a new game: the sweep of the old board and the build-up of the new one.
#pragma once

#include "screens/art_regions.h"
#include "shell/colour.h"

constexpr int SWEEP_X = 150;  // the area that holds the board of every level
constexpr int SWEEP_Y = 28;
constexpr int SWEEP_SIZE = 313;
// The old board falls SWEEP_FALL rows in SWEEP_STEPS steps, as evenly as whole rows allow. It
// has left the area after SWEEP_SIZE rows; the last two only hold the bare area a moment longer.
constexpr int SWEEP_FALL = SWEEP_SIZE + 2;
constexpr int SWEEP_STEPS = 315;
constexpr int OLD_BOARD_PROBE_X = 160;  // 0 here means nothing was ever drawn on the buffer
constexpr int OLD_BOARD_PROBE_Y = 20;

// The strip above the backdrop: the buffer is cleared to its colour, and the backdrop covers
// all of it but rows 0 to BACKDROP_Y - 1.
constexpr rgb_colour STRIP_RGB = {0, 88, 0};
// The progress bar's label, in the library's built-in font, and its frame one pixel around
// the track that draw_progress_bar fills.
constexpr char PROGRESS_LABEL[] = "Wskaźnik postępu gry:";
constexpr int PROGRESS_LABEL_X = 25;
constexpr int PROGRESS_LABEL_Y = 3;
constexpr rgb_colour PROGRESS_LABEL_RGB = {150, 160, 150};
constexpr int PROGRESS_FRAME_LEFT = TRACK_LEFT - 1;
constexpr int PROGRESS_FRAME_TOP = TRACK_TOP - 1;
constexpr int PROGRESS_FRAME_RIGHT = TRACK_RIGHT + 1;
constexpr int PROGRESS_FRAME_BOTTOM = TRACK_BOTTOM + 1;
constexpr rgb_colour PROGRESS_FRAME_RGB = {0, 0, 0};

// Sweeps an earlier board away (if one is on the buffer), composes the board screen into
// buffer, saves the clean panel top and deals the tiles one by one with sound.
void draw_new_board();  // reads level, level geometry, board, art_sheet; writes buffer, panel_save, screen
// The current level's mark, masked over its button's square.
void draw_level_mark();  // reads level, art_sheet; writes buffer
