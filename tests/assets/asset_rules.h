// The rules the data files must keep for the game to work, as checks over loaded bitmaps,
// fonts and samples. Each check returns "" when the rule holds, else what broke it, so a
// test can feed a damaged copy and watch the rule fail.
#pragma once
#include <allegro.h>
#include <string>

// Loading with the real library, from the directory of the committed files by default.
BITMAP *load_picture(const std::string &file, const std::string &dir = ASSETS_DIR);
FONT *load_game_font(const std::string &file, const std::string &dir = ASSETS_DIR);
SAMPLE *load_game_sample(const std::string &file, const std::string &dir = ASSETS_DIR);

std::string check_sheet_size(BITMAP *sheet);
std::string check_strip_size(BITMAP *strip);
// Gaps, margin and last cell of every level in the empty colour.
std::string check_board_well(BITMAP *sheet);
// No tile face in the empty colour where a neighbour's probe reads it.
std::string check_face_probes(BITMAP *sheet);
// Backdrop points read by the probes of edge cells are not the empty colour.
std::string check_outside_points(BITMAP *sheet);
// The last tile's probed points end up covered, not in the empty colour.
std::string check_insert_frames(BITMAP *strip);
// The sweep test pixel is not black.
std::string check_sweep_pixel(BITMAP *sheet);
// Captions are opaque: a hovered caption drawn masked must hide the current one.
std::string check_captions_opaque(BITMAP *sheet);
// Every number glyph has ink, keeps a mask border (nothing cut off) and stays off the probes.
std::string check_number_glyphs(BITMAP *sheet);

// Every character of the UTF-8 text has a glyph of its own in the font (not the fallback).
std::string check_font_has_glyphs(FONT *f, const std::string &utf8);
// A 16-bit sample of a sane length that starts and ends quietly and never clips.
std::string check_sample(SAMPLE *s, double min_seconds, double max_seconds);
