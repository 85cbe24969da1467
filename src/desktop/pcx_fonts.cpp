// PCX font grids: the header and the run-length data checked, the grid read by the library's
// PCX reader, its glyph cells counted, and the font grabbed from it as load_font does.
#include "desktop/pcx_fonts.h"

#include <vector>

#include "desktop/data_checks.h"

constexpr std::size_t PCX_HEADER_BYTES = 128;

// Every row takes runs for its bytes on every plane, as the library's PCX reader walks them
// (a run may spill past the row's end; the rest of it is dropped). A file that ends sooner has
// lost pixels: the reader would take the missing bytes for runs of colour 255, the separator.
static bool runs_cover_rows(const unsigned char *b, std::size_t n, long rows, long row_bytes)
{
  std::size_t at = PCX_HEADER_BYTES;
  for (long y = 0; y < rows; y++) {
    for (long x = 0; x < row_bytes;) {
      if (at >= n) return false;
      unsigned char c = b[at++];
      if ((c & 0xC0) != 0xC0) {
        x++;
      } else if (at++ < n) {
        x += c & 0x3F;
      } else {
        return false;
      }
    }
  }
  return true;
}

// The header as the library's PCX reader takes it: 8 bits a plane, one plane (a palette
// picture) or three, a size within the picture bounds, rows that cover the picture's width,
// and run-length data for all of them.
static bool check_pcx(const unsigned char *b, std::size_t n)
{
  if (n < PCX_HEADER_BYTES || b[0] != 10 || b[2] != 1 || b[3] != 8 || (b[65] != 1 && b[65] != 3))
    return refuse_data_file("not a PCX picture of 8 bits a plane");
  long w = static_cast<long>(little_endian(b + 8, 2)) - little_endian(b + 4, 2) + 1;
  long h = static_cast<long>(little_endian(b + 10, 2)) - little_endian(b + 6, 2) + 1;
  if (!check_picture_size("a font grid", w, h)) return false;
  long row_bytes = little_endian(b + 66, 2);
  if (row_bytes < w || row_bytes > PICTURE_MAX_SIDE)
    return refuse_data_file("a PCX picture %ld pixels wide with rows of %ld bytes", w, row_bytes);
  if (!runs_cover_rows(b, n, h, row_bytes * b[65]))
    return refuse_data_file("a damaged PCX picture: its pixels stop before its last row");
  return true;
}

// Which pixels of row y are of the separator colour; the one past the row's end is not.
static void find_separators(BITMAP *grid, int y, int separator, std::vector<char> &found)
{
  int depth = bitmap_color_depth(grid);
  const unsigned char *line = grid->line[y];
  for (int x = 0; x < grid->w; x++) {
    int pixel = depth == 8 ? line[x] : bmp_read24(reinterpret_cast<uintptr_t>(line + 3 * x));
    found[x] = pixel == separator;
  }
}

// The library's grabbing walks the grid row by row for a cell's top-left corner: a pixel of
// the separator colour whose right and lower neighbours are of that colour too and whose
// neighbour diagonally below is not (a pixel off the grid is not). Every such corner starts
// exactly one cell of the walk: after a cell of width w found at x, the walk goes on from
// x + w, and x + 1 to x + w are no corners, the pixels below them not being of the separator
// colour. So counting the corners counts the cells, with one look at each pixel.
int count_glyph_cells(BITMAP *grid)
{
  int depth = bitmap_color_depth(grid), separator = depth == 8 ? 255 : makecol_depth(depth, 255, 255, 0);
  std::vector<char> row(grid->w + 1), below(grid->w + 1);
  find_separators(grid, 0, separator, row);
  int cells = 0;
  for (int y = 0; y + 1 < grid->h; y++) {
    find_separators(grid, y + 1, separator, below);
    for (int x = 0; x < grid->w; x++) cells += row[x] && row[x + 1] && below[x] && !below[x + 1];
    row.swap(below);
  }
  return cells;
}

// Reads a font's grid as the library's font loading does: with its colour conversion, which
// keeps a palette grid at 8 bits, and the palette the game hands it, the library's default.
static BITMAP *read_font_grid(PACKFILE *pf)
{
  int conversion = get_color_conversion();
  set_color_conversion(COLORCONV_MOST | COLORCONV_KEEP_TRANS);
  BITMAP *grid = load_pcx_pf(pf, default_palette);
  set_color_conversion(conversion);
  return grid;
}

// The library's font loading in two steps, with the cells counted between them: its grabbing
// reads a first glyph even when it found none, and makes a glyph for every cell it finds.
FONT *decode_font(const unsigned char *bytes, std::size_t size)
{
  if (!check_pcx(bytes, size)) return nullptr;
  BITMAP *grid = read_from_memory(bytes, size, read_font_grid, "a damaged PCX picture");
  if (!grid) return nullptr;
  int cells = count_glyph_cells(grid);
  FONT *f = nullptr;
  if (cells == 0)
    refuse_data_file("a font grid of 0 glyphs; the library's grabbing needs one at least");
  else if (cells > FONT_GLYPHS_MAX)
    refuse_data_file("a font grid of %d glyphs; it may have at most %d", cells, FONT_GLYPHS_MAX);
  else if (!(f = grab_font_from_bitmap(grid)))
    refuse_data_file("out of memory");
  destroy_bitmap(grid);
  return f;
}
