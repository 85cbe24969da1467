// The two bitmap fonts, written as the library's PCX font grid.
#pragma once
#include "desktop/data_files.h"  // FONT_FIRST_CHAR, where the grid starts, and LAST_DRAWN_CHAR

constexpr int FONT_LAST_CHAR = 0x17F;  // the grid runs to the end of Latin Extended-A
static_assert(FONT_LAST_CHAR >= LAST_DRAWN_CHAR, "the fonts must hold every letter the game draws");

// F16.pcx draws the move count, whose digits must read at a glance in their slot, and the
// first instructions line; c10.pcx the body of the instructions, in strokes two pixels thick.
extern const char *const LARGE_FONT_FACE;
constexpr int LARGE_FONT_PX = 18;
extern const char *const SMALL_FONT_FACE;
constexpr int SMALL_FONT_PX = 13;

// Rasterises face_file at px pixels per em, one colour, into a grid of cells separated by
// colour 255 with glyph ground 0, and saves it as an 8-bit PCX. False if saving failed.
bool write_bitmap_font(const char *path, const char *face_file, int px);

// The rows of a glyph cell, counted from its top and both included, that the ink of the
// given ASCII characters covers in the font write_bitmap_font makes of face_file at px.
bool ink_rows_in_cell(const char *face_file, int px, const char *ascii, int *top, int *bottom);
