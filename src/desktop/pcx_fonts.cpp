// PCX font grids: the header and the run-length data checked, the grid read by the library's
// PCX reader, its glyph cells counted, and the font grabbed from it as load_font does.
#include "desktop/data_files.h"

constexpr std::size_t PCX_HEADER_BYTES = 128;

// The header as the library's PCX reader takes it: 8 bits a plane, one plane (a palette
// picture) or three, a size within the picture bounds, rows that cover the picture's width.
// Then every row must have runs for its bytes on every plane, as the reader walks them (a run
// may spill past the row's end; the rest of it is dropped): from a file that ends sooner, the
// reader would take the missing bytes for runs of colour 255, the cells' separator.
static bool check_pcx(const unsigned char *b, std::size_t n, data_refusal *refusal)
{
  if (n < PCX_HEADER_BYTES || b[0] != 10 || b[2] != 1 || b[3] != 8 || (b[65] != 1 && b[65] != 3))
    return refuse_data_file(refusal, "not a PCX picture of 8 bits a plane");
  long w = static_cast<long>(little_endian(b + 8, 2)) - little_endian(b + 4, 2) + 1;
  long h = static_cast<long>(little_endian(b + 10, 2)) - little_endian(b + 6, 2) + 1;
  long row_bytes = little_endian(b + 66, 2);
  if (!check_picture_size(refusal, "a font grid", w, h))
    return false;
  if (row_bytes < w || row_bytes > PICTURE_MAX_SIDE)
    return refuse_data_file(refusal, "a PCX picture %ld pixels wide with rows of %ld bytes", w, row_bytes);
  std::size_t at = PCX_HEADER_BYTES;  // past n: the file has ended before the pixels
  for (long y = 0; y < h && at <= n; y++) {
    for (long x = 0; x < row_bytes * b[65] && at <= n;) {
      bool run = at < n && (b[at] & 0xC0) == 0xC0;  // a count, then the byte to repeat
      x += run ? b[at] & 0x3F : 1;
      at += run ? 2 : 1;
    }
  }
  return at <= n || refuse_data_file(refusal, "a damaged PCX picture: its pixels stop before its last row");
}

// The library's grabbing walks the grid row by row for a cell's top-left corner: a pixel of
// the separator colour whose right and lower neighbours are of that colour too and whose
// neighbour diagonally below is not (a pixel off the grid is not). Every such corner starts
// exactly one cell of the walk: after a cell of width w found at x, the walk goes on from
// x + w, and x + 1 to x + w are no corners, the pixels below them not being of the separator
// colour. So counting the corners counts the cells, with a look or two at each pixel where
// the walk takes four calls of getpixel.
int count_glyph_cells(BITMAP *grid)
{
  int depth = bitmap_color_depth(grid);
  int separator = depth == 8 ? 255 : makecol_depth(depth, 255, 255, 0);
  auto is_separator = [&](int x, int y) {
    const unsigned char *line = grid->line[y];
    return x < grid->w && (depth == 8 ? line[x] : bmp_read24(reinterpret_cast<uintptr_t>(line + 3L * x))) == separator;
  };
  int cells = 0;
  for (int y = 0; y + 1 < grid->h; y++)
    for (int x = 0; x < grid->w; x++)
      cells += is_separator(x, y) && is_separator(x + 1, y) && is_separator(x, y + 1) && !is_separator(x + 1, y + 1);
  return cells;
}

// The library's font loading in two steps, with the cells counted between them: its grabbing
// reads a first glyph even when it found none, and makes a glyph for every cell it finds. The
// grid is read with the loading's colour conversion, which keeps a palette grid at 8 bits, and
// the palette the game hands it, the library's default.
FONT *decode_font(const unsigned char *bytes, std::size_t size, data_refusal *refusal)
{
  if (!check_pcx(bytes, size, refusal))
    return nullptr;
  int conversion = get_color_conversion();
  set_color_conversion(COLORCONV_MOST | COLORCONV_KEEP_TRANS);
  auto read_grid = [](PACKFILE *pf) { return load_pcx_pf(pf, default_palette); };
  BITMAP *grid = read_from_memory(bytes, size, read_grid, "a damaged PCX picture", refusal);
  set_color_conversion(conversion);
  if (!grid)
    return nullptr;
  int cells = count_glyph_cells(grid);
  FONT *f = nullptr;
  if (cells == 0)
    refuse_data_file(refusal, "a font grid of 0 glyphs; the library's grabbing needs one at least");
  else if (cells > FONT_GLYPHS_MAX)
    refuse_data_file(refusal, "a font grid of %d glyphs; it may have at most %d", cells, FONT_GLYPHS_MAX);
  else if (!(f = grab_font_from_bitmap(grid)))
    refuse_data_file(refusal, "out of memory");
  destroy_bitmap(grid);
  return f;
}
