// The side panel's hover highlights, the move counter and the progress bar.
#pragma once

constexpr int TRACK_LEFT = 200;
constexpr int TRACK_RIGHT = 450;
constexpr int TRACK_TOP = 6;
constexpr int TRACK_BOTTOM = 8;

// Each notes the frame areas it draws into before it draws (presentation.h).
void draw_move_counter();  // reads moves, art_sheet, font_large; writes buffer
void draw_side_panel();    // reads hot_item, level, panel_save, art_sheet; writes buffer
void draw_progress_bar();  // reads tiles_in_place, cell_count; writes buffer
