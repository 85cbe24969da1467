// Bitmap fonts: every character from the space to U+017F, so the Polish letters have glyphs
// of their own. The library reads the grid row by row; a cell's width is the character's
// advance, its height the same for all cells.
#include "bitmap_fonts.h"

#include <allegro.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <vector>

#include "draw_kit.h"
#include "synthesis.h"

// Bold for the count; the condensed bold keeps the instructions' body lines narrow enough
// for the panel at a size whose stems are two pixels wide.
const char *const LARGE_FONT_FACE = SANS_BOLD;
const char *const SMALL_FONT_FACE = SANS_COND_BOLD;

static constexpr int CELLS_PER_ROW = 16;
static constexpr int SEPARATOR = 255;  // grid lines
static constexpr int INK = 1;          // the one colour of every glyph pixel

struct glyph_cell {
  int width = 1;
  int left = 0, top = 0;            // bitmap offset inside the cell, top from the baseline
  std::vector<unsigned char> bits;  // rows x cols, 0 or 1
  int rows = 0, cols = 0;
};

static glyph_cell rasterise(FT_Face face, unsigned cp, int px)
{
  glyph_cell g;
  if (!FT_Get_Char_Index(face, cp) || FT_Load_Char(face, cp, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO)) {
    g.width = std::max(2, px / 3);  // control characters: a blank cell
    return g;
  }
  FT_GlyphSlot s = face->glyph;
  if (s->bitmap.pixel_mode != FT_PIXEL_MODE_MONO)
    FT_Render_Glyph(s, FT_RENDER_MODE_MONO);
  g.rows = s->bitmap.rows, g.cols = s->bitmap.width;
  g.bits.resize(g.rows * g.cols);
  for (int r = 0; r < g.rows; r++)
    for (int c = 0; c < g.cols; c++)
      g.bits[r * g.cols + c] = (s->bitmap.buffer[r * s->bitmap.pitch + (c >> 3)] >> (7 - (c & 7))) & 1;
  // A glyph that leans left of its pen position is moved into the cell, never clipped.
  g.left = std::max(0, (int)s->bitmap_left);
  g.top = s->bitmap_top;
  g.width = std::max((int)((s->advance.x + 32) >> 6), g.left + g.cols);
  g.width = std::max(g.width, 1);
  return g;
}

// Every cell of the grid, and the ascent and descent that all of them share.
struct glyph_grid {
  std::vector<glyph_cell> cells;
  int ascent = 0, descent = 0;
};

static bool rasterise_range(const char *face_file, int px, glyph_grid *grid)
{
  FT_Library lib;
  FT_Face face;
  if (FT_Init_FreeType(&lib) || FT_New_Face(lib, face_file, 0, &face)) {
    std::fprintf(stderr, "make_assets: cannot open font %s\n", face_file);
    return false;
  }
  FT_Set_Pixel_Sizes(face, 0, px);
  for (unsigned cp = FONT_FIRST_CHAR; cp <= FONT_LAST_CHAR; cp++) {
    grid->cells.push_back(rasterise(face, cp, px));
    const glyph_cell &g = grid->cells.back();
    if (!g.rows)
      continue;
    grid->ascent = std::max(grid->ascent, g.top);
    grid->descent = std::max(grid->descent, g.rows - g.top);
  }
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  return true;
}

bool ink_rows_in_cell(const char *face_file, int px, const char *ascii, int *top, int *bottom)
{
  glyph_grid grid;
  if (!rasterise_range(face_file, px, &grid))
    return false;
  *top = grid.ascent + grid.descent, *bottom = -1;
  for (const char *c = ascii; *c; c++) {
    const glyph_cell &g = grid.cells[(unsigned char)*c - FONT_FIRST_CHAR];
    if (!g.rows)
      continue;
    *top = std::min(*top, grid.ascent - g.top);
    *bottom = std::max(*bottom, grid.ascent - g.top + g.rows - 1);
  }
  return *bottom >= 0;
}

bool write_bitmap_font(const char *path, const char *face_file, int px)
{
  glyph_grid glyphs;
  if (!rasterise_range(face_file, px, &glyphs))
    return false;
  const std::vector<glyph_cell> &cells = glyphs.cells;
  int ascent = glyphs.ascent, descent = glyphs.descent;
  int cell_h = ascent + descent;
  int rows = ((int)cells.size() + CELLS_PER_ROW - 1) / CELLS_PER_ROW, width = 1;
  for (int r = 0; r < rows; r++) {
    int w = 1;
    for (int i = r * CELLS_PER_ROW; i < std::min((int)cells.size(), (r + 1) * CELLS_PER_ROW); i++)
      w += cells[i].width + 1;
    width = std::max(width, w);
  }
  BITMAP *grid = create_bitmap_ex(8, width, 1 + rows * (cell_h + 1));
  clear_to_color(grid, SEPARATOR);
  for (int i = 0, x = 1; i < (int)cells.size(); i++) {
    if (i % CELLS_PER_ROW == 0)
      x = 1;
    int y = 1 + (i / CELLS_PER_ROW) * (cell_h + 1);
    const glyph_cell &g = cells[i];
    rectfill(grid, x, y, x + g.width - 1, y + cell_h - 1, 0);
    for (int r = 0; r < g.rows; r++)
      for (int c = 0; c < g.cols; c++)
        if (g.bits[r * g.cols + c])
          putpixel(grid, x + g.left + c, y + ascent - g.top + r, INK);
    x += g.width + 1;
  }
  PALETTE pal;
  for (int i = 0; i < PAL_SIZE; i++)
    pal[i].r = pal[i].g = pal[i].b = 0;
  pal[INK].r = pal[INK].g = pal[INK].b = 63;
  pal[SEPARATOR].r = pal[SEPARATOR].g = 63;
  bool ok = save_pcx(path, grid, pal) == 0;
  destroy_bitmap(grid);
  return ok;
}

static const synthesis FONTS[] = {
    {"F16.pcx", [](const char *path) { return write_bitmap_font(path, LARGE_FONT_FACE, LARGE_FONT_PX); }},
    {"c10.pcx", [](const char *path) { return write_bitmap_font(path, SMALL_FONT_FACE, SMALL_FONT_PX); }},
};

file_writer font_synthesis(const char *name)
{
  return find_synthesis(FONTS, name);
}
