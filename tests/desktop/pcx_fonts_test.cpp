// PCX font grids: any grid the library's grabbing can cut into one glyph cell or more (up to
// some thousands) makes a font; a header or run-length data the PCX reader would misread is
// refused; the glyph cells are counted exactly as the library's grabbing finds them.
#include "desktop/data_file_bytes.h"

namespace {

// A glyph grid as the library's font grabbing reads it: cells of glyph ground 0 framed by the
// separator colour, per_row cells to a row, each w x h with one ink pixel.
BITMAP *glyph_grid(int depth, int cells, int per_row, int w, int h)
{
  int rows = (cells + per_row - 1) / per_row;
  BITMAP *grid = create_bitmap_ex(depth, 1 + std::min(cells, per_row) * (w + 1), 1 + rows * (h + 1));
  int separator = depth == 8 ? 255 : makecol_depth(depth, 255, 255, 0);
  int ink = depth == 8 ? 1 : makecol_depth(depth, 255, 255, 255);
  clear_to_color(grid, separator);
  for (int i = 0; i < cells; i++) {
    int x = 1 + (i % per_row) * (w + 1), y = 1 + (i / per_row) * (h + 1);
    rectfill(grid, x, y, x + w - 1, y + h - 1, 0);
    putpixel(grid, x + i % w, y + h / 2, ink);
  }
  return grid;
}

bytes pcx_of(BITMAP *grid)
{
  scratch_dir dir;
  save_pcx((dir / "grid.pcx").c_str(), grid, default_palette);
  destroy_bitmap(grid);
  return contents_of(dir / "grid.pcx");
}

struct header_case {
  const char *what;
  std::size_t at;
  int size;  // bytes of the field
  unsigned value;
  const char *reason;
};

TEST_F(DataFiles, FontGridsTheLibraryCannotGrabAreRefused)
{
  // A grid of the glyphs from the space to ż, 20 cells to a row: 201 x 127 pixels.
  const bytes good = pcx_of(glyph_grid(8, LAST_DRAWN_CHAR - FONT_FIRST_CHAR + 1, 20, 9, 6));
  // A grid was once at most 2048 pixels wide; now the bound on pictures holds for it too.
  const header_case cases[] = {
      {"not made by a PCX writer", 0, 1, 0, "not a PCX picture"},
      {"not run-length coded", 2, 1, 0, "not a PCX picture"},
      {"4 bits a plane", 3, 1, 4, "not a PCX picture"},
      {"two planes", 65, 1, 2, "not a PCX picture"},
      {"zero height", 6, 2, 127, "of 201x0 pixels"},
      {"inverted bounds", 4, 2, 300, "of -99x127 pixels"},
      {"too wide", 8, 2, 16384, "of 16385x127 pixels"},
      {"too high", 10, 2, 30000, "of 201x30001 pixels"},
      {"rows of 0 bytes", 66, 2, 0, "rows of 0 bytes"},
      {"rows shorter than the picture", 66, 2, 200, "rows of 200 bytes"},
      {"rows far longer than any picture", 66, 2, 65535, "rows of 65535 bytes"},
  };
  for (const header_case &c : cases) {
    SCOPED_TRACE(c.what);
    bytes b = good;
    put_le(b, c.at, c.value, c.size);
    EXPECT_EQ(nullptr, decode_font(b.data(), b.size(), &refusal));
    EXPECT_TRUE(reason_has(c.reason)) << refusal.why;
  }
  bytes cut(good.begin(), good.begin() + 127);
  EXPECT_EQ(nullptr, decode_font(cut.data(), cut.size(), &refusal));
  EXPECT_TRUE(reason_has("not a PCX picture")) << refusal.why;
  // Cut in its pixels: the PCX reader would take the missing bytes for separator colour.
  bytes cut_in_pixels(good.begin(), good.begin() + (good.size() - 769) / 2);
  EXPECT_EQ(nullptr, decode_font(cut_in_pixels.data(), cut_in_pixels.size(), &refusal));
  EXPECT_TRUE(reason_has("a damaged PCX picture: its pixels stop before its last row")) << refusal.why;
}

struct grid_case {
  const char *what;
  int depth, cells, per_row, w, h;
  const char *reason;  // nullptr when the font must load
};

// A font once had to hold a glyph for every character the game's texts draw; a font that stops
// sooner is taken now, and the letters past its end draw nothing (or the library's '^', when the
// font reaches it). Only a grid without a cell, which the library's grabbing cannot do without,
// or one of more cells than any font holds, is refused.
TEST_F(DataFiles, AFontNeedsOneGlyphCellAndAtMostSomeThousands)
{
  const int every_drawn_letter = LAST_DRAWN_CHAR - FONT_FIRST_CHAR + 1;
  const grid_case cases[] = {
      {"a grid of every glyph drawn", 8, every_drawn_letter, 20, 9, 6, nullptr},
      {"a grid in true colour", 24, 352, 30, 5, 7, nullptr},
      {"one glyph short", 8, every_drawn_letter - 1, 20, 9, 6, nullptr},
      {"a single glyph", 8, 1, 1, 3, 3, nullptr},
      {"the digits and no letter", 8, '9' - FONT_FIRST_CHAR + 1, 8, 4, 5, nullptr},
      {"the most glyphs", 8, FONT_GLYPHS_MAX, 64, 1, 1, nullptr},
      {"one plain colour", 8, 0, 1, 185, 373, "of 0 glyphs"},
      {"a single pixel", 8, 0, 1, 0, -1, "of 0 glyphs"},
      {"more glyphs than any font holds", 8, FONT_GLYPHS_MAX + 1, 64, 1, 1, "of 4097 glyphs; it may have at most 4096"},
  };
  for (const grid_case &c : cases) {
    SCOPED_TRACE(c.what);
    bytes b = pcx_of(glyph_grid(c.depth, c.cells, c.per_row, c.w, c.h));
    FONT *f = decode_font(b.data(), b.size(), &refusal);
    if (c.reason) {
      EXPECT_EQ(nullptr, f);
      EXPECT_TRUE(reason_has(c.reason)) << refusal.why;
    } else {
      ASSERT_NE(nullptr, f) << refusal.why;
      EXPECT_EQ(FONT_FIRST_CHAR, get_font_range_begin(f, -1));
      EXPECT_EQ(FONT_FIRST_CHAR + c.cells - 1, get_font_range_end(f, -1));
      // The game's texts, whatever the font lacks of them.
      BITMAP *page = create_bitmap(200, 20);
      textout_ex(page, f, "Układanka: ruchy 12, ż", 0, 0, makecol(255, 255, 255), -1);
      destroy_bitmap(page);
      destroy_font(f);
    }
  }
}

// A grid of random pixels, mostly the separator colour, some of the glyph ground and of ink:
// many cells of odd shapes, cut off at the edges, or none at all.
BITMAP *random_grid(int depth, unsigned &seed)
{
  seed = seed * 1103515245 + 12345;
  BITMAP *grid = create_bitmap_ex(depth, 8 + seed % 40, 8 + (seed >> 8) % 40);
  int separator = depth == 8 ? 255 : makecol_depth(depth, 255, 255, 0);
  int colours[] = {separator, separator, 0, depth == 8 ? 7 : makecol_depth(depth, 255, 255, 1)};
  for (int y = 0; y < grid->h; y++) {
    for (int x = 0; x < grid->w; x++) {
      seed = seed * 1103515245 + 12345;
      putpixel(grid, x, y, colours[(seed >> 16) % 4]);
    }
  }
  return grid;
}

// The cells are counted as 2 x 2 corners, not by the library's walk: the count that decides
// whether the library may grab a grid must be the library's own, on the committed grids, on
// made ones and on random ones.
TEST_F(DataFiles, GlyphCellsAreCountedAsTheLibraryFindsThem)
{
  struct count_case {
    std::string what;
    BITMAP *grid;
  };
  std::vector<count_case> cases = {
      {"three cells", glyph_grid(8, 3, 3, 4, 4)},
      {"two rows, the last one short", glyph_grid(8, 7, 4, 2, 5)},
      {"true colour", glyph_grid(24, 5, 2, 3, 3)},
      {"cells one pixel wide", glyph_grid(8, 40, 40, 1, 2)},
      {"the committed large font", load_pcx(asset(&font_large).c_str(), nullptr)},
      {"the committed small font", load_pcx(asset(&font_small).c_str(), nullptr)},
  };
  // A cell whose glyph draws in the separator colour, and a row cut off at the right.
  putpixel(cases[0].grid, 2, 2, 255);
  rectfill(cases[1].grid, cases[1].grid->w - 2, 0, cases[1].grid->w - 1, 3, 0);
  const unsigned first_seed = 20240611;
  unsigned seed = first_seed;
  for (int i = 0; i < 200; i++) {
    std::string what = "random grid " + std::to_string(i) + " of seed " + std::to_string(first_seed);
    cases.push_back({what, random_grid(i % 2 ? 24 : 8, seed)});
  }
  int empty = 0;
  for (const count_case &c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(nullptr, c.grid);
    int cells = count_glyph_cells(c.grid);
    // The library's grabbing reads a first glyph that a grid without a cell does not have.
    if (cells > 0) {
      FONT *f = grab_font_from_bitmap(c.grid);
      EXPECT_EQ(get_font_range_end(f, -1) - FONT_FIRST_CHAR + 1, cells);
      destroy_font(f);
    } else {
      empty++;
    }
    destroy_bitmap(c.grid);
  }
  EXPECT_LT(empty, 20) << "the random grids hold too few cells to test the count";
}

}  // namespace
