// The two bitmap fonts, written as the library's PCX font grid.
#pragma once
#include "shell/data_files.h"  // FONT_FIRST_CHAR, where the grid starts, and LAST_DRAWN_CHAR

constexpr int FONT_LAST_CHAR = 0x17F;   // the grid runs to the end of Latin Extended-A
static_assert(FONT_LAST_CHAR >= LAST_DRAWN_CHAR, "the fonts must hold every letter the game draws");

// Rasterises face_file at px pixels per em, one colour, into a grid of cells separated by
// colour 255 with glyph ground 0, and saves it as an 8-bit PCX. False if saving failed.
bool write_bitmap_font(const char *path, const char *face_file, int px);
