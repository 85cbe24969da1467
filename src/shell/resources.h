// The game's bitmaps, fonts and samples: made once at start-up, released once at shut-down.
#pragma once
#include <allegro.h>

struct data_refusal;

constexpr int SCREEN_W_PX = 480;  // the window, and the back buffer that is copied to it whole
constexpr int SCREEN_H_PX = 360;
constexpr int INFO_PANEL_H = 240;  // the instructions panel is as wide as the window

// 480 x 360 back buffer, everything is drawn here: by board_screen, side_panel, completion, slides
// (the sliding tile) and main_loop (a level's panel top); instructions only reads it.
extern BITMAP *buffer;
extern BITMAP *panel_save;  // 480 x 360, top-left 130 x 110 holds the clean panel top; board_screen
extern BITMAP *info_panel;  // 480 x 240, the instructions panel is composed here; instructions
// The data files of DATA_FILES (desktop/data_files.h), decoded by load_data_files and never
// written after it.
extern BITMAP *art_sheet;     // cgr.png, every picture of the game
extern BITMAP *insert_strip;  // ost.png, the frames of the last tile's insertion
extern FONT *font_large;      // F16.pcx: the move count, the first instructions line
extern FONT *font_small;      // c10.pcx: instructions lines 2 to 4
extern SAMPLE *snd_tile;      // s3.wav: a tile is dealt or slides
extern SAMPLE *snd_done;      // s5.wav: the puzzle is completed
extern SAMPLE *snd_sweep;     // s7.wav: the old board is swept away

// Creates buffer (cleared to 0: a new game reads (160, 20) to tell whether an old board is
// on show), panel_save and info_panel; the name of the first that failed, or null.
const char *create_bitmaps();
// Loads the data files in their order from the folder dir ("" for the working
// directory, where the game finds them); the index of the first refused, its reason in
// refusal, or -1.
int load_data_files(const char *dir, data_refusal *refusal);
// Releases whatever has been made or loaded, in the order of shut-down; each pointer is null after.
void release_resources();
