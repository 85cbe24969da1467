// PCX font grids: the header and the run-length data checked, the grid read by the library's
// PCX reader, its glyph cells counted, and the font grabbed from it as load_font does.
#pragma once
#include <allegro.h>

#include <cstddef>

// The library's grabbing makes a glyph, or a bitmap in a colour font, of every cell it finds,
// and a grid within the picture bound could hold a million one-pixel cells; a font of Latin,
// Greek and Cyrillic together holds under a thousand.
constexpr int FONT_GLYPHS_MAX = 4096;

// Checks the PCX font grid in bytes, reads it and grabs its font; null, with data_file_reason,
// when it is refused. Any grid of one glyph cell up to FONT_GLYPHS_MAX is taken: the library's
// grabbing cannot do without a first glyph.
FONT *decode_font(const unsigned char *bytes, std::size_t size);
// How many glyph cells the library's font grabbing finds in grid, an 8-bit or 24-bit grid as
// the PCX reader makes them.
int count_glyph_cells(BITMAP *grid);
