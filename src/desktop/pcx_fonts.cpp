// PCX font grids: the header and the run-length data checked, the grid decoded, its glyph
// cells counted, and the font grabbed from it as the library's font loading does.
#include "desktop/pcx_fonts.h"

#include "desktop/byte_stream.h"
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
  long w = static_cast<long>(little_endian_16(b + 8)) - little_endian_16(b + 4) + 1;
  long h = static_cast<long>(little_endian_16(b + 10)) - little_endian_16(b + 6) + 1;
  if (!check_picture_size("a font grid", w, h)) return false;
  long row_bytes = little_endian_16(b + 66);
  if (row_bytes < w || row_bytes > PICTURE_MAX_SIDE)
    return refuse_data_file("a PCX picture %ld pixels wide with rows of %ld bytes", w, row_bytes);
  if (!runs_cover_rows(b, n, h, row_bytes * b[65]))
    return refuse_data_file("a damaged PCX picture: its pixels stop before its last row");
  return true;
}

// A grid's pixels as getpixel gives them, -1 off the grid; the 8-bit ones read straight from
// their lines, which is most of the count's speed.
struct line_pixels {
  BITMAP *grid;
  int operator()(int x, int y) const
  {
    return x >= 0 && y >= 0 && x < grid->w && y < grid->h ? grid->line[y][x] : -1;
  }
};

struct any_pixels {
  BITMAP *grid;
  int operator()(int x, int y) const { return getpixel(grid, x, y); }
};

// The cell separator the library's grabbing looks for: the top-left pixel of a grid with an
// alpha channel, colour 255 in a palette grid, yellow otherwise.
static int separator_of(BITMAP *grid)
{
  int depth = bitmap_color_depth(grid);
  if (depth == 32) {
    for (int y = 0; y < grid->h; y++) {
      for (int x = 0; x < grid->w; x++) {
        if (geta32(getpixel(grid, x, y))) return getpixel(grid, 0, 0);
      }
    }
  }
  return depth == 8 ? 255 : makecol_depth(depth, 255, 255, 0);
}

// Finds the next glyph cell from (x, y) on, as the library's grabbing does: a top-left corner
// of the separator colour, then the cell's width and height along its top and left edges.
template <typename Pixels>
static bool next_glyph_cell(Pixels px, int grid_w, int grid_h, int c, int &x, int &y, int &w, int &h)
{
  while (px(x, y) != c || px(x + 1, y) != c || px(x, y + 1) != c || px(x + 1, y + 1) == c) {
    if (++x >= grid_w) {
      x = 0;
      if (++y >= grid_h) return false;
    }
  }
  w = 0;
  while (px(x + w + 1, y) == c && px(x + w + 1, y + 1) != c && x + w + 1 <= grid_w) w++;
  h = 0;
  while (px(x, y + h + 1) == c && px(x + 1, y + h + 1) != c && y + h + 1 <= grid_h) h++;
  return w > 0 && h > 0;
}

template <typename Pixels>
static int count_cells(Pixels px, BITMAP *grid, int limit)
{
  int c = separator_of(grid);
  int x = 0, y = 0, w = 0, h = 0, count = 0;
  while (count <= limit && next_glyph_cell(px, grid->w, grid->h, c, x, y, w, h)) {
    count++;
    x += w;
  }
  return count;
}

int count_glyph_cells(BITMAP *grid, int limit)
{
  if (bitmap_color_depth(grid) == 8 && is_memory_bitmap(grid)) return count_cells(line_pixels{grid}, grid, limit);
  return count_cells(any_pixels{grid}, grid, limit);
}

// Reads a font's grid with the conversion the library's font loading uses (a palette grid
// stays one), and with the library's default_palette, as the game hands load_font.
static BITMAP *read_font_grid(PACKFILE *pf)
{
  int conversion = get_color_conversion();
  set_color_conversion(COLORCONV_MOST | COLORCONV_KEEP_TRANS);
  BITMAP *grid = load_pcx_pf(pf, default_palette);
  set_color_conversion(conversion);
  return grid;
}

// The library's font loading, in two steps with a look at the grid between them: its grabbing
// reads the first glyph even when it found none, and makes a glyph for every cell it finds.
FONT *decode_font(const unsigned char *bytes, std::size_t size)
{
  if (!check_pcx(bytes, size)) return nullptr;
  BITMAP *grid = read_bytes(bytes, size, read_font_grid, "a damaged PCX picture");
  if (!grid) return nullptr;
  int cells = count_glyph_cells(grid, FONT_GLYPHS_MAX);
  FONT *f = nullptr;
  if (cells == 0)
    refuse_data_file("a font grid of 0 glyphs; the library's grabbing needs one at least");
  else if (cells > FONT_GLYPHS_MAX)
    refuse_data_file("a font grid of more than %d glyphs", FONT_GLYPHS_MAX);
  else if (!(f = grab_font_from_bitmap(grid)))
    refuse_data_file("out of memory");
  destroy_bitmap(grid);
  return f;
}
