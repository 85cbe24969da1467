// The two bitmap fonts, written as the library's PCX font grid.
#pragma once

constexpr int FONT_FIRST_CHAR = 0x20;   // the grid starts at the space
constexpr int FONT_LAST_CHAR = 0x17F;   // and runs to the end of Latin Extended-A

// Rasterises face_file at px pixels per em, one colour, into a grid of cells separated by
// colour 255 with glyph ground 0, and saves it as an 8-bit PCX. False if saving failed.
bool write_bitmap_font(const char *path, const char *face_file, int px);
