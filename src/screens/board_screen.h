// The board screen of a new game: the sweep of the old board and the build-up of the new one.
#pragma once

constexpr int SWEEP_X = 150;         // the area that holds the board of every level
constexpr int SWEEP_Y = 28;
constexpr int SWEEP_SIZE = 313;
constexpr int SWEEP_STEPS = 315;
constexpr int OLD_BOARD_PROBE_X = 160;  // 0 here means nothing was ever drawn on the buffer
constexpr int OLD_BOARD_PROBE_Y = 20;

// Sweeps an earlier board away (if one is on the buffer), composes the board screen into
// buffer, saves the clean panel top and deals the tiles one by one with sound.
void draw_new_board();  // reads level, level geometry, board, art_sheet; writes buffer, panel_save, screen
